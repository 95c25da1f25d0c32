// Report file writing. A new file, or one that a replacement leaves the same file to its owner, goes
// through QSaveFile so that it is replaced whole or not at all. Anything else is written in place, as
// a truncating open does: a FIFO or a device (QSaveFile would replace the node itself), a file with
// other hard links (they would keep the old report), a file in a folder the writer cannot create
// files in, and a file of another owner or group (root exporting over a person's report).
#include "DiagnosticsExportFile.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool replacementKeepsIdentity(const QString& path)
{
    struct stat status;
    // stat() follows a symbolic link, as QSaveFile does: the link stays and its target is replaced.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return true; // a new file
    if (!S_ISREG(status.st_mode) || status.st_nlink != 1)
        return false;
    if (status.st_uid != ::geteuid() || status.st_gid != ::getegid())
        return false;
    const QString folder = QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath();
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}
}

DiagnosticsExportFile::DiagnosticsExportFile(const QString& path)
    : m_strPath(path), m_bDirect(false), m_bWriteFailed(false), m_saveFile(path), m_directFile(path)
{
    m_bDirect = !replacementKeepsIdentity(path);
}

QFileDevice& DiagnosticsExportFile::device()
{
    if (m_bDirect)
        return m_directFile;
    return m_saveFile;
}

bool DiagnosticsExportFile::open()
{
    m_bWriteFailed = false;
    if (!device().open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return false;
    // QSaveFile gives the replacement the permissions the writer has, not the file's own: root would
    // turn a read-only 0444 report into 0644. The replacement takes the file's mode bits instead.
    struct stat status;
    if (!m_bDirect && ::stat(QFile::encodeName(m_strPath).constData(), &status) == 0
        && ::fchmod(m_saveFile.handle(), status.st_mode & 0777) != 0) {
        m_saveFile.cancelWriting();
        m_saveFile.commit();
        return false;
    }
    return true;
}

void DiagnosticsExportFile::writeLine(const QString& text)
{
    // The report is UTF-8 whatever the locale or the Qt it runs on: the bytes are encoded here, not by a
    // text stream whose default encoding differs between Qt versions.
    const QByteArray line = text.toUtf8() + '\n';
    if (device().write(line) != line.size())
        m_bWriteFailed = true;
}

bool DiagnosticsExportFile::commit()
{
    const bool written = !m_bWriteFailed && device().flush() && device().error() == QFileDevice::NoError;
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
