// The plugin's one writer of log lines: fills time, source path and function into the format.
#include "DiagnosticsLog.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QtDebug>

#include <atomic>
#include <cstdarg>
#include <cstring>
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
struct TimeText
{
    char text[13];
};

void putDigits(char* at, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
}

// The clock's fields of the second last asked for: lines come many to a second, and the same second
// always gives the same local time (the zone is read once per process either way).
struct SecondFields
{
    time_t seconds = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool localFields(time_t seconds, SecondFields* fields)
{
    static QBasicMutex lock;
    static SecondFields last;
    QMutexLocker locker(&lock);
    if (last.seconds != seconds) {
        tm local;
        if (!localtime_r(&seconds, &local))
            return false;
        last.seconds = seconds;
        last.hour = local.tm_hour;
        last.minute = local.tm_min;
        last.second = local.tm_sec;
    }
    *fields = last;
    return true;
}

TimeText currentTimeText()
{
    TimeText time = {"00:00:00:000"};
    timeval now;
    gettimeofday(&now, nullptr);
    SecondFields fields;
    if (!localFields(now.tv_sec, &fields))
        return time;
    // Digits set in place: a printf pass for four numbers cost as much as the rest of the line.
    putDigits(time.text, fields.hour, 2);
    putDigits(time.text + 3, fields.minute, 2);
    putDigits(time.text + 6, fields.second, 2);
    putDigits(time.text + 9, int(now.tv_usec / 1000), 3);
    return time;
}

void emitLine(const QByteArray& format, va_list args)
{
    const QString line = QString::vasprintf(format.constData(), args);
    qDebug("%s", line.toLocal8Bit().constData());
}

bool plainAscii(const char* begin, const char* end)
{
    for (const char* c = begin; c < end; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80 || *c == '%')
            return false;
    }
    return true;
}

// The line of format with its first "%s" conversions replaced by values, the rest printf style. Most
// lines are the leading values and plain text: they are put together directly, without the rounds of
// escaping, replacing and reading back the values. Anything else takes the general path, so that every
// line comes out exactly as that path makes it.
void writeLine(const char* format, const char* const* values, int count, va_list args)
{
    QByteArray head;
    head.reserve(160);
    const char* rest = format;
    bool direct = true;
    for (int i = 0; i < count && direct; ++i) {
        const char* at = std::strstr(rest, "%s");
        if (!at)
            break;
        const char* value = values[i];
        const char* valueEnd = value + std::strlen(value);
        direct = plainAscii(rest, at) && plainAscii(value, valueEnd);
        head.append(rest, int(at - rest));
        head.append(value, int(valueEnd - value));
        rest = at + 2;
    }
    if (!direct) {
        QByteArray escapedValues[3];
        for (int i = 0; i < count; ++i)
            escapedValues[i] = escaped(values[i]);
        emitLine(fillLeading(format, escapedValues, count), args);
        return;
    }
    const char* restEnd = rest + std::strlen(rest);
    if (plainAscii(rest, restEnd)) {
        // ASCII reads the same in every local encoding: the bytes are the line. It goes out as
        // qDebug("%s", line) sends it, without a printf pass over the whole line for its one "%s".
        head.append(rest, int(restEnd - rest));
        const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
        qt_message_output(QtDebugMsg, context, QString::fromLatin1(head));
        return;
    }
    QString line = QString::fromLatin1(head);
    line += std::strchr(rest, '%') ? QString::vasprintf(rest, args) : QString::fromUtf8(rest);
    qDebug("%s", line.toLocal8Bit().constData());
}
}

void DiagnosticsLog::write(const char* sourcePath, const char* function, const char* format, ...)
{
    if (quietHere())
        return;
    const TimeText time = currentTimeText();
    const char* const values[3] = {time.text, sourcePath ? sourcePath : "", function ? function : ""};
    va_list args;
    va_start(args, format);
    writeLine(format, values, 3, args);
    va_end(args);
}

void DiagnosticsLog::writeUntimed(const char* sourcePath, const char* function, const char* format, ...)
{
    if (quietHere())
        return;
    const char* const values[2] = {sourcePath ? sourcePath : "", function ? function : ""};
    va_list args;
    va_start(args, format);
    writeLine(format, values, 2, args);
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
