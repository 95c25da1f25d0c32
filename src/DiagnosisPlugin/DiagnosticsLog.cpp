// The plugin's one writer of log lines: fills time, source path and function into the format.
#include "DiagnosticsLog.h"

#include <QByteArray>
#include <QString>
#include <QThread>
#include <QtDebug>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

namespace
{
// The quiet is the asking thread's (the GUI thread's): the device library's thread goes on logging.
// Kept as the thread's id, not in a thread_local: the host unloads the plugin, and a thread-local block
// of an unloaded library is left behind in every thread that touched it (the leak checker then
// crashes reading it at exit).
std::atomic<int> quietDepth{0};
std::atomic<Qt::HANDLE> quietThread{nullptr};

bool quietHere()
{
    return quietDepth.load() > 0 && quietThread.load() == QThread::currentThreadId();
}

// A filled-in value must not be read as a conversion by the later printf pass.
QByteArray escaped(const char* text)
{
    QByteArray value(text ? text : "");
    return value.replace('%', "%%");
}

// Replaces the first "%s" conversions of format by the given texts, in order.
QByteArray fillLeading(const char* format, const QByteArray* values, int count)
{
    QByteArray result(format);
    int from = 0;
    for (int i = 0; i < count; ++i) {
        const int at = result.indexOf("%s", from);
        if (at < 0)
            break;
        result.replace(at, 2, values[i]);
        from = at + values[i].size();
    }
    return result;
}

// The local time as "hh:mm:ss:zzz". localtime_r reads the zone file once per process, where
// QTime::currentTime re-reads it for every line; the text is the same.
QByteArray currentTimeText()
{
    timeval now;
    gettimeofday(&now, nullptr);
    const time_t seconds = now.tv_sec;
    tm local;
    if (!localtime_r(&seconds, &local))
        return QByteArray("00:00:00:000");
    // Room for any int, so that no compiler sees a possible cut; the fields need 12 bytes.
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  int(now.tv_usec / 1000));
    return QByteArray(text);
}

void emitLine(const QByteArray& format, va_list args)
{
    const QString line = QString::vasprintf(format.constData(), args);
    qDebug("%s", line.toLocal8Bit().constData());
}
}

void DiagnosticsLog::write(const char* sourcePath, const char* function, const char* format, ...)
{
    if (quietHere())
        return;
    const QByteArray values[3] = {currentTimeText(),
                                  escaped(sourcePath), escaped(function)};
    va_list args;
    va_start(args, format);
    emitLine(fillLeading(format, values, 3), args);
    va_end(args);
}

void DiagnosticsLog::writeUntimed(const char* sourcePath, const char* function, const char* format, ...)
{
    if (quietHere())
        return;
    const QByteArray values[2] = {escaped(sourcePath), escaped(function)};
    va_list args;
    va_start(args, format);
    emitLine(fillLeading(format, values, 2), args);
    va_end(args);
}

DiagnosticsLog::Quiet::Quiet()
{
    if (quietDepth.fetch_add(1) == 0)
        quietThread.store(QThread::currentThreadId());
}

DiagnosticsLog::Quiet::~Quiet()
{
    --quietDepth;
}
