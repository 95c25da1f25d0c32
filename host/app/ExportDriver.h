// Answers the windows that the dialog's Save opens, as a person would: the file dialog, an overwrite
// question, and the message box that tells how the export went. File dialogs shown meanwhile watch no
// folder.
#ifndef EXPORTDRIVER_H
#define EXPORTDRIVER_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QEvent;
class QFileDialog;
class QMessageBox;
class QWidget;

class ExportDriver : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Pending,
        Success,
        Failure,
        Unexpected
    };

    // path: absolute file name to give the file dialog.
    explicit ExportDriver(const QString& path, QObject* parent = nullptr);

    // Starts watching for windows being shown; their own event loops then run the answers.
    void start();
    Outcome outcome() const { return m_enOutcome; }
    // For Unexpected: what went wrong, one line.
    QString detail() const { return m_strDetail; }

signals:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();
    static void leaveFolderUnwatched(QFileDialog* dialog);
    void answerFileDialog(QFileDialog* dialog);
    void answerOverwriteQuestion(QMessageBox* box);
    void answerResultBox(QMessageBox* box);
    Outcome classify(const QMessageBox* box) const;
    void finish(Outcome outcome, const QString& detail = QString());
    bool handled(QWidget* widget) const;
    static bool belongsToFileDialog(const QWidget* widget);

    QString m_strPath;
    bool m_bWatching = false;
    QList<QPointer<QWidget>> m_listHandled;
    Outcome m_enOutcome = Outcome::Pending;
    QString m_strDetail;
};

#endif
