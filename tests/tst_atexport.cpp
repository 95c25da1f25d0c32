// diagnostics-host against the simulated modem: the export of a run on DIAG_MODEM_PORT (set directly or
// through --modem) must match the golden report byte for byte, also when the modem answers slowly for
// longer than the watchdog's time; the network rows are the modem's, not the profile's; a missing port
// in the variable gives the report of a device that answers nothing. --modem on a port that cannot be
// used (missing, not a terminal, held by another program that takes no lock) is bad input: one line,
// status 2. A bridge holding the line's far end (socat) is no rival; a program holding the port or its
// lock is named; a port the user may not open names the group that may. A modem that answers nothing
// says so. The machine-readable report says why a row the modem cannot give over AT is Unknown; a
// redacted verbose log shows none of the modem's identities.
#include "HostExport.h"
#include "ModemSim.h"
#include "OtherAccount.h"

#include <QtTest>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

enum class Holder
{
    Bridge,         // socat between a pseudo-terminal and the modem: both ends of the line open
    BridgeAndRival, // the same, and another program holding the bridge's port
    Lock,           // another program holding the port's lock
    NoPermission    // a port of group dialout, opened by a user outside it
};
Q_DECLARE_METATYPE(Holder)

namespace
{

QString fixture(const char* name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/at/") + QLatin1String(name);
}

} // namespace

class tst_AtExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void exportMatchesGolden_data();
    void exportMatchesGolden();
    void reasonsOfUnknownRows_data();
    void reasonsOfUnknownRows();
    void redactedVerboseLogShowsNoIdentifier();
    void unusablePortIsBadInput_data();
    void unusablePortIsBadInput();
    void portHolders_data();
    void portHolders();
    void silentModemSaysSo();

private:
    QProcessEnvironment hostEnvironment() const;
    // Runs the host to its end; false when it did not start or finish.
    bool runHost(const QProcessEnvironment& environment, const QStringList& arguments, QProcess* process);

    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<ModemSim> m_sim;
};

void tst_AtExport::initTestCase()
{
    QVERIFY2(QFileInfo(HostExport::program()).isExecutable(), qPrintable(HostExport::program()));
    QVERIFY(m_home.isValid());
}

void tst_AtExport::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_sim = std::make_unique<ModemSim>();
    QString error;
    QVERIFY2(m_sim->loadScript(fixture("lte-modem.json"), &error), qPrintable(error));
    QVERIFY2(m_sim->start(&error), qPrintable(error));
    // The dialog shows the port's last path element, so the pseudo-terminal gets a modem's name.
    QVERIFY(QFile::link(QString::fromLocal8Bit(m_sim->portPath()), m_work->filePath(QStringLiteral("ttyUSB2"))));
}

void tst_AtExport::cleanup()
{
    m_sim.reset();
    m_work.reset();
}

void tst_AtExport::exportMatchesGolden_data()
{
    QTest::addColumn<bool>("byOption"); // --modem PORT, or DIAG_MODEM_PORT set by the caller
    QTest::addColumn<QString>("port");  // "" for the simulator's pseudo-terminal
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("overlay"); // a script laid over the LTE modem's, or ""
    QTest::addColumn<QString>("golden");
    QTest::addColumn<int>("latencyMs"); // > 0: a slow modem, and a watchdog shorter than the whole run

    QTest::newRow("port in the environment") << false << QString() << QStringList() << QString()
                                             << fixture("lte-modem.txt") << 0;
    QTest::newRow("--modem") << true << QString() << QStringList() << QString() << fixture("lte-modem.txt") << 0;
    QTest::newRow("--modem, after a refresh of the last tab")
        << true << QString() << QStringList{QStringLiteral("--tab"), QStringLiteral("3"), QStringLiteral("--refresh")}
        << QString() << fixture("lte-modem.txt") << 0;
    // The profile's status bar says "Nordwelle Mobil" on LTE; the modem is elsewhere.
    QTest::newRow("--modem, another operator, no LTE") << true << QString() << QStringList()
                                                       << fixture("umts-network.json") << fixture("umts-network.txt") << 0;
    // 27.007's 5G: the access technology of +COPS, the NR fields of +CESQ, the cell +C5GREG names.
    QTest::newRow("--modem, LTE with an NR carrier") << true << QString() << QStringList()
                                                     << fixture("nr-nsa-network.json") << fixture("nr-nsa-network.txt") << 0;
    QTest::newRow("--modem, NR standalone") << true << QString() << QStringList() << fixture("nr-sa-network.json")
                                            << fixture("nr-sa-network.txt") << 0;
    // Names beyond ASCII read on screen and in the file as the modem gave them.
    QTest::newRow("--modem, names in UTF-8") << true << QString() << QStringList() << fixture("utf8-names.json")
                                             << fixture("utf8-names.txt") << 0;
    QTest::newRow("port missing") << false << QStringLiteral("/nonexistent/ttyUSB2") << QStringList() << QString()
                                  << fixture("missing-modem.txt") << 0;
    QTest::newRow("slow modem, answers keep the watchdog away") << true << QString() << QStringList() << QString()
                                                                << fixture("lte-modem.txt") << 200;
}

