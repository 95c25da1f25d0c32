// Finds the dialog's labels by object name with the result QObject::findChild gives, without
// searching the widget tree for every row.
#ifndef DIAGNOSTICSLABELINDEX_H
#define DIAGNOSTICSLABELINDEX_H

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVector>

class QLabel;
class QObject;
class QWidget;

class DiagnosticsLabelIndex
{
public:
    explicit DiagnosticsLabelIndex(QWidget* root);

    // The first label of that name below the root, as root->findChild<QLabel*>(name) finds it.
    QLabel* find(const QString& name);
    // The first label of that name below ancestor, itself below the root, as ancestor->findChild would.
    QLabel* findBelow(const QObject* ancestor, const QString& name);
    // Whether object is the root or below it, so that findBelow can answer for it.
    bool covers(const QObject* object) const;
    // Labels were added, removed or moved below the root: the next lookup reads the tree again.
    void invalidate() { m_bValid = false; }

private:
    void build();
    void collect(const QObject* parent);
    static bool isBelow(const QObject* object, const QObject* ancestor);

    QPointer<QWidget> m_pRoot;
    // Every label of a name, in the order findChild meets them.
    QHash<QString, QVector<QLabel*>> m_labels;
    bool m_bValid;
};

#endif
