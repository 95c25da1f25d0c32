// The child side of the memory measurement and the reading of peak resident memory.
#include "MemoryProbe.h"

#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QList>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>

#include "DialogTree.h"
#include "PluginSession.h"

namespace
{
// Brings up the host window and, by mode, the plain tree or the plugin's dialog on it, then prints
// this process's peak memory as one tagged line. runChild() gets the figure from peakResidentKb()
// and formats it with reportLine(); parseReport() reads it back, so both ends depend on the same
// key. Failures go to stderr with status 1.
const char kReportKey[] = "VmHWM_kB ";

int fail(const char* what)
{
    std::fprintf(stderr, "diag-bench memory child: %s\n", what);
    return 1;
}
}

long MemoryProbe::peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            // A line such as "VmHWM: 51200 kB" loses its six-character label, is trimmed and split
            // at the space, which leaves 51200.
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    struct rusage usage = {};
    // Linux gives ru_maxrss in KiB too, so both sources share a unit.
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        return usage.ru_maxrss;
    return -1;
}

QByteArray MemoryProbe::reportLine(long kb)
{
    return QByteArray(kReportKey) + QByteArray::number(qlonglong(kb)) + '\n';
}

long MemoryProbe::parseReport(const QByteArray& output)
{
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith(kReportKey))
            return line.mid(int(sizeof(kReportKey)) - 1).trimmed().toLong();
    }
    return -1;
}

int MemoryProbe::runChild(const QString& mode, const QString& treeFile)
{
    // Every mode has the host window: only what comes on top of it differs.
    QWidget host;
    host.resize(800, 600);
    host.show();
    PluginSession::settle();

    QDialog* frame = nullptr;
    PluginSession* session = nullptr;
    if (mode == QLatin1String("plain")) {
        QFile file(treeFile);
        if (!file.open(QIODevice::ReadOnly))
            return fail("cannot read the tree file");
        frame = DialogTree::fromJson(QJsonDocument::fromJson(file.readAll()).object()).build(&host);
    } else if (mode == QLatin1String("dialog")) {
        session = new PluginSession(&host);
        if (session->showWindow())
            frame = session->frame();
    } else if (mode != QLatin1String("idle")) {
        return fail("unknown mode");
    }
    // Layout and paint must have run before the check and the reading, or their memory would be
    // left out of the peak.
    PluginSession::settle();
    if (mode != QLatin1String("idle") && !DialogTree::currentPageFilled(frame))
        return fail("the dialog did not come up with its first page filled");

    const QByteArray report = reportLine(peakResidentKb());
    std::fwrite(report.constData(), 1, size_t(report.size()), stdout);
    std::fflush(stdout);

    // The frame goes before the session that opened it; in idle mode both pointers are null and
    // nothing happens here.
    PluginSession::closeAndDelete(frame);
    delete session;
    return 0;
}
