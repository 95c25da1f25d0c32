// Repeated timings of one operation and their median.
#ifndef TRIALSTATS_H
#define TRIALSTATS_H

#include <QVector>

class TrialStats
{
public:
    void add(double value) { m_values.append(value); }
    int count() const { return m_values.size(); }
    double median() const;

private:
    QVector<double> m_values;
};

#endif
