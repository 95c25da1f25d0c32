// The metrics endpoint's parts on their own: the request head reader against hostile input, the
// OpenMetrics page of a report, and the server's limits on connections, time and page reads.
#include <QtTest>

#include "HttpRequestHead.h"
#include "MetricsPage.h"
#include "MetricsServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>

namespace
{
using State = HttpRequestHead::State;

// Wraps row objects in a one-section report. The rows must be JSON objects joined by commas with
// none after the last: a parse error is not reported here, it gives an empty object, and the page
// would then be rendered from an empty report.
QJsonObject reportOf(const QByteArray& rows, const char* dialog = "network")
{
    return QJsonDocument::fromJson(QByteArray(R"({"format":"diagnostics-report","version":1,"dialog":")") + dialog +
                                   R"(","redacted":false,"sections":[{"name":"Network status","key":"K","title":"T","rows":[)" +
                                   rows + "]}]}")
        .object();
}

// Sends the bytes, then waits until the server has answered and closed; what it answered.
QByteArray exchange(quint16 port, const QByteArray& bytes, int waitMs = 5000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The system completes the handshake before the server's code has accepted the connection, so
    // a client the server is about to turn away still gets past this check.
    if (!socket.waitForConnected(waitMs))
        return "no connection";
    // This only queues the bytes; they leave while the loop below handles socket events.
    socket.write(bytes);
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    // A server on this thread's event loop can accept, read and answer only while processEvents
    // runs, so waiting on the client socket alone would stall both ends. The loop ends when the
    // peer closes or the time is up; in the second case the caller gets whatever had arrived.
    while (socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < waitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        socket.waitForReadyRead(20);
        answer += socket.readAll();
    }
    // Bytes received before the close stay readable after the socket has left the connected state.
    answer += socket.readAll();
    return answer;
}
}

// Qt Test calls each slot ending in _data first and runs the slot of the same name once for each
// row it adds. The slots share no state: each server test makes its own server on the loopback
// address, and the reader and page tests need no socket.
class tst_Metrics : public QObject
{
    Q_OBJECT

private slots:
    void requestHead_data();
    void requestHead();
    void page_data();
    void page();
    void identifiersNeverLabels();
    void serverAnswers_data();
    void serverAnswers();
    void pageReadOnceEachInterval();
    void connectionsBeyondTheLimitAreRefused();
    void silentClientIsCut();
    void dashboardAsksForServedFamilies();
};

// For a request that fails, method and path hold what the reader had taken before the failure:
// nothing when the request line itself is at fault, both when a later header is.
void tst_Metrics::requestHead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");

    const int complete = int(State::Complete);
    const int bad = int(State::Bad);
    const int large = int(State::TooLarge);
    const int incomplete = int(State::Incomplete);
    const QByteArray scrape = "GET /metrics HTTP/1.1\r\nHost: 127.0.0.1:9464\r\nAccept: application/openmetrics-text\r\n\r\n";
    QTest::newRow("a scrape") << scrape << complete << QByteArray("GET") << QByteArray("/metrics");
    QTest::newRow("bare line feeds") << QByteArray("HEAD /metrics HTTP/1.0\n\n") << complete << QByteArray("HEAD") << QByteArray("/metrics");
    QTest::newRow("query dropped") << QByteArray("GET /metrics?a=1 HTTP/1.1\r\n\r\n") << complete << QByteArray("GET") << QByteArray("/metrics");
    QTest::newRow("empty lines first") << QByteArray("\r\n\r\nGET / HTTP/1.1\r\n\r\n") << complete << QByteArray("GET") << QByteArray("/");
    // Cutting two bytes removes the empty line that ends the head. The request line is already
    // complete, so method and path are known while the state is still Incomplete.
    QTest::newRow("head not ended") << scrape.left(scrape.size() - 2) << incomplete << QByteArray("GET") << QByteArray("/metrics");
    QTest::newRow("absolute target") << QByteArray("GET http://x/metrics HTTP/1.1\r\n\r\n") << bad << QByteArray() << QByteArray();
    QTest::newRow("other protocol") << QByteArray("GET /metrics HTTP/2.0\r\n\r\n") << bad << QByteArray() << QByteArray();
    QTest::newRow("two spaces") << QByteArray("GET  /metrics HTTP/1.1\r\n\r\n") << bad << QByteArray() << QByteArray();
    // The hex escape stops at the r, which is no hex digit, so the target holds a single byte of
    // value 1 followed by "rics".
    QTest::newRow("control byte in target") << QByteArray("GET /met\x01rics HTTP/1.1\r\n\r\n") << bad << QByteArray() << QByteArray();
    // A named array, because a QByteArray made from a plain char pointer would stop at the NUL.
    // sizeof also counts the literal's own terminator, hence the minus one below.
    static const char withNul[] = "GET / HTTP/1.1\r\nA: b\0c\r\n\r\n";
    QTest::newRow("NUL in a header") << QByteArray(withNul, int(sizeof withNul) - 1) << bad << QByteArray("GET") << QByteArray("/");
    QTest::newRow("header without a colon") << QByteArray("GET / HTTP/1.1\r\nnonsense\r\n\r\n") << bad << QByteArray("GET") << QByteArray("/");
    QTest::newRow("folded header") << QByteArray("GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n") << bad << QByteArray("GET") << QByteArray("/");
    QTest::newRow("a body") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello") << bad << QByteArray("POST") << QByteArray("/");
    QTest::newRow("a chunked body") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n") << bad << QByteArray("POST") << QByteArray("/");
    // A stated length of zero is accepted, unlike the length of 5 above: a body is what gets
    // refused, not the header.
    QTest::newRow("no body said") << QByteArray("GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n") << complete << QByteArray("GET") << QByteArray("/");
    // The a's alone fill kMaxLineBytes; "GET /" and " HTTP/1.1" add 14 bytes, so the request line
    // is over the limit and no method or path is taken from it.
    QTest::newRow("a line too long") << QByteArray("GET /" + QByteArray(HttpRequestHead::kMaxLineBytes, 'a') + " HTTP/1.1\r\n\r\n")
                                     << large << QByteArray() << QByteArray();
    QByteArray many = "GET / HTTP/1.1\r\n";
    // The <= makes one header line more than kMaxHeaderLines.
    for (int i = 0; i <= HttpRequestHead::kMaxHeaderLines; ++i)
        many += "A: b\r\n";
    QTest::newRow("too many header lines") << QByteArray(many + "\r\n") << large << QByteArray("GET") << QByteArray("/");
    QByteArray big = "GET / HTTP/1.1\r\n";
    // Each pass adds 1005 bytes until the limit is passed. No empty line follows, so the outcome
    // has to come from the size and not from the end of the head.
    while (big.size() <= HttpRequestHead::kMaxHeadBytes)
        big += "X: " + QByteArray(1000, 'x') + "\r\n";
    QTest::newRow("a head too large") << big << large << QByteArray("GET") << QByteArray("/");
    // Empty lines before the request line are skipped, as a row above shows, but they still count
    // towards the size of the head.
    QTest::newRow("endless empty lines") << QByteArray(HttpRequestHead::kMaxHeadBytes + 1, '\n') << large << QByteArray() << QByteArray();
}

// Runs the same bytes through two readers, one fed at once and one byte by byte, since the outcome
// must not depend on how the network splits a request.
void tst_Metrics::requestHead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, state);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);

    HttpRequestHead whole;
    QCOMPARE(int(whole.feed(bytes)), state);
    if (state == int(State::Complete) || !method.isEmpty()) {
        QCOMPARE(whole.method(), method);
        QCOMPARE(whole.path(), path);
    }
    // A client may send its request one byte at a time.
    HttpRequestHead bytewise;
    // Feeding goes on after the outcome is settled, as with the five bytes of "hello" in the body
    // row, so a final state has to hold against later input here too.
    for (char c : bytes)
        bytewise.feed(QByteArray(1, c));
    QCOMPARE(int(bytewise.state()), state);
    // This also covers the rows whose method and path were not compared above.
    QCOMPARE(bytewise.path(), whole.path());
    // Nothing after the end changes the outcome.
    if (state != int(State::Incomplete))
        QCOMPARE(int(whole.feed("GET /other HTTP/1.1\r\n\r\n")), state);
}

