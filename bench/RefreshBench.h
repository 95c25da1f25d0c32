// refresh: Refresh of the Network status page with 18, 100 and 400 rows, against setting the same
// texts with plain calls on the plain QLabels of the same tree built in plain Qt, and the growth of both
// with the row count.
#ifndef REFRESHBENCH_H
#define REFRESHBENCH_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class BenchTable;
class QLabel;
class QPushButton;
class QWidget;

class RefreshBench
{
public:
    RefreshBench(QWidget* host, const QByteArray& shipped, const QString& folder)
        : m_pHost(host), m_shipped(shipped), m_strFolder(folder)
    {
    }
    // trials < 1 keeps each size's default.
    bool run(int trials, BenchTable& table);
    // Writes the configuration with rows Network status rows as <folder>/refresh-<rows>; returns the
    // file, or empty.
    static QString writeConfiguration(const QByteArray& shipped, const QString& folder, int rows);
    QString error() const { return m_strError; }

private:
    struct Figures
    {
        int iRows = 0;
        int iTrials = 0;
        double dRefresh = 0.0;
        double dPlain = 0.0;
        long lLogLines = 0;
    };

    bool measureSize(int rows, int warmUps, int trials, Figures* figures);
    double refreshOnce(QWidget* frame, QPushButton* refresh, const QList<QLabel*>& values, long* logLines);
    double setTextsOnce(QWidget* frame, const QList<QLabel*>& values, const QStringList& texts);

    QWidget* m_pHost;
    QByteArray m_shipped;
    QString m_strFolder;
    QString m_strError;
};

#endif
