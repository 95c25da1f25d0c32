// Save file question. The file dialog runs its own event loop, in which the host may close the frame
// (Notify, a second ShowWindow) or delete the window that holds it; the frame's deletion would then
// delete the file dialog (and its overwrite question) under that loop. So the moment the frame hides,
// its file dialogs are ended and taken off it, and the answer is dropped: the export is abandoned.
#include "DiagnosticsSaveDialog.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QWidget>

DiagnosticsSaveDialog::DiagnosticsSaveDialog(QWidget* frame) : QObject(nullptr), m_pFrame(frame), m_bFrameGone(false)
{
    if (m_pFrame)
        m_pFrame->installEventFilter(this);
}

DiagnosticsSaveDialog::~DiagnosticsSaveDialog()
{
    if (m_pFrame)
        m_pFrame->removeEventFilter(this);
}

namespace
{
// A name the person can keep as it is, and that sorts the reports of one folder by their time.
QString suggestedName()
{
    return QStringLiteral("diagnostics-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm"))
        + QStringLiteral(".txt");
}

// A file literally named "*.txt" is a trap: a later "rm *.txt" in that folder removes every report.
bool holdsWildcard(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// Qt 6's icon provider tells a file's type and icon from its content, which it reads while listing the
// folder: a file whose reading never ends (/proc/kmsg, to root) would hang the question. The name's
// suffix is enough to tell them, as Qt 5's provider does.
class SuffixIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        return info.isFile() ? icon(QAbstractFileIconProvider::File) : QFileIconProvider::icon(info);
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        return m_mimeTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
    }

private:
    QMimeDatabase m_mimeTypes;
};
#endif

// One question, as QFileDialog::getSaveFileName() asks it, on a dialog of its own so that the icon
// provider can be set. The frame may delete the dialog under its loop (see the top of this file).
QString askOnce(QWidget* parent, const QString& startPath)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    SuffixIconProvider iconProvider;
#endif
    auto* dialog = new QFileDialog(parent, QString(), startPath, QStringLiteral("Text Files (*.txt)"));
    const QPointer<QFileDialog> alive(dialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    dialog->setIconProvider(&iconProvider);
#endif
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!alive)
        return QString();
    const QString path = accepted ? dialog->selectedFiles().value(0) : QString();
    delete dialog;
    return path;
}
}

QString DiagnosticsSaveDialog::getSaveFileName(QWidget* parent)
{
    QWidget* frame = parent ? parent->window() : nullptr;
    DiagnosticsSaveDialog watch(frame);
    QString startPath = QDir::homePath() + QLatin1Char('/') + suggestedName();
    for (;;) {
        const QString path = askOnce(parent, startPath);
        if (watch.m_bFrameGone || (frame && watch.m_pFrame.isNull()))
            return QString();
        if (path.isNull() || !holdsWildcard(path))
            return path;
        // Asked again in the folder the person was in, with a name that can be saved.
        startPath = QFileInfo(path).absolutePath() + QLatin1Char('/') + suggestedName();
    }
}

bool DiagnosticsSaveDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A frame closing or being deleted hides itself first, while its children still live; a minimised
    // frame only gets a spontaneous hide.
    if (watched == m_pFrame && event->type() == QEvent::Hide && !event->spontaneous() && !m_bFrameGone) {
        m_bFrameGone = true;
        releaseFileDialogs();
    }
    return QObject::eventFilter(watched, event);
}

void DiagnosticsSaveDialog::releaseFileDialogs()
{
    const QList<QFileDialog*> dialogs = m_pFrame->findChildren<QFileDialog*>();
    for (QFileDialog* dialog : dialogs) {
        // Its own questions end first, so that the file dialog's loop can return.
        const QList<QDialog*> questions = dialog->findChildren<QDialog*>();
        for (QDialog* question : questions)
            question->reject();
        dialog->reject();
        dialog->setParent(nullptr, dialog->windowFlags());
    }
}