// present and absent are pieces of text looked for anywhere in the page, so a piece may be a whole
// sample or just the end of one.
void tst_Metrics::page_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // Ends with a comma so that the row under test can be appended directly. These two rows supply
    // the technology and operator labels of the samples expected below.
    const QByteArray lte = R"({"name":"Network type","key":"K","label":"L","value":"LTE","unknown":false},)"
                           R"({"name":"Network name","key":"K","label":"L","value":"Nordwelle","unknown":false},)";
    // The sample takes its value from the row's number. OpenMetrics wants a metric's name to end
    // in its unit, so the page has dbm where the report says dBm.
    QTest::newRow("a measurement")
        << QByteArray(lte + R"({"name":"RSRP","key":"K","label":"L","value":"-94","unknown":false,"number":-94,"unit":"dBm"})")
        << QStringList{R"(diag_rsrp_dbm{modem="m",technology="LTE",operator="Nordwelle"} -94)", "# UNIT diag_rsrp_dbm dbm"}
        << QStringList{"diag_value_unknown{"};
    // The brace in the absent text matches samples only; the comment lines that declare
    // diag_rssi_dbm may still be on the page.
    QTest::newRow("an Unknown measurement is no sample")
        << QByteArray(lte + R"({"name":"RSSI","key":"K","label":"L","value":"Unknown","unknown":true,"reason":"modem-disabled","reasonText":"t"})")
        << QStringList{R"(diag_value_unknown{modem="m",technology="LTE",operator="Nordwelle",row="RSSI",reason="modem-disabled"} 1)"}
        << QStringList{"diag_rssi_dbm{"};
    // Each state has its own sample, 1 for the current one and 0 for the others. The report has no
    // PS row, so no sample may carry that domain.
    QTest::newRow("registration as states")
        << QByteArray(R"({"name":"CS network registration","key":"K","label":"L","value":"Roaming","unknown":false,"valueKey":"IDS_LANG_ROAMING"})")
        << QStringList{R"(domain="cs",state="roaming"} 1)", R"(domain="cs",state="registered"} 0)"}
        << QStringList{R"(domain="ps")"};
    // Detached is a known value and gives a sample of 0. With no network rows in the report, the
    // technology and operator labels stay but are empty.
    QTest::newRow("attachment")
        << QByteArray(R"({"name":"PS network attachment","key":"K","label":"L","value":"Detached","unknown":false,"valueKey":"IDS_LANG_NOT_ATTACHED"})")
        << QStringList{R"(diag_ps_attached{modem="m",technology="",operator=""} 0)"} << QStringList();
    // Label values are escaped, cut, and kept on their line.
    QTest::newRow("an operator name of quotes, a backslash and a line feed")
        << QByteArray(R"({"name":"Network name","key":"K","label":"L","value":"a\"b\\c\nd","unknown":false})")
        << QStringList{R"(operator="a\"b\\c d")"} << QStringList();
    // The absent text is one character longer than the limit, so it proves that no longer run of
    // the name is left anywhere on the page.
    QTest::newRow("a long operator name")
        << QByteArray(R"({"name":"Network name","key":"K","label":"L","value":")" + QByteArray(500, 'x') + R"(","unknown":false})")
        << QStringList{QStringLiteral("operator=\"%1\"").arg(QString(MetricsPage::kMaxLabelChars, QLatin1Char('x')))}
        << QStringList{QString(MetricsPage::kMaxLabelChars + 1, QLatin1Char('x'))};
}