void tst_AtExport::exportMatchesGolden()
{
    QFETCH(bool, byOption);
    QFETCH(QString, port);
    QFETCH(QStringList, extra);
    QFETCH(QString, overlay);
    QFETCH(QString, golden);
    QFETCH(int, latencyMs);
    QString error;
    if (!overlay.isEmpty())
        QVERIFY2(m_sim->loadScript(overlay, &error), qPrintable(error));
    if (port.isEmpty())
        port = m_work->filePath(QStringLiteral("ttyUSB2"));

    QProcessEnvironment environment = hostEnvironment();
    if (latencyMs > 0) {
        // The run takes several times the watchdog's time, with an answer every latency.
        m_sim->setLatencyMs(latencyMs);
        environment.insert(QStringLiteral("DIAG_HOST_WATCHDOG_SECONDS"), QStringLiteral("3"));
    }
    QStringList arguments{QStringLiteral("--device"), fixture("host.json"), QStringLiteral("--lang"), QStringLiteral("en")};
    if (byOption)
        arguments << QStringLiteral("--modem") << port;
    else
        environment.insert(QStringLiteral("DIAG_MODEM_PORT"), port);
    const QString out = m_work->filePath(QStringLiteral("export.txt"));
    arguments << extra << QStringLiteral("--export") << out;

    QProcess process;
    QVERIFY(runHost(environment, arguments, &process));
    const QByteArray errors = process.readAllStandardError();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, errors.right(2000).constData());

    HostExport::compareWithGolden(out, golden);
    if (QTest::currentTestFailed())
        return;
    if (!port.startsWith(QLatin1String("/nonexistent")))
        QVERIFY(m_sim->receivedCount("ATE0") >= 1);
}

void tst_AtExport::reasonsOfUnknownRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("reason");
    // The LTE modem: what no standard command asks for, and 3G levels +CESQ leaves unknown on LTE.
    QTest::newRow("hardware version, no command for it") << "Hardware version" << "not-over-at";
    QTest::newRow("PCI, no command for it") << "PCI" << "not-over-at";
    QTest::newRow("neighbour cells, never listed") << "Neighbour cells" << "not-over-at";
    QTest::newRow("RSCP on LTE") << "RSCP" << "other-technology";
    QTest::newRow("Ec/Io on LTE") << "Ec/Io" << "other-technology";
}

void tst_AtExport::reasonsOfUnknownRows()
{
    QFETCH(QString, row);
    QFETCH(QString, reason);
    const QString out = m_work->filePath(QStringLiteral("export.json"));
    QProcess process;
    QVERIFY(runHost(hostEnvironment(),
                    {QStringLiteral("--device"), fixture("host.json"), QStringLiteral("--lang"), QStringLiteral("en"),
                     QStringLiteral("--modem"), m_work->filePath(QStringLiteral("ttyUSB2")), QStringLiteral("--export"),
                     out, QStringLiteral("--format"), QStringLiteral("json")},
                    &process));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().right(2000).constData());
    QJsonObject found;
    for (const QJsonValue& section : QJsonDocument::fromJson(HostExport::readAll(out)).object().value(QStringLiteral("sections")).toArray()) {
        for (const QJsonValue& value : section.toObject().value(QStringLiteral("rows")).toArray()) {
            if (value.toObject().value(QStringLiteral("name")).toString() == row)
                found = value.toObject();
        }
    }
    QVERIFY2(found.value(QStringLiteral("unknown")).toBool(), qPrintable(row));
    QCOMPARE(found.value(QStringLiteral("reason")).toString(), reason);
}

