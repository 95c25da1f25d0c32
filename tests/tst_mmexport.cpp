// diagnostics-host through the real ModemManager: the export of --modem mm (or mm:0, or
// DIAG_MODEM_PORT=mm) must match the golden report byte for byte, status bar included, with no APN
// made up when no host settings are given; a run leaves ModemManager's settings as it found them, also
// an open dialog ended by Ctrl-C, SIGTERM or SIGHUP; a disabled modem is said once; a bad modem selection is bad input (one line, status 2), naming the modems there are; ModemManager
// frozen or not running gives the all-Unknown report and one line on standard error saying why, and
// the host still succeeds within its deadline.
#include "HostExport.h"
#include "MmTestBed.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

#include <csignal>
#include <sys/types.h>

namespace
{

QString fixture(const char* name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/mm/") + QLatin1String(name);
}

QList<QByteArray> libraryLines(const QByteArray& errors)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : errors.split('\n')) {
        if (line.startsWith("device library:"))
            lines.append(line);
    }
    return lines;
}

QList<QByteArray> lines(const QByteArray& errors)
{
    QList<QByteArray> all = errors.split('\n');
    all.removeAll(QByteArray());
    return all;
}

// An X server of the test's own (Xvfb, no TCP), for a dialog that stays open as a person's does.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return;
        // It picks a free display and writes its number once it accepts clients.
        m_server.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                 QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("1024x768x24")});
        if (!m_server.waitForStarted(10000))
            return;
        QElapsedTimer clock;
        clock.start();
        while (!m_server.canReadLine() && m_server.state() == QProcess::Running && clock.elapsed() < 20000)
            m_server.waitForReadyRead(1000);
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number);
    }
    ~VirtualDisplay()
    {
        m_server.terminate(); // by its process id
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty where no X server could be started.
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

struct Run
{
    int status = -1; // -1: the host did not finish
    QByteArray errors;
};

} // namespace

class tst_MmExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportMatchesGolden_data();
    void exportMatchesGolden();
    void leavesModemManagerAsItWas_data();
    void leavesModemManagerAsItWas();
    void badSelection_data();
    void badSelection();
    void dialogEndedBySignal_data();
    void dialogEndedBySignal();
    void disabledModemSaysSo();
    void frozenModemManager();
    void withoutModemManager();

private:
    // Runs an export, with host settings from host.json unless withHost is false.
    Run runExport(const QString& modem, bool byOption, const QString& out, bool withHost = true,
                  const QString& bus = QStringLiteral("session"));
    QByteArray settingsSeenByOthers() const;

    QTemporaryDir m_home;
    std::unique_ptr<MmTestBed> m_bed;
};

void tst_MmExport::initTestCase()
{
    QVERIFY2(QFileInfo(HostExport::program()).isExecutable(), qPrintable(HostExport::program()));
    const QString missing = MmTestBed::missingProgram();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (Debian: modemmanager, dbus, libglib2.0-bin)")));
    QVERIFY(m_home.isValid());
    m_bed = std::make_unique<MmTestBed>();
    QString error;
    QVERIFY2(m_bed->startBus(&error), qPrintable(error));
    QVERIFY2(m_bed->startModemManager(fixture("lte-modem.json"), &error), qPrintable(error));
    QVERIFY2(m_bed->enableModem(&error), qPrintable(error));
}

void tst_MmExport::cleanupTestCase()
{
    m_bed.reset();
}

