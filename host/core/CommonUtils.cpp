// Host utility services: paths, settings, text metrics, dialog placement and message boxes.
#include "host/CommonUtils.h"

#include "host/Change.h"
#include "DeviceProfile.h"
#include "HostCoreState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace
{

const char kPluginLibraryVariable[] = "DIAG_PLUGIN_LIBRARY_PATH";

// Button texts may be resource keys; the host shows their translation, or the text itself without one.
QString buttonText(const QString& text)
{
    if (!text.startsWith(QLatin1String("IDS_")))
        return text;
    const QString translated = Change::tr(text, QStringLiteral("DiagnosisPlugin"));
    // Without a loaded translation tr() answers the key, and with one that lacks the key an empty
    // text; either way the button shows the key.
    return translated.isEmpty() ? text : translated;
}

QMessageBox::ButtonRole roleOf(int index)
{
    // The index is the position among ShowMessage's three button parameters, so it must be 0 to 2.
    static const QMessageBox::ButtonRole roles[] = {QMessageBox::AcceptRole, QMessageBox::RejectRole,
                                                    QMessageBox::DestructiveRole};
    return roles[index];
}

int recordToSink(const HostMessageRecord& record)
{
    HostCoreState::messageSink()(record);
    return 0;
}

// Keeps a placed dialog on the screen when the parent sits near its edge.
QPoint keptOnScreen(const QRect& frame, const QScreen* screen)
{
    if (!screen)
        return frame.topLeft();
    const QRect available = screen->availableGeometry();
    QPoint topLeft = frame.topLeft();
    // right() is the last column inside the screen, hence the + 1: with columns 0 to 1919 and a
    // frame 400 wide, x is at most 1520. A frame wider than the screen keeps its x, as qBound
    // needs a lower bound not above the upper.
    if (frame.width() <= available.width())
        topLeft.setX(qBound(available.left(), topLeft.x(), available.right() - frame.width() + 1));
    if (frame.height() <= available.height())
        topLeft.setY(qBound(available.top(), topLeft.y(), available.bottom() - frame.height() + 1));
    return topLeft;
}

} // namespace

QString CommonUtils::GetPluginLibraryPath()
{
    // A variable set to nothing counts as unset.
    const QByteArray fromEnvironment = qgetenv(kPluginLibraryVariable);
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    // Build stage and installation alike keep lib/ beside plugins/.
    const QString folder = HostCoreState::libraryFolder();
    if (folder.isEmpty())
        return QString();
    return QDir::cleanPath(folder + QStringLiteral("/.."));
}

QString CommonUtils::GetSettings(QString key, QString /*section*/)
{
    // The section is ignored; a missing key or a value that is not a string gives an empty text.
    const QJsonObject settings = DeviceProfile::current()->value(QStringLiteral("Settings")).toObject();
    return settings.value(key).toString();
}

void CommonUtils::GetApplicationStringHeightAndWidth(QString text, int& width, int& height)
{
    const QFontMetrics metrics(QApplication::font());
    width = metrics.horizontalAdvance(text);
    // The font's line height, whatever the text holds.
    height = metrics.height();
}

void CommonUtils::MoveCentre(QDialog* dialog)
{
    if (!dialog)
        return;
    QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    QRect target;
    // Centres on the whole top-level window, even when the parent is a small widget inside it.
    if (QWidget* parent = dialog->parentWidget())
        target = parent->window()->frameGeometry();
    else if (screen)
        target = screen->availableGeometry();
    else
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(target.center());
    dialog->move(keptOnScreen(frame, screen));
}

int CommonUtils::ShowMessage(QMessageBox::Icon icon, QWidget* parent, QString caption, QString text,
                             QString button0, QString button1, QString button2, bool modal,
                             Qt::WindowFlags flags, QDialog** ppDialog, QString detail, bool beep)
{
    if (ppDialog)
        *ppDialog = nullptr;
    // With a sink set no box is created: the call is recorded and answers 0, as if the first
    // button had been pressed.
    if (HostCoreState::messageSink()) {
        HostMessageRecord record;
        record.icon = icon;
        record.parent = parent;
        record.caption = caption;
        record.text = text;
        record.button0 = button0;
        record.button1 = button1;
        record.button2 = button2;
        record.modal = modal;
        record.flags = flags;
        record.dialogRequested = ppDialog != nullptr;
        record.detail = detail;
        record.beep = beep;
        return recordToSink(record);
    }

    // On the heap and watched: the parent may close (and delete its children) while the box waits.
    QPointer<QMessageBox> box = new QMessageBox(icon, caption, text, QMessageBox::NoButton, parent, flags);
    // Holds only the buttons shown, and the result is an index into it: with button1 empty,
    // pressing button2 returns 1, though its role is still that of position 2.
    QList<QAbstractButton*> buttons;
    const QString texts[] = {button0, button1, button2};
    for (int i = 0; i < 3; ++i) {
        if (!texts[i].isEmpty())
            buttons.append(box->addButton(buttonText(texts[i]), roleOf(i)));
    }
    if (buttons.isEmpty())
        buttons.append(box->addButton(QMessageBox::Ok));
    if (!detail.isEmpty())
        box->setDetailedText(detail);
    if (beep)
        QApplication::beep();

    if (!modal) {
        // Nothing here waits for the box, so it deletes itself on closing; a pointer handed out
        // through ppDialog is dangling from then on.
        box->setAttribute(Qt::WA_DeleteOnClose);
        if (ppDialog)
            *ppDialog = box;
        box->show();
        return 0;
    }
    // Set before exec(), which returns only once the box is finished, so code run by its event
    // loop can reach the box.
    if (ppDialog)
        *ppDialog = box;
    // cppcheck-suppress nullPointerRedundantCheck ; a QPointer, not null here: exec() may delete it with its parent
    box->exec();
    if (ppDialog)
        *ppDialog = nullptr;
    // The box was deleted while it waited, so there is no button to ask for.
    if (!box)
        return -1;
    // Read before the delete, as the buttons go with the box; -1 when no listed button was
    // clicked.
    const int pressed = buttons.indexOf(box->clickedButton());
    delete box;
    return pressed;
}
