// What the suites that run diagnostics-host as a program share: where the staged host is, reading
// what it wrote, and comparing an export with its golden report line by line.
#ifndef HOSTEXPORT_H
#define HOSTEXPORT_H

#include <QByteArray>
#include <QString>

namespace HostExport
{
QString program();
// The whole file, or empty when it cannot be read.
QByteArray readAll(const QString& path);
// Fails the running test function at the first line that differs, then on a different line count.
void compareWithGolden(const QString& out, const QString& golden);
}

#endif