Run tst_MmExport::runExport(const QString& modem, bool byOption, const QString& out, bool withHost,
                           const QString& bus)
{
    QProcessEnvironment environment = m_bed->hostEnvironment(m_home.path());
    environment.insert(QStringLiteral("DIAG_MM_BUS"), bus);
    QStringList arguments{QStringLiteral("--lang"), QStringLiteral("en")};
    if (withHost)
        arguments << QStringLiteral("--device") << fixture("host.json");
    if (byOption)
        arguments << QStringLiteral("--modem") << modem;
    else
        environment.insert(QStringLiteral("DIAG_MODEM_PORT"), modem);
    arguments << QStringLiteral("--export") << out;

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(HostExport::program(), arguments);
    Run run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return run;
    run.errors = process.readAllStandardError();
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

void tst_MmExport::exportMatchesGolden_data()
{
    QTest::addColumn<QString>("modem");
    QTest::addColumn<bool>("byOption");
    QTest::addColumn<bool>("withHost");
    QTest::addColumn<QString>("golden");

    QTest::newRow("--modem mm") << "mm" << true << true << fixture("lte-modem.txt");
    QTest::newRow("--modem mm:0") << "mm:0" << true << true << fixture("lte-modem.txt");
    QTest::newRow("DIAG_MODEM_PORT=mm") << "mm" << false << true << fixture("lte-modem.txt");
    // The built-in profile's dial-up profile and APN are the simulated device's, not this modem's.
    QTest::newRow("--modem mm, no host settings") << "mm" << true << false << fixture("lte-modem-own.txt");
}

void tst_MmExport::exportMatchesGolden()
{
    QFETCH(QString, modem);
    QFETCH(bool, byOption);
    QFETCH(bool, withHost);
    QFETCH(QString, golden);
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("export.txt"));
    const Run run = runExport(modem, byOption, out, withHost);
    QVERIFY2(run.status == 0, run.errors.constData());
    HostExport::compareWithGolden(out, golden);
    QCOMPARE(libraryLines(run.errors), QList<QByteArray>());
}

QByteArray tst_MmExport::settingsSeenByOthers() const
{
    return m_bed->mmcli({QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("--signal-get")})
           + m_bed->mmcli({QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("--location-status")});
}

void tst_MmExport::leavesModemManagerAsItWas_data()
{
    QTest::addColumn<QString>("otherClientsRate"); // set before the run; empty: none
    QTest::addColumn<QString>("modem");
    QTest::addColumn<int>("status");

    QTest::newRow("no refresh rate set") << QString() << "mm" << 0;
    QTest::newRow("another client's rate of 5 s") << QStringLiteral("5") << "mm" << 0;
    // The run ends as soon as the modem is found missing, while its set-up of the modem it did find
    // may still be on its way; it has no business with that modem at all.
    QTest::newRow("a modem number ModemManager does not have") << QString() << "mm:7" << 2;
}

void tst_MmExport::leavesModemManagerAsItWas()
{
    QFETCH(QString, otherClientsRate);
    QFETCH(QString, modem);
    QFETCH(int, status);
    int code = 0;
    m_bed->mmcli({QStringLiteral("-m"), QStringLiteral("0"),
                  QStringLiteral("--signal-setup=") + (otherClientsRate.isEmpty() ? QStringLiteral("0") : otherClientsRate)},
                 &code);
    QCOMPARE(code, 0);
    const QByteArray before = settingsSeenByOthers();
    QVERIFY(before.contains("refresh rate"));
    QTemporaryDir work;
    const Run run = runExport(modem, true, work.filePath(QStringLiteral("export.txt")));
    QVERIFY2(run.status == status, run.errors.constData());
    // No signal rate of ours left behind, no other client's overwritten, no location broadcast.
    QCOMPARE(QString::fromUtf8(settingsSeenByOthers()), QString::fromUtf8(before));
}

void tst_MmExport::badSelection_data()
{
    QTest::addColumn<QString>("modem");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QByteArray>("said");

    QTest::newRow("mm:abc") << "mm:abc" << "session"
                            << QByteArray("diagnostics-host: --modem mm:N expects a modem number (0, 1, ...), not 'mm:abc'");
    QTest::newRow("mm:-1") << "mm:-1" << "session"
                           << QByteArray("diagnostics-host: --modem mm:N expects a modem number (0, 1, ...), not 'mm:-1'");
    QTest::newRow("mm:") << "mm:" << "session"
                         << QByteArray("diagnostics-host: --modem mm:N expects a modem number (0, 1, ...), not 'mm:'");
    QTest::newRow("DIAG_MM_BUS misspelt") << "mm" << "sesion"
                                          << QByteArray("diagnostics-host: DIAG_MM_BUS must be session or system, not 'sesion'");
    QTest::newRow("a modem number ModemManager does not have")
        << "mm:7" << "session"
        << QByteArray("device library: ModemManager has no modem 7; it has 0 (LT4G-M2, 356938035643809)");
}

void tst_MmExport::badSelection()
{
    QFETCH(QString, modem);
    QFETCH(QString, bus);
    QFETCH(QByteArray, said);
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("export.txt"));
    const Run run = runExport(modem, true, out, true, bus);
    QCOMPARE(run.status, 2);
    QCOMPARE(lines(run.errors), QList<QByteArray>{said});
    QVERIFY(!QFile::exists(out));
}

