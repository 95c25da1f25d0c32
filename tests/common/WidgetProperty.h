// A table of widget properties a dialog is built with: one row per object name, property and
// expected value, checked against the widget of that name below a root ("" names the root).
#ifndef WIDGETPROPERTY_H
#define WIDGETPROPERTY_H

#include <QVariant>

class QWidget;

namespace WidgetProperty
{
// In a _data() function: the columns objectName, property and expected.
void addColumns();
void addRow(const char* objectName, const char* property, const QVariant& expected);
// In the test function: fetches the row and compares the property of the named widget.
void check(QWidget* root);
}

#endif
