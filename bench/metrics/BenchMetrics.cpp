// diag-bench-metrics: runs the staged diagnostics-host --metrics and scrapes it many times, with hostile
// connections in between (garbage, oversized heads, clients that say nothing and leave), sampling the
// host's resident memory as it goes. The host reads the plugin on every scrape here
// (DIAG_METRICS_READ_EVERY_MS=0), the worst case of a scrape flood. Prints the scrape rate and the
// memory at each sample; a host that keeps anything of its clients or its readings grows.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>

#include <cstdio>

namespace
{
const int kDefaultScrapes = 20000;
const int kSamples = 10;

// One connection: the bytes sent, then what comes back until the host closes.
QByteArray exchange(quint16 port, const QByteArray& bytes, bool waitForAnswer)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000))
        return QByteArray();
    socket.write(bytes);
    socket.waitForBytesWritten(5000);
    QByteArray answer;
    if (!waitForAnswer)
        return answer; // leaves without reading: the host must let go of it
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int scrapes = argc > 1 ? QByteArray(argv[1]).toInt() : kDefaultScrapes;
    if (scrapes < kSamples) {
        std::fprintf(stderr, "usage: diag-bench-metrics [SCRAPES]   (at least %d)\n", kSamples);
        return 2;
    }
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DIAG_METRICS_READ_EVERY_MS"), QStringLiteral("0"));
    host.setProcessEnvironment(environment);
    host.setReadChannel(QProcess::StandardError);
    host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/diagnostics-host"),
               {QStringLiteral("--metrics"), QStringLiteral("127.0.0.1:0")});
    QByteArray said;
    while (!said.contains("/metrics\n") && host.waitForReadyRead(20000))
        said += host.readAllStandardError();
    const int at = said.indexOf("127.0.0.1:");
    if (at < 0) {
        std::fprintf(stderr, "diag-bench-metrics: the host did not start serving: %s\n", said.constData());
        return 1;
    }
    const quint16 port = quint16(said.mid(at + 10).split('/').first().toUInt());

    const QByteArray scrape = "GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const QByteArray hostile[] = {QByteArray("\x16\x03\x01\x02\x01\xfc\n"), "GET /metrics HTTP/1.1\r\nX: " + QByteArray(20000, 'x'),
                                  QByteArray("GET /metrics HTTP/1.1\r\nHost:")};
    std::printf("%10s %12s %14s\n", "scrapes", "RSS (KiB)", "scrapes/s");
    QElapsedTimer timer;
    timer.start();
    int failed = 0;
    long first = -1;
    long last = -1;
    for (int i = 1; i <= scrapes; ++i) {
        if (!exchange(port, scrape, true).startsWith("HTTP/1.1 200 OK"))
            ++failed;
        if (i % 10 == 0)
            exchange(port, hostile[(i / 10) % 3], (i / 10) % 3 != 2);
        if (i % (scrapes / kSamples) == 0) {
            last = residentKiB(host.processId());
            if (first < 0)
                first = last;
            std::printf("%10d %12ld %14.0f\n", i, last, i * 1000.0 / double(qMax<qint64>(1, timer.elapsed())));
            std::fflush(stdout);
        }
    }
    host.terminate();
    host.waitForFinished(15000);
    std::printf("growth after the first sample: %ld KiB over %d scrapes; failed scrapes: %d; host exit %d\n",
                last - first, scrapes - scrapes / kSamples, failed, host.exitCode());
    return failed == 0 ? 0 : 1;
}
