// Checks a recorded export message box (see the header).
#include "MessageBoxCheck.h"

#include <QtTest>

#include "HostCore.h"

void MessageBoxCheck::checkInformationBox(const HostMessageRecord& box, QWidget* parent, const QString& caption,
                                          const QString& text)
{
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.parent, parent);
    QCOMPARE(box.caption, caption);
    QCOMPARE(box.text, text);
    // The host translates the button key itself.
    QCOMPARE(box.button0, QStringLiteral("IDS_OK"));
    QVERIFY(!box.button1.isNull() && box.button1.isEmpty());
    QVERIFY(!box.button2.isNull() && box.button2.isEmpty());
    QVERIFY(box.modal);
    QCOMPARE(box.flags, Qt::WindowFlags(Qt::WindowCloseButtonHint));
    QVERIFY(!box.dialogRequested);
    QVERIFY(box.detail.isNull());
    QVERIFY(box.beep);
}