void tst_Metrics::page()
{
    QFETCH(QByteArray, rows);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    // The modem name given here is the modem="m" that the expected samples contain.
    const QString text = QString::fromUtf8(MetricsPage::render(reportOf(rows), QStringLiteral("m")));
    // OpenMetrics requires this end mark; without it a scraper cannot tell a whole page from one
    // cut short.
    QVERIFY(text.endsWith(QLatin1String("# EOF\n")));
    for (const QString& line : present)
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\nin\n") + text));
    for (const QString& part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral("\nin\n") + text));
    // Every line is a comment or a sample of one of the page's families: nothing broke a line.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // If the line feed in the operator name "a\"b\\c\nd" went out raw, the rest of that sample
    // would start a line with d and fail here.
    for (const QString& line : lines)
        QVERIFY2(line.startsWith(QLatin1String("# ")) || line.startsWith(QLatin1String("diag_")), qPrintable(line));
}

// The last row needs the json delimiter, because the text (MSISDN)" contains the two characters
// that would end a plain raw string.
void tst_Metrics::identifiersNeverLabels()
{
    // Even without --redact: a modem's and a SIM's numbers are no label and no sample.
    const QByteArray rows = R"({"name":"IMEI","key":"K","label":"L","value":"356938035643809","unknown":false},)"
                            R"({"name":"IMSI number","key":"K","label":"L","value":"262019876543210","unknown":false},)"
                            R"({"name":"Serial number","key":"K","label":"L","value":"L4M2B7C1906524","unknown":false},)"
                            R"({"name":"ICCID","key":"K","label":"L","value":"89490200001234567894","unknown":false},)"
                            R"json({"name":"Own number(MSISDN)","key":"K","label":"L","value":"+4915112345678","unknown":false})json";
    const QByteArray page = MetricsPage::render(reportOf(rows), QStringLiteral("m"));
    // Searches the whole page, comments included. The phone number is given without its plus sign,
    // so it is found with or without one.
    for (const char* identifier : {"356938035643809", "262019876543210", "L4M2B7C1906524", "89490200001234567894", "4915112345678"})
        QVERIFY2(!page.contains(identifier), identifier);
}

