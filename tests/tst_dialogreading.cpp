// What a person meets in the network dialog: values that can be selected and copied, one row or the
// whole page; the busy cursor while values load; rows that are never squeezed or cut, whatever the font.
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "DiagnosticsValueLabel.h"
#include "TabPage.h"
#include "SimDevice.h"
#include "host/ExtendDialog.h"
#include "PluginLifetime.h"
#include "tst_uiplugin_session.h"

namespace
{
const char kPrefix[] = "DiagnosticsUIPlugin_label";
// Relative to tests/data/plugin/: the shipped configuration and the example devices.
const char kShippedConfig[] = "../../..";
const char kExampleLte[] = "../../../examples/devices/lte";

// The override cursor's shape whenever a device query logs its call, and the previous handler.
QList<int> g_cursorsDuringQueries;
QtMessageHandler g_previousHandler = nullptr;

void recordCursor(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The device type decides which dialog to build; the values come after it.
    if (message.contains(QLatin1String("DiagnosticsUILogic: Get"))
        && !message.contains(QLatin1String("GetDeviceType"))) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        g_cursorsDuringQueries.append(cursor ? int(cursor->shape()) : -1);
    }
    Q_UNUSED(type);
    Q_UNUSED(context);
}
}

class tst_DialogReading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valueLabelsSelectable_data();
    void valueLabelsSelectable();
    void copyValue_data();
    void copyValue();
    void copyAllGivesReportLines_data();
    void copyAllGivesReportLines();
    void busyCursorWhileValuesLoad_data();
    void busyCursorWhileValuesLoad();
    void rowsKeepTheirRoom_data();
    void rowsKeepTheirRoom();
    void copyGivesReportTextRightToLeft_data();
    void copyGivesReportTextRightToLeft();
    void valuesAlignedAlike_data();
    void valuesAlignedAlike();
    void tableColumnsStayAligned_data();
    void tableColumnsStayAligned();
    void dialogBoundedByScreen_data();
    void dialogBoundedByScreen();
    void sizeSettledAtOpen_data();
    void sizeSettledAtOpen();

private:
    QLabel* valueLabel(PluginHarness& harness, const QString& item);
    QTabWidget* tabs(PluginHarness& harness);
};

QLabel* tst_DialogReading::valueLabel(PluginHarness& harness, const QString& item)
{
    return harness.frame()->findChild<QLabel*>(kPrefix + item + QStringLiteral("Value"));
}

QTabWidget* tst_DialogReading::tabs(PluginHarness& harness)
{
    return harness.frame()->findChild<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"));
}

void tst_DialogReading::init()
{
    HostCore::unloadTranslations();
    QApplication::clipboard()->clear();
}

void tst_DialogReading::cleanup()
{
    HostCore::unloadTranslations();
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QApplication::setFont(QFont());
    PluginLifetime::releaseSingletons();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_DialogReading::valueLabelsSelectable_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("reached with the mouse") << false;
    QTest::newRow("reached with Tab") << true;
}

void tst_DialogReading::valueLabelsSelectable()
{
    QFETCH(bool, keyboard);
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    QWidget* cancel = harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonCancel");
    // Selectable values do not take the focus that the dialog gives Cancel.
    QCOMPARE(harness.frame()->focusWidget(), cancel);
    QList<QLabel*> values;
    for (QLabel* label : harness.frame()->findChildren<QLabel*>()) {
        if (label->objectName().endsWith(QLatin1String("Value")))
            values << label;
    }
    QVERIFY(!values.isEmpty());
    if (keyboard) {
        // Tab goes from Cancel on through every value, each of which is selectable once it has the focus.
        QApplication::setActiveWindow(harness.frame());
        QVERIFY(QTest::qWaitForWindowActive(harness.frame()));
        int reached = 0;
        for (int press = 0; press < 3 * values.size() && reached < values.size(); ++press) {
            QTest::keyClick(harness.frame()->focusWidget(), Qt::Key_Tab);
            auto* value = qobject_cast<QLabel*>(harness.frame()->focusWidget());
            if (!value || !values.contains(value))
                continue;
            ++reached;
            QVERIFY2(value->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard), qPrintable(value->objectName()));
            QVERIFY2(value->textInteractionFlags().testFlag(Qt::TextSelectableByMouse), qPrintable(value->objectName()));
        }
        QVERIFY(reached > 0);
        for (QLabel* label : qAsConst(values))
            QVERIFY2(label->focusPolicy() & Qt::TabFocus, qPrintable(label->objectName()));
    } else {
        for (QLabel* label : qAsConst(values)) {
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(label, &enter);
            QVERIFY2(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse), qPrintable(label->objectName()));
            QVERIFY2(label->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard), qPrintable(label->objectName()));
        }
    }
    for (QLabel* label : qAsConst(values))
        QCOMPARE(label->contextMenuPolicy(), Qt::CustomContextMenu);
}

