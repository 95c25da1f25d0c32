// Silences the plugin's debug lines while an instance lives: thousands per dialog would drown the
// test output. Warnings still pass, except the offscreen platform's note on every fixed-size frame.
#ifndef QUIETLOG_H
#define QUIETLOG_H

#include <QtGlobal>

class QuietLog
{
public:
    QuietLog();
    ~QuietLog();
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
};

#endif
