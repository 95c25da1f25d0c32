// Set-up and test hooks of the stand-in host core: translation loading and the message box sink.
#ifndef HOSTCORE_H
#define HOSTCORE_H

#include <QMessageBox>
#include <QString>
#include <Qt>

#include <functional>

class QWidget;

// One CommonUtils::ShowMessage call, as a sink receives it.
struct HostMessageRecord
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QString caption;
    QString text;
    QString button0;
    QString button1;
    QString button2;
    bool modal = false;
    Qt::WindowFlags flags;
    bool dialogRequested = false;
    QString detail;
    bool beep = false;
};

class HostCore
{
public:
    using MessageSink = std::function<void(const HostMessageRecord&)>;

    // Loads a compiled translation file for Change::tr; false when it cannot be loaded.
    static bool loadTranslations(const QString& qmFile);
    // Back to "keys" mode: Change::tr answers every key with the key itself.
    static void unloadTranslations();
    // Replaces the real message box by a sink (tests, scripted hosts); a null sink restores it.
    static void setMessageSink(MessageSink sink);
    // The folder of the staged or installed translations (".../translations").
    static QString translationsPath();
};

#endif