void tst_DialogReading::copyValue_data()
{
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QString>("copied");

    QTest::newRow("nothing selected: the whole value") << -1 << 0 << "356938035643809";
    QTest::newRow("part selected: the selection") << 2 << 4 << "6938";
}

void tst_DialogReading::copyValue()
{
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QString, copied);

    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    QLabel* imei = valueLabel(harness, "IMEI");
    QVERIFY(imei);
    // The pointer reaches the value first, as a person selecting it does.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(imei, &enter);
    if (selectFrom >= 0)
        imei->setSelection(selectFrom, selectLength);
    std::unique_ptr<QMenu> menu(DiagnosticsValueLabel::createMenu(imei));
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("IDS_DIAG_COPY"));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("IDS_DIAG_COPY_ALL"));
    actions.at(0)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), copied);
}

void tst_DialogReading::copyAllGivesReportLines_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("copied");

    QTest::newRow("first page") << "wcdma" << 0 << "IMEI"
                                << "IDS_TAB_DEVICE\n"
                                   "IDS_DIAG_IMEI 356938035643809\n"
                                   "IDS_DIAG_SOFTWARE_VERSION 1.2\n"
                                   "IDS_DIAG_FIRMWARE_VERSION FW-1.0\n";
    // The rows the network hides are not on the page, so they are not copied either.
    QTest::newRow("network status, WCDMA") << "wcdma" << 3 << "RSSI"
                                           << "IDS_TAB_NETWORK_STATUS\n"
                                              "IDS_DIAG_NETWORK_NAME TestNet\n"
                                              "IDS_DIAG_RSSI -75dBm\n"
                                              "IDS_DIAG_CS_REGISTRATION IDS_LANG_REGISTERED\n"
                                              "IDS_DIAG_PS_REGISTRATION IDS_LANG_ROAMING\n"
                                              "IDS_DIAG_NETWORK_TYPE WCDMA\n";
}

void tst_DialogReading::copyAllGivesReportLines()
{
    QFETCH(QString, profile);
    QFETCH(int, tab);
    QFETCH(QString, item);
    QFETCH(QString, copied);

    PluginHarness harness("config-basic", profile);
    QVERIFY(harness.showWindow());
    tabs(harness)->setCurrentIndex(tab);
    QLabel* label = valueLabel(harness, item);
    QVERIFY(label);
    std::unique_ptr<QMenu> menu(DiagnosticsValueLabel::createMenu(label));
    menu->actions().at(1)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), copied);
}

void tst_DialogReading::busyCursorWhileValuesLoad_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("first page as the dialog opens") << "open";
    QTest::newRow("page shown for the first time") << "tab";
    QTest::newRow("refresh") << "refresh";
}

void tst_DialogReading::busyCursorWhileValuesLoad()
{
    QFETCH(QString, action);

    PluginHarness harness("config-basic", "wcdma");
    g_cursorsDuringQueries.clear();
    g_previousHandler = qInstallMessageHandler(recordCursor);
    if (action == QLatin1String("open")) {
        QVERIFY(harness.showWindow());
    } else {
        qInstallMessageHandler(g_previousHandler);
        QVERIFY(harness.showWindow());
        g_cursorsDuringQueries.clear();
        qInstallMessageHandler(recordCursor);
        if (action == QLatin1String("tab"))
            tabs(harness)->setCurrentIndex(1);
        else
            harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh")->click();
    }
    qInstallMessageHandler(g_previousHandler);

    QVERIFY(!g_cursorsDuringQueries.isEmpty());
    for (int shape : qAsConst(g_cursorsDuringQueries))
        QCOMPARE(shape, int(Qt::WaitCursor));
    // And gone again once the values are in.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_DialogReading::rowsKeepTheirRoom_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("baseSize");

    // The host's usual font: the LTE Network status page's 16 rows fit the dialog's own size.
    QTest::newRow("usual font, 16 rows") << kShippedConfig << kExampleLte << 9 << 3 << true;
    QTest::newRow("usual font, SIM page") << kShippedConfig << kExampleLte << 9 << 2 << true;
    // A font half as large again, as a desktop at 144 dpi gives: the dialog grows instead.
    QTest::newRow("large font, 16 rows") << kShippedConfig << kExampleLte << 14 << 3 << false;
    QTest::newRow("large font, SIM page") << kShippedConfig << kExampleLte << 14 << 2 << false;
    QTest::newRow("large font, device page") << kShippedConfig << kExampleLte << 14 << 0 << false;
    QTest::newRow("long values") << kShippedConfig << "../../../examples/devices/hostile" << 9 << 0 << false;
}

