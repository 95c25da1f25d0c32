// Answers the file dialog, the overwrite question and the result box of the dialog's Save.
// A window is answered as soon as it is shown, from the event loop that shows it. Every answer is
// posted, never given inside the look at the windows: an answer may open a nested event loop (the
// overwrite question), and the windows shown inside it must still be seen.
#include "ExportDriver.h"

#include "host/Change.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace
{
const char kContext[] = "DiagnosisPlugin";

QString translated(const char* key)
{
    return Change::tr(QString::fromLatin1(key), QString::fromLatin1(kContext));
}

// Runs the answer from the event loop; it is dropped if the window is gone by then.
template <typename Target, typename Answer>
void post(Target* target, Answer answer)
{
    QMetaObject::invokeMethod(target, [target, answer]() { (target->*answer)(); }, Qt::QueuedConnection);
}

bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath() || QFileInfo(a) == QFileInfo(b);
}
}

ExportDriver::ExportDriver(const QString& path, QObject* parent) : QObject(parent), m_strPath(path) {}

void ExportDriver::start()
{
    if (m_bWatching)
        return;
    qApp->installEventFilter(this);
    m_bWatching = true;
}

bool ExportDriver::eventFilter(QObject* watched, QEvent* event)
{
    // A file dialog's widgets are added while it is being built, after its folder model and before the
    // model first lists a folder.
    if (event->type() == QEvent::ChildAdded) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            leaveFolderUnwatched(dialog);
    }
    // Looked at once the show has finished, when the window is visible and laid out.
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        QMetaObject::invokeMethod(this, &ExportDriver::poll, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

// Nobody reads the folder list of a file dialog answered at once, so it need not follow the folder.
// Watching has a price out of proportion here: closing an inotify instance that held a watch waits
// for the kernel to release its marks, 7 to 20 ms on a common kernel, a third of a whole export.
// The model is found under the name Qt gives it; one that is not there is left as it is.
void ExportDriver::leaveFolderUnwatched(QFileDialog* dialog)
{
    auto* model =
        dialog->findChild<QFileSystemModel*>(QStringLiteral("qt_filesystem_model"), Qt::FindDirectChildrenOnly);
    if (model && !model->testOption(QFileSystemModel::DontWatchForChanges))
        model->setOption(QFileSystemModel::DontWatchForChanges);
}

bool ExportDriver::handled(QWidget* widget) const
{
    for (const QPointer<QWidget>& seen : m_listHandled) {
        if (seen == widget)
            return true;
    }
    return false;
}

bool ExportDriver::belongsToFileDialog(const QWidget* widget)
{
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QFileDialog*>(w))
            return true;
    }
    return false;
}

void ExportDriver::poll()
{
    if (m_enOutcome != Outcome::Pending)
        return;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible() || handled(window))
            continue;
        if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
            answerFileDialog(dialog);
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            if (belongsToFileDialog(box))
                answerOverwriteQuestion(box);
            else
                answerResultBox(box);
            return;
        }
    }
}

void ExportDriver::answerFileDialog(QFileDialog* dialog)
{
    m_listHandled.append(dialog);
    dialog->selectFile(m_strPath);
    // Typed as a person would: the whole absolute name in the name field, whatever folder is shown.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(m_strPath);
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.size() != 1 || !sameFile(chosen.first(), m_strPath)) {
        post(dialog, &QDialog::reject);
        finish(Outcome::Unexpected, QStringLiteral("the file dialog would save to '%1', not '%2'")
                                        .arg(chosen.join(QStringLiteral("', '")), m_strPath));
        return;
    }
    post(dialog, &QDialog::accept);
}

void ExportDriver::answerOverwriteQuestion(QMessageBox* box)
{
    m_listHandled.append(box);
    QAbstractButton* yes = box->button(QMessageBox::Yes);
    if (!yes) {
        post(box, &QDialog::reject);
        finish(Outcome::Unexpected, QStringLiteral("the file dialog asked: %1").arg(box->text().simplified()));
        return;
    }
    post(yes, &QAbstractButton::click);
}

void ExportDriver::answerResultBox(QMessageBox* box)
{
    m_listHandled.append(box);
    const Outcome outcome = classify(box);
    const QString text = box->text().simplified();
    const QList<QAbstractButton*> buttons = box->buttons();
    if (buttons.isEmpty())
        post(box, &QDialog::accept);
    else
        post(box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton()) : buttons.first(),
             &QAbstractButton::click);
    if (outcome == Outcome::Unexpected)
        finish(outcome, QStringLiteral("unexpected message box: %1").arg(text));
    else
        finish(outcome);
}

ExportDriver::Outcome ExportDriver::classify(const QMessageBox* box) const
{
    const QString success = translated("IDS_EXPORTSUCCESS_PROMPT");
    const QString failure = translated("IDS_EXPORTFAILURE_PROMPT");
    if (success != failure) {
        if (box->text() == success)
            return Outcome::Success;
        if (box->text() == failure)
            return Outcome::Failure;
        return Outcome::Unexpected;
    }
    // A translation that gives both prompts the same text: tell the boxes apart by their captions.
    const QString successCaption = translated("IDS_PROMPT_CAPTION");
    const QString failureCaption = translated("IDS_ERROR_CAPTION");
    if (box->text() != success || successCaption == failureCaption)
        return Outcome::Unexpected;
    if (box->windowTitle() == successCaption)
        return Outcome::Success;
    if (box->windowTitle() == failureCaption)
        return Outcome::Failure;
    return Outcome::Unexpected;
}

void ExportDriver::finish(Outcome outcome, const QString& detail)
{
    m_enOutcome = outcome;
    m_strDetail = detail;
    if (m_bWatching) {
        qApp->removeEventFilter(this);
        m_bWatching = false;
    }
    emit finished();
}
