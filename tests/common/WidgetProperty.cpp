// Checks a table of widget properties (see the header).
#include "WidgetProperty.h"

#include <QWidget>
#include <QtTest>

void WidgetProperty::addColumns()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
}

void WidgetProperty::addRow(const char* objectName, const char* property, const QVariant& expected)
{
    QTest::addRow("%s %s", *objectName ? objectName : "frame", property)
        << QString::fromUtf8(objectName) << QByteArray(property) << expected;
}

void WidgetProperty::check(QWidget* root)
{
    QFETCH(QString, objectName);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    QVERIFY(root);
    QWidget* widget = objectName.isEmpty() ? root : root->findChild<QWidget*>(objectName);
    QVERIFY2(widget, qPrintable(objectName));
    // An invalid answer means no such property: a typo in the table, not a pass.
    const QVariant actual = widget->property(property.constData());
    QVERIFY2(actual.isValid(), property.constData());
    QCOMPARE(actual, expected);
}