void tst_AtExport::redactedVerboseLogShowsNoIdentifier()
{
    // The modem's identities as its replies carry them; the card's ICCID also as +CRSM's swapped digits.
    const QList<QByteArray> identifiers{"356938035643809", "262019876543210", "4915112345678", "89490200001234567894",
                                        "98942000002143658749"};
    auto verboseLog = [this](bool redact) {
        QStringList arguments{QStringLiteral("--device"), fixture("host.json"), QStringLiteral("--lang"), QStringLiteral("en"),
                              QStringLiteral("--modem"), m_work->filePath(QStringLiteral("ttyUSB2")), QStringLiteral("--verbose"),
                              QStringLiteral("--export"), m_work->filePath(QStringLiteral("export.txt"))};
        if (redact)
            arguments << QStringLiteral("--redact");
        QProcess process;
        if (!runHost(hostEnvironment(), arguments, &process) || process.exitCode() != 0)
            return QByteArray();
        return process.readAllStandardError();
    };
    // The plugin's lines and the device library's lines of the modem's replies show them all.
    const QByteArray plain = verboseLog(false);
    for (const QByteArray& identifier : identifiers)
        QVERIFY2(plain.contains(identifier), identifier.constData());
    const QByteArray redacted = verboseLog(true);
    QVERIFY(redacted.contains("DiagnosticsUILogic"));
    QVERIFY(redacted.contains("redacted:"));
    for (const QByteArray& identifier : identifiers)
        QVERIFY2(!redacted.contains(identifier), identifier.constData());
}

QProcessEnvironment tst_AtExport::hostEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DIAG_DEVICE_PROFILE", "DIAG_PLUGIN_LIBRARY_PATH", "DIAG_SIM_TRACE", "DIAG_MODEM_PORT",
                             "DIAG_AT_TIMEOUT_MS", "DIAG_AT_READING_MS", "DIAG_HOST_WATCHDOG_SECONDS"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    return environment;
}

bool tst_AtExport::runHost(const QProcessEnvironment& environment, const QStringList& arguments, QProcess* process)
{
    process->setProcessEnvironment(environment);
    process->start(HostExport::program(), arguments);
    return process->waitForStarted(10000) && process->waitForFinished(90000);
}

void tst_AtExport::unusablePortIsBadInput_data()
{
    QTest::addColumn<QString>("port"); // "" for the simulator's port, held by another program
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/ttyUSB2") << QStringLiteral("cannot open");
    QTest::newRow("not a terminal") << QStringLiteral("/dev/null") << QStringLiteral("not a serial port");
    QTest::newRow("held by a program without a lock") << QString() << QStringLiteral("has it open");
}

void tst_AtExport::unusablePortIsBadInput()
{
    QFETCH(QString, port);
    QFETCH(QString, reason);
    // A program that opens the port plainly, as a connection daemon does: no flock, no exclusive mode.
    QProcess holder;
    if (port.isEmpty()) {
        port = m_work->filePath(QStringLiteral("ttyUSB2"));
        holder.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 60 <> \"$0\""), port});
        QVERIFY(holder.waitForStarted(10000));
        QTRY_VERIFY(QFileInfo(QStringLiteral("/proc/%1/fd/0").arg(holder.processId())).symLinkTarget()
                    == QFileInfo(port).symLinkTarget());
    }
    QProcess process;
    QVERIFY(runHost(hostEnvironment(),
                    {QStringLiteral("--modem"), port, QStringLiteral("--export"), m_work->filePath(QStringLiteral("x.txt"))},
                    &process));
    if (holder.state() != QProcess::NotRunning) {
        holder.kill();
        holder.waitForFinished(10000);
    }
    const QList<QByteArray> lines = process.readAllStandardError().trimmed().split('\n');
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(reason.toUtf8()) && lines.first().contains(port.toUtf8()), lines.first().constData());
    QVERIFY(!QFile::exists(m_work->filePath(QStringLiteral("x.txt"))));
    QCOMPARE(m_sim->receivedCount("ATE0"), 0);
}

void tst_AtExport::portHolders_data()
{
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("said"); // words of the one line on standard error

    QTest::newRow("a bridge holding both ends") << Holder::Bridge << 0 << QStringList();
    QTest::newRow("a bridge and another program") << Holder::BridgeAndRival << 2
                                                  << QStringList{QStringLiteral("sleep (process"), QStringLiteral("has it open")};
    QTest::newRow("another program's lock") << Holder::Lock << 2
                                            << QStringList{QStringLiteral("Resource temporarily unavailable"),
                                                           QStringLiteral("sleep (process")};
    QTest::newRow("a user outside the device's group") << Holder::NoPermission << 2
                                                       << QStringList{QStringLiteral("Permission denied"),
                                                                      QStringLiteral("group dialout")};
}