void tst_MmExport::dialogEndedBySignal_data()
{
    QTest::addColumn<int>("signal");

    QTest::newRow("Ctrl-C in the terminal (SIGINT)") << int(SIGINT);
    QTest::newRow("a logout or kill (SIGTERM)") << int(SIGTERM);
    QTest::newRow("its terminal closed (SIGHUP)") << int(SIGHUP);
}

void tst_MmExport::dialogEndedBySignal()
{
    QFETCH(int, signal);
    VirtualDisplay screen;
    if (screen.display().isEmpty())
        QSKIP("no X server for an open dialog (Debian: xvfb)");
    int code = 0;
    m_bed->mmcli({QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("--signal-setup=0")}, &code);
    QCOMPARE(code, 0);
    const QByteArray before = settingsSeenByOthers();
    QProcessEnvironment environment = m_bed->hostEnvironment(m_home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), screen.display());
    // The dialog draws without OpenGL; the GL driver would only bring its own allocations kept to the end
    // for the leak checker of the sanitizer run to report.
    environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    QProcess dialog;
    dialog.setProcessEnvironment(environment);
    dialog.start(HostExport::program(), {QStringLiteral("--modem"), QStringLiteral("mm"), QStringLiteral("--lang"),
                                         QStringLiteral("en")});
    QVERIFY(dialog.waitForStarted(10000));
    // The open dialog has set the rate it needs.
    QTRY_VERIFY_WITH_TIMEOUT(settingsSeenByOthers() != before || dialog.state() == QProcess::NotRunning, 20000);
    if (dialog.state() == QProcess::NotRunning) {
        const QByteArray errors = dialog.readAllStandardError();
        if (errors.contains("platform plugin"))
            QSKIP(qPrintable(QStringLiteral("this Qt cannot show a dialog on X: ") + QString::fromLocal8Bit(errors)));
        QFAIL(errors.constData());
    }
    ::kill(pid_t(dialog.processId()), signal);
    QVERIFY(dialog.waitForFinished(30000));
    QCOMPARE(dialog.exitStatus(), QProcess::NormalExit);
    QCOMPARE(dialog.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(settingsSeenByOthers()), QString::fromUtf8(before));
}

void tst_MmExport::disabledModemSaysSo()
{
    int code = 0;
    m_bed->mmcli({QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("-d")}, &code);
    QCOMPARE(code, 0);
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("export.txt"));
    const Run run = runExport(QStringLiteral("mm"), true, out);
    QString error;
    QVERIFY2(m_bed->enableModem(&error), qPrintable(error));
    QVERIFY2(run.status == 0, run.errors.constData());
    // Unknown for a reason a person can change: said once, with what changes it.
    QCOMPARE(lines(run.errors), QList<QByteArray>{"device library: modem 0 (LT4G-M2) is disabled: its network, signal "
                                                  "and cell values stay Unknown until it is enabled (mmcli -m 0 -e)"});
    const QList<QByteArray> report = HostExport::readAll(out).split('\n');
    for (const char* row : {"Signal strength Unknown", "RSSI Unknown", "Cell ID Unknown", "LAC code Unknown"})
        QVERIFY2(report.contains(row), row);
}

void tst_MmExport::frozenModemManager()
{
    // A call that waited on the frozen daemon would hold up the export, then its exit, until the
    // watchdog ended the run as a failure.
    m_bed->pauseModemManager(true);
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("export.txt"));
    const Run run = runExport(QStringLiteral("mm"), true, out);
    m_bed->pauseModemManager(false);
    QVERIFY2(run.status == 0, run.errors.constData());
    HostExport::compareWithGolden(out, fixture("no-modem.txt"));
    QCOMPARE(lines(run.errors), QList<QByteArray>{"device library: ModemManager does not answer on the session bus"});
}

void tst_MmExport::withoutModemManager()
{
    m_bed->stopModemManager();
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("export.txt"));
    const Run run = runExport(QStringLiteral("mm"), true, out);
    QVERIFY2(run.status == 0, run.errors.constData());
    HostExport::compareWithGolden(out, fixture("no-modem.txt"));
    QCOMPARE(libraryLines(run.errors), QList<QByteArray>{"device library: ModemManager is not running on the session bus"});
}

QTEST_GUILESS_MAIN(tst_MmExport)
#include "tst_mmexport.moc"
