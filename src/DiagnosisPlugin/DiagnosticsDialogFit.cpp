// Gives the form rows of the diagnostics dialogs the room their texts need, never less than the sizes
// the dialogs are built with.
#include "DiagnosticsDialogFit.h"

#include "host/CommonUtils.h"

#include "DiagnosticsPageScroll.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace
{
// Rows closer than this would read as one block.
const int kTightestRowSpacing = 2;
// The longest value a device usually gives without a space to wrap at: an ICCID's 20 digits, and one
// more for what a label adds around its text.
const int kUnbrokenValueDigits = 21;

// A name label of fixed width as wide as its text, so a long translation is not cut.
void widenNameLabels(QFormLayout* form)
{
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        auto* name = qobject_cast<QLabel*>(item ? item->widget() : nullptr);
        if (!name || name->minimumWidth() != name->maximumWidth())
            continue;
        const int wanted = name->sizeHint().width();
        if (wanted > name->minimumWidth())
            name->setFixedWidth(wanted);
    }
}

// A size change of a widget marks only the layout it sits in as changed; the layouts around that one,
// and the sizes a layout keeps for the widgets in it, stay as worked out before until the next layout
// pass. Reading the dialog's size before that needs them all to look again.
void forgetLayoutSizes(QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* inner = layout->itemAt(i)->layout())
            forgetLayoutSizes(inner);
    }
    layout->invalidate();
}

// From the layout from sits in up to the window's; from's own layout is its rows', which stay as laid out.
void forgetSizes(QWidget* from, const QWidget* window)
{
    from->updateGeometry();
    for (QWidget* widget = from->parentWidget(); widget; widget = widget->parentWidget()) {
        if (widget->layout())
            forgetLayoutSizes(widget->layout());
        widget->updateGeometry();
        if (widget == window)
            break;
    }
}

// Adds what layout, or the layout inside it that holds target, puts around target: its margins and, along
// a box layout's direction, the other items with the spacing between the items that take room, as the
// box itself counts them. False when target is not in it.
bool addAround(QLayout* layout, const QWidget* target, QSize* extra)
{
    int at = -1;
    for (int i = 0; i < layout->count() && at < 0; ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == target || (item->layout() && addAround(item->layout(), target, extra)))
            at = i;
    }
    if (at < 0)
        return false;
    const QMargins margins = layout->contentsMargins();
    *extra += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    auto* box = qobject_cast<QBoxLayout*>(layout);
    if (!box)
        return true;
    const bool across = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
    int along = 0;
    int taking = 0;
    for (int i = 0; i < box->count(); ++i) {
        QLayoutItem* item = box->itemAt(i);
        if (!item->isEmpty())
            ++taking;
        if (i != at)
            along += across ? item->minimumSize().width() : item->minimumSize().height();
    }
    along += std::max(0, box->spacing()) * std::max(0, taking - 1);
    if (across)
        extra->rwidth() += along;
    else
        extra->rheight() += along;
    return true;
}

// What the layouts from the one target sits in up to the window's put around target.
QSize surroundings(const QWidget* target, const QWidget* window)
{
    QSize extra(0, 0);
    for (QWidget* holder = target->parentWidget(); holder; target = holder, holder = holder->parentWidget()) {
        if (!holder->layout() || !addAround(holder->layout(), target, &extra))
            break;
        const QMargins margins = holder->contentsMargins();
        extra += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
        if (holder == window)
            break;
    }
    return extra;
}

int formHeight(QFormLayout* form, int width)
{
    return form->hasHeightForWidth() ? form->totalHeightForWidth(width) : form->totalMinimumSize().height();
}

// Brings the rows of a form closer together until they fit the height, as far as that goes. The form may
// still show hiddenRows rows of hiddenHeight that it will not show once loaded: they do not count.
void tighten(QFormLayout* form, int width, int height, int hiddenRows = 0, int hiddenHeight = 0)
{
    const int spacing = form->verticalSpacing();
    const int gaps = form->rowCount() - hiddenRows - 1;
    const int excess = formHeight(form, width) - hiddenHeight - hiddenRows * spacing - height;
    if (gaps <= 0 || excess <= 0)
        return;
    const int tighter = std::max(kTightestRowSpacing, spacing - (excess + gaps - 1) / gaps);
    if (tighter < spacing)
        form->setVerticalSpacing(tighter);
}
}

