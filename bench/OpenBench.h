// open: ShowWindow until the first page shows its values, against the same widget tree built with
// plain Qt calls and no device queries.
#ifndef OPENBENCH_H
#define OPENBENCH_H

#include <QString>

#include "DialogTree.h"

class BenchTable;
class PluginSession;
class QWidget;

class OpenBench
{
public:
    // Opens the dialog once for the configuration DIAG_PLUGIN_LIBRARY_PATH points at and reads
    // its tree off it; an empty tree (with error set) when it does not open filled.
    static DialogTree captureTree(QWidget* host, QString* error);

    // what: the row's name in the table; warmUps: the first trials of each side that are not counted.
    OpenBench(QWidget* host, const DialogTree& tree, const QString& what, int warmUps)
        : m_pHost(host), m_tree(tree), m_strWhat(what), m_iWarmUps(warmUps)
    {
    }
    bool run(int trials, BenchTable& table);
    QString error() const { return m_strError; }

private:
    double openPlugin(PluginSession& session, long* logLines);
    double openPlain();

    QWidget* m_pHost;
    DialogTree m_tree;
    QString m_strWhat;
    int m_iWarmUps;
    QString m_strError;
};

#endif
