// The metrics endpoint. One request per connection, answered with "Connection: close": nothing of a
// client is kept once its answer is written, so memory stays flat however long the host serves. A
// connection over the limit is closed at once; one that does not finish within its time is cut.
#include "MetricsServer.h"

#include "HttpRequestHead.h"
#include "MetricsPage.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

MetricsServer::MetricsServer(Reader reader, QObject* parent) : MetricsServer(std::move(reader), Limits(), parent) {}

MetricsServer::MetricsServer(Reader reader, const Limits& limits, QObject* parent)
    : QObject(parent), m_reader(std::move(reader)), m_limits(limits)
{
    // Connections wait in the kernel's queue until taken; the server takes them all and refuses the excess.
    m_server.setMaxPendingConnections(m_limits.iMaxConnections);
    connect(&m_server, &QTcpServer::newConnection, this, &MetricsServer::acceptPending);
}

bool MetricsServer::listen(const QString& address, quint16 port)
{
    QHostAddress host;
    if (address == QLatin1String("*"))
        host = QHostAddress::Any;
    else if (address == QLatin1String("localhost"))
        host = QHostAddress::LocalHost;
    else if (!host.setAddress(address)) {
        m_strError = QStringLiteral("'%1' is not an IP address (nor localhost or *)").arg(address);
        return false;
    }
    if (!m_server.listen(host, port)) {
        m_strError = m_server.errorString();
        return false;
    }
    return true;
}

void MetricsServer::acceptPending()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_iOpen >= m_limits.iMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void MetricsServer::serve(QTcpSocket* socket)
{
    ++m_iOpen;
    // Qt buffers no more than this of what the client sends, whatever it sends.
    socket->setReadBufferSize(HttpRequestHead::kMaxHeadBytes);
    auto head = std::make_shared<HttpRequestHead>();
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, &QTcpSocket::abort);
    deadline->start(m_limits.iConnectionMs);
    // However it ends (closed by either side, cut by the deadline), the connection is counted out once.
    auto counted = std::make_shared<bool>(true);
    connect(socket, &QAbstractSocket::stateChanged, this, [this, socket, counted](QAbstractSocket::SocketState state) {
        if (state != QAbstractSocket::UnconnectedState || !*counted)
            return;
        *counted = false;
        --m_iOpen;
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, head]() {
        const QByteArray bytes = socket->readAll();
        if (head->state() != HttpRequestHead::State::Incomplete)
            return; // what follows the request is dropped
        switch (head->feed(bytes)) {
        case HttpRequestHead::State::Incomplete:
            return;
        case HttpRequestHead::State::Bad:
            respond(socket, "400 Bad Request", "text/plain; charset=utf-8", "bad request\n", true);
            return;
        case HttpRequestHead::State::TooLarge:
            respond(socket, "431 Request Header Fields Too Large", "text/plain; charset=utf-8", "request too large\n", true);
            return;
        case HttpRequestHead::State::Complete:
            break;
        }
        const bool get = head->method() == "GET";
        if (!get && head->method() != "HEAD") {
            respond(socket, "405 Method Not Allowed", "text/plain; charset=utf-8", "only GET and HEAD\n", true,
                    "Allow: GET, HEAD\r\n");
            return;
        }
        if (head->path() != "/metrics") {
            respond(socket, "404 Not Found", "text/plain; charset=utf-8", "the metrics are at /metrics\n", get);
            return;
        }
        respond(socket, "200 OK", MetricsPage::kContentType, page(), get);
    });
}

void MetricsServer::respond(QTcpSocket* socket, const QByteArray& status, const QByteArray& type,
                            const QByteArray& body, bool withBody, const QByteArray& extraHeaders)
{
    QByteArray answer = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                        "\r\nContent-Length: " + QByteArray::number(body.size()) +
                        "\r\nCache-Control: no-store\r\nConnection: close\r\n" + extraHeaders + "\r\n";
    if (withBody)
        answer += body;
    socket->write(answer);
    // Closes once everything is written; the deadline still cuts a client that never reads it.
    socket->disconnectFromHost();
}

QByteArray MetricsServer::page()
{
    if (m_page.isNull() || !m_pageAge.isValid() || m_pageAge.elapsed() >= m_limits.iPageReadEveryMs) {
        m_page = m_reader();
        m_pageAge.start();
    }
    return m_page;
}