void DiagnosticsDialogFit::watchTabs(QDialog* frame, QTabWidget* tabs, const QList<QStringList>& networkRows)
{
    if (!frame || !tabs)
        return;
    auto* fit = new DiagnosticsDialogFit(frame, tabs, nullptr);
    fit->m_networkRows = networkRows;
    frame->installEventFilter(fit);
    if (frame->isVisible())
        fit->fitTabs();
    else
        fit->presize();
}

void DiagnosticsDialogFit::watchRows(QWidget* rows)
{
    if (!rows)
        return;
    auto* fit = new DiagnosticsDialogFit(nullptr, nullptr, rows);
    rows->installEventFilter(fit);
    fit->fitRows();
}

DiagnosticsDialogFit::DiagnosticsDialogFit(QDialog* frame, QTabWidget* tabs, QWidget* rows)
    : QObject(frame ? static_cast<QObject*>(frame) : rows), m_pFrame(frame), m_pTabs(tabs), m_pRows(rows)
{
    if (rows)
        m_baseRows = rows->minimumSize();
}

bool DiagnosticsDialogFit::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while a watched widget is being destroyed its guards are no longer widgets to read.
    const QEvent::Type type = event->type();
    if (type != QEvent::LayoutRequest && type != QEvent::Show)
        return QObject::eventFilter(watched, event);
    if (m_pRows) {
        if (type == QEvent::LayoutRequest)
            schedule();
        return QObject::eventFilter(watched, event);
    }
    // The tabbed dialog settles its size once, as it opens, before the window system shows it: a
    // person reading it never sees it jump. Pages that need more later scroll.
    if (type == QEvent::Show && watched == m_pFrame && !m_bSettled)
        fitTabs();
    return QObject::eventFilter(watched, event);
}

void DiagnosticsDialogFit::schedule()
{
    // Once per round of changes, after the layouts have taken them in.
    if (m_bPending)
        return;
    m_bPending = true;
    QMetaObject::invokeMethod(this, &DiagnosticsDialogFit::fit, Qt::QueuedConnection);
}

void DiagnosticsDialogFit::fit()
{
    m_bPending = false;
    if (m_pRows)
        fitRows();
    else
        fitTabs();
}

// Values that cannot wrap (an ICCID's 20 digits) are known only once a page loads, after the dialog
// settled its size: their column is given room for one of them (digitsWidth) from the start.
int valueColumnNeed(QFormLayout* form, int digitsWidth)
{
    int names = 0;
    bool rows = false;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* name = form->itemAt(row, QFormLayout::LabelRole);
        if (!name || !name->widget() || name->widget()->isHidden())
            continue;
        names = std::max(names, name->widget()->minimumWidth());
        rows = true;
    }
    if (!rows)
        return 0;
    const QMargins margins = form->contentsMargins();
    return margins.left() + names + std::max(0, form->horizontalSpacing()) + digitsWidth + margins.right();
}

QSize DiagnosticsDialogFit::pageNeed(QWidget* page, const QSize& room, int digitsWidth) const
{
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    if (!form)
        return QSize(0, 0);
    // A page that shows the rows of both kinds of network has not been loaded yet: once it is, it
    // leaves out one kind's rows, at least those of the kind with fewer.
    int hiddenRows = 0;
    int hiddenHeight = 0;
    int groups = 0;
    for (const QStringList& names : m_networkRows) {
        int rows = 0;
        int height = 0;
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* name = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* value = form->itemAt(row, QFormLayout::FieldRole);
            if (!name || !name->widget() || name->widget()->isHidden() || !names.contains(name->widget()->objectName()))
                continue;
            ++rows;
            height += std::max(name->widget()->sizeHint().height(),
                               value && value->widget() ? value->widget()->sizeHint().height() : 0);
        }
        if (rows == 0 || rows < names.size())
            continue;
        if (groups == 0 || height < hiddenHeight) {
            hiddenRows = rows;
            hiddenHeight = height;
        }
        ++groups;
    }
    if (groups < 2) {
        hiddenRows = 0;
        hiddenHeight = 0;
    }
    widenNameLabels(form);
    const int least = std::max(form->totalMinimumSize().width(), valueColumnNeed(form, digitsWidth));
    const int width = std::max(least, room.width());
    tighten(form, width, room.height(), hiddenRows, hiddenHeight);
    return QSize(least, formHeight(form, width) - hiddenHeight - hiddenRows * form->verticalSpacing());
}

