// The tabbed dialog's fit as it opens: sized before its first layout, it ends exactly as large, with its
// rows exactly as close, as a dialog fitted only once it is shown, whatever the font and rows need.
#include "DiagnosticsDialogFit.h"
#include "DiagnosticsPageScroll.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace
{
// A frame of the network dialog's make: fixed size, tab widget of a largest size, buttons below.
struct Dialog
{
    QDialog* frame = nullptr;
    QTabWidget* tabs = nullptr;
};

Dialog build(int pages, int rows, const QString& value)
{
    Dialog dialog;
    dialog.frame = new QDialog;
    auto* frameLayout = new QVBoxLayout(dialog.frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* main = new QWidget(dialog.frame);
    frameLayout->addWidget(main);
    dialog.tabs = new QTabWidget(main);
    dialog.tabs->setMaximumSize(490, 365);
    for (int p = 0; p < pages; ++p) {
        auto* page = new QWidget(dialog.tabs);
        dialog.tabs->addTab(page, QStringLiteral("Page %1").arg(p + 1));
        auto* form = new QFormLayout(page);
        for (int r = 0; r < rows; ++r) {
            auto* name = new QLabel(QStringLiteral("Row %1 of page %2").arg(r + 1).arg(p + 1), page);
            name->setFixedWidth(230);
            auto* shown = new QLabel(value, page);
            shown->setWordWrap(true);
            form->addRow(name, shown);
        }
    }
    auto* mainLayout = new QVBoxLayout(main);
    auto* top = new QHBoxLayout;
    auto* bottom = new QHBoxLayout;
    mainLayout->addLayout(top);
    mainLayout->addLayout(bottom);
    top->addWidget(dialog.tabs);
    for (const char* text : {"Save", "Refresh", "Cancel"})
        bottom->addWidget(new QPushButton(QString::fromLatin1(text), main));
    bottom->setAlignment(Qt::AlignRight);
    dialog.frame->setFixedSize(500, 426);
    return dialog;
}

QList<int> rowSpacings(const QTabWidget* tabs)
{
    QList<int> spacings;
    for (int i = 0; i < tabs->count(); ++i)
        // A page that scrolls sits inside a scroll area.
        spacings.append(qobject_cast<QFormLayout*>(DiagnosticsPageScroll::page(tabs, i)->layout())->verticalSpacing());
    return spacings;
}
}

class tst_DialogFit : public QObject
{
    Q_OBJECT
private slots:
    void sizedBeforeShownAsWhenShown_data();
    void sizedBeforeShownAsWhenShown();
};

void tst_DialogFit::sizedBeforeShownAsWhenShown_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("value");
    QTest::newRow("the usual font") << 9 << 7 << "-65dBm";
    QTest::newRow("a font as at 144 dpi, more height") << 14 << 9 << "-65dBm";
    QTest::newRow("rows closer, no growth") << 9 << 15 << "-65dBm";
    QTest::newRow("values that wrap") << 12 << 6 << "a value of several words that wraps in its column";
    QTest::newRow("an unbroken long value") << 9 << 5 << "89490200001234567890123456";
    QTest::newRow("beyond the screen") << 11 << 40 << "-65dBm";
}

void tst_DialogFit::sizedBeforeShownAsWhenShown()
{
    QFETCH(int, pointSize);
    QFETCH(int, rows);
    QFETCH(QString, value);
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    QApplication::setFont(font);

    // As the dialog opens: watched before it is shown.
    Dialog early = build(4, rows, value);
    DiagnosticsDialogFit::watchTabs(early.frame, early.tabs, {});
    early.frame->show();
    QCoreApplication::processEvents();

    // The reference: fitted from what it looks like once shown.
    Dialog late = build(4, rows, value);
    late.frame->show();
    QCoreApplication::processEvents();
    DiagnosticsDialogFit::watchTabs(late.frame, late.tabs, {});
    QCoreApplication::processEvents();

    QCOMPARE(early.frame->size(), late.frame->size());
    QCOMPARE(rowSpacings(early.tabs), rowSpacings(late.tabs));
    delete early.frame;
    delete late.frame;
}

QTEST_MAIN(tst_DialogFit)
#include "tst_dialogfit.moc"
