// What a network diagnostics dialog shows, read off the plugin's dialog, and the same tree in plain Qt.
#include "DialogTree.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// Reads a live dialog into plain data and builds a like dialog from that data. capture() fills the
// tree from the widgets, toJson() and fromJson() carry it through a file to another process, and
// build() makes the widgets again. Capturing relies on labels being created in name and value
// pairs, since nothing else ties a value to its name. currentPageFilled() relies on the same
// pairing but looks at the live widgets and needs no tree.
const char kBottomRow[] = "DiagnosticsUIPlugin_hboxLayoutBottom";

// The labels of a tab, in the order the dialog made them, wherever below the tab's widget they sit
// (a page may be inside a scroll area).
QList<QLabel*> pageLabels(QWidget* tab)
{
    return tab->findChildren<QLabel*>();
}

QStringList bottomButtons(QWidget* frame)
{
    QStringList texts;
    QHBoxLayout* row = frame->findChild<QHBoxLayout*>(QLatin1String(kBottomRow));
    // Without the named layout, row is null and the list stays empty. Spacers have no widget, so
    // the cast gives null and they are skipped.
    for (int i = 0; row && i < row->count(); ++i) {
        QPushButton* button = qobject_cast<QPushButton*>(row->itemAt(i)->widget());
        if (button)
            texts << button->text();
    }
    return texts;
}

void buildPage(QWidget* page, const DialogPage& content)
{
    QFormLayout* form = new QFormLayout(page);
    for (const DialogRow& row : content.rows) {
        QLabel* name = new QLabel(page);
        QLabel* value = new QLabel(page);
        name->setText(row.strName);
        name->setFixedWidth(230);
        value->setWordWrap(true);
        value->setText(row.strValue);
        // A hidden row still gets its two labels, so the widget count matches, but stays out of
        // the form and takes up no space there.
        if (row.bVisible) {
            form->addRow(name, value);
        } else {
            name->hide();
            value->hide();
        }
    }
}
}

DialogTree DialogTree::capture(QWidget* frame)
{
    DialogTree tree;
    QTabWidget* tabs = frame ? frame->findChild<QTabWidget*>() : nullptr;
    // A null frame or one without tabs gives a tree for which isEmpty() is true.
    if (!tabs)
        return tree;
    tree.m_strTitle = frame->windowTitle();
    tree.m_frameSize = frame->size();
    tree.m_tabsMaximum = tabs->maximumSize();
    for (int i = 0; i < tabs->count(); ++i) {
        DialogPage page;
        page.strTitle = tabs->tabText(i);
        const QList<QLabel*> labels = pageLabels(tabs->widget(i));
        // Name label, then value label, row after row: the order the dialog creates them in.
        for (int at = 0; at + 1 < labels.size(); at += 2) {
            DialogRow row;
            row.strName = labels.at(at)->text();
            row.strValue = labels.at(at + 1)->text();
            // isHidden() tells whether the label itself was hidden. isVisible() would be false for
            // all rows on tabs that are not in front.
            row.bVisible = !labels.at(at)->isHidden();
            page.rows.append(row);
        }
        tree.m_pages.append(page);
    }
    tree.m_buttons = bottomButtons(frame);
    return tree;
}

// The keys must stay spelled as in fromJson(), which reads a missing one as empty or as its
// default without reporting an error.
QJsonObject DialogTree::toJson() const
{
    QJsonArray pages;
    for (const DialogPage& page : m_pages) {
        QJsonArray rows;
        for (const DialogRow& row : page.rows)
            rows.append(QJsonObject{{"name", row.strName}, {"value", row.strValue}, {"visible", row.bVisible}});
        pages.append(QJsonObject{{"title", page.strTitle}, {"rows", rows}});
    }
    return QJsonObject{{"title", m_strTitle},
                       {"pages", pages},
                       {"buttons", QJsonArray::fromStringList(m_buttons)},
                       {"size", QJsonArray{m_frameSize.width(), m_frameSize.height()}},
                       {"tabsMaximum", QJsonArray{m_tabsMaximum.width(), m_tabsMaximum.height()}}};
}

