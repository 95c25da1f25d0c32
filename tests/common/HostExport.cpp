// The staged host program, file reading and golden comparison (see the header).
#include "HostExport.h"

#include <QFile>
#include <QList>
#include <QProcess>
#include <QtTest>

// Runs the staged host as a child process, gathers its outcome and output in a HostRun, and checks
// exported files against golden ones; hostLines and describe cut standard error down for failure
// messages.
QStringList HostRun::hostLines() const
{
    QStringList lines;
    const QList<QByteArray> all = err.split('\n');
    for (const QByteArray& line : all) {
        if (line.startsWith("diagnostics-host: "))
            lines.append(QString::fromLocal8Bit(line));
    }
    return lines;
}

QByteArray HostRun::describe() const
{
    const QStringList lines = hostLines();
    return lines.isEmpty() ? err.right(2000) : lines.join(QLatin1Char('\n')).toLocal8Bit();
}

HostRun HostExport::run(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program(), arguments);
    HostRun run;
    run.finished = process.waitForStarted(10000) && process.waitForFinished(60000);
    if (!run.finished)
        process.kill();
    // Exit status and code describe only a process that ended, so finished has to be looked at
    // before crashed or status.
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString HostExport::program()
{
    return QStringLiteral(DIAG_STAGE_DIR "/bin/diagnostics-host");
}

QByteArray HostExport::readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void HostExport::compareWithGolden(const QString& out, const QString& golden)
{
    const QList<QByteArray> actual = readAll(out).split('\n');
    const QList<QByteArray> expected = readAll(golden).split('\n');
    // Splitting empty data still gives one element, so an empty or unreadable golden file fails
    // here instead of matching an empty export.
    QVERIFY(expected.size() > 1);
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i)
        QCOMPARE(QString::fromUtf8(actual.at(i)), QString::fromUtf8(expected.at(i)));
    // Catches a file that merely continues the other, which the loop over the shared lines cannot
    // see.
    QCOMPARE(actual.size(), expected.size());
}
