// Answers the next save file dialog as a person would: types a path (confirming an overwrite) or
// cancels, and keeps what the dialog offered. Given several paths, it answers that many dialogs in turn.
#ifndef SAVEDIALOGDRIVER_H
#define SAVEDIALOGDRIVER_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class SaveDialogDriver : public QObject
{
    Q_OBJECT
public:
    enum class Answer { Choose, Cancel };

    explicit SaveDialogDriver(const QString& path, Answer answer = Answer::Choose);
    explicit SaveDialogDriver(const QStringList& paths);

    // Every dialog expected was answered.
    bool answered() const { return m_bAnswered; }
    QWidget* seenParent() const { return m_pSeenParent; }
    QString seenDirectory() const { return m_seenDirectories.value(0); }
    // Folder and name field of each dialog answered, as it came up.
    QStringList seenDirectories() const { return m_seenDirectories; }
    QStringList seenNames() const { return m_seenNames; }
    QStringList seenFilters() const { return m_seenFilters; }
    // What the dialog held as chosen when it was accepted.
    QStringList selectedFiles() const { return m_selectedFiles; }
    bool overwriteConfirmed() const { return m_bOverwriteConfirmed; }

private slots:
    void answerFileDialog();
    void answerOverwrite();

private:
    QStringList m_paths;
    Answer m_answer;
    bool m_bAnswered = false;
    bool m_bOverwriteConfirmed = false;
    QPointer<QWidget> m_pSeenParent;
    QStringList m_seenDirectories;
    QStringList m_seenNames;
    QStringList m_seenFilters;
    QStringList m_selectedFiles;
    // Two timers: a timer does not fire again inside its own slot, and the overwrite question
    // runs its event loop inside the file dialog's accept().
    QTimer m_fileDialogTimer;
    QTimer m_overwriteTimer;
};

#endif
