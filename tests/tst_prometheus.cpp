// diagnostics-host --metrics scraped by a real Prometheus server: both run on 127.0.0.1 only, started
// here and stopped by their process ids. Prometheus must see the target up and the device's values.
#include "HostExport.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace
{
// Upper bound in milliseconds for a process to start, and separately for the host to print where
// it serves.
const int kStartMs = 30000;
// One budget for a whole row: the wait for the target to be up and the wait for the value share
// the same timer.
const int kScrapeWaitMs = 60000;

QString device(const char* name)
{
    return QStringLiteral(DIAG_SOURCE_DIR "/examples/devices/") + QLatin1String(name);
}

// A port nobody listens on now: taken from the system, then released for the server to take.
quint16 freePort()
{
    // The probe gives the port up when it goes out of scope on return, after the number has been
    // read. A failed listen gives 0, which startPrometheus() turns into a failure.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Stops a process of this test by its id (SIGTERM), then waits; SIGKILL only if it will not end.
void stop(QProcess* process)
{
    // Makes a second call harmless: scrapedByPrometheus() stops the host itself, and cleanup()
    // then calls this again.
    if (process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(15000)) {
        process->kill();
        process->waitForFinished(5000);
    }
}
}

// Each test starts a fresh host, and scrapedByPrometheus() then adds a Prometheus server pointed
// at it. The order is fixed: startHost() learns the metrics port that startPrometheus() writes
// into its configuration, and query() needs the port chosen there. Both processes are members used
// again for each row, so cleanup() must have ended them before the next start.
class tst_Prometheus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void scrapedByPrometheus_data();
    void scrapedByPrometheus();
    void scrapeCarriesNoIdentifier();
    void shippedScrapeConfigurationIsValid();

private:
    bool startHost(const QStringList& arguments);
    bool startPrometheus();
    QByteArray get(const QUrl& url);
    // The value of the query's first sample, or a null text while there is none.
    QString query(const QString& expression);

    QString m_strPrometheus;
    std::unique_ptr<QTemporaryDir> m_work;
    QProcess m_host;
    QProcess m_prometheus;
    quint16 m_iMetricsPort = 0;
    quint16 m_iPrometheusPort = 0;
    QNetworkAccessManager m_network;
};

void tst_Prometheus::initTestCase()
{
    // A failure here makes QtTest skip all the test functions, so a missing program is reported
    // once and not as a timeout in each row.
    QVERIFY2(QFileInfo(HostExport::program()).isExecutable(), qPrintable(HostExport::program()));
    m_strPrometheus = QStandardPaths::findExecutable(QStringLiteral("prometheus"));
    QVERIFY2(!m_strPrometheus.isEmpty(), "prometheus is not installed (Debian: apt-get install prometheus; ./diag test does)");
}

void tst_Prometheus::init()
{
    // The new directory replaces the one of the test before, which is deleted only now, when
    // cleanup() has already stopped the processes using it. Prometheus so starts with empty
    // storage, and no sample of an earlier row can answer a query.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
}

void tst_Prometheus::cleanup()
{
    // Runs after a failed test too, so no process outlives its test. The scraper goes before the
    // host it scrapes.
    stop(&m_prometheus);
    stop(&m_host);
}

bool tst_Prometheus::startHost(const QStringList& arguments)
{
    // The host gets the caller's environment without the variables that could change its device,
    // its output or its display, and with a home directory of its own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DIAG_DEVICE_PROFILE", "DIAG_PLUGIN_LIBRARY_PATH", "DIAG_SIM_TRACE", "DIAG_VERBOSE",
                             "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), m_work->path());
    m_host.setProcessEnvironment(environment);
    // waitForReadyRead() watches the current read channel only; without this the loop below would
    // not wake for the line the host writes to standard error.
    m_host.setReadChannel(QProcess::StandardError);
    // Port 0 lets the system pick a free port, which the host then reports in its message.
    m_host.start(HostExport::program(), QStringList(arguments) << QStringLiteral("--metrics") << QStringLiteral("127.0.0.1:0"));
    if (!m_host.waitForStarted(kStartMs))
        return false;
    // The host says where it serves once it listens.
    const QByteArray marker = "serving metrics at http://127.0.0.1:";
    QByteArray said;
    QElapsedTimer timer;
    timer.start();
    // Waits for the end of the line and not just for the marker: a read that stops in the middle
    // of the port would give a wrong number. A host that exits ends the wait early.
    while (!said.contains("/metrics\n") && timer.elapsed() < kStartMs && m_host.state() == QProcess::Running) {
        m_host.waitForReadyRead(100);
        said += m_host.readAllStandardError();
    }
    const int at = said.indexOf(marker);
    if (at < 0) {
        qWarning("%s", said.constData());
        return false;
    }
    // From "43127/metrics" the part before the slash gives 43127. Text that is no number gives 0,
    // and so does a port beyond 65535 or none at all, unless the cast wraps it; 0 counts as not
    // started.
    m_iMetricsPort = quint16(said.mid(at + marker.size()).split('/').first().toUInt());
    return m_iMetricsPort != 0;
}

bool tst_Prometheus::startPrometheus()
{
    m_iPrometheusPort = freePort();
    QFile config(m_work->filePath(QStringLiteral("prometheus.yml")));
    if (m_iPrometheusPort == 0 || !config.open(QIODevice::WriteOnly))
        return false;
    // The one second interval brings several scrapes within the wait. The job name must stay the
    // one the test's up query selects.
    config.write(QStringLiteral("global:\n"
                                "  scrape_interval: 1s\n"
                                "  scrape_timeout: 1s\n"
                                "scrape_configs:\n"
                                "  - job_name: modems\n"
                                "    static_configs:\n"
                                "      - targets: ['127.0.0.1:%1']\n")
                     .arg(m_iMetricsPort)
                     .toUtf8());
    // Writes the buffered text out before Prometheus reads the file.
    config.close();
    m_prometheus.setProcessChannelMode(QProcess::MergedChannels);
    m_prometheus.start(m_strPrometheus,
                       {QStringLiteral("--config.file=") + config.fileName(),
                        QStringLiteral("--storage.tsdb.path=") + m_work->filePath(QStringLiteral("data")),
                        QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(m_iPrometheusPort)});
    // True means only that the process runs, not that it answers yet; the caller polls query() for
    // that.
    return m_prometheus.waitForStarted(kStartMs);
}

