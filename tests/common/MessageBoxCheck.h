// The one kind of message box both dialogs show after an export: an information box with one OK
// button, modal, closable only, no detail, with a beep.
#ifndef MESSAGEBOXCHECK_H
#define MESSAGEBOXCHECK_H

#include <QString>

struct HostMessageRecord;
class QWidget;

namespace MessageBoxCheck
{
// Fails the running test function where the recorded box differs.
void checkInformationBox(const HostMessageRecord& box, QWidget* parent, const QString& caption, const QString& text);
}

#endif
