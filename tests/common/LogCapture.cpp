// Debug output capture for tests; only one capture is active at a time.
#include "LogCapture.h"

#include <QMutex>
#include <QRegularExpression>

namespace
{
// Swaps in a Qt message handler for an object's lifetime and gathers the messages in a list. The
// handler is static and has no object to write to, so the list lives at file level, with one mutex
// guarding it against messages from other threads.
QMutex g_mutex;
QStringList g_lines;
bool g_active = false;
}

LogCapture::LogCapture()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
    g_active = true;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    // The previous handler goes back before the list is emptied, so later messages go there.
    qInstallMessageHandler(m_previous);
    QMutexLocker lock(&g_mutex);
    g_active = false;
    g_lines.clear();
}

void LogCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_mutex);
    if (g_active)
        g_lines << message;
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&g_mutex);
    return g_lines;
}

QStringList LogCapture::untimedLines() const
{
    static const QRegularExpression stamp(QStringLiteral("\\b\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d\\b"));
    QStringList result;
    for (QString line : lines())
        result << line.replace(stamp, QStringLiteral("T"));
    return result;
}

bool LogCapture::contains(const QString& fragment) const
{
    return count(fragment) > 0;
}

int LogCapture::count(const QString& fragment) const
{
    // Counts lines, not occurrences: a line holding the fragment twice adds 1.
    int n = 0;
    for (const QString& line : lines())
        n += line.contains(fragment) ? 1 : 0;
    return n;
}

void LogCapture::clear()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
}
