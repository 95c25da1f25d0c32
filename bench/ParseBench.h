// parse: LoadFile of a generated 10,000-row configuration by a fresh parser, against one bare
// QXmlStreamReader pass over the same file.
#ifndef PARSEBENCH_H
#define PARSEBENCH_H

#include <QByteArray>
#include <QString>

class BenchTable;

class ParseBench
{
public:
    ParseBench(const QByteArray& shipped, const QString& folder) : m_shipped(shipped), m_strFolder(folder) {}
    bool run(int trials, BenchTable& table);
    // Writes the generated configuration as the plugin folder folder; returns the file, or empty.
    static QString writeConfiguration(const QByteArray& shipped, const QString& folder);
    QString error() const { return m_strError; }

private:
    double loadWithParser();
    double readBare();

    QByteArray m_shipped;
    QString m_strFolder;
    QString m_strFile;
    int m_iStartElements = 0;
    QString m_strError;
};

#endif
