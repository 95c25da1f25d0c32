// Fuzz target: arbitrary bytes as DiagnosisConfig.xml, read by the parser on its own and then through
// the plugin as the host drives it (Init, ShowWindow, every tab, Refresh, export, close, teardown).
#include "ConfigParserRun.h"
#include "FuzzEnvironment.h"

#include "DiagnosticsConfigParse.h"
#include "DiagnosticsUILogic.h"
#include "DiagnosticsUIPlugin.h"
#include "DeviceProfile.h"
#include "HostCore.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTabWidget>
#include <QWidget>

#include <cstddef>
#include <cstdint>

namespace
{
const int kReleaseLimit = 64;

QString g_exportPath;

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
    ConfigParserRun::prepare();
    g_exportPath = FuzzEnvironment::scratchFolder() + QStringLiteral("/export.txt");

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
    ConfigParserRun::parseAlone(data, size);
    runPlugin();
    return 0;
}
