// What one Refresh or one first load of a page keeps from row to row: the label index, the page found
// by its name, and the Network status layout last built, so that a rebuild giving the same layout again
// can be skipped.
#ifndef DIAGNOSTICSLOADPASS_H
#define DIAGNOSTICSLOADPASS_H

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include "DiagnosticsLabelIndex.h"

class QLayout;
class QWidget;
struct TabItem;

class DiagnosticsLoadPass
{
public:
    explicit DiagnosticsLoadPass(QWidget* root) : m_labels(root) {}

    DiagnosticsLabelIndex& labels() { return m_labels; }
    // The page of that name below tabs, as tabs->findChild<QWidget*>(name) finds it; looked up again only
    // once the page found is gone. No row of a pass adds, renames or moves a page.
    QWidget* page(const QWidget* tabs, const QString& name);

    // True when the last rebuild of this pass had these inputs, moved no label from another page,
    // and its layout is still the page's: rebuilding again would give that same layout.
    bool sameAsLastRebuild(const QWidget* page, const QList<TabItem>* items, bool lte) const;
    // Whether that rebuild ran to its end (it stops at a missing label).
    bool lastRebuildCompleted() const { return m_bCompleted; }
    void rebuilt(QWidget* page, const QList<TabItem>* items, bool lte, bool movedLabel, bool completed);

private:
    DiagnosticsLabelIndex m_labels;
    QHash<QString, QPointer<QWidget>> m_pages;
    QPointer<QWidget> m_pPage;
    QPointer<QLayout> m_pLayout;
    const QList<TabItem>* m_pItems = nullptr;
    bool m_bLte = false;
    bool m_bMovedLabel = true;
    bool m_bCompleted = false;
};

#endif
