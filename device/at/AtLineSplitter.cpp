// Line splitting of AT port input.
#include "AtLineSplitter.h"

void AtLineSplitter::finishLine(QList<QByteArray>* lines)
{
    const QByteArray line = m_buffer.trimmed();
    m_buffer.clear();
    if (!line.isEmpty())
        lines->append(line);
}

// An unfinished line, or a drop under way, carries over to the next call.
QList<QByteArray> AtLineSplitter::feed(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    for (const char byte : bytes) {
        if (byte == '\0')
            continue;
        if (m_iDropping > 0) {
            // The terminator ends the drop and is used up with it; a LF after that CR only meets
            // an empty buffer.
            m_iDropping = byte == '\r' || byte == '\n' ? 0 : m_iDropping - 1;
            continue;
        }
        if (byte == '\r' || byte == '\n') {
            finishLine(&lines);
            continue;
        }
        m_buffer.append(byte);
        if (m_buffer.size() >= kMaxLineLength)
            finishLine(&lines);
    }
    return lines;
}

QByteArray AtLineSplitter::pending() const
{
    return m_buffer;
}

void AtLineSplitter::clear()
{
    m_buffer.clear();
    m_iDropping = 0;
}

void AtLineSplitter::dropPendingLine()
{
    // feed() keeps the buffer below kMaxLineLength, so the count is positive: with 100 bytes
    // pending, at most 3996 more are left out.
    m_iDropping = m_buffer.isEmpty() ? 0 : kMaxLineLength - int(m_buffer.size());
    m_buffer.clear();
}
