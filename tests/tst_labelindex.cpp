// The label index gives the label QObject::findChild would give, below the root and below a page,
// while the tree it reads changes between lookups the way the dialog changes it.
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "DiagnosticsLabelIndex.h"

namespace
{
const QStringList kNames = {"a", "b", "c", "nested", "shadowed", "absent"};

QLabel* addLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// Three pages in a tab widget, which keeps them in a different child order than its tab order.
// Names repeat across pages and within one; a plain widget carries a label's name; one label sits
// one level deeper than its neighbours, where findChild meets it only after all of them.
struct Tree
{
    QWidget root;
    QTabWidget* tabs;
    QList<QWidget*> pages;

    Tree()
    {
        tabs = new QTabWidget(&root);
        for (int i = 0; i < 3; ++i) {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("page%1").arg(i));
            new QVBoxLayout(page);
            tabs->addTab(page, page->objectName());
            pages << page;
        }
        auto* box = new QWidget(pages[0]);
        box->setObjectName("box");
        addLabel(box, "nested");
        addLabel(box, "a");
        addLabel(pages[0], "a");
        addLabel(pages[0], "b");
        addLabel(pages[1], "nested");
        addLabel(pages[1], "a");
        addLabel(pages[1], "a");
        addLabel(pages[2], "c");
        addLabel(pages[2], "b");
        auto* plain = new QWidget(pages[2]);
        plain->setObjectName("shadowed");
        addLabel(pages[2], "shadowed");
    }
};

QString describe(const QObject* object)
{
    return object ? object->parent()->objectName() + QLatin1Char('/') + object->objectName() : QStringLiteral("none");
}
}

class tst_LabelIndex : public QObject
{
    Q_OBJECT

private slots:
    void sameAsFindChild_data();
    void sameAsFindChild();
    void rootGone();
};

void tst_LabelIndex::sameAsFindChild_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("as built") << "";
    QTest::newRow("another page current") << "current";
    QTest::newRow("label moved to another page") << "move";
    QTest::newRow("label renamed") << "rename";
    QTest::newRow("label deleted") << "delete";
    QTest::newRow("label added in front") << "add";
}

void tst_LabelIndex::sameAsFindChild()
{
    QFETCH(QString, change);
    Tree tree;
    DiagnosticsLabelIndex index(&tree.root);
    // A first lookup, so that the change happens to an index already read.
    index.find("a");

    QLabel* firstA = tree.root.findChild<QLabel*>("a");
    if (change == "current") {
        tree.tabs->setCurrentIndex(2);
    } else if (change == "move") {
        firstA->setParent(tree.pages[2]);
    } else if (change == "rename") {
        firstA->setObjectName("c");
    } else if (change == "delete") {
        delete firstA;
    } else if (change == "add") {
        QLabel* label = addLabel(tree.pages[1], "b");
        label->lower();
    }
    if (!change.isEmpty())
        index.invalidate();

    for (const QString& name : kNames) {
        QCOMPARE(describe(index.find(name)), describe(tree.root.findChild<QLabel*>(name)));
        for (QWidget* page : qAsConst(tree.pages)) {
            QVERIFY(index.covers(page));
            QCOMPARE(describe(index.findBelow(page, name)), describe(page->findChild<QLabel*>(name)));
        }
    }
}

void tst_LabelIndex::rootGone()
{
    auto* tree = new Tree;
    DiagnosticsLabelIndex index(&tree->root);
    QWidget* page = tree->pages[0];
    QVERIFY(index.find("a"));
    delete tree;
    index.invalidate();
    QVERIFY(!index.find("a"));
    QVERIFY(!index.covers(page));
}

QTEST_MAIN(tst_LabelIndex)
#include "tst_labelindex.moc"