// Makes the asynchronous request synchronous with a local event loop. A transfer that stalls for 5
// seconds is aborted, which also emits finished, so the loop ends. Any error gives an empty body.
QByteArray tst_Prometheus::get(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(5000);
    QNetworkReply* reply = m_network.get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

QString tst_Prometheus::query(const QString& expression)
{
    QUrl url(QStringLiteral("http://127.0.0.1:%1/api/v1/query").arg(m_iPrometheusPort));
    QUrlQuery parameters;
    parameters.addQueryItem(QStringLiteral("query"), expression);
    url.setQuery(parameters);
    // While Prometheus is still starting, get() returns nothing, which parses to an empty object:
    // the status check fails and the caller sees a null text, the same as for no sample yet.
    const QJsonObject answer = QJsonDocument::fromJson(get(url)).object();
    const QJsonArray result = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("result")).toArray();
    if (answer.value(QStringLiteral("status")).toString() != QLatin1String("success") || result.isEmpty())
        return QString();
    // A sample's value is a pair of time and text, such as [1700000000.5, "-65"]; the text is the
    // second element.
    return result.first().toObject().value(QStringLiteral("value")).toArray().at(1).toString();
}

void tst_Prometheus::scrapedByPrometheus_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");

    // Label matchers in the expression are part of the check: a wrong technology or operator finds
    // no sample, and the row fails with a null value.
    QTest::newRow("lte RSSI") << device("lte.json") << "diag_rssi_dbm{technology=\"LTE\",operator=\"Nordwelle Mobil\"}" << "-65";
    QTest::newRow("lte RSRQ") << device("lte.json") << "diag_rsrq_db" << "-9";
    QTest::newRow("5G NR level") << device("nr.json") << "diag_nr_rsrp_dbm" << "-88";
    QTest::newRow("wcdma registered") << device("wcdma.json") << "diag_registration_state{domain=\"cs\",state=\"registered\"}" << "1";
    QTest::newRow("failing: RSSI missing, and why") << device("failing.json")
                                                    << "diag_value_unknown{row=\"RSSI\",reason=\"no-answer\"}" << "1";
}

void tst_Prometheus::scrapedByPrometheus()
{
    QFETCH(QString, profile);
    QFETCH(QString, expression);
    QFETCH(QString, expected);

    QVERIFY2(startHost({QStringLiteral("--device"), profile}), m_host.readAllStandardError().constData());
    QVERIFY(startPrometheus());
    QElapsedTimer timer;
    timer.start();
    QString up;
    // Prometheus sets up to 1 after a successful scrape and to 0 after a failed one, so both 0 and
    // no answer keep the loop going. It ends early if Prometheus exits.
    while (up != QLatin1String("1") && timer.elapsed() < kScrapeWaitMs && m_prometheus.state() == QProcess::Running) {
        QTest::qWait(250);
        up = query(QStringLiteral("up{job=\"modems\"}"));
    }
    QVERIFY2(up == QLatin1String("1"), m_prometheus.readAll().right(3000).constData());
    QString value;
    // Only a missing sample is retried. A wrong value ends the loop at once and fails the
    // comparison.
    while (value.isNull() && timer.elapsed() < kScrapeWaitMs) {
        value = query(expression);
        if (value.isNull())
            QTest::qWait(250);
    }
    QCOMPARE(value, expected);

    // SIGTERM ends the host through its own teardown, quietly apart from where it served.
    stop(&m_host);
    // A host that had to be killed, or that died of the signal itself, would show as CrashExit
    // here.
    QCOMPARE(m_host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_host.exitCode(), 0);
    // startHost() has already read the serving message, so anything left was written after it.
    QCOMPARE(m_host.readAllStandardError(), QByteArray());
}

void tst_Prometheus::scrapeCarriesNoIdentifier()
{
    // Without --redact too: the page carries neither the identifiers nor their hashes.
    QVERIFY(startHost({QStringLiteral("--device"), device("lte.json")}));
    const QByteArray page = get(QUrl(QStringLiteral("http://127.0.0.1:%1/metrics").arg(m_iMetricsPort)));
    // Shows that the page was really fetched: get() returns an empty body on error, which would
    // pass the checks below.
    QVERIFY(page.contains("diag_rssi_dbm{"));
    for (const char* identifier : {"356938035643809", "L4M2B7C1906524", "262019876543210", "89490200001234567894",
                                   "4915112345678", "redacted:"})
        QVERIFY2(!page.contains(identifier), identifier);
}

void tst_Prometheus::shippedScrapeConfigurationIsValid()
{
    const QString promtool = QStandardPaths::findExecutable(QStringLiteral("promtool"));
    QVERIFY2(!promtool.isEmpty(), "promtool comes with Debian's prometheus package");
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(promtool, {QStringLiteral("check"), QStringLiteral("config"), QStringLiteral(DIAG_SOURCE_DIR "/docs/prometheus.yml")});
    // Also false when promtool cannot be started.
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, check.readAll().constData());
}

// The network requests and event loops need an application object, but no display.
QTEST_GUILESS_MAIN(tst_Prometheus)
#include "tst_prometheus.moc"