DialogTree DialogTree::fromJson(const QJsonObject& object)
{
    DialogTree tree;
    tree.m_strTitle = object.value("title").toString();
    const QJsonArray size = object.value("size").toArray();
    // An array of any other length leaves the default size from the header in place.
    if (size.size() == 2)
        tree.m_frameSize = QSize(size.at(0).toInt(), size.at(1).toInt());
    const QJsonArray tabsMaximum = object.value("tabsMaximum").toArray();
    if (tabsMaximum.size() == 2)
        tree.m_tabsMaximum = QSize(tabsMaximum.at(0).toInt(), tabsMaximum.at(1).toInt());
    for (const QJsonValue& pageValue : object.value("pages").toArray()) {
        DialogPage page;
        page.strTitle = pageValue.toObject().value("title").toString();
        for (const QJsonValue& rowValue : pageValue.toObject().value("rows").toArray()) {
            const QJsonObject rowObject = rowValue.toObject();
            DialogRow row;
            row.strName = rowObject.value("name").toString();
            row.strValue = rowObject.value("value").toString();
            // A row without this key counts as shown.
            row.bVisible = rowObject.value("visible").toBool(true);
            page.rows.append(row);
        }
        tree.m_pages.append(page);
    }
    for (const QJsonValue& button : object.value("buttons").toArray())
        tree.m_buttons << button.toString();
    return tree;
}

QDialog* DialogTree::build(QWidget* parent) const
{
    QDialog* frame = new QDialog(parent, Qt::WindowCloseButtonHint);
    QVBoxLayout* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    QWidget* main = new QWidget(frame);
    frameLayout->addWidget(main);
    QTabWidget* tabs = new QTabWidget(main);
    // Uses the captured limit, so the tab widget is held to the size the original settled on.
    tabs->setMaximumSize(m_tabsMaximum);

    // Pages first, rows after, as the dialog itself does it.
    QList<QWidget*> pages;
    for (const DialogPage& content : m_pages) {
        QWidget* page = new QWidget(tabs);
        tabs->addTab(page, content.strTitle);
        pages.append(page);
    }
    for (int i = 0; i < m_pages.size(); ++i)
        buildPage(pages.at(i), m_pages.at(i));

    QVBoxLayout* mainLayout = new QVBoxLayout;
    QHBoxLayout* top = new QHBoxLayout;
    QHBoxLayout* bottom = new QHBoxLayout;
    mainLayout->addLayout(top, 0);
    mainLayout->addLayout(bottom, 0);
    main->setLayout(mainLayout);
    top->addWidget(tabs, 0);
    QPushButton* last = nullptr;
    for (int i = 0; i < m_buttons.size(); ++i) {
        // The gap goes between buttons only: three buttons get two gaps.
        if (i > 0)
            bottom->addSpacing(26);
        last = new QPushButton(m_buttons.at(i), main);
        bottom->addWidget(last);
    }
    bottom->setContentsMargins(0, 0, 15, 0);
    bottom->setAlignment(Qt::AlignRight);
    if (last)
        last->setFocus();

    frame->setWindowTitle(m_strTitle);
    frame->setWindowModality(Qt::WindowModal);
    // Fixed before the frame is shown and moved, because the centring below uses its final size.
    frame->setFixedSize(m_frameSize);
    frame->show();
    // For a parent of 800x600 at (0, 0) and a frame of 500x426, the centres are (399, 299) and
    // (249, 212), so the frame moves to (150, 87).
    if (parent)
        frame->move(parent->geometry().center() - frame->rect().center());
    // After closing, the frame is deleted, so the caller must not keep using the returned pointer.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    return frame;
}

int DialogTree::rowCount() const
{
    int rows = 0;
    // Hidden rows are counted too.
    for (const DialogPage& page : m_pages)
        rows += page.rows.size();
    return rows;
}

bool DialogTree::currentPageFilled(QWidget* frame)
{
    QTabWidget* tabs = frame ? frame->findChild<QTabWidget*>() : nullptr;
    // A null frame leaves tabs null, so the test ends before frame is used.
    if (!tabs || !tabs->currentWidget() || !frame->isVisible())
        return false;
    const QList<QLabel*> labels = pageLabels(tabs->currentWidget());
    int shown = 0;
    for (int at = 0; at + 1 < labels.size(); at += 2) {
        if (labels.at(at)->isHidden())
            continue;
        // One shown row with an empty or invisible value is enough to call the page unfilled.
        if (labels.at(at + 1)->text().isEmpty() || !labels.at(at + 1)->isVisible())
            return false;
        ++shown;
    }
    // A page with no shown rows does not count as filled, so an empty page is not mistaken for a
    // finished one.
    return shown > 0;
}
