// The plugin's one writer of log lines on Qt's debug output.
#ifndef DIAGNOSTICSLOG_H
#define DIAGNOSTICSLOG_H

namespace DiagnosticsLog
{
// Writes a line whose format starts with three "%s" for the time ("hh:mm:ss:zzz"), the source path
// and the function; the remaining conversions take the variable arguments, printf style.
void write(const char* sourcePath, const char* function, const char* format, ...);
// Same for formats that start with two "%s", the source path and the function, and carry no time.
void writeUntimed(const char* sourcePath, const char* function, const char* format, ...);

// While one lives, this thread (the GUI thread; one thread at a time) writes no lines: a live update
// repeats the same reads every few seconds, and their call framing would bury every other line of the log.
class Quiet
{
public:
    Quiet();
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};
}

#endif
