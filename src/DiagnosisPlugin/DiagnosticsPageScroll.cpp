// Tab pages that scroll when the dialog, bounded by the screen, cannot give them their room.
#include "DiagnosticsPageScroll.h"

#include "DiagnosticsDialogFit.h"

#include <QFormLayout>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>

void DiagnosticsPageScroll::scrollIfNeeded(QTabWidget* tabs, int index)
{
    moveLater(tabs, index, true);
}

void DiagnosticsPageScroll::scroll(QTabWidget* tabs, int index)
{
    moveLater(tabs, index, false);
}

void DiagnosticsPageScroll::moveLater(QTabWidget* tabs, int index, bool onlyIfNeeded)
{
    QWidget* tab = tabs ? tabs->widget(index) : nullptr;
    if (!tab || qobject_cast<QScrollArea*>(tab))
        return;
    QPointer<QTabWidget> guardedTabs(tabs);
    QPointer<QWidget> page(tab);
    // Not inside the tab switch that loaded the page: the tab widget is still handling it.
    QMetaObject::invokeMethod(
        tabs,
        [guardedTabs, page, onlyIfNeeded]() {
            if (!guardedTabs || !page)
                return;
            const int at = guardedTabs->indexOf(page);
            if (at < 0 || (onlyIfNeeded && !needsMoreRoom(page, page->parentWidget())))
                return;
            // The dialog's own slots must not take the move for a tab switch.
            const QSignalBlocker quiet(guardedTabs.data());
            const QString title = guardedTabs->tabText(at);
            const int current = guardedTabs->currentIndex();
            QWidget* stack = page->parentWidget();
            guardedTabs->removeTab(at);
            QScrollArea* scroll = wrap(page);
            scroll->setParent(stack);
            guardedTabs->insertTab(at, scroll, title);
            guardedTabs->setCurrentIndex(current);
        },
        Qt::QueuedConnection);
}

bool DiagnosticsPageScroll::needsMoreRoom(const QWidget* page, const QWidget* area)
{
    QLayout* layout = page->layout();
    if (!layout || !area)
        return false;
    // Rows first come closer together, as they did when the dialog opened.
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        return !DiagnosticsDialogFit::tightenToFit(form, area->size());
    const QSize room = area->size();
    const QSize least = layout->totalMinimumSize();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(std::max(room.width(), least.width()))
                                                   : least.height();
    return least.width() > room.width() || height > room.height();
}

QScrollArea* DiagnosticsPageScroll::wrap(QWidget* page)
{
    auto* scroll = new QScrollArea;
    // No frame and no background of its own: the tab's pane shows through, as behind a bare page.
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    // The page takes the whole visible area and scrolls only where it needs more.
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    // setWidget gives the page a background of its own; a bare page has none.
    page->setAutoFillBackground(false);
    return scroll;
}

QWidget* DiagnosticsPageScroll::page(const QTabWidget* tabs, int index)
{
    QWidget* tab = tabs ? tabs->widget(index) : nullptr;
    auto* scroll = qobject_cast<QScrollArea*>(tab);
    return scroll && scroll->widget() ? scroll->widget() : tab;
}
