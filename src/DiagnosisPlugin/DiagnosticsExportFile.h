// A report file written as UTF-8 text lines: a failed export keeps the earlier file and is reported.
#ifndef DIAGNOSTICSEXPORTFILE_H
#define DIAGNOSTICSEXPORTFILE_H

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QTextStream>

class DiagnosticsExportFile
{
public:
    explicit DiagnosticsExportFile(const QString& path);

    // False when the file cannot be opened for writing.
    bool open();
    // Writes text, one LF, and flushes.
    void writeLine(const QString& text);
    // Finishes the file; false when any write failed, in which case an earlier file is left as it was.
    bool commit();

private:
    QFileDevice& device();

    QString m_strPath;
    bool m_bDirect;
    QSaveFile m_saveFile;
    QFile m_directFile;
    QTextStream m_stream;
};

#endif
