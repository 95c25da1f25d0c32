// Finds a network dialog's tab pages wherever below their tabs they sit (see the header).
#include "TabPage.h"

#include <QRegularExpression>
#include <QTabWidget>

QWidget* TabPage::at(const QTabWidget* tabs, int index)
{
    QWidget* tab = tabs ? tabs->widget(index) : nullptr;
    if (!tab)
        return nullptr;
    static const QRegularExpression pageName(QStringLiteral("^DiagnosticsUIPlugin_.*Tab$"));
    if (pageName.match(tab->objectName()).hasMatch())
        return tab;
    const QList<QWidget*> below = tab->findChildren<QWidget*>(pageName);
    return below.value(0);
}

int TabPage::indexOf(const QTabWidget* tabs, const QWidget* page)
{
    for (int i = 0; tabs && page && i < tabs->count(); ++i) {
        if (at(tabs, i) == page)
            return i;
    }
    return -1;
}
