// memory: peak resident memory with the plugin's dialog open against the plain-Qt tree, each in a
// process of its own so that the peaks do not mix; a process with only the host window shows the floor.
#ifndef MEMORYBENCH_H
#define MEMORYBENCH_H

#include <QString>

#include "DialogTree.h"

class BenchTable;

class MemoryBench
{
public:
    MemoryBench(const DialogTree& tree, const QString& folder) : m_tree(tree), m_strFolder(folder) {}
    bool run(int runs, BenchTable& table);
    QString error() const { return m_strError; }

private:
    long runChild(const QString& mode, const QString& treeFile);

    DialogTree m_tree;
    QString m_strFolder;
    QString m_strError;
};

#endif
