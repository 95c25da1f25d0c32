// Command line of diag-bench: which measurements to run, how many trials, which configuration.
#ifndef BENCHOPTIONS_H
#define BENCHOPTIONS_H

#include <QString>
#include <QStringList>

class BenchOptions
{
public:
    // Reads the application's arguments; false (with the message in error()) on bad usage.
    bool parse(const QStringList& arguments);
    QString error() const { return m_strError; }

    bool wants(const QString& measurement) const { return m_only.isEmpty() || m_only.contains(measurement); }
    // The trial count for a measurement: the one asked for on the command line, else its default.
    int trials(int defaultTrials) const { return m_iTrials > 0 ? m_iTrials : defaultTrials; }
    QString shippedConfig() const { return m_strConfig; }
    // How the table names the configuration measured: "shipped config", or the file given.
    QString configLabel() const;
    // Where to write the generated configurations instead of measuring, or empty.
    QString configOutput() const { return m_strConfigOutput; }
    // Set only in the child processes the memory measurement starts.
    QString memoryChild() const { return m_strMemoryChild; }
    QString treeFile() const { return m_strTreeFile; }

    static QStringList measurements();

private:
    QStringList m_only;
    int m_iTrials = 0;
    QString m_strConfig;
    QString m_strConfigOutput;
    QString m_strMemoryChild;
    QString m_strTreeFile;
    QString m_strError;
};

#endif
