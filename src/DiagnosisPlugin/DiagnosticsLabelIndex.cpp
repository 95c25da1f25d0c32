// Label lookup by object name through an index kept in QObject::findChild's search order.
#include "DiagnosticsLabelIndex.h"

#include <QLabel>
#include <QWidget>

DiagnosticsLabelIndex::DiagnosticsLabelIndex(QWidget* root) : m_pRoot(root), m_bValid(false) {}

QLabel* DiagnosticsLabelIndex::find(const QString& name)
{
    return findBelow(m_pRoot, name);
}

QLabel* DiagnosticsLabelIndex::findBelow(const QObject* ancestor, const QString& name)
{
    if (!m_pRoot || !ancestor)
        return nullptr;
    if (!m_bValid)
        build();
    const auto found = m_labels.constFind(name);
    if (found == m_labels.constEnd())
        return nullptr;
    for (QLabel* label : found.value()) {
        if (ancestor == m_pRoot || isBelow(label, ancestor))
            return label;
    }
    return nullptr;
}

bool DiagnosticsLabelIndex::covers(const QObject* object) const
{
    return m_pRoot && object && (object == m_pRoot || isBelow(object, m_pRoot));
}

void DiagnosticsLabelIndex::build()
{
    m_labels.clear();
    collect(m_pRoot);
    m_bValid = true;
}

// findChild looks at all children of an object before it descends into the first of them; the
// index lists the labels in that same order, so the first entry of a name is findChild's answer.
void DiagnosticsLabelIndex::collect(const QObject* parent)
{
    const QObjectList& children = parent->children();
    for (QObject* child : children) {
        if (QLabel* label = qobject_cast<QLabel*>(child))
            m_labels[label->objectName()].append(label);
    }
    for (QObject* child : children)
        collect(child);
}

bool DiagnosticsLabelIndex::isBelow(const QObject* object, const QObject* ancestor)
{
    for (const QObject* parent = object->parent(); parent; parent = parent->parent()) {
        if (parent == ancestor)
            return true;
    }
    return false;
}