// hasPage says whether the body is expected: HEAD gets the same status line as GET but no page.
void tst_Metrics::serverAnswers_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<bool>("hasPage");

    QTest::newRow("GET /metrics") << QByteArray("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n") << QByteArray("HTTP/1.1 200 OK") << true;
    QTest::newRow("HEAD /metrics") << QByteArray("HEAD /metrics HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 200 OK") << false;
    QTest::newRow("another path") << QByteArray("GET / HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 404 Not Found") << false;
    QTest::newRow("another method") << QByteArray("DELETE /metrics HTTP/1.1\r\n\r\n") << QByteArray("HTTP/1.1 405 Method Not Allowed") << false;
    QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\x01\xfc\x03\x03\n") << QByteArray("HTTP/1.1 400 Bad Request") << false;
    // The header line never ends, so the server has to answer on size alone, without waiting for
    // the rest.
    QTest::newRow("a head too large") << QByteArray("GET /metrics HTTP/1.1\r\nX: " + QByteArray(20000, 'x'))
                                      << QByteArray("HTTP/1.1 431 Request Header Fields Too Large") << false;
}

void tst_Metrics::serverAnswers()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, statusLine);
    QFETCH(bool, hasPage);

    // The marker stands in for a real page, so finding it in an answer shows that the page's text
    // was sent.
    MetricsServer server([]() { return QByteArray("diag_page_marker 1\n# EOF\n"); });
    // Port 0 lets the system pick a free port, which serverPort() then reports; suites running
    // side by side do not collide.
    QVERIFY2(server.listen(QStringLiteral("127.0.0.1"), 0), qPrintable(server.errorString()));
    const QByteArray answer = exchange(server.serverPort(), request);
    QVERIFY2(answer.startsWith(statusLine + "\r\n"), answer.left(200).constData());
    // Errors carry this header too. The exchange helper relies on the close that follows: without
    // it, each call would last its full waiting time.
    QVERIFY(answer.contains("\r\nConnection: close\r\n"));
    QCOMPARE(answer.contains("diag_page_marker"), hasPage);
    if (hasPage)
        QVERIFY(answer.contains(QByteArray("\r\nContent-Type: ") + MetricsPage::kContentType + "\r\n"));
    // The count drops when the server handles the disconnect in the event loop, which may be after
    // the client has seen the close, so the check is retried.
    QTRY_COMPARE(server.openConnections(), 0);
}

void tst_Metrics::pageReadOnceEachInterval()
{
    // The page is its own read count, so an answer tells which read it came from. The counter is
    // declared before the server because the lambda keeps a reference to it.
    int reads = 0;
    MetricsServer::Limits limits;
    // A minute is far longer than five local scrapes take, so no second read falls due during the
    // loop.
    limits.iPageReadEveryMs = 60000;
    MetricsServer server([&reads]() { return QByteArray::number(++reads) + "\n# EOF\n"; }, limits);
    QVERIFY(server.listen(QStringLiteral("127.0.0.1"), 0));
    // A flood of scrapes reads the device library once, not once per scrape.
    for (int i = 0; i < 5; ++i)
        QVERIFY(exchange(server.serverPort(), "GET /metrics HTTP/1.1\r\n\r\n").endsWith("\r\n\r\n1\n# EOF\n"));
    QCOMPARE(reads, 1);

    int freshReads = 0;
    // With an interval of zero a page is not reused: two scrapes in a row get 1 and then 2.
    limits.iPageReadEveryMs = 0;
    MetricsServer fresh([&freshReads]() { return QByteArray::number(++freshReads) + "\n# EOF\n"; }, limits);
    QVERIFY(fresh.listen(QStringLiteral("127.0.0.1"), 0));
    QVERIFY(exchange(fresh.serverPort(), "GET /metrics HTTP/1.1\r\n\r\n").endsWith("1\n# EOF\n"));
    QVERIFY(exchange(fresh.serverPort(), "GET /metrics HTTP/1.1\r\n\r\n").endsWith("2\n# EOF\n"));
}

