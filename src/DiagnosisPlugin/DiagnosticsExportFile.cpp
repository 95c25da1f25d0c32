// Report file writing. A regular file (or a new one) goes through QSaveFile so that it is replaced
// whole or not at all; any other existing node (a FIFO, a device) is written in place, because
// QSaveFile would replace the node itself.
#include "DiagnosticsExportFile.h"

#include <QFileInfo>

DiagnosticsExportFile::DiagnosticsExportFile(const QString& path)
    : m_strPath(path), m_bDirect(false), m_saveFile(path), m_directFile(path)
{
    const QFileInfo info(path);
    m_bDirect = info.exists() && !info.isFile();
}

QFileDevice& DiagnosticsExportFile::device()
{
    if (m_bDirect)
        return m_directFile;
    return m_saveFile;
}

bool DiagnosticsExportFile::open()
{
    if (!device().open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return false;
    m_stream.setDevice(&device());
    m_stream.setCodec("UTF-8");
    m_stream.setGenerateByteOrderMark(false);
    return true;
}

void DiagnosticsExportFile::writeLine(const QString& text)
{
    m_stream << text << '\n';
    m_stream.flush();
}

bool DiagnosticsExportFile::commit()
{
    m_stream.flush();
    const bool written = m_stream.status() == QTextStream::Ok && device().error() == QFileDevice::NoError;
    m_stream.setDevice(nullptr);
    if (m_bDirect) {
        m_directFile.close();
        return written && m_directFile.error() == QFileDevice::NoError;
    }
    if (!written) {
        m_saveFile.cancelWriting();
        m_saveFile.commit();
        return false;
    }
    return m_saveFile.commit();
}
