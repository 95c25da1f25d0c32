// diagnostics-host against the simulated modem: the export of a run on DIAG_MODEM_PORT (set directly or
// through --modem) must match the golden report byte for byte; the network rows are the modem's, not
// the profile's; a missing port gives the report of a device that answers nothing, and the host still
// succeeds.
#include "ModemSim.h"

#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

namespace
{

QString hostProgram()
{
    return QStringLiteral(DIAG_STAGE_DIR "/bin/diagnostics-host");
}

QString fixture(const char* name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/at/") + QLatin1String(name);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

private:
    QTemporaryDir m_home;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<ModemSim> m_sim;
};

void tst_AtExport::initTestCase()
{
    QVERIFY2(QFileInfo(hostProgram()).isExecutable(), qPrintable(hostProgram()));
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

    QTest::newRow("port in the environment") << false << QString() << QStringList() << QString()
                                             << fixture("lte-modem.txt");
    QTest::newRow("--modem") << true << QString() << QStringList() << QString() << fixture("lte-modem.txt");
    QTest::newRow("--modem, after a refresh of the last tab")
        << true << QString() << QStringList{QStringLiteral("--tab"), QStringLiteral("3"), QStringLiteral("--refresh")}
        << QString() << fixture("lte-modem.txt");
    // The profile's status bar says "Nordwelle Mobil" on LTE; the modem is elsewhere.
    QTest::newRow("--modem, another operator, no LTE") << true << QString() << QStringList()
                                                       << fixture("umts-network.json") << fixture("umts-network.txt");
    QTest::newRow("port missing") << false << QStringLiteral("/nonexistent/ttyUSB2") << QStringList() << QString()
                                  << fixture("missing-modem.txt");
}

void tst_AtExport::exportMatchesGolden()
{
    QFETCH(bool, byOption);
    QFETCH(QString, port);
    QFETCH(QStringList, extra);
    QFETCH(QString, overlay);
    QFETCH(QString, golden);
    QString error;
    if (!overlay.isEmpty())
        QVERIFY2(m_sim->loadScript(overlay, &error), qPrintable(error));
    if (port.isEmpty())
        port = m_work->filePath(QStringLiteral("ttyUSB2"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DIAG_DEVICE_PROFILE", "DIAG_PLUGIN_LIBRARY_PATH", "DIAG_SIM_TRACE", "DIAG_MODEM_PORT",
                             "DIAG_AT_TIMEOUT_MS", "DIAG_AT_REUSE_MS"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    QStringList arguments{QStringLiteral("--device"), fixture("host.json"), QStringLiteral("--lang"), QStringLiteral("en")};
    if (byOption)
        arguments << QStringLiteral("--modem") << port;
    else
        environment.insert(QStringLiteral("DIAG_MODEM_PORT"), port);
    const QString out = m_work->filePath(QStringLiteral("export.txt"));
    arguments << extra << QStringLiteral("--export") << out;

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(hostProgram(), arguments);
    QVERIFY(process.waitForStarted(10000));
    QVERIFY(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == 0, errors.right(2000).constData());

    const QList<QByteArray> actual = readAll(out).split('\n');
    const QList<QByteArray> expected = readAll(golden).split('\n');
    QVERIFY(expected.size() > 1);
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i)
        QCOMPARE(QString::fromUtf8(actual.at(i)), QString::fromUtf8(expected.at(i)));
    QCOMPARE(actual.size(), expected.size());
    if (!port.startsWith(QLatin1String("/nonexistent")))
        QVERIFY(m_sim->receivedCount("ATE0") >= 1);
}

QTEST_GUILESS_MAIN(tst_AtExport)
#include "tst_atexport.moc"
