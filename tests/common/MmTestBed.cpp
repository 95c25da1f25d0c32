// Starts and stops the test bed's processes; waits by asking mmcli, as a person would.
#include "MmTestBed.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>

namespace
{

// Runs dbus-daemon, polkitd if the bus kind asks for it, and ModemManager with a simulated modem,
// all meeting at sockets in one temporary folder. The calls build on one another: startBus, then
// startModemManager, then enableModem. Children other than dbus-daemon find the private bus
// through the variables that environment() sets. Readiness is polled with short-lived gdbus and
// mmcli processes. A step that fails returns false and leaves what it started for the destructor
// to stop.
const int kStartMs = 20000;
const int kRegisterMs = 30000;
const char kSystemBusConfiguration[] = "/usr/share/dbus-1/system.conf";
const char kPolkitDaemon[] = "/usr/lib/polkit-1/polkitd";

// Searches PATH first, then the sbin folders, which an ordinary account's PATH often lacks. Empty
// when neither has the name, which missingProgram relies on.
QString program(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return path;
}

// Takes the state from mmcli -K output, which has one "key : value" per line. The space ending the
// prefix keeps longer keys such as modem.generic.state-failed-reason from matching.
// "modem.generic.state : disabled" gives "disabled"; without such a line the result is null and
// equals no awaited state.
QString modemState(const QByteArray& keyed)
{
    for (const QByteArray& line : keyed.split('\n')) {
        if (line.startsWith("modem.generic.state "))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    }
    return QString();
}

// A child that the kernel stops when the test process dies (a crash, a timeout's kill), so no daemon
// outlives a test whose own clean-up never ran.
// Qt 6 runs a modifier in the child where Qt 5 calls a virtual.
class ChildOfTest : public QProcess
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
public:
    ChildOfTest() { setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }); }
#else
protected:
    void setupChildProcess() override { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }
#endif
};

} // namespace

MmTestBed::MmTestBed(Bus bus)
    : m_busKind(bus)
{
}

MmTestBed::~MmTestBed()
{
    // ModemManager goes first, while the modem and the bus it uses are still there; the bus goes
    // last because polkitd is connected to it too. Members never set are skipped, so this also
    // clears up after a start that failed halfway.
    stopModemManager();
    m_modem.reset();
    stop(m_polkit.get());
    m_polkit.reset();
    stopBus();
}

QString MmTestBed::missingProgram(Bus bus)
{
    for (const char* name : {"ModemManager", "mmcli", "dbus-daemon", "gdbus"}) {
        if (program(QLatin1String(name)).isEmpty())
            return QLatin1String(name);
    }
    if (bus == Bus::SystemWithPolkit) {
        for (const char* path : {kPolkitDaemon, kSystemBusConfiguration}) {
            if (!QFile::exists(QLatin1String(path)))
                return QLatin1String(path);
        }
        if (program(QStringLiteral("runuser")).isEmpty())
            return QStringLiteral("runuser");
    }
    return QString();
}

QString MmTestBed::sharedFolder() const
{
    const QString path = m_folder.filePath(QStringLiteral("shared"));
    QDir().mkpath(path);
    // Set explicitly because the umask trims the mode mkpath gives a new folder.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    return path;
}

QString MmTestBed::busAddress() const
{
    return QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("bus"));
}

QString MmTestBed::folder() const
{
    return m_folder.path();
}

ModemSim& MmTestBed::modem()
{
    // Needs an earlier startModemManager, which creates the modem. Another start replaces the
    // object, and a reference kept from before then dangles.
    return *m_modem;
}

QProcessEnvironment MmTestBed::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(m_busKind == Bus::Session ? QStringLiteral("DBUS_SESSION_BUS_ADDRESS")
                                                 : QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       busAddress());
    return environment;
}

