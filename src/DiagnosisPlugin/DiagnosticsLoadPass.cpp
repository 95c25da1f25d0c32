// Row-to-row state of one Refresh or one first load of a page.
#include "DiagnosticsLoadPass.h"

#include <QLayout>
#include <QWidget>

QWidget* DiagnosticsLoadPass::page(const QWidget* tabs, const QString& name)
{
    if (!tabs)
        return nullptr;
    // The reference writes the result back into the map; a destroyed page or a failed search
    // leaves it null, so the next call searches again.
    QPointer<QWidget>& found = m_pages[name];
    if (!found)
        found = tabs->findChild<QWidget*>(name);
    return found;
}

bool DiagnosticsLoadPass::sameAsLastRebuild(const QWidget* page, const QList<TabItem>* items, bool lte) const
{
    // Null checks come first: two missing layouts would otherwise compare equal. Items match by
    // address, not content.
    return m_pPage && m_pPage == page && m_pLayout && page->layout() == m_pLayout && m_pItems == items
           && m_bLte == lte && !m_bMovedLabel;
}

void DiagnosticsLoadPass::rebuilt(QWidget* page, const QList<TabItem>* items, bool lte, bool movedLabel,
                                  bool completed)
{
    m_pPage = page;
    // Read from the page now, so call this after the new layout is installed.
    m_pLayout = page ? page->layout() : nullptr;
    m_pItems = items;
    m_bLte = lte;
    m_bMovedLabel = movedLabel;
    m_bCompleted = completed;
}
