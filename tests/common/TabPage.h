// The page of a tab of the network dialog, found by what it holds, not by where Qt puts it: a page
// may sit inside a scroll area that is the tab's own widget.
#ifndef TABPAGE_H
#define TABPAGE_H

class QTabWidget;
class QWidget;

namespace TabPage
{
// The widget named "DiagnosticsUIPlugin_...Tab" of the tab at index: the tab's widget or one below it.
QWidget* at(const QTabWidget* tabs, int index);
// The index of the tab that holds the page, -1 for none.
int indexOf(const QTabWidget* tabs, const QWidget* page);
}

#endif