QProcessEnvironment MmTestBed::hostEnvironment(const QString& home) const
{
    // this-> is required: the local variable hides the method of the same name already in its own
    // initializer.
    QProcessEnvironment environment = this->environment();
    for (const char* name : {"DIAG_DEVICE_PROFILE", "DIAG_PLUGIN_LIBRARY_PATH", "DIAG_SIM_TRACE", "DIAG_MODEM_PORT"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("DIAG_MM_BUS"), busSetting());
    return environment;
}

QString MmTestBed::busSetting() const
{
    return m_busKind == Bus::Session ? QStringLiteral("session") : QStringLiteral("system");
}

QStringList MmTestBed::gdbusBus() const
{
    return {m_busKind == Bus::Session ? QStringLiteral("--session") : QStringLiteral("--system")};
}

bool MmTestBed::writeSystemBusConfiguration(QString* error)
{
    QFile packaged{QLatin1String(kSystemBusConfiguration)};
    if (!packaged.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(packaged.fileName());
        return false;
    }
    QString text = QString::fromUtf8(packaged.readAll());
    // Our own socket; the services' rules (ModemManager's, polkit's) from where the package put them;
    // no pid file, syslog, activation or user change, so that the daemon stays our child and ends with us.
    text.replace(QRegularExpression(QStringLiteral("<listen>[^<]*</listen>")),
                 QStringLiteral("<listen>%1</listen>").arg(busAddress()));
    // A relative includedir is resolved against the configuration file's own folder, and this copy
    // lies in the temporary folder, away from the packaged rules.
    text.replace(QStringLiteral("<includedir>system.d</includedir>"),
                 QStringLiteral("<includedir>/usr/share/dbus-1/system.d</includedir>"));
    for (const char* element : {"<pidfile>[^<]*</pidfile>", "<syslog/>", "<fork/>", "<standard_system_servicedirs/>",
                                "<servicehelper>[^<]*</servicehelper>", "<user>[^<]*</user>"})
        text.remove(QRegularExpression(QLatin1String(element)));
    // Closed and flushed when own leaves scope, so the file is complete before startBus launches
    // the daemon that reads it.
    QFile own(m_folder.filePath(QStringLiteral("system.conf")));
    if (!own.open(QIODevice::WriteOnly) || own.write(text.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(own.fileName());
        return false;
    }
    return true;
}

bool MmTestBed::startBus(QString* error)
{
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    QStringList arguments;
    if (m_busKind == Bus::Session) {
        arguments << QStringLiteral("--session") << QStringLiteral("--address=") + busAddress();
    } else {
        // Other accounts reach the socket through the folder.
        QFile::setPermissions(m_folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                   | QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (!writeSystemBusConfiguration(error))
            return false;
        arguments << QStringLiteral("--config-file=") + m_folder.filePath(QStringLiteral("system.conf"));
    }
    // The wait below takes the printed address as the sign of readiness, so it depends on
    // --print-address.
    arguments << QStringLiteral("--nofork") << QStringLiteral("--print-address") << QStringLiteral("--nopidfile");
    // Not forked away: as a child of the test it ends with the test, however the test ends.
    m_bus = std::make_unique<ChildOfTest>();
    m_bus->start(program(QStringLiteral("dbus-daemon")), arguments);
    // It prints its address once it listens.
    if (!m_bus->waitForStarted(10000) || !m_bus->waitForReadyRead(10000) || !m_bus->canReadLine()) {
        *error = QStringLiteral("dbus-daemon: ") + QString::fromLocal8Bit(m_bus->readAllStandardError());
        return false;
    }
    return m_busKind == Bus::Session || startPolkit(error);
}

bool MmTestBed::startPolkit(QString* error)
{
    // Without polkitd ModemManager refuses every protected call, root's too. Started as root, it
    // changes to its own account.
    m_polkit = std::make_unique<ChildOfTest>();
    m_polkit->setProcessEnvironment(environment());
    m_polkit->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_polkit->start(QLatin1String(kPolkitDaemon), {QStringLiteral("--no-debug")});
    if (!m_polkit->waitForStarted(10000)) {
        *error = QStringLiteral("polkitd: ") + m_polkit->errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // A started process is not yet a reachable service, so the bus is asked until the name has an
    // owner. The limit is checked between calls; a slow gdbus can run past it.
    while (clock.elapsed() < kStartMs) {
        if (nameOnBus(QStringLiteral("org.freedesktop.PolicyKit1")))
            return true;
        if (m_polkit->state() != QProcess::Running)
            break;
        QThread::msleep(50);
    }
    *error = QStringLiteral("polkitd did not come up on the bus");
    return false;
}

// Asks the bus daemon, not the service, so the service need not respond yet. gdbus prints
// "(true,)" or "(false,)"; a failed call leaves standard output empty and counts as no owner.
bool MmTestBed::nameOnBus(const QString& name) const
{
    QProcess gdbus;
    gdbus.setProcessEnvironment(environment());
    gdbus.start(program(QStringLiteral("gdbus")),
                QStringList{QStringLiteral("call")} + gdbusBus()
                    + QStringList{QStringLiteral("--dest"), QStringLiteral("org.freedesktop.DBus"),
                                  QStringLiteral("--object-path"), QStringLiteral("/org/freedesktop/DBus"),
                                  QStringLiteral("--method"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"), name});
    gdbus.waitForFinished(10000);
    return gdbus.readAllStandardOutput().contains("true");
}

void MmTestBed::stopBus()
{
    stop(m_bus.get());
    m_bus.reset();
}

bool MmTestBed::startModemManager(const QString& script, QString* error)
{
    m_modem = std::make_unique<ModemSim>();
    const QByteArray socket = QFile::encodeName(m_folder.filePath(QStringLiteral("modem.sock")));
    // The modem must be listening before SetProfile names its socket below, or ModemManager would
    // have nothing to open.
    if (!m_modem->loadScript(script, error) || !m_modem->startUnix(socket, error))
        return false;
    m_modemManager = std::make_unique<ChildOfTest>();
    m_modemManager->setProcessEnvironment(environment());
    m_modemManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With udev and scanning off, ModemManager does not pick up the machine's own hardware and
    // gets its port from SetProfile. That method belongs to the Test interface, which
    // --test-enable provides.
    QStringList arguments{QStringLiteral("--test-enable"),           QStringLiteral("--test-no-udev"),
                          QStringLiteral("--test-no-qrtr"),          QStringLiteral("--test-no-suspend-resume"),
                          QStringLiteral("--no-auto-scan"),          QStringLiteral("--log-level=DEBUG"),
                          QStringLiteral("--log-file=") + m_folder.filePath(QStringLiteral("mm.log"))};
    if (m_busKind == Bus::Session)
        arguments.prepend(QStringLiteral("--test-session"));
    m_modemManager->start(program(QStringLiteral("ModemManager")), arguments);
    if (!m_modemManager->waitForStarted(10000)) {
        *error = QStringLiteral("ModemManager: ") + m_modemManager->errorString();
        return false;
    }
    // The Test interface is there once the daemon owns its name.
    QElapsedTimer clock;
    clock.start();
    QByteArray output;
    while (clock.elapsed() < kStartMs) {
        QProcess gdbus;
        gdbus.setProcessEnvironment(environment());
        // Repeated until it succeeds, since it fails while the name has no owner. The last
        // argument is GVariant text for an array of strings: a socket /tmp/t/modem.sock is passed
        // as ['/tmp/t/modem.sock'].
        gdbus.start(program(QStringLiteral("gdbus")),
                    QStringList{QStringLiteral("call")} + gdbusBus()
                        + QStringList{QStringLiteral("--dest"), QStringLiteral("org.freedesktop.ModemManager1"),
                                      QStringLiteral("--object-path"), QStringLiteral("/org/freedesktop/ModemManager1"),
                                      QStringLiteral("--method"),
                                      QStringLiteral("org.freedesktop.ModemManager1.Test.SetProfile"),
                                      QStringLiteral("sim0"), QStringLiteral("generic"),
                                      QStringLiteral("['%1']").arg(QFile::decodeName(socket))});
        gdbus.waitForFinished(10000);
        if (gdbus.exitStatus() == QProcess::NormalExit && gdbus.exitCode() == 0) {
            // Accepting the profile does not mean the modem is ready, so this wait gets its own
            // 20000 ms on top of the time already spent.
            if (waitForState("disabled", kStartMs))
                return true;
            *error = QStringLiteral("the modem never became disabled; see ") + m_folder.filePath(QStringLiteral("mm.log"));
            return false;
        }
        output = gdbus.readAllStandardError();
        if (m_modemManager->state() != QProcess::Running)
            break;
        QThread::msleep(100);
    }
    *error = QStringLiteral("ModemManager took no test profile: ") + QString::fromLocal8Bit(output);
    return false;
}

bool MmTestBed::enableModem(QString* error)
{
    int code = 0;
    mmcli({QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("-e")}, &code);
    if (code != 0) {
        *error = QStringLiteral("mmcli -e failed");
        return false;
    }
    // Enabling and registering are separate steps: mmcli -e can succeed while the network search
    // still goes on.
    if (waitForState("registered", kRegisterMs))
        return true;
    *error = QStringLiteral("the modem never registered; see ") + m_folder.filePath(QStringLiteral("mm.log"));
    return false;
}

// Polls until the state is exactly the one given. A state that comes and goes between two polls is
// missed, so wait for one the modem stays in. The limit is checked before each call, and one mmcli
// may take up to 30000 ms, so the wait can exceed timeoutMs.
bool MmTestBed::waitForState(const QByteArray& state, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (modemState(mmcli({QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("-K")})) == QLatin1String(state))
            return true;
        QThread::msleep(100);
    }
    return false;
}

void MmTestBed::stopModemManager()
{
    // A process frozen by SIGSTOP does not act on SIGTERM until it continues; without this a
    // paused ModemManager would sit out the 10 s in stop() and then be killed.
    pauseModemManager(false);
    stop(m_modemManager.get());
    m_modemManager.reset();
}

// Asks with SIGTERM and waits up to 10 s, then forces with SIGKILL and waits up to 5 s more, so
// that the process has normally ended before the caller deletes its QProcess. Null is allowed.
void MmTestBed::stop(QProcess* process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate(); // SIGTERM to its process id
    if (!process->waitForFinished(10000)) {
        process->kill();
        process->waitForFinished(5000);
    }
}

void MmTestBed::pauseModemManager(bool paused)
{
    // processId() is 0 when nothing runs, and kill() with 0 would signal the test's whole process
    // group, the test included.
    if (m_modemManager && m_modemManager->processId() > 0)
        ::kill(pid_t(m_modemManager->processId()), paused ? SIGSTOP : SIGCONT);
}

QByteArray MmTestBed::mmcli(const QStringList& arguments, int* exitCode) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    const QStringList bus = m_busKind == Bus::Session ? QStringList{QStringLiteral("--test-session")} : QStringList();
    process.start(program(QStringLiteral("mmcli")), bus + arguments);
    process.waitForFinished(30000);
    // A crash is reported as -1, so a caller that tests for 0, as enableModem does, sees a
    // failure.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}
