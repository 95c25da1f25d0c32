// One run of diagnostics-host: loads the plugin through QPluginLoader, calls Init and ShowWindow with a
// main window as the host does, drives the dialog as the options ask, and tears down in the host's order.
#include "HostSession.h"

#include "DeviceProfile.h"
#include "ExportDriver.h"
#include "HostCore.h"
#include "HostLocale.h"
#include "MetricsPage.h"
#include "MetricsServer.h"
#include "QtTranslations.h"
#include "SimDevice.h"
#include "StopSignal.h"
#include "Watchdog.h"
#include "host/DiagnosticsReportInterface.h"
#include "host/UIPluginInterfaces.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLocale>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace
{
const int kWatchdogSeconds = 20;
// A run under a memory checker is many times slower: DIAG_HOST_WATCHDOG_SECONDS lengthens the watch.
int watchdogSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("DIAG_HOST_WATCHDOG_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : kWatchdogSeconds;
}
// How long Save may take to bring up its message box once the file dialog was answered.
const int kResultBoxWaitMs = 10000;
const unsigned kNotifyClose = 4100;
const char kPluginFile[] = "/plugins/DiagnosisPlugin/libDiagnosisPlugin.so";

bool envSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

// The languages there are translation files for, as --lang takes them.
QString availableLanguages()
{
    QStringList codes;
    const QString prefix = QStringLiteral("DiagnosisPlugin_");
    const QStringList files =
        QDir(HostCore::translationsPath()).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        codes.append(file.mid(prefix.size(), file.size() - prefix.size() - 3));
    codes.append(QStringLiteral("keys"));
    return codes.join(QStringLiteral(", "));
}

// Why a file could not be written there, as the system says it, found without touching the file.
QString writeProblem(const QString& path)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (info.exists() && ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // Root passes every permission check, yet some folders take no new file (/proc, a read-only mount):
    // the report is written through a new file beside it, so one is tried.
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.diagnostics-host-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    return QString();
}

// The picture format a screenshot's suffix names, among those Qt can write here; empty when none.
QByteArray pictureFormat(const QString& path)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

QString pictureFormats()
{
    QStringList formats;
    const QList<QByteArray> supported = QImageWriter::supportedImageFormats();
    for (const QByteArray& format : supported)
        formats.append(QString::fromLatin1(format));
    return formats.join(QStringLiteral(", "));
}

bool headlessPlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// Until the window system has shown and placed the window, its frame geometry is only a guess.
void waitUntilExposed(QWidget* window)
{
    if (headlessPlatform())
        return;
    QWindow* handle = window->windowHandle();
    QElapsedTimer timer;
    timer.start();
    while (handle && !handle->isExposed() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
}

int HostSession::report(int status, const QString& message)
{
    QString line = message.trimmed();
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "diagnostics-host: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    return status;
}

QString HostSession::modemManagerProblem(const QByteArray& setting)
{
    if (setting != "mm" && !setting.startsWith("mm:"))
        return QString();
    // A modem number as ModemManager counts its modems: digits only, no sign.
    const QByteArray number = setting.mid(3);
    bool ok = !number.isEmpty() || setting == "mm";
    for (const char digit : number)
        ok = ok && digit >= '0' && digit <= '9';
    if (!number.isEmpty())
        ok = ok && number.size() <= 9;
    if (!ok)
        return QStringLiteral("--modem mm:N expects a modem number (0, 1, ...), not '%1'").arg(QString::fromLocal8Bit(setting));
    const QByteArray bus = qgetenv("DIAG_MM_BUS");
    if (!bus.isEmpty() && bus != "session" && bus != "system")
        return QStringLiteral("DIAG_MM_BUS must be session or system, not '%1'").arg(QString::fromLocal8Bit(bus));
    return QString();
}

int HostSession::prepareProcess(const HostOptions& options)
{
    if (!options.devicePath().isEmpty())
        qputenv("DIAG_DEVICE_PROFILE", QFile::encodeName(options.devicePath()));
    const QString profile = qEnvironmentVariable("DIAG_DEVICE_PROFILE");
    if (!profile.isEmpty()) {
        const QString problem = DeviceProfile::check(profile);
        if (!problem.isEmpty())
            return report(StatusBadInput, problem);
    }
    // The device library chooses its backend at its first call, long after this; a port it could never
    // use is bad input now, not a dialog full of Unknown.
    if (!options.modemPort().isEmpty()) {
        const QByteArray port = QFile::encodeName(options.modemPort());
        const bool serialPort = port != "mm" && !port.startsWith("mm:"); // ModemManager holds its own ports
        char problem[512];
        if (serialPort && SimDevice_CheckModemPort(port.constData(), problem, int(sizeof problem)) != 0)
            return report(StatusBadInput, QString::fromLocal8Bit(problem));
        qputenv("DIAG_MODEM_PORT", port);
    }
    const QString modemManager = modemManagerProblem(qgetenv("DIAG_MODEM_PORT"));
    if (!modemManager.isEmpty())
        return report(StatusBadInput, modemManager);
    if (!options.libraryPath().isEmpty())
        qputenv("DIAG_PLUGIN_LIBRARY_PATH", QFile::encodeName(options.libraryPath()));
    // The metrics server shows nothing to anyone: it never needs a display, even where one exists.
    const bool metrics = !options.metricsAddress().isEmpty();
    if ((metrics || (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY"))) && !envSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return StatusOk;
}

HostSession::HostSession(const HostOptions& options) : m_options(options)
{
}

HostSession::~HostSession()
{
    teardown();
}

void HostSession::settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

int HostSession::run()
{
    if (m_options.action() == HostOptions::Action::Screenshot && pictureFormat(m_options.actionPath()).isEmpty())
        return report(StatusBadInput, QStringLiteral("--screenshot %1: no picture format has the suffix '%2'; formats: %3")
                                          .arg(m_options.actionPath(), QFileInfo(m_options.actionPath()).suffix(),
                                               pictureFormats()));
    const bool headless = headlessPlatform();
    const bool scripted = m_options.action() != HostOptions::Action::None || headless;
    if (scripted) {
        // A slow modem keeps the run alive as long as its answers keep coming.
        Watchdog::setProgressSource(&SimDevice_ModemAnswers);
        Watchdog::arm(watchdogSeconds());
    }

    // Ctrl-C in the terminal, a SIGTERM (a logout) or the terminal closing (SIGHUP), while the dialog
    // comes up or stays open, ends the run through the teardown, so the device library puts back what
    // it changed in the modem's daemon instead of leaving it for every other client.
    std::unique_ptr<StopSignal> stop;
    if (!scripted && m_options.metricsAddress().isEmpty()) {
        stop = std::make_unique<StopSignal>();
        QObject::connect(stop.get(), &StopSignal::stopRequested, qApp, [this] {
            m_bStopRequested = true;
            QCoreApplication::quit();
        });
    }

    // A modem number ModemManager does not have is bad input; the library has named those it has.
    int status = SimDevice_CheckModemManagerModem() != 0 ? StatusBadInput : StatusOk;
    if (status == StatusOk)
        status = load();
    if (status == StatusOk) {
        deliverEvents(scripted);
        status = selectTab();
    }
    if (status == StatusOk)
        status = pressRefresh();
    if (status == StatusOk) {
        if (!m_options.metricsAddress().isEmpty())
            status = serveMetrics();
        else if (m_options.action() != HostOptions::Action::None)
            status = act();
        else if (headless)
            status = runHeadless();
        else
            waitForPerson();
    }
    teardown();
    return status;
}

int HostSession::load()
{
    Watchdog::setStage("loading the translation");
    int status = loadTranslation();
    if (status == StatusOk) {
        Watchdog::setStage("loading the plugin");
        status = loadPlugin();
    }
    if (status == StatusOk) {
        Watchdog::setStage("showing the dialog");
        status = showDialog();
    }
    return status;
}

int HostSession::loadTranslation()
{
    const QString code =
        m_options.language().isEmpty() ? HostLocale::language(HostCore::translationsPath()) : m_options.language();
    if (m_options.translationFile().isEmpty() && code == QLatin1String("keys")) {
        HostCore::unloadTranslations();
        QApplication::setLayoutDirection(Qt::LeftToRight);
        return StatusOk;
    }
    QString file = m_options.translationFile();
    if (file.isEmpty())
        file = HostCore::translationsPath() + QStringLiteral("/DiagnosisPlugin_%1.qm").arg(code);
    const QFileInfo info(file);
    if (info.exists() && !info.isFile())
        return report(StatusBadInput, QStringLiteral("translation file %1 is not a regular file").arg(file));
    if (!info.isFile()) {
        if (m_options.translationFile().isEmpty())
            return report(StatusBadInput, QStringLiteral("no language '%1': translation file %2 not found; languages: %3")
                                              .arg(code, file, availableLanguages()));
        return report(StatusBadInput, QStringLiteral("translation file %1 not found").arg(file));
    }

    // The file's own language decides the layout direction; --lang's code stands in when it has none.
    QTranslator probe;
    QString language = probe.load(file) ? probe.language() : QString();
    if (language.isEmpty() && m_options.translationFile().isEmpty())
        language = code;
    if (!HostCore::loadTranslations(file))
        return report(StatusBadInput, QStringLiteral("cannot load translation file %1").arg(file));
    QApplication::setLayoutDirection(language.isEmpty() ? Qt::LeftToRight : QLocale(language).textDirection());
    // The file dialog and the standard buttons speak the same language as the plugin.
    QtTranslations::install(language);
    return StatusOk;
}

int HostSession::loadPlugin()
{
    QString libraryPath = m_options.libraryPath();
    if (libraryPath.isEmpty())
        libraryPath = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    const QString file = libraryPath + QLatin1String(kPluginFile);
    m_loader.setFileName(file);
    QObject* instance = m_loader.instance();
    if (!instance)
        return report(StatusBadInput, QStringLiteral("cannot load the plugin %1: %2").arg(file, m_loader.errorString()));
    m_pUIPlugin = qobject_cast<IUIPlugin*>(instance);
    m_pNotify = qobject_cast<INotify*>(instance);
    if (!m_pUIPlugin || !m_pNotify)
        return report(StatusBadInput, QStringLiteral("the plugin %1 offers no %2 interface")
                                          .arg(file, QLatin1String(m_pUIPlugin ? IUIPlugin_iid : INotify_iid)));
    // Asked for only when wanted: without these options the plugin runs exactly as the host drives it.
    const bool wantsReport = m_options.format() != QLatin1String("text") || m_options.redact() ||
                             !m_options.metricsAddress().isEmpty();
    if (wantsReport) {
        m_pReport = qobject_cast<IDiagnosticsReport*>(instance);
        if (!m_pReport)
            return report(StatusBadInput, QStringLiteral("the plugin %1 offers no %2 interface: it cannot write "
                                                         "machine-readable reports or hide identifiers")
                                              .arg(file, QLatin1String(IDiagnosticsReport_iid)));
        m_pReport->SetRedaction(m_options.redact());
        if (!m_pReport->SetReportFormat(m_options.format()))
            return report(StatusBadInput, QStringLiteral("the plugin cannot write the format %1").arg(m_options.format()));
    }
    return StatusOk;
}

int HostSession::showDialog()
{
    m_pMainWindow = std::make_unique<QMainWindow>();
    m_pMainWindow->setWindowTitle(QStringLiteral("diagnostics-host"));
    m_pMainWindow->resize(800, 600);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect placed = m_pMainWindow->geometry();
        placed.moveCenter(screen->availableGeometry().center());
        m_pMainWindow->move(placed.topLeft());
    }
    m_pMainWindow->show();
    // The plugin centres its dialog over this window: it must be where the window system put it.
    waitUntilExposed(m_pMainWindow.get());
    settle();

    if (!m_pUIPlugin->Init())
        return report(StatusBadInput, QStringLiteral("the plugin's Init() failed"));
    QRect rect = m_pMainWindow->geometry();
    if (!m_pUIPlugin->ShowWindow(m_pMainWindow.get(), rect))
        return report(StatusBadInput, QStringLiteral("the plugin showed no dialog"));
    settle();

    QWidget* mainWidget = m_pMainWindow->findChild<QWidget*>(QStringLiteral("DiagnosticsUIPlugin_widgetDiagnostic"));
    if (!mainWidget)
        mainWidget = m_pMainWindow->findChild<QWidget*>(QStringLiteral("DiagnosticsUIPlugin_widgetCdmaDiagnostic"));
    if (!mainWidget)
        return report(StatusBadInput, QStringLiteral("no diagnostics dialog came up"));
    m_pDialogFrame = mainWidget->window();
    return StatusOk;
}

void HostSession::deliverEvents(bool includeProfileEvents)
{
    const QList<int> events = m_options.events();
    if (events.isEmpty() && !includeProfileEvents)
        return;
    Watchdog::setStage("delivering device events");
    for (int code : events)
        SimDevice_FireEvent(code);
    // Waits for the profile's own events too, so a scripted action sees the device as they leave it.
    SimDevice_WaitIdle();
    settle();
}

void HostSession::waitForPerson()
{
    // A person closes the dialog (or the main window) to end the run.
    if (m_bStopRequested)
        return;
    QObject::connect(m_pDialogFrame.data(), &QObject::destroyed, qApp, &QCoreApplication::quit);
    QApplication::exec();
}

int HostSession::selectTab()
{
    if (m_options.tab() < 0)
        return StatusOk;
    Watchdog::setStage("selecting the tab");
    auto* tabs = m_pDialogFrame ? m_pDialogFrame->findChild<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"))
                                : nullptr;
    const int count = tabs ? tabs->count() : 0;
    if (m_options.tab() >= count)
        return report(StatusBadInput,
                      QStringLiteral("tab %1 is out of range: the dialog has %2 tab(s)").arg(m_options.tab()).arg(count));
    tabs->setCurrentIndex(m_options.tab());
    settle();
    return StatusOk;
}

QPushButton* HostSession::findButton(const char* name, const char* cdmaName) const
{
    if (!m_pDialogFrame)
        return nullptr;
    auto* button = m_pDialogFrame->findChild<QPushButton*>(QLatin1String(name));
    return button ? button : m_pDialogFrame->findChild<QPushButton*>(QLatin1String(cdmaName));
}

int HostSession::pressRefresh()
{
    if (!m_options.refresh())
        return StatusOk;
    Watchdog::setStage("pressing Refresh");
    QPushButton* refresh = findButton("DiagnosticsUIPlugin_pushButtonRefresh", "DiagnosticsUIPlugin_pushButtonCdmaRefresh");
    if (!refresh)
        return report(StatusBadInput, QStringLiteral("the dialog has no Refresh button"));
    refresh->click();
    settle();
    return StatusOk;
}

int HostSession::act()
{
    if (m_options.action() == HostOptions::Action::Export)
        return exportTo(m_options.actionPath());
    return screenshotTo(m_options.actionPath());
}

int HostSession::exportTo(const QString& path)
{
    // The file dialog would open a folder instead of saving into it, and never close.
    if (QFileInfo(path).isDir())
        return report(StatusBadInput, QStringLiteral("%1 is a folder, not a file").arg(path));
    // The dialog asks again for such a name rather than write it, and would ask for ever.
    const QString name = QFileInfo(path).fileName();
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        return report(StatusBadInput, QStringLiteral("%1: a report's name cannot hold * or ?").arg(path));
    QPushButton* save = findButton("DiagnosticsUIPlugin_pushButtonSave", "DiagnosticsUIPlugin_pushButtonCdmaSave");
    if (!save)
        return report(StatusBadInput, QStringLiteral("the dialog has no Save button"));
    // The driver answers Qt's own file dialog; a desktop's native one would be out of its reach.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    Watchdog::setStage("exporting through Save");
    ExportDriver driver(path);
    driver.start();
    save->click();
    if (driver.outcome() == ExportDriver::Outcome::Pending) {
        QEventLoop loop;
        QObject::connect(&driver, &ExportDriver::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kResultBoxWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    settle();
    switch (driver.outcome()) {
    case ExportDriver::Outcome::Success:
        return StatusOk;
    case ExportDriver::Outcome::Failure: {
        const QString problem = writeProblem(path);
        return report(StatusActionFailed, QStringLiteral("the dialog reported that the export to %1 failed%2")
                                              .arg(path, problem.isEmpty() ? QString() : QStringLiteral(": ") + problem));
    }
    case ExportDriver::Outcome::Unexpected:
        return report(StatusBadInput, driver.detail());
    case ExportDriver::Outcome::Pending:
        break;
    }
    return report(StatusBadInput, QStringLiteral("no message box came up after Save"));
}

int HostSession::screenshotTo(const QString& path)
{
    Watchdog::setStage("taking the screenshot");
    settle();
    if (!m_pDialogFrame)
        return report(StatusBadInput, QStringLiteral("the dialog is gone"));
    const QPixmap picture = m_pDialogFrame->grab();
    if (picture.isNull())
        return report(StatusActionFailed, QStringLiteral("cannot take the screenshot: the dialog drew nothing"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return report(StatusActionFailed, QStringLiteral("cannot write the screenshot %1: %2").arg(path, file.errorString()));
    const QByteArray format = pictureFormat(path);
    if (!picture.save(&file, format.constData())) {
        file.cancelWriting();
        return report(StatusActionFailed, QStringLiteral("cannot write the screenshot %1: %2 encoding failed")
                                              .arg(path, QString::fromLatin1(format.toUpper())));
    }
    if (!file.commit())
        return report(StatusActionFailed, QStringLiteral("cannot write the screenshot %1: %2").arg(path, file.errorString()));
    return StatusOk;
}

QString HostSession::modemName() const
{
    if (!m_options.modemPort().isEmpty())
        return m_options.modemPort();
    const QString profile = qEnvironmentVariable("DIAG_DEVICE_PROFILE");
    return profile.isEmpty() ? QStringLiteral("built-in") : QFileInfo(profile).fileName();
}

int HostSession::serveMetrics()
{
    Watchdog::setStage("starting the metrics server");
    const QString modem = modemName();
    IDiagnosticsReport* source = m_pReport;
    MetricsServer::Limits limits;
    // The benchmark makes every scrape read the plugin, the most work a scrape flood can cause.
    bool ok = false;
    const int readEvery = qEnvironmentVariableIntValue("DIAG_METRICS_READ_EVERY_MS", &ok);
    if (ok && readEvery >= 0)
        limits.iPageReadEveryMs = readEvery;
    MetricsServer server([source, modem]() { return MetricsPage::render(source->ReadReport(), modem); }, limits);
    if (!server.listen(m_options.metricsAddress(), m_options.metricsPort()))
        return report(StatusBadInput, QStringLiteral("cannot serve metrics at %1:%2: %3")
                                          .arg(m_options.metricsAddress())
                                          .arg(m_options.metricsPort())
                                          .arg(server.errorString()));
    StopSignal stop;
    QEventLoop loop;
    QObject::connect(&stop, &StopSignal::stopRequested, &loop, &QEventLoop::quit);
    // Closing the dialog leaves nothing to report.
    if (m_pDialogFrame)
        QObject::connect(m_pDialogFrame.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    const QHostAddress address = server.serverAddress();
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(address.toString())
                                                                             : address.toString();
    report(StatusOk, QStringLiteral("serving metrics at http://%1:%2/metrics").arg(host).arg(server.serverPort()));
    Watchdog::setStage("serving metrics");
    Watchdog::rest();
    loop.exec();
    return StatusOk;
}

int HostSession::runHeadless()
{
    QTemporaryFile picture(QDir::tempPath() + QStringLiteral("/diagnostics-host-XXXXXX.png"));
    picture.setAutoRemove(false);
    if (!picture.open())
        return report(StatusActionFailed, QStringLiteral("cannot create a temporary file in %1").arg(QDir::tempPath()));
    picture.close();
    int status = screenshotTo(picture.fileName());
    if (status != StatusOk)
        return status;
    report(StatusOk, QStringLiteral("no display: screenshot written to %1").arg(picture.fileName()));

    QTemporaryDir folder;
    if (!folder.isValid())
        return report(StatusActionFailed, QStringLiteral("cannot create a temporary folder in %1").arg(QDir::tempPath()));
    const QString exported =
        folder.filePath(m_options.format() == QLatin1String("json") ? QStringLiteral("diagnostics.json")
                                                                     : QStringLiteral("diagnostics.txt"));
    status = exportTo(exported);
    QFile file(exported);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray content = file.readAll();
        std::fwrite(content.constData(), 1, size_t(content.size()), stdout);
        std::fflush(stdout);
    }
    return status;
}

void HostSession::teardown()
{
    if (m_bTornDown)
        return;
    m_bTornDown = true;
    Watchdog::setStage("tearing down");
    if (m_pNotify)
        m_pNotify->Notify(kNotifyClose, 0, 0);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_pUIPlugin) {
        m_pUIPlugin->UnSDKRegisterEvent();
        m_pUIPlugin->OnDestroy();
    }
    // Nothing still queued may reach the plugin's device callback once its code is unloaded.
    if (m_loader.isLoaded())
        SimDevice_WaitIdle();
    m_pMainWindow.reset();
    m_pUIPlugin = nullptr;
    m_pNotify = nullptr;
    m_pReport = nullptr;
    if (m_loader.isLoaded())
        m_loader.unload();
    Watchdog::setStage("exiting");
}
