// Reads the head of one HTTP/1.x request as it arrives, byte by byte if need be, within fixed limits:
// the metrics endpoint is a network listener, and whatever connects to it may send anything.
#ifndef HTTPREQUESTHEAD_H
#define HTTPREQUESTHEAD_H

#include <QByteArray>

class HttpRequestHead
{
public:
    enum class State
    {
        Incomplete, // more bytes needed
        Complete,   // the head ended with its empty line; method() and path() are set
        Bad,        // not a request this server takes (malformed, a body, a version it does not speak)
        TooLarge    // the head, a line of it, or its number of lines passed the limits
    };

    static constexpr int kMaxHeadBytes = 8192;
    static constexpr int kMaxLineBytes = 2048;
    static constexpr int kMaxHeaderLines = 64;

    // Takes the next bytes of the connection. Once the state is no longer Incomplete, further bytes
    // change nothing.
    State feed(const QByteArray& bytes);
    State state() const { return m_enState; }

    QByteArray method() const { return m_method; }
    // The target without its query ("/metrics" for "/metrics?x=1").
    QByteArray path() const { return m_path; }

private:
    State takeLine(const QByteArray& line);
    State takeRequestLine(const QByteArray& line);
    State takeHeaderLine(const QByteArray& line);

    State m_enState = State::Incomplete;
    QByteArray m_line;
    int m_iHeadBytes = 0;
    int m_iLines = 0;
    QByteArray m_method;
    QByteArray m_path;
};

#endif
