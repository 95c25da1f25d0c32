// export (whole process): diagnostics-host --export from start to exit, against a floor program
// that shows the same widget tree and writes the same file.
#ifndef EXPORTBENCH_H
#define EXPORTBENCH_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "DialogTree.h"

class BenchTable;

class ExportBench
{
public:
    // configFile: the configuration the host reads; folder: where the plugin folder, the tree and
    // the reports are written.
    ExportBench(const DialogTree& tree, const QString& configFile, const QString& folder)
        : m_tree(tree), m_strConfig(configFile), m_strFolder(folder)
    {
    }
    bool run(int trials, BenchTable& table);
    QString error() const { return m_strError; }

private:
    bool prepare();
    // Runs a program to its end; the wall time in milliseconds, or -1 (with the error set).
    double timeProcess(const QString& program, const QStringList& arguments, const QString& what);
    double exportPlugin(int trial);
    double exportFloor(int trial);
    QByteArray readReport(const QString& file, const QString& what);

    DialogTree m_tree;
    QString m_strConfig;
    QString m_strFolder;
    QString m_strTreeFile;
    QString m_strReportFile;
    QByteArray m_report;
    QString m_strError;
};

#endif