void tst_DialogReading::rowsKeepTheirRoom()
{
    QFETCH(QString, config);
    QFETCH(QString, profile);
    QFETCH(int, pointSize);
    QFETCH(int, tab);
    QFETCH(bool, baseSize);

    // The shipped texts, not the longer keys.
    QVERIFY(HostCore::loadTranslations(QStringLiteral(DIAG_STAGE_DIR "/translations/DiagnosisPlugin_en.qm")));
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    PluginHarness harness(config, profile);
    QVERIFY(harness.showWindow());
    tabs(harness)->setCurrentIndex(tab);
    // The dialog settles its size once the page's rows are in.
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    ExtendDialog* frame = harness.frame();
    const QTabBar* bar = tabs(harness)->tabBar();
    if (baseSize) {
        // The rows never make it grow; the tab titles may widen it, to exactly what they need.
        QCOMPARE(frame->height(), 426);
        QVERIFY2(frame->width() == 500 || bar->width() == bar->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 wide, titles need %2 of %3").arg(frame->width())
                                .arg(bar->sizeHint().width()).arg(bar->width())));
    }
    else
        QVERIFY2(frame->width() > 500 || frame->height() > 426,
                 qPrintable(QStringLiteral("%1x%2").arg(frame->width()).arg(frame->height())));

    QTabWidget* tabWidget = tabs(harness);
    // Every tab title in view.
    QVERIFY(tabWidget->tabBar()->width() >= tabWidget->tabBar()->sizeHint().width());
    if (baseSize)
        QCOMPARE(tabWidget->maximumSize(), QSize(490, 365));
    QWidget* page = TabPage::at(tabWidget, tabWidget->currentIndex());
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    QVERIFY(form);
    int previousBottom = -1;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLabel* name = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
        QLabel* value = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
        QVERIFY(name && value);
        const QString what = name->objectName();
        // Whole texts: names as wide as they are, values as high as their wrapped lines, all on the page.
        QVERIFY2(name->width() >= name->sizeHint().width(), qPrintable(what));
        QVERIFY2(name->height() >= name->minimumSizeHint().height(), qPrintable(what));
        QVERIFY2(value->width() >= value->minimumSizeHint().width(), qPrintable(what));
        QVERIFY2(value->height() >= value->heightForWidth(value->width()), qPrintable(what));
        QVERIFY2(page->rect().contains(name->geometry()) && page->rect().contains(value->geometry()), qPrintable(what));
        // No row over the one above it.
        const int top = qMin(name->geometry().top(), value->geometry().top());
        QVERIFY2(top > previousBottom, qPrintable(what));
        previousBottom = qMax(name->geometry().bottom(), value->geometry().bottom());
    }
}

void tst_DialogReading::copyGivesReportTextRightToLeft_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("copied");
    // The tab switch showed "75dBm-"; the report, and so the clipboard, has the level as read.
    QTest::newRow("Copy") << false << "-75dBm";
    QTest::newRow("Copy all") << true
                              << "IDS_TAB_NETWORK_STATUS\n"
                                 "IDS_DIAG_NETWORK_NAME TestNet\n"
                                 "IDS_DIAG_RSSI -75dBm\n"
                                 "IDS_DIAG_CS_REGISTRATION IDS_LANG_REGISTERED\n"
                                 "IDS_DIAG_PS_REGISTRATION IDS_LANG_ROAMING\n"
                                 "IDS_DIAG_NETWORK_TYPE WCDMA\n";
}

