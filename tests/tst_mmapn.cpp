// The APN row through ModemManager, with python3-dbusmock playing a daemon whose modem has a connected
// bearer, initial EPS bearer settings, both or neither (tests/data/mm/apn_modemmanager.py): the
// connected bearer's APN, else the initial EPS bearer's, else the host's setting where a device
// profile gives one, else Unknown. The APN of a bearer that is not connected, and the built-in
// simulated profile's, never show.
#include "HostExport.h"
#include "MmTestBed.h"

#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace
{

// Debian's python3-dbusmock is installed for the system's own interpreter.
const char kPython[] = "/usr/bin/python3";

QString fixture(const char* name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/mm/") + QLatin1String(name);
}

} // namespace

class tst_MmApn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void apnRow_data();
    void apnRow();

private:
    QTemporaryDir m_home;
};

void tst_MmApn::initTestCase()
{
    QVERIFY2(QFileInfo(HostExport::program()).isExecutable(), qPrintable(HostExport::program()));
    const QString missing = MmTestBed::missingProgram();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (Debian: dbus, libglib2.0-bin)")));
    if (QProcess::execute(QLatin1String(kPython), {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0)
        QSKIP("python3-dbusmock is not installed");
    QVERIFY(m_home.isValid());
}

void tst_MmApn::apnRow_data()
{
    QTest::addColumn<QString>("bearerApn"); // the connected bearer's; empty: none connected
    QTest::addColumn<QString>("epsApn");    // the initial EPS bearer settings'; empty: none
    QTest::addColumn<bool>("hostSettings"); // --device with the host's connection settings
    QTest::addColumn<QByteArray>("row");

    QTest::newRow("a connected bearer") << "bearer.example" << "eps.example" << true << QByteArray("APN bearer.example");
    QTest::newRow("none connected: the initial EPS bearer's") << "" << "eps.example" << true << QByteArray("APN eps.example");
    QTest::newRow("neither: the host's setting") << "" << "" << true << QByteArray("APN internet.nordwelle.example");
    QTest::newRow("neither and no host settings: Unknown") << "" << "" << false << QByteArray("APN Unknown");
}

void tst_MmApn::apnRow()
{
    QFETCH(QString, bearerApn);
    QFETCH(QString, epsApn);
    QFETCH(bool, hostSettings);
    QFETCH(QByteArray, row);

    MmTestBed bed;
    QString error;
    QVERIFY2(bed.startBus(&error), qPrintable(error));
    QProcess peer;
    peer.setProcessEnvironment(bed.environment());
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QJsonObject parameters{{QStringLiteral("bearer_apn"), bearerApn}, {QStringLiteral("eps_apn"), epsApn}};
    peer.start(QLatin1String(kPython),
               {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"), QStringLiteral("-t"),
                fixture("apn_modemmanager.py"), QStringLiteral("-p"),
                QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))});
    QVERIFY(peer.waitForStarted(10000));
    QDBusConnection bus = QDBusConnection::connectToBus(bed.busAddress(), QStringLiteral("tst_mmapn"));
    QVERIFY(bus.isConnected());
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ModemManager1")).value(),
                             20000);
    QDBusConnection::disconnectFromBus(QStringLiteral("tst_mmapn"));

    QProcessEnvironment environment = bed.environment();
    for (const char* name : {"DIAG_DEVICE_PROFILE", "DIAG_PLUGIN_LIBRARY_PATH", "DIAG_SIM_TRACE", "DIAG_MODEM_PORT"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("DIAG_MM_BUS"), QStringLiteral("session"));
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("export.txt"));
    QStringList arguments{QStringLiteral("--modem"), QStringLiteral("mm"), QStringLiteral("--lang"), QStringLiteral("en")};
    if (hostSettings)
        arguments << QStringLiteral("--device") << fixture("host.json");
    arguments << QStringLiteral("--export") << out;
    const HostRun run = HostExport::run(arguments, environment);

    peer.terminate(); // by its process id
    if (!peer.waitForFinished(10000))
        peer.kill();
    peer.waitForFinished(5000);

    QVERIFY2(run.finished && !run.crashed && run.status == 0, run.err.constData());
    QList<QByteArray> apn;
    for (const QByteArray& line : HostExport::readAll(out).split('\n')) {
        if (line.startsWith("APN "))
            apn.append(line);
    }
    QCOMPARE(apn, QList<QByteArray>{row});
}

QTEST_GUILESS_MAIN(tst_MmApn)
#include "tst_mmapn.moc"
