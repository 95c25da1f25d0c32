// What a network diagnostics dialog shows (pages, rows, texts, buttons), read off a dialog the plugin
// built, and the same widget tree built again with plain Qt calls as the baseline.
#ifndef DIALOGTREE_H
#define DIALOGTREE_H

#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

struct DialogRow
{
    QString strName;
    QString strValue;
    bool bVisible = true;
};

struct DialogPage
{
    QString strTitle;
    QList<DialogRow> rows;
};

class DialogTree
{
public:
    // Reads the tree of a network diagnostics frame: every page in tab order, every row label pair
    // of it in creation order (hidden ones too), the bottom row's buttons left to right.
    static DialogTree capture(QWidget* frame);

    QJsonObject toJson() const;
    static DialogTree fromJson(const QJsonObject& object);

    // Builds, shows and centres the same tree under parent with plain Qt widgets; the frame deletes
    // itself when closed.
    QDialog* build(QWidget* parent) const;

    bool isEmpty() const { return m_pages.isEmpty(); }
    int rowCount() const;
    int pageCount() const { return m_pages.size(); }
    // True when every visible row of the current page of the frame's tab widget shows a value.
    static bool currentPageFilled(QWidget* frame);

private:
    QString m_strTitle;
    // The frame's size and the tab widget's largest, as the dialog settled them for its texts.
    QSize m_frameSize = QSize(500, 426);
    QSize m_tabsMaximum = QSize(490, 365);
    QList<DialogPage> m_pages;
    QStringList m_buttons;
};

#endif
