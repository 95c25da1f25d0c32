// The figures of a run: one line per measurement, printed as a small table.
#include "BenchTable.h"

#include <cstdio>

namespace
{
// Lays out the collected rows as fixed-width text on standard output. print() sends the heading
// and every row through the same printLine(), which keeps the columns aligned, and figure() gives
// each value its unit and decimals.
QString figure(double value, const QString& unit)
{
    // Fewer decimals as values grow: 9.5 gives 9.500, 42 gives 42.00, 250 gives 250.0.
    return QString::number(value, 'f', value < 10.0 ? 3 : (value < 100.0 ? 2 : 1)) + QLatin1Char(' ') + unit;
}

void printLine(const QStringList& cells)
{
    // A negative width aligns left. Longer texts are not cut but push the line right.
    static const int widths[] = {-26, 7, 13, 13, 9};
    QString line;
    for (int i = 0; i < cells.size(); ++i) {
        if (i < 5)
            line += QStringLiteral("%1").arg(cells.at(i), widths[i]) + QStringLiteral("  ");
        else
            line += cells.at(i);
    }
    std::printf("%s\n", qPrintable(line.trimmed()));
}
}

void BenchTable::print() const
{
    printLine({QStringLiteral("measurement"), QStringLiteral("trials"), QStringLiteral("plugin"),
               QStringLiteral("baseline"), QStringLiteral("ratio"), QStringLiteral("note")});
    for (const BenchRow& row : m_rows) {
        // 12 against 8 gives 1.50x; without a positive baseline there is nothing to divide by.
        const QString ratio = row.dBaseline > 0.0 ? QString::number(row.dMeasured / row.dBaseline, 'f', 2)
                                                        + QLatin1Char('x')
                                                  : QStringLiteral("-");
        printLine({row.strWhat, QString::number(row.iTrials), figure(row.dMeasured, row.strUnit),
                   figure(row.dBaseline, row.strUnit), ratio, row.strNote});
    }
    for (const QString& note : m_notes)
        std::printf("%s\n", qPrintable(note));
    std::fflush(stdout);
}
