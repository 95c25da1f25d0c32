// Answers the next save file dialog and its overwrite question (see the header).
#include "SaveDialogDriver.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

SaveDialogDriver::SaveDialogDriver(const QString& path, Answer answer) : SaveDialogDriver(QStringList {path})
{
    m_answer = answer;
}

SaveDialogDriver::SaveDialogDriver(const QStringList& paths) : m_paths(paths), m_answer(Answer::Choose)
{
    connect(&m_fileDialogTimer, &QTimer::timeout, this, &SaveDialogDriver::answerFileDialog);
    connect(&m_overwriteTimer, &QTimer::timeout, this, &SaveDialogDriver::answerOverwrite);
    m_fileDialogTimer.start(20);
    m_overwriteTimer.start(20);
}

void SaveDialogDriver::answerFileDialog()
{
    if (m_bAnswered)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QFileDialog* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog || !dialog->isVisible())
            continue;
        const QString path = m_paths.value(m_seenDirectories.size());
        m_pSeenParent = dialog->parentWidget();
        m_seenDirectories.append(dialog->directory().absolutePath());
        m_seenFilters = dialog->nameFilters();
        QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        m_seenNames.append(name ? name->text() : QString());
        if (m_seenDirectories.size() >= m_paths.size()) {
            m_bAnswered = true;
            m_fileDialogTimer.stop();
        }
        if (m_answer == Answer::Cancel) {
            dialog->reject();
            return;
        }
        // Typed as a person would: the name box takes an absolute path as it is, even into a folder
        // that does not exist (selectFile would try to change to that folder first).
        if (name)
            name->setText(path);
        else
            dialog->selectFile(path);
        m_selectedFiles = dialog->selectedFiles();
        // accept() is protected in QFileDialog; through QDialog it still runs the file dialog's own.
        static_cast<QDialog*>(dialog)->accept();
        return;
    }
}

void SaveDialogDriver::answerOverwrite()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QMessageBox* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible() || !box->button(QMessageBox::Yes))
            continue;
        m_bOverwriteConfirmed = true;
        box->button(QMessageBox::Yes)->click();
        return;
    }
}
