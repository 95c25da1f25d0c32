// The HTTP endpoint of --metrics: answers GET and HEAD of /metrics with the page its reader renders.
// Every connection is bounded (how many at once, how long, how large a request), and the page is read
// at most once a second however often it is asked for.
#ifndef METRICSSERVER_H
#define METRICSSERVER_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

class MetricsServer : public QObject
{
    Q_OBJECT
public:
    using Reader = std::function<QByteArray()>;

    struct Limits
    {
        int iMaxConnections = 16;
        int iConnectionMs = 10000;  // from accepting to the last byte written
        int iPageReadEveryMs = 1000; // a scrape within this of the last reading gets that reading
    };

    explicit MetricsServer(Reader reader, QObject* parent = nullptr);
    MetricsServer(Reader reader, const Limits& limits, QObject* parent = nullptr);

    // An IP address ("127.0.0.1", "::1"), "localhost", or "*" for every address. False with
    // errorString() set when it cannot listen there.
    bool listen(const QString& address, quint16 port);
    QString errorString() const { return m_strError; }
    QHostAddress serverAddress() const { return m_server.serverAddress(); }
    quint16 serverPort() const { return m_server.serverPort(); }
    int openConnections() const { return m_iOpen; }

private:
    void acceptPending();
    void serve(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const QByteArray& status, const QByteArray& type, const QByteArray& body,
                 bool withBody, const QByteArray& extraHeaders = QByteArray());
    QByteArray page();

    Reader m_reader;
    Limits m_limits;
    QTcpServer m_server;
    QString m_strError;
    int m_iOpen = 0;
    QByteArray m_page;
    QElapsedTimer m_pageAge;
};

#endif
