// memory: peak resident memory of the dialog against the plain-Qt tree, one child process each.
#include "MemoryBench.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QProcess>
#include <QSaveFile>

#include "BenchTable.h"
#include "MemoryProbe.h"
#include "TrialStats.h"

namespace
{
// Writes the dialog tree to a file, then starts this same executable again as idle, plain and
// dialog children and collects the peak memory they print. run() commits the file before the first
// runChild(), because the children are handed its path. The medians of the three series become one
// table row. m_strError carries a failure from runChild() to run(), which then adds no row.
const int kChildTimeoutMs = 60000;

double mib(double kb)
{
    return kb / 1024.0;
}
}

long MemoryBench::runChild(const QString& mode, const QString& treeFile)
{
    QProcess child;
    // The child's stderr passes straight through, so its own reason for failing stays visible;
    // stdout is kept for the report.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory-child"), mode, QStringLiteral("--tree"), treeFile});
    if (!child.waitForFinished(kChildTimeoutMs) || child.exitStatus() != QProcess::NormalExit
        || child.exitCode() != 0) {
        // After a timeout the child is still running, so it is killed and waited for before the
        // QProcess goes out of scope.
        child.kill();
        child.waitForFinished();
        m_strError = QStringLiteral("memory: the %1 child failed").arg(mode);
        return -1;
    }
    const long kb = MemoryProbe::parseReport(child.readAllStandardOutput());
    if (kb <= 0)
        m_strError = QStringLiteral("memory: the %1 child reported no peak").arg(mode);
    return kb;
}

bool MemoryBench::run(int runs, BenchTable& table)
{
    const QString treeFile = m_strFolder + QStringLiteral("/tree.json");
    QSaveFile file(treeFile);
    const QByteArray json = QJsonDocument(m_tree.toJson()).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
        m_strError = QStringLiteral("memory: cannot write %1").arg(treeFile);
        return false;
    }

    TrialStats idle;
    TrialStats plain;
    TrialStats dialog;
    // A failed child still adds its value, but the error it set ends the loop and the series are
    // discarded.
    for (int i = 0; i < runs && m_strError.isEmpty(); ++i) {
        idle.add(runChild(QStringLiteral("idle"), treeFile));
        plain.add(runChild(QStringLiteral("plain"), treeFile));
        dialog.add(runChild(QStringLiteral("dialog"), treeFile));
    }
    if (!m_strError.isEmpty())
        return false;

    BenchRow row;
    row.strWhat = QStringLiteral("memory (peak RSS, VmHWM)");
    row.iTrials = dialog.count();
    row.dMeasured = mib(dialog.median());
    row.dBaseline = mib(plain.median());
    row.strUnit = QStringLiteral("MiB");
    // The idle floor is taken off both sides. With medians of 40960, 51200 and 61440 KiB for idle,
    // plain and dialog, the note says 20.00 MiB against 10.00 MiB, 2.00x.
    const double dialogAbove = dialog.median() - idle.median();
    const double plainAbove = plain.median() - idle.median();
    row.strNote = QStringLiteral("above the idle host window (%1 MiB): dialog %2 MiB, plain %3 MiB, %4x")
                      .arg(mib(idle.median()), 0, 'f', 1)
                      .arg(mib(dialogAbove), 0, 'f', 2)
                      .arg(mib(plainAbove), 0, 'f', 2)
                      .arg(plainAbove > 0 ? QString::number(dialogAbove / plainAbove, 'f', 2) : QStringLiteral("-"));
    table.add(row);
    return true;
}
