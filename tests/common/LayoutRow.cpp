// A layout's items as names (see the header).
#include "LayoutRow.h"

#include <QLayout>
#include <QWidget>

// Walks the layout by index and turns each widget or spacer into one string; nested layouts add
// nothing, and a null layout gives an empty list.
QStringList LayoutRow::names(QLayout* layout)
{
    QStringList items;
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget())
            items << item->widget()->objectName();
        else if (item->spacerItem())
            items << QStringLiteral("spacing %1").arg(item->spacerItem()->sizeHint().width());
    }
    return items;
}