bool DiagnosticsDialogFit::tightenToFit(QFormLayout* form, const QSize& room)
{
    const int width = std::max(form->totalMinimumSize().width(), room.width());
    tighten(form, width, room.height());
    return form->totalMinimumSize().width() <= room.width() && formHeight(form, width) <= room.height();
}

void DiagnosticsDialogFit::presize()
{
    // Before the frame's first layout: a frame that grows after it is laid out all over again, every
    // page at both widths. The sizes here are estimates from the layouts' margins; the exact look
    // when the frame is shown (fitTabs) adds what they missed.
    QLayout* main = m_pTabs->parentWidget() ? m_pTabs->parentWidget()->layout() : nullptr;
    if (!main)
        return;
    const QMargins margins = main->contentsMargins();
    const int tabsWidth = std::min(m_pTabs->maximumWidth(), m_pFrame->width() - margins.left() - margins.right());
    const QTabBar* bar = m_pTabs->tabBar();
    int deficit = std::max(0, bar->sizeHint().width() - tabsWidth);
    // A page's area is the tab widget's less the pane's frame; the widest page row asks for more.
    const int frameWidth = 2 * m_pTabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_pTabs);
    const int digitsWidth = m_pTabs->fontMetrics().horizontalAdvance(QString(kUnbrokenValueDigits, QLatin1Char('0')));
    for (int i = 0; i < m_pTabs->count(); ++i) {
        QWidget* page = DiagnosticsPageScroll::page(m_pTabs, i);
        auto* form = page ? qobject_cast<QFormLayout*>(page->layout()) : nullptr;
        if (!form)
            continue;
        widenNameLabels(form);
        const int least = std::max(form->totalMinimumSize().width(), valueColumnNeed(form, digitsWidth));
        deficit = std::max(deficit, least + frameWidth - tabsWidth);
    }
    deficit = std::max(deficit, 0);
    // The rows' height at that width (a larger font, more rows): the page area is at most the tab
    // widget's largest height less its bar and the pane's frame. Taken as the most the page can have,
    // the growth is never more than the look when shown finds; it brings rows closer first, as that does.
    const QSize room(tabsWidth + deficit - frameWidth, m_pTabs->maximumHeight() - bar->sizeHint().height() - frameWidth);
    int rise = 0;
    for (int i = 0; i < m_pTabs->count() && room.height() > 0; ++i) {
        QWidget* page = DiagnosticsPageScroll::page(m_pTabs, i);
        if (page)
            rise = std::max(rise, pageNeed(page, room, digitsWidth).height() - room.height());
    }
    if (deficit == 0 && rise == 0)
        return;
    const QSize size = QSize(m_pFrame->width() + deficit, m_pFrame->height() + rise).boundedTo(screenRoom());
    m_pTabs->setMaximumSize(m_pTabs->maximumSize().expandedTo(QSize(tabsWidth + deficit, m_pTabs->maximumHeight() + rise)));
    m_pFrame->setFixedSize(size);
}

QSize DiagnosticsDialogFit::screenRoom() const
{
    return screenRoom(m_pFrame);
}

QSize DiagnosticsDialogFit::screenRoom(const QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The window system's frame (title bar, borders) needs its share of the area too. Before the frame
    // was first shown only the window it opens over tells how large that is.
    QSize decoration = window->frameGeometry().size() - window->size();
    if (const QWidget* parent = window->parentWidget())
        decoration = decoration.expandedTo(parent->window()->frameGeometry().size() - parent->window()->size());
    return screen->availableGeometry().size() - decoration.expandedTo(QSize(0, 0));
}