void tst_Metrics::connectionsBeyondTheLimitAreRefused()
{
    MetricsServer::Limits limits;
    limits.iMaxConnections = 3;
    // Must outlast both the filling of the three places and the refused exchange, which may wait
    // 1000 ms, or places would come free before the count is checked again.
    limits.iConnectionMs = 1500;
    MetricsServer server([]() { return QByteArray("# EOF\n"); }, limits);
    QVERIFY(server.listen(QStringLiteral("127.0.0.1"), 0));

    // Clients that connect and say nothing hold their places...
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < limits.iMaxConnections; ++i) {
        // Sockets can be neither copied nor moved, so the vector owns them by pointer; they stay
        // open until the test ends.
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(idle.back()->waitForConnected(5000));
    }
    // A finished handshake does not mean the server has counted the client yet, so this waits
    // until the places are really taken.
    QTRY_COMPARE(server.openConnections(), limits.iMaxConnections);
    // ...one more is closed unanswered...
    QCOMPARE(exchange(server.serverPort(), "GET /metrics HTTP/1.1\r\n\r\n", 1000), QByteArray());
    // The refused client neither took a place nor pushed out one of the idle ones.
    QCOMPARE(server.openConnections(), limits.iMaxConnections);
    // ...until their time is up, and then a scrape is answered again.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 10000);
    QVERIFY(exchange(server.serverPort(), "GET /metrics HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
}

void tst_Metrics::silentClientIsCut()
{
    MetricsServer::Limits limits;
    // Far below the 5000 ms the client is ready to wait, so it is the server's limit that ends the
    // exchange.
    limits.iConnectionMs = 300;
    MetricsServer server([]() { return QByteArray("# EOF\n"); }, limits);
    QVERIFY(server.listen(QStringLiteral("127.0.0.1"), 0));
    // Half a request, then nothing: the server does not wait for the rest forever.
    const QByteArray answer = exchange(server.serverPort(), "GET /metrics HTTP/1.1\r\nHost:", 5000);
    // A client cut for silence gets no bytes at all, not even an error status.
    QCOMPARE(answer, QByteArray());
    QTRY_COMPARE(server.openConnections(), 0);
}

void tst_Metrics::dashboardAsksForServedFamilies()
{
    // The example dashboard in docs/ must not drift from what the page serves.
    QFile file(QStringLiteral(DIAG_SOURCE_DIR "/docs/grafana-dashboard.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonParseError parsed;
    const QJsonObject dashboard = QJsonDocument::fromJson(file.readAll(), &parsed).object();
    // Checked before the panels are read, since a file that does not parse would just look like a
    // dashboard without any.
    QCOMPARE(parsed.error, QJsonParseError::NoError);
    QStringList expressions;
    // A panel without targets adds nothing; a target without an expression adds an empty string,
    // in which no family name is found.
    for (const QJsonValue& panel : dashboard.value(QStringLiteral("panels")).toArray()) {
        for (const QJsonValue& target : panel.toObject().value(QStringLiteral("targets")).toArray())
            expressions.append(target.toObject().value(QStringLiteral("expr")).toString());
    }
    QVERIFY(expressions.size() >= 5);
    // An empty report has no values to show, so the check below rests on the page declaring its
    // families even when they have no samples.
    const QString page = QString::fromUtf8(MetricsPage::render(QJsonObject(), QStringLiteral("m")));
    // Takes the metric name out of a longer query: rate(diag_rsrp_dbm{modem="m"}[5m]) gives
    // diag_rsrp_dbm, because the brace ends the match.
    static const QRegularExpression family(QStringLiteral("\\bdiag_[a-z_]+"));
    int asked = 0;
    for (const QString& expression : qAsConst(expressions)) {
        QRegularExpressionMatchIterator it = family.globalMatch(expression);
        while (it.hasNext()) {
            const QString name = it.next().captured(0);
            // The text after the name makes the match exact: diag_rsrp would not pass on the
            // strength of diag_rsrp_dbm. A family of another type than gauge would fail too.
            QVERIFY2(page.contains(QStringLiteral("# TYPE %1 gauge\n").arg(name)), qPrintable(name));
            ++asked;
        }
    }
    // Without a minimum the test would pass when the pattern matched nothing. Names are counted
    // each time they occur, so one used in two queries counts twice.
    QVERIFY(asked >= 5);
}

// Runs under QCoreApplication: the sockets and retried checks need an event loop, but nothing here
// needs a display.
QTEST_GUILESS_MAIN(tst_Metrics)
#include "tst_metrics.moc"
