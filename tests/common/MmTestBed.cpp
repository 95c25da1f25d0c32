// Starts and stops the test bed's processes; waits by asking mmcli, as a person would.
#include "MmTestBed.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>

namespace
{

const int kStartMs = 20000;
const int kRegisterMs = 30000;

QString program(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    return path;
}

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

MmTestBed::MmTestBed() = default;

MmTestBed::~MmTestBed()
{
    stopModemManager();
    m_modem.reset();
    stopBus();
}

QString MmTestBed::missingProgram()
{
    for (const char* name : {"ModemManager", "mmcli", "dbus-daemon", "gdbus"}) {
        if (program(QLatin1String(name)).isEmpty())
            return QLatin1String(name);
    }
    return QString();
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
    return *m_modem;
}

QProcessEnvironment MmTestBed::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress());
    return environment;
}

bool MmTestBed::startBus(QString* error)
{
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // Not forked away: as a child of the test it ends with the test, however the test ends.
    m_bus = std::make_unique<ChildOfTest>();
    m_bus->start(program(QStringLiteral("dbus-daemon")),
                 {QStringLiteral("--session"), QStringLiteral("--address=") + busAddress(), QStringLiteral("--nofork"),
                  QStringLiteral("--print-address"), QStringLiteral("--nopidfile")});
    // It prints its address once it listens.
    if (!m_bus->waitForStarted(10000) || !m_bus->waitForReadyRead(10000) || !m_bus->canReadLine()) {
        *error = QStringLiteral("dbus-daemon: ") + QString::fromLocal8Bit(m_bus->readAllStandardError());
        return false;
    }
    return true;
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
    if (!m_modem->loadScript(script, error) || !m_modem->startUnix(socket, error))
        return false;
    m_modemManager = std::make_unique<ChildOfTest>();
    m_modemManager->setProcessEnvironment(environment());
    m_modemManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_modemManager->start(program(QStringLiteral("ModemManager")),
                          {QStringLiteral("--test-session"), QStringLiteral("--test-enable"),
                           QStringLiteral("--test-no-udev"), QStringLiteral("--test-no-qrtr"),
                           QStringLiteral("--test-no-suspend-resume"), QStringLiteral("--no-auto-scan"),
                           QStringLiteral("--log-level=DEBUG"),
                           QStringLiteral("--log-file=") + m_folder.filePath(QStringLiteral("mm.log"))});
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
        gdbus.start(program(QStringLiteral("gdbus")),
                    {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                     QStringLiteral("org.freedesktop.ModemManager1"), QStringLiteral("--object-path"),
                     QStringLiteral("/org/freedesktop/ModemManager1"), QStringLiteral("--method"),
                     QStringLiteral("org.freedesktop.ModemManager1.Test.SetProfile"), QStringLiteral("sim0"),
                     QStringLiteral("generic"), QStringLiteral("['%1']").arg(QFile::decodeName(socket))});
        gdbus.waitForFinished(10000);
        if (gdbus.exitStatus() == QProcess::NormalExit && gdbus.exitCode() == 0) {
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
    if (waitForState("registered", kRegisterMs))
        return true;
    *error = QStringLiteral("the modem never registered; see ") + m_folder.filePath(QStringLiteral("mm.log"));
    return false;
}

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
    pauseModemManager(false);
    stop(m_modemManager.get());
    m_modemManager.reset();
}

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
    if (m_modemManager && m_modemManager->processId() > 0)
        ::kill(pid_t(m_modemManager->processId()), paused ? SIGSTOP : SIGCONT);
}

QByteArray MmTestBed::mmcli(const QStringList& arguments, int* exitCode) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program(QStringLiteral("mmcli")), QStringList{QStringLiteral("--test-session")} + arguments);
    process.waitForFinished(30000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}