void DiagnosticsDialogFit::fitTabs()
{
    m_bSettled = true;
    if (!m_pFrame || !m_pTabs || m_pTabs->count() == 0)
        return;
    // The values share the tab widget's font.
    const int digitsWidth = m_pTabs->fontMetrics().horizontalAdvance(QString(kUnbrokenValueDigits, QLatin1Char('0')));
    QList<QSize> needs;
    QSize fitted;
    // A wider page wraps its values into fewer lines: a second look once the layouts followed the first.
    for (int round = 0; round < 3; ++round) {
        if (QLayout* layout = m_pFrame->layout())
            layout->activate();
        // A page gets the area of the tab widget's stack, the same for every page.
        const QWidget* tab = m_pTabs->widget(0);
        const QWidget* stack = tab->parentWidget();
        const QSize room = stack ? stack->size() : tab->size();
        // Every page as the dialog opens, so that no later tab needs a larger dialog.
        needs.clear();
        QSize need(0, 0);
        for (int i = 0; i < m_pTabs->count(); ++i) {
            QWidget* page = DiagnosticsPageScroll::page(m_pTabs, i);
            needs.append(page ? pageNeed(page, room, digitsWidth) : QSize(0, 0));
            need = need.expandedTo(needs.last());
        }
        fitted = room;
        QSize deficit(std::max(0, need.width() - room.width()), std::max(0, need.height() - room.height()));
        // Every tab title in view: none hidden behind the scroll buttons.
        const QTabBar* bar = m_pTabs->tabBar();
        deficit.setWidth(std::max(deficit.width(), bar->sizeHint().width() - bar->width()));
        // Never past the screen: beyond it the pages scroll.
        const QSize size = (m_pFrame->size() + deficit).boundedTo(screenRoom());
        if (size == m_pFrame->size())
            break;
        m_pTabs->setMaximumSize(m_pTabs->maximumSize().expandedTo(m_pTabs->size() + deficit));
        m_pFrame->setFixedSize(size);
    }
    CommonUtils::MoveCentre(m_pFrame);
    // What the screen's bound leaves too small scrolls.
    for (int i = 0; i < needs.size(); ++i) {
        if (needs.at(i).width() > fitted.width() || needs.at(i).height() > fitted.height())
            DiagnosticsPageScroll::scroll(m_pTabs, i);
    }
}

void DiagnosticsDialogFit::fitRows()
{
    if (!m_pRows)
        return;
    auto* form = qobject_cast<QFormLayout*>(m_pRows->layout());
    if (!form)
        return;
    if (form->rowCount() == 0)
        return;
    // The rows have fixed heights: a short frame only narrows the gaps between them, which is fine
    // down to the tightest spacing.
    QSize rowsNeed = form->totalMinimumSize();
    const int gaps = form->rowCount() - 1;
    rowsNeed.rheight() -= gaps * std::max(0, form->verticalSpacing() - kTightestRowSpacing);
    const QSize need = m_baseRows.expandedTo(rowsNeed);
    // A frame grown past the size it is built with is only as high as rows at the tightest spacing: the
    // form is given that spacing, or its narrowing of the gaps would leave the last rows past the edge.
    if (need.height() > m_baseRows.height())
        tighten(form, need.width(), need.height());
    if (need != m_pRows->minimumSize() || need != m_pRows->maximumSize())
        m_pRows->setFixedSize(need);
    boundRows(need);
}

void DiagnosticsDialogFit::boundRows(const QSize& need)
{
    QWidget* window = m_pRows->window();
    QWidget* area = m_pRowsScroll ? static_cast<QWidget*>(m_pRowsScroll.data()) : m_pRows.data();
    if (!window || window == m_pRows || !window->layout())
        return;
    // What the dialog puts around the rows (margins, the buttons below) keeps its size; the rows get the rest.
    const QSize room = (screenRoom(window) - surroundings(area, window)).expandedTo(QSize(0, 0));
    if (!m_pRowsScroll) {
        if (need.width() <= room.width() && need.height() <= room.height())
            return;
        QWidget* holder = m_pRows->parentWidget();
        QLayout* holderLayout = holder ? holder->layout() : nullptr;
        if (!holderLayout)
            return;
        auto* scroll = new QScrollArea(holder);
        // No frame and no background of its own: the dialog shows through, as behind the bare rows.
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->viewport()->setAutoFillBackground(false);
        // The rows keep their fixed size, so that they are laid out as without the scroll area.
        scroll->setWidgetResizable(false);
        QLayoutItem* replaced = holderLayout->replaceWidget(m_pRows, scroll);
        if (!replaced) {
            delete scroll;
            return;
        }
        delete replaced;
        scroll->setWidget(m_pRows);
        m_pRows->setAutoFillBackground(false);
        m_pRowsScroll = scroll;
    }
    // A scroll bar in one direction takes its breadth from the room in the other.
    const int bar = m_pRowsScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pRowsScroll);
    QSize size = need;
    bool across = need.width() > room.width();
    const bool down = need.height() > room.height();
    if (down)
        size.rwidth() += bar;
    across = across || size.width() > room.width();
    if (across)
        size.rheight() += bar;
    if (!down && size.height() > room.height())
        size.rwidth() += bar;
    size = size.boundedTo(room);
    if (size != m_pRowsScroll->minimumSize() || size != m_pRowsScroll->maximumSize())
        m_pRowsScroll->setFixedSize(size);
    forgetSizes(m_pRowsScroll, window);
}
