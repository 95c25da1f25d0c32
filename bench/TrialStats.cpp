// Repeated timings of one operation and their median.
#include "TrialStats.h"

#include <algorithm>

double TrialStats::median() const
{
    if (m_values.isEmpty())
        return 0.0;
    QVector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    const int middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1)
        return sorted.at(middle);
    return (sorted.at(middle - 1) + sorted.at(middle)) / 2.0;
}
