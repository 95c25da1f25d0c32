// Fuzz target: arbitrary bytes as DiagnosisConfig.xml, read by the parser on its own and then through
// the plugin as the host drives it (Init, ShowWindow, every tab, Refresh, export, close, teardown).
#include "FuzzEnvironment.h"

#include "DiagnosticsConfigParse.h"
#include "DiagnosticsUILogic.h"
#include "DiagnosticsUIPlugin.h"
#include "DeviceProfile.h"
#include "HostCore.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <QWidget>

#include <cstddef>
#include <cstdint>

namespace
{
const char kConfigName[] = "DiagnosisConfig.xml";
const int kReleaseLimit = 64;

QString g_configPath;
QString g_exportPath;

// What the parser hands out must hold together whatever the file said.
void inspectCollections(DiagnosticsConfigParse* parse)
{
    const QList<TabDetails>* tabs = parse->GetTabInformation();
    if (!tabs || !parse->GetSettingInformation() || !parse->GetDeviceCustomizationInformation())
        FuzzEnvironment::fail("a parser collection is missing after construction");
    for (const TabDetails& tab : *tabs) {
        if (!tab.pItemList)
            FuzzEnvironment::fail("a loaded tab has no item list");
    }
    const QHash<QString, QString>* customization = parse->GetDeviceCustomizationInformation();
    if (customization->size() > 1 || (customization->size() == 1 && !customization->contains("simmsgprompt")))
        FuzzEnvironment::fail("the device customization holds something besides simmsgprompt");
}

void parseAlone()
{
    DiagnosticsConfigParse* parse = DiagnosticsConfigParse::GetInstance();
    if (!parse)
        FuzzEnvironment::fail("no parser instance");
    const int result = parse->LoadFile(QString::fromLatin1(kConfigName));
    if (result != 0 && result != 3)
        FuzzEnvironment::fail("LoadFile answered neither 0 nor 3");
    inspectCollections(parse);
    // One GetInstance: the count goes back to 0, then the next release deletes.
    DiagnosticsConfigParse::DestroyInstance();
    DiagnosticsConfigParse::DestroyInstance();
}

// Every page once, as a person clicking through the tabs, then Refresh and an export.
void driveDialog(DiagnosticsUIPlugin* plugin, QWidget* parent)
{
    QTabWidget* tabs = parent->findChild<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"));
    if (tabs) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setCurrentIndex(i);
        if (tabs->count() > 0)
            tabs->setCurrentIndex(0);
    }
    QPushButton* refresh = parent->findChild<QPushButton*>(QStringLiteral("DiagnosticsUIPlugin_pushButtonRefresh"));
    if (refresh)
        refresh->click();
    plugin->saveToFile(g_exportPath);
}

// The singletons count every GetInstance; the host's teardown leaves references the plugin took for
// UnSDKRegisterEvent. Release until both are gone, so the next input starts from nothing.
void releaseSingletons()
{
    int rounds = 0;
    while (DiagnosticsUILogic::m_iInstanceCount > 0) {
        if (++rounds > kReleaseLimit)
            FuzzEnvironment::fail("the device information service is never released");
        DiagnosticsUILogic::Destroy();
    }
    DiagnosticsUILogic::Destroy();
    // Releasing a parser that is already gone does nothing.
    for (int i = 0; i < 4; ++i)
        DiagnosticsConfigParse::DestroyInstance();
}

// Nothing of this input may reach the next: no window, no service, no parser.
void checkClean(const QPointer<DiagnosticsUILogic>& service)
{
    if (!QApplication::topLevelWidgets().isEmpty())
        FuzzEnvironment::fail("a top-level widget outlived its input");
    if (service)
        FuzzEnvironment::fail("the device information service outlived its input");
    if (FuzzEnvironment::liveParsers() != 0)
        FuzzEnvironment::fail("a configuration parser outlived its input");
}

void runPlugin()
{
    QWidget* parent = new QWidget;
    DiagnosticsUIPlugin* plugin = new DiagnosticsUIPlugin;
    plugin->Init();
    // Watched, not held: the extra reference is given back at once.
    const QPointer<DiagnosticsUILogic> service = DiagnosticsUILogic::GetInstance();
    DiagnosticsUILogic::Destroy();
    QRect rect(0, 0, 500, 426);
    if (plugin->ShowWindow(parent, rect))
        driveDialog(plugin, parent);
    plugin->Notify(4100, 0, 0);
    FuzzEnvironment::flushDeferredDeletes();
    plugin->UnSDKRegisterEvent();
    plugin->OnDestroy();
    delete plugin;
    releaseSingletons();
    // A build that failed part-way leaves its hidden frame under the parent.
    delete parent;
    FuzzEnvironment::flushDeferredDeletes();
    checkClean(service);
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzEnvironment::start(argc && *argc > 0 ? (*argv)[0] : nullptr);
    const QString root = FuzzEnvironment::scratchFolder();
    const QString folder = root + QStringLiteral("/plugins/DiagnosisPlugin");
    if (!QDir().mkpath(folder))
        FuzzEnvironment::fail("cannot create the plugin folder");
    g_configPath = folder + QLatin1Char('/') + QLatin1String(kConfigName);
    g_exportPath = root + QStringLiteral("/export.txt");
    FuzzEnvironment::setVariable("DIAG_PLUGIN_LIBRARY_PATH", root);

    // The device is fixed for the run: a registered LTE modem unless the caller names another profile.
    if (qEnvironmentVariableIsEmpty("DIAG_DEVICE_PROFILE"))
        FuzzEnvironment::setVariable("DIAG_DEVICE_PROFILE",
                                     QStringLiteral(DIAG_FUZZ_SOURCE_DIR "/examples/devices/lte.json"));
    const QString problem = DeviceProfile::check(QString::fromLocal8Bit(qgetenv("DIAG_DEVICE_PROFILE")));
    if (!problem.isEmpty())
        FuzzEnvironment::fail(qPrintable(problem));

    // Optional translation (DIAG_FUZZ_TRANSLATIONS=file.qm): keys it lacks then read as empty titles.
    const QString translations = QString::fromLocal8Bit(qgetenv("DIAG_FUZZ_TRANSLATIONS"));
    if (!translations.isEmpty() && !HostCore::loadTranslations(translations))
        FuzzEnvironment::fail("DIAG_FUZZ_TRANSLATIONS cannot be loaded");

    // The export's message box would wait for a click.
    HostCore::setMessageSink([](const HostMessageRecord&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzEnvironment::writeFile(g_configPath, data, size))
        FuzzEnvironment::fail("cannot write the configuration file");
    parseAlone();
    if (FuzzEnvironment::liveParsers() != 0)
        FuzzEnvironment::fail("the parser outlived its own releases");
    runPlugin();
    return 0;
}
