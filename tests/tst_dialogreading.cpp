// What a person meets in the network dialog: values that can be selected and copied, one row or the
// whole page; the busy cursor while values load; rows that are never squeezed or cut, whatever the font.
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "DiagnosticsValueLabel.h"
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

    void valueLabelsSelectable();
    void copyValue_data();
    void copyValue();
    void copyAllGivesReportLines_data();
    void copyAllGivesReportLines();
    void busyCursorWhileValuesLoad_data();
    void busyCursorWhileValuesLoad();
    void rowsKeepTheirRoom_data();
    void rowsKeepTheirRoom();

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
    QApplication::setFont(QFont());
    PluginLifetime::releaseSingletons();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_DialogReading::valueLabelsSelectable()
{
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    const QList<QLabel*> labels = harness.frame()->findChildren<QLabel*>();
    int values = 0;
    for (QLabel* label : labels) {
        if (!label->objectName().endsWith(QLatin1String("Value")))
            continue;
        ++values;
        QVERIFY2(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse), qPrintable(label->objectName()));
        QVERIFY2(label->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard), qPrintable(label->objectName()));
        QVERIFY(label->focusPolicy() & Qt::TabFocus);
        QCOMPARE(label->contextMenuPolicy(), Qt::CustomContextMenu);
    }
    QVERIFY(values > 0);
    // Selectable values do not take the focus that the dialog gives Cancel.
    QCOMPARE(harness.frame()->focusWidget(),
             static_cast<QWidget*>(harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonCancel")));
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
    QWidget* page = tabWidget->currentWidget();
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

QTEST_MAIN(tst_DialogReading)
#include "tst_dialogreading.moc"