void tst_DialogReading::copyGivesReportTextRightToLeft()
{
    QFETCH(bool, all);
    QFETCH(QString, copied);

    QApplication::setLayoutDirection(Qt::RightToLeft);
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    tabs(harness)->setCurrentIndex(3);
    QLabel* rssi = valueLabel(harness, "RSSI");
    QVERIFY(rssi);
    QCOMPARE(rssi->text(), QStringLiteral("75dBm-"));
    std::unique_ptr<QMenu> menu(DiagnosticsValueLabel::createMenu(rssi));
    menu->actions().at(all ? 1 : 0)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), copied);
}

namespace
{
// The columns a label's text is drawn in: its leftmost and rightmost pixel that is not background.
QPair<int, int> inkColumns(QLabel* label)
{
    const QImage image = label->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return qMakePair(left, right);
}
}

void tst_DialogReading::valuesAlignedAlike_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("value");
    const QString arabic = QString::fromUtf8("\u0645\u0631\u062A\u0628\u0637");
    QTest::newRow("right to left, Latin") << Qt::RightToLeft << "-65dBm";
    QTest::newRow("right to left, moved minus") << Qt::RightToLeft << "65dBm-";
    QTest::newRow("right to left, Arabic") << Qt::RightToLeft << arabic;
    QTest::newRow("left to right, Latin") << Qt::LeftToRight << "-65dBm";
    QTest::newRow("left to right, Arabic") << Qt::LeftToRight << arabic;
}

void tst_DialogReading::valuesAlignedAlike()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, value);

    // A value starts where the layout starts, by its label, whatever its own text's direction.
    QWidget page;
    page.setLayoutDirection(direction);
    page.resize(300, 60);
    auto* label = new DiagnosticsValueLabel(&page);
    label->setWordWrap(true);
    label->setGeometry(0, 0, 240, 40);
    label->setText(value);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QPair<int, int> ink = inkColumns(label);
    QVERIFY2(ink.second >= 0, "nothing drawn");
    const int slack = 4;
    if (direction == Qt::RightToLeft)
        QVERIFY2(ink.second >= label->width() - slack, qPrintable(QString::number(ink.second)));
    else
        QVERIFY2(ink.first <= slack, qPrintable(QString::number(ink.first)));
}

void tst_DialogReading::tableColumnsStayAligned_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("right to left") << Qt::RightToLeft;
    QTest::newRow("left to right") << Qt::LeftToRight;
}

void tst_DialogReading::tableColumnsStayAligned()
{
    QFETCH(Qt::LayoutDirection, direction);

    // A table's lines differ in length; aligned line by line to the right, its columns would slide apart.
    QWidget page;
    page.setLayoutDirection(direction);
    page.resize(420, 80);
    auto* label = new DiagnosticsValueLabel(&page);
    label->showAsTable();
    label->setGeometry(0, 0, 400, 60);
    const QString table = QStringLiteral("Cell Band PCI ID\nPCell B3   101 01A2B3C4\nSCell n78  503 -");
    DiagnosticsValueLabel::setValue(label, table, table);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QImage image = label->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    const int lineHeight = label->fontMetrics().lineSpacing();
    const int top = (label->height() - 3 * lineHeight) / 2;
    QList<int> firstInk;
    for (int line = 0; line < 3; ++line) {
        int left = image.width();
        for (int y = top + line * lineHeight; y < top + (line + 1) * lineHeight && y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    left = std::min(left, x);
        firstInk << left;
    }
    // Each line starts with a letter of its first column: the same place on every line.
    QVERIFY2(std::abs(firstInk.at(1) - firstInk.at(0)) <= 2 && std::abs(firstInk.at(2) - firstInk.at(0)) <= 2,
             qPrintable(QStringLiteral("%1 %2 %3").arg(firstInk.at(0)).arg(firstInk.at(1)).arg(firstInk.at(2))));
    // Copying gives the lines as the report has them.
    QCOMPARE(DiagnosticsValueLabel::reportText(label), table);
}

void tst_DialogReading::dialogBoundedByScreen_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("pointSize");
    // Its Network status values run to hundreds of lines.
    QTest::newRow("hostile values") << "../../../examples/devices/hostile" << 9;
    QTest::newRow("a very large font") << kExampleLte << 30;
}

