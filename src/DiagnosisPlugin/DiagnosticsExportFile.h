// A report file written as UTF-8 text lines: a failed export keeps the earlier file and is reported.
#ifndef DIAGNOSTICSEXPORTFILE_H
#define DIAGNOSTICSEXPORTFILE_H

#include <QFile>
#include <QSaveFile>
#include <QString>

class DiagnosticsExportFile
{
public:
    explicit DiagnosticsExportFile(const QString& path);

    // False when the file cannot be opened for writing.
    bool open();
    // Writes text as UTF-8 and one LF.
    void writeLine(const QString& text);
    // Finishes the file; false when any write failed, in which case an earlier file is left as it was.
    bool commit();

private:
    QFileDevice& device();

    QString m_strPath;
    bool m_bDirect;
    bool m_bWriteFailed;
    QSaveFile m_saveFile;
    QFile m_directFile;
};

#endif
