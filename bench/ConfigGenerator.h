// Writes benchmark configurations: the shipped DiagnosisConfig.xml with chosen tabs grown to a
// given number of rows, and plugin folders that hold them.
#ifndef CONFIGGENERATOR_H
#define CONFIGGENERATOR_H

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class ConfigGenerator
{
public:
    explicit ConfigGenerator(const QByteArray& shipped) : m_shipped(shipped) {}

    // The shipped document with each tab named in rowsPerTab holding that many rows. A grown tab
    // repeats its own rows in order: the first round keeps their names, so the rows the dialog
    // knows still query the device; later rounds add " #2", " #3", ... because rows are found by
    // name and names must stay unique. Other tabs and all other elements are kept as they are.
    QByteArray generate(const QHash<QString, int>& rowsPerTab) const;

    // The names of the shipped tabs, in file order.
    QStringList tabNames() const;
    // The shipped tabs grown so that together they hold totalRows rows, shared out evenly.
    QByteArray generateSpread(int totalRows) const;

    // Writes data as <folder>/plugins/DiagnosisPlugin/DiagnosisConfig.xml; returns that file's path,
    // or an empty text when it cannot be written.
    static QString writePluginFolder(const QString& folder, const QByteArray& data);

private:
    QByteArray m_shipped;
};

#endif
