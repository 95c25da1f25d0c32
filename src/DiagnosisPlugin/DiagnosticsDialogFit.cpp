// Gives the form rows of the diagnostics dialogs the room their texts need, never less than the sizes
// the dialogs are built with.
#include "DiagnosticsDialogFit.h"

#include "host/CommonUtils.h"

#include <QDialog>
#include <QEvent>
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

int formHeight(QFormLayout* form, int width)
{
    return form->hasHeightForWidth() ? form->totalHeightForWidth(width) : form->totalMinimumSize().height();
}

// Brings the rows of a form closer together until they fit the height, as far as that goes.
void tighten(QFormLayout* form, int width, int height)
{
    const int gaps = form->rowCount() - 1;
    const int excess = formHeight(form, width) - height;
    if (gaps <= 0 || excess <= 0)
        return;
    const int spacing = form->verticalSpacing();
    const int tighter = std::max(kTightestRowSpacing, spacing - (excess + gaps - 1) / gaps);
    if (tighter < spacing)
        form->setVerticalSpacing(tighter);
}
}

void DiagnosticsDialogFit::watchTabs(QDialog* frame, QTabWidget* tabs)
{
    if (!frame || !tabs)
        return;
    auto* fit = new DiagnosticsDialogFit(frame, tabs, nullptr);
    frame->installEventFilter(fit);
    for (int i = 0; i < tabs->count(); ++i)
        tabs->widget(i)->installEventFilter(fit);
    connect(tabs, &QTabWidget::currentChanged, fit, &DiagnosticsDialogFit::schedule);
    if (frame->isVisible())
        fit->schedule();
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
    // The type first: while the frame is being destroyed it is no longer a dialog to compare with.
    const QEvent::Type type = event->type();
    if (type == QEvent::LayoutRequest || (type == QEvent::Show && watched == m_pFrame))
        schedule();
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

QSize DiagnosticsDialogFit::pageNeed(QWidget* page, const QSize& room) const
{
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    if (!form)
        return QSize(0, 0);
    widenNameLabels(form);
    const int width = std::max(form->totalMinimumSize().width(), room.width());
    tighten(form, width, room.height());
    return QSize(form->totalMinimumSize().width(), formHeight(form, width));
}

void DiagnosticsDialogFit::fitTabs()
{
    if (!m_pFrame || !m_pTabs || !m_pFrame->isVisible() || !m_pTabs->currentWidget())
        return;
    if (QLayout* layout = m_pFrame->layout())
        layout->activate();
    // A page gets the area of the tab widget's stack.
    const QWidget* stack = m_pTabs->currentWidget()->parentWidget();
    const QSize room = stack ? stack->size() : m_pTabs->currentWidget()->size();
    // The page in front: the others may still hold rows their first load takes away.
    const QSize need = pageNeed(m_pTabs->currentWidget(), room);
    QSize deficit(std::max(0, need.width() - room.width()), std::max(0, need.height() - room.height()));
    // Every tab title in view: none hidden behind the scroll buttons.
    const QTabBar* bar = m_pTabs->tabBar();
    deficit.setWidth(std::max(deficit.width(), bar->sizeHint().width() - bar->width()));
    if (deficit.isNull())
        return;

    m_pTabs->setMaximumSize(m_pTabs->maximumSize().expandedTo(m_pTabs->size() + deficit));
    m_pFrame->setFixedSize(m_pFrame->size() + deficit);
    CommonUtils::MoveCentre(m_pFrame);
    // A wider page wraps its values into fewer lines: look again once the layouts followed.
    schedule();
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
    if (need != m_pRows->minimumSize() || need != m_pRows->maximumSize())
        m_pRows->setFixedSize(need);
}
