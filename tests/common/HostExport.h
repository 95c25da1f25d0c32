// What the suites that run diagnostics-host as a program share: where the staged host is, reading
// what it wrote, and comparing an export with its golden report line by line.
#ifndef HOSTEXPORT_H
#define HOSTEXPORT_H

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One finished run of the host: how it ended and what it wrote.
struct HostRun
{
    bool finished = false;
    bool crashed = false;
    int status = -1;
    QByteArray out;
    QByteArray err;

    // The host's own lines on standard error (with --verbose the plugin's log lines are there too).
    QStringList hostLines() const;
    // For failure messages: the host's own lines, or the end of standard error when it wrote none.
    QByteArray describe() const;
};

namespace HostExport
{
QString program();
// The whole file, or empty when it cannot be read.
QByteArray readAll(const QString& path);
// Fails the running test function at the first line that differs, then on a different line count.
void compareWithGolden(const QString& out, const QString& golden);
// Runs the host to its end; the host's own watchdog ends a hung run, a minute here is the last resort.
HostRun run(const QStringList& arguments, const QProcessEnvironment& environment);
}

#endif
