// What the network and CDMA dialogs and the readers behind them share: result codes, the Unknown key,
// label object names, reading a device's text buffer, and how a dialog frame closes and reports an export.
#ifndef DIAGNOSTICSCOMMON_H
#define DIAGNOSTICSCOMMON_H

#include "host/ExtendDialog.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;

class DiagnosticsCommon
{
public:
    // Results of the building, loading and export steps.
    static constexpr int kResultOk = 0;
    static constexpr int kResultFileError = 3; // a file could not be found, opened, read or written
    static constexpr int kResultMissing = 13;  // something the step needs is missing or was not made

    // Shown, translated, for a value the device does not give.
    static const char kUnknownKey[];

    // Texts this plugin adds to the host's: a host translation without the key still gives a readable text.
    static QString translatedOr(const char* key, const char* english);

    // A row's labels are found again by these names, in both dialogs and by the tests.
    static QString nameLabelObjectName(const QString& key);
    static QString valueLabelObjectName(const QString& key);

    // A device may fill a whole text buffer without a terminating NUL: the text never reaches past it.
    static QByteArray boundedText(const char* buffer, int size);

    // A device's 8-bit text as a person reads it. Text that is UTF-8 throughout, as a modem or the
    // system's modem service passes it on, is read as UTF-8; any other text, ASCII and every text with
    // a byte that cannot be UTF-8, byte for byte as Latin-1, as the host's device library has always
    // been read. A text is never read half one way and half the other.
    static QString deviceText(const QByteArray& bytes);

    // The frame can die without closing (its parent window deleted): the owner forgets its widgets with it.
    template <class Owner>
    static void watchFrame(Owner* owner, ExtendDialog* frame, ExtendDialog* Owner::*current, void (Owner::*forget)())
    {
        QObject::connect(frame, &QObject::destroyed, owner, [owner, current, forget](QObject* gone) {
            if (gone == owner->*current)
                (owner->*forget)();
        });
    }

    // Deletes the frame that reported its close (or the current one, when called directly). True when
    // that is the current frame, whose widgets the owner then forgets; a newer frame opened while an
    // earlier one was up stays.
    static bool releaseClosedFrame(QObject* sender, ExtendDialog* current);

    // Closes the owner's earlier frame. True when its closing did not reach the owner's onDlgClose (a
    // frame whose build failed): it is then cut loose and deleted, and the owner forgets its widgets.
    template <class Owner>
    static bool closeEarlierFrame(Owner* owner, ExtendDialog* Owner::*current)
    {
        ExtendDialog* earlier = owner->*current;
        if (!earlier)
            return false;
        earlier->close();
        if (owner->*current != earlier)
            return false;
        QObject::disconnect(earlier, nullptr, owner, nullptr);
        earlier->deleteLater();
        return true;
    }

    // The box that tells how an export went; caption and text come translated.
    static void showExportMessage(QWidget* parent, const QString& caption, const QString& text);
};

#endif
