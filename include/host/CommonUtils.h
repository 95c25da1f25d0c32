// Host utility services: paths, settings, text metrics, dialog placement and message boxes.
#ifndef HOST_COMMONUTILS_H
#define HOST_COMMONUTILS_H

#include <QMessageBox>
#include <QString>
#include <Qt>

class QDialog;
class QWidget;

class CommonUtils
{
public:
    // Directory under which plugin data lies ("/plugins/<Plugin>/" is appended by callers).
    static QString GetPluginLibraryPath();
    // A host setting as text.
    static QString GetSettings(QString key, QString defaultValue);
    // Width and height of text in the application font.
    static void GetApplicationStringHeightAndWidth(QString text, int& width, int& height);
    // Centres a shown dialog over its parent, or on the screen without one.
    static void MoveCentre(QDialog* dialog);
    // Shows a host-styled message box; returns the button pressed (0 for the first).
    static int ShowMessage(QMessageBox::Icon icon, QWidget* parent, QString caption, QString text,
                           QString button0, QString button1, QString button2, bool modal,
                           Qt::WindowFlags flags, QDialog** ppDialog, QString detail, bool beep);
};

#endif
