// Line splitting of AT port input.
#include "AtLineSplitter.h"

void AtLineSplitter::finishLine(QList<QByteArray>* lines)
{
    const QByteArray line = m_buffer.trimmed();
    m_buffer.clear();
    if (!line.isEmpty())
        lines->append(line);
}

QList<QByteArray> AtLineSplitter::feed(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    for (const char byte : bytes) {
        if (byte == '\0')
            continue;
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
}