void tst_DialogReading::dialogBoundedByScreen()
{
    QFETCH(QString, profile);
    QFETCH(int, pointSize);

    QVERIFY(HostCore::loadTranslations(QStringLiteral(DIAG_STAGE_DIR "/translations/DiagnosisPlugin_en.qm")));
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    PluginHarness harness(kShippedConfig, profile);
    QVERIFY(harness.showWindow());
    ExtendDialog* frame = harness.frame();
    const QRect screen = frame->screen()->availableGeometry();
    QTabWidget* tabWidget = tabs(harness);
    bool scrolled = false;
    for (int tab = 0; tab < tabWidget->count(); ++tab) {
        tabWidget->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        // Title bar and buttons in reach, whatever the page holds.
        QVERIFY2(screen.contains(frame->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame->x()).arg(frame->y()).arg(frame->width())
                                .arg(frame->height())));
        // Every row still there by its name, with its value, and within reach of the page's scrolling.
        // Pages of rows; a page of another kind (the signal history's plot) has none to look at.
        QWidget* page = TabPage::at(tabWidget, tab);
        auto* form = page ? qobject_cast<QFormLayout*>(page->layout()) : nullptr;
        if (!form)
            continue;
        // A page with more rows than room has a scroll area of its own; the others fit as they are.
        auto* area = qobject_cast<QScrollArea*>(tabWidget->widget(tab));
        for (int row = 0; row < form->rowCount(); ++row) {
            auto* value = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
            QVERIFY(value && value->objectName().endsWith(QLatin1String("Value")));
            QCOMPARE(frame->findChild<QLabel*>(value->objectName()), value);
            QVERIFY2(!value->text().isEmpty(), qPrintable(value->objectName()));
            if (!area) {
                QVERIFY2(page->rect().contains(value->geometry()), qPrintable(value->objectName()));
                continue;
            }
            area->ensureWidgetVisible(value, 0, 0);
            const QRect seen(value->mapTo(area->viewport(), QPoint(0, 0)), value->size());
            QVERIFY2(area->viewport()->rect().intersects(seen), qPrintable(value->objectName()));
        }
        scrolled = scrolled || (area && area->verticalScrollBar()->maximum() > 0);
    }
    QVERIFY(scrolled);
}

void tst_DialogReading::sizeSettledAtOpen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("German, a font as at 144 dpi") << "de" << 14;
    QTest::newRow("English, the usual font") << "en" << 9;
    QTest::newRow("Arabic, a large font") << "ar" << 12;
}

void tst_DialogReading::sizeSettledAtOpen()
{
    QFETCH(QString, language);
    QFETCH(int, pointSize);

    QVERIFY(HostCore::loadTranslations(
        QStringLiteral(DIAG_STAGE_DIR "/translations/DiagnosisPlugin_%1.qm").arg(language)));
    QFont font = QApplication::font();
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    PluginHarness harness(kShippedConfig, kExampleLte);
    QVERIFY(harness.showWindow());
    ExtendDialog* frame = harness.frame();
    QCoreApplication::processEvents();
    const QSize opened = frame->size();
    QTabWidget* tabWidget = tabs(harness);
    // Every page, then back to the first and Refresh: a person reading sees no jump.
    QList<int> visits;
    for (int tab = 0; tab < tabWidget->count(); ++tab)
        visits << tab;
    visits << 0;
    for (int tab : qAsConst(visits)) {
        tabWidget->setCurrentIndex(tab);
        QTest::qWait(20);
        QCOMPARE(frame->size(), opened);
        // The size fits this page: every row whole on the page once laid out, nothing of it scrolling.
        QWidget* page = TabPage::at(tabWidget, tab);
        auto* form = page ? qobject_cast<QFormLayout*>(page->layout()) : nullptr;
        if (!form)
            continue;
        for (int row = 0; row < form->rowCount(); ++row) {
            auto* value = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
            QVERIFY(value);
            QTRY_VERIFY2(page->rect().contains(value->geometry())
                             && value->height() >= value->heightForWidth(value->width())
                             && value->width() >= value->minimumSizeHint().width(),
                         qPrintable(value->objectName()));
        }
        QVERIFY(!qobject_cast<QScrollArea*>(tabWidget->widget(tab)));
        QCOMPARE(frame->size(), opened);
    }
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh")->click();
    QTest::qWait(20);
    QCOMPARE(frame->size(), opened);
}

QTEST_MAIN(tst_DialogReading)
#include "tst_dialogreading.moc"