void tst_AtExport::portHolders()
{
    QFETCH(Holder, holder);
    QFETCH(int, status);
    QFETCH(QStringList, said);
    QString port = m_work->filePath(QStringLiteral("ttyUSB2"));
    QString error;
    ModemSim bridged;
    QProcess socat;
    if (holder == Holder::Bridge || holder == Holder::BridgeAndRival) {
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            QSKIP("socat is not installed (Debian: socat)");
        const QByteArray socket = QFile::encodeName(m_work->filePath(QStringLiteral("modem.sock")));
        QVERIFY2(bridged.loadScript(fixture("lte-modem.json"), &error), qPrintable(error));
        QVERIFY2(bridged.startUnix(socket, &error), qPrintable(error));
        QVERIFY(QDir(m_work->path()).mkdir(QStringLiteral("bridge")));
        port = m_work->filePath(QStringLiteral("bridge/ttyUSB2"));
        socat.start(QStringLiteral("socat"), {QStringLiteral("PTY,link=%1,rawer").arg(port),
                                              QStringLiteral("UNIX-CONNECT:") + QFile::decodeName(socket)});
        QVERIFY(socat.waitForStarted(10000));
        QTRY_VERIFY(QFileInfo(port).isSymLink());
    }
    QProcess other;
    if (holder == Holder::BridgeAndRival || holder == Holder::Lock) {
        const QString script = holder == Holder::Lock ? QStringLiteral("exec 3<>\"$0\"; flock -n 3 && exec sleep 60")
                                                      : QStringLiteral("exec sleep 60 <> \"$0\"");
        other.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, port});
        QVERIFY(other.waitForStarted(10000));
        QTRY_COMPARE(HostExport::readAll(QStringLiteral("/proc/%1/comm").arg(other.processId())).trimmed(),
                     QByteArray("sleep"));
    }

    const QString out = m_work->filePath(QStringLiteral("export.txt"));
    QProcessEnvironment environment = hostEnvironment();
    QProcess process;
    if (holder == Holder::NoPermission) {
        if (OtherAccount::user().isEmpty())
            QSKIP("runs as root only: it hands the port to group dialout and opens it as another account");
        // The pseudo-terminal itself: the test's own folder is closed to the other account.
        port = QFileInfo(port).symLinkTarget();
        const group* dialout = ::getgrnam("dialout");
        QVERIFY(dialout);
        QCOMPARE(::chown(QFile::encodeName(port).constData(), 0, dialout->gr_gid), 0);
        QCOMPARE(::chmod(QFile::encodeName(port).constData(), 0660), 0);
        environment.insert(QStringLiteral("HOME"), QDir::tempPath());
        process.start(QStringLiteral("runuser"),
                      OtherAccount::runuserArguments(environment, HostExport::program(),
                                                     {QStringLiteral("--modem"), port, QStringLiteral("--export"), out}));
        QVERIFY(process.waitForStarted(10000) && process.waitForFinished(90000));
    } else {
        QVERIFY(runHost(environment,
                        {QStringLiteral("--device"), fixture("host.json"), QStringLiteral("--lang"), QStringLiteral("en"),
                         QStringLiteral("--modem"), port, QStringLiteral("--export"), out},
                        &process));
    }
    for (QProcess* helper : {&other, &socat}) {
        if (helper->state() != QProcess::NotRunning) {
            helper->kill(); // by its process id
            helper->waitForFinished(10000);
        }
    }
    const QByteArray errors = process.readAllStandardError().trimmed();
    QVERIFY2(process.exitCode() == status, errors.constData());
    if (status == 0) {
        HostExport::compareWithGolden(out, fixture("lte-modem.txt"));
        QVERIFY(bridged.receivedCount("ATE0") >= 1);
        return;
    }
    QCOMPARE(errors.split('\n').size(), 1);
    for (const QString& word : said)
        QVERIFY2(errors.contains(word.toUtf8()), errors.constData());
    QVERIFY(!QFile::exists(out));
}

void tst_AtExport::silentModemSaysSo()
{
    m_sim->setSilent(true);
    QProcessEnvironment environment = hostEnvironment();
    environment.insert(QStringLiteral("DIAG_AT_TIMEOUT_MS"), QStringLiteral("200"));
    QProcess process;
    QVERIFY(runHost(environment,
                    {QStringLiteral("--device"), fixture("host.json"), QStringLiteral("--modem"),
                     m_work->filePath(QStringLiteral("ttyUSB2")), QStringLiteral("--export"),
                     m_work->filePath(QStringLiteral("x.txt"))},
                    &process));
    const QByteArray errors = process.readAllStandardError();
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(errors.contains("does not answer"), errors.constData());
    QCOMPARE(errors.count("does not answer"), 1);
}

QTEST_GUILESS_MAIN(tst_AtExport)
#include "tst_atexport.moc"
