// Where rows come from through ModemManager, with python3-dbusmock playing a daemon whose modem has a
// connected bearer, initial EPS bearer settings, both or neither, and a recent signal quality or not
// (tests/data/mm/sources_modemmanager.py). The APN is the connected bearer's, else the initial EPS
// bearer's, else the host's setting where a device profile gives one, else Unknown; the APN of a
// bearer that is not connected, and the built-in simulated profile's, never show. A quality that is
// not recent (just after a restart) gives no signal values, however many the daemon still keeps.
#include "HostExport.h"
#include "MmTestBed.h"

#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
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

class tst_MmSources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void apnRow_data();
    void apnRow();
    void signalRows_data();
    void signalRows();

private:
    // Runs an export against the stand-in with these parameters; the rows whose line starts so.
    QList<QByteArray> exportedRows(const QJsonObject& parameters, bool hostSettings, const QByteArray& start);

    QTemporaryDir m_home;
};

void tst_MmSources::initTestCase()
{
    QVERIFY2(QFileInfo(HostExport::program()).isExecutable(), qPrintable(HostExport::program()));
    const QString missing = MmTestBed::missingProgram();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (Debian: dbus, libglib2.0-bin)")));
    if (QProcess::execute(QLatin1String(kPython), {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0)
        QSKIP("python3-dbusmock is not installed");
    QVERIFY(m_home.isValid());
}

void tst_MmSources::apnRow_data()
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

QList<QByteArray> tst_MmSources::exportedRows(const QJsonObject& parameters, bool hostSettings, const QByteArray& start)
{
    QList<QByteArray> rows;
    MmTestBed bed;
    QString error;
    if (!bed.startBus(&error)) {
        qWarning("%s", qPrintable(error));
        return rows;
    }
    QProcess peer;
    peer.setProcessEnvironment(bed.environment());
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QLatin1String(kPython),
               {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"), QStringLiteral("-t"),
                fixture("sources_modemmanager.py"), QStringLiteral("-p"),
                QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))});
    if (!peer.waitForStarted(10000))
        return rows;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(bed.busAddress(), QStringLiteral("tst_mmsources"));
        QElapsedTimer clock;
        clock.start();
        while (!bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ModemManager1")).value()
               && clock.elapsed() < 20000)
            QTest::qWait(50);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("tst_mmsources"));

    const QProcessEnvironment environment = bed.hostEnvironment(m_home.path());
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

    if (!run.finished || run.crashed || run.status != 0) {
        qWarning("%s", run.err.constData());
        return rows;
    }
    for (const QByteArray& line : HostExport::readAll(out).split('\n')) {
        if (line.startsWith(start))
            rows.append(line);
    }
    return rows;
}

void tst_MmSources::apnRow()
{
    QFETCH(QString, bearerApn);
    QFETCH(QString, epsApn);
    QFETCH(bool, hostSettings);
    QFETCH(QByteArray, row);
    const QJsonObject parameters{{QStringLiteral("bearer_apn"), bearerApn}, {QStringLiteral("eps_apn"), epsApn}};
    QCOMPARE(exportedRows(parameters, hostSettings, "APN "), QList<QByteArray>{row});
}

void tst_MmSources::signalRows_data()
{
    QTest::addColumn<bool>("recent");
    QTest::addColumn<QList<QByteArray>>("rows");

    QTest::newRow("a recent quality") << true << QList<QByteArray>{"RSRP -94", "RSRQ -9"};
    QTest::newRow("a quality not recent") << false << QList<QByteArray>{"RSRP Unknown", "RSRQ Unknown"};
}

void tst_MmSources::signalRows()
{
    QFETCH(bool, recent);
    QFETCH(QList<QByteArray>, rows);
    QCOMPARE(exportedRows({{QStringLiteral("recent"), recent}}, true, "RSR"), rows);
}

QTEST_GUILESS_MAIN(tst_MmSources)
#include "tst_mmsources.moc"
