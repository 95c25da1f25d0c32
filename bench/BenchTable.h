// The figures of a run: one line per measurement, printed as a small table.
#ifndef BENCHTABLE_H
#define BENCHTABLE_H

#include <QList>
#include <QString>
#include <QStringList>

struct BenchRow
{
    QString strWhat;
    int iTrials = 0;
    double dMeasured = 0.0;
    double dBaseline = 0.0;
    QString strUnit;
    QString strNote;
};

class BenchTable
{
public:
    void add(const BenchRow& row) { m_rows.append(row); }
    void addNote(const QString& note) { m_notes.append(note); }
    void print() const;

private:
    QList<BenchRow> m_rows;
    QStringList m_notes;
};

#endif
