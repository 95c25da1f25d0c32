// Save file question. The file dialog runs its own event loop, in which the host may close the frame
// (Notify, a second ShowWindow) or delete the window that holds it; the frame's deletion would then
// delete the file dialog (and its overwrite question) under that loop. So the moment the frame hides,
// its file dialogs are ended and taken off it, and the answer is dropped: the export is abandoned.
#include "DiagnosticsSaveDialog.h"

#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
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

QString DiagnosticsSaveDialog::getSaveFileName(QWidget* parent)
{
    QWidget* frame = parent ? parent->window() : nullptr;
    DiagnosticsSaveDialog watch(frame);
    const QString startPath = QDir::homePath() + QStringLiteral("/*.txt");
    const QString path = QFileDialog::getSaveFileName(parent, QString(), startPath, QStringLiteral("Text Files (*.txt)"),
                                                      nullptr, QFileDialog::Options());
    if (watch.m_bFrameGone || (frame && watch.m_pFrame.isNull()))
        return QString();
    return path;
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
