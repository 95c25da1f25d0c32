// The request head, line by line. Only what a scraper sends is taken: a request line with a method
// token, an origin-form target and HTTP/1.0 or 1.1, then header lines, and no body.
#include "HttpRequestHead.h"

#include <QList>

namespace
{
bool isTokenChar(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    static const char kOther[] = "!#$%&'*+-.^_`|~";
    for (const char* p = kOther; *p; ++p) {
        if (c == *p)
            return true;
    }
    return false;
}

bool isToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Visible ASCII only: no spaces, controls or bytes above 0x7e in a target.
bool isTargetText(const QByteArray& text)
{
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f)
            return false;
    }
    return true;
}
}

HttpRequestHead::State HttpRequestHead::feed(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (m_enState != State::Incomplete)
            break;
        if (++m_iHeadBytes > kMaxHeadBytes) {
            m_enState = State::TooLarge;
            break;
        }
        if (c != '\n') {
            if (m_line.size() >= kMaxLineBytes) {
                m_enState = State::TooLarge;
                break;
            }
            m_line.append(c);
            continue;
        }
        // A bare LF ends a line as well as CRLF does; a CR anywhere else is refused with the line.
        if (m_line.endsWith('\r'))
            m_line.chop(1);
        m_enState = takeLine(m_line);
        m_line.clear();
    }
    return m_enState;
}

HttpRequestHead::State HttpRequestHead::takeLine(const QByteArray& line)
{
    if (line.contains('\r') || line.contains('\0'))
        return State::Bad;
    if (m_iLines == 0 && line.isEmpty())
        return State::Incomplete; // empty lines before a request line are tolerated, but counted
    if (++m_iLines > kMaxHeaderLines + 1)
        return State::TooLarge;
    if (m_iLines == 1)
        return takeRequestLine(line);
    if (line.isEmpty())
        return State::Complete;
    return takeHeaderLine(line);
}

HttpRequestHead::State HttpRequestHead::takeRequestLine(const QByteArray& line)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3)
        return State::Bad;
    const QByteArray& method = parts.at(0);
    const QByteArray& target = parts.at(1);
    const QByteArray& version = parts.at(2);
    if (!isToken(method) || !target.startsWith('/') || !isTargetText(target))
        return State::Bad;
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return State::Bad;
    m_method = method;
    const int query = target.indexOf('?');
    m_path = query < 0 ? target : target.left(query);
    return State::Incomplete;
}

HttpRequestHead::State HttpRequestHead::takeHeaderLine(const QByteArray& line)
{
    const int colon = line.indexOf(':');
    if (colon <= 0 || !isToken(line.left(colon)))
        return State::Bad; // also a folded continuation line, which starts with a space
    const QByteArray name = line.left(colon).toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    // A request with a body is not one this server takes: it would have to read and drop it.
    if (name == "transfer-encoding")
        return State::Bad;
    if (name == "content-length" && value != "0")
        return State::Bad;
    return State::Incomplete;
}
