// The child side of the memory measurement: one process brings up one thing (nothing, the plain-Qt
// tree or the plugin's dialog) and reports its peak resident memory.
#ifndef MEMORYPROBE_H
#define MEMORYPROBE_H

#include <QString>

class MemoryProbe
{
public:
    // Peak resident set size of this process in KiB (VmHWM, else getrusage), or -1.
    static long peakResidentKb();
    // Runs one child mode ("idle", "plain" with the tree file, or "dialog"); prints
    // "VmHWM_kB <n>" on standard output and returns the exit status.
    static int runChild(const QString& mode, const QString& treeFile);
    // The line a child prints, and its reading by the parent (-1 when absent).
    static QByteArray reportLine(long kb);
    static long parseReport(const QByteArray& output);
};

#endif
