// The tabbed network diagnostics dialog: widget tree from the configuration, Save rule, card
// wording, row dispatch, tab switching and Refresh, device availability, right-to-left values,
// the LTE re-layout, identifiers hidden on screen when asked, and closing.
#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "DiagnosticsConfigParse.h"
#include "DiagnosticsRedaction.h"
#include "DiagnosticsUIPlugin.h"
#include "LogCapture.h"
#include "SimDevice.h"
#include "host/ExtendDialog.h"
#include "LayoutRow.h"
#include "PluginLifetime.h"
#include "TabPage.h"
#include "WidgetProperty.h"
#include "tst_uiplugin_session.h"

namespace
{
// Opens the plugin's dialog through PluginHarness, with a configuration and a simulated device
// profile, and checks the widgets, texts and device calls that follow. Labels are found by object
// name: this prefix, the item name and, for the value label, the suffix Value, so IMEI gives
// labelIMEI and labelIMEIValue. CallTrace and LogCapture count from where they are constructed, so
// their place in a test decides what is counted. Translations, layout direction and the plugin's
// singletons are shared by the whole process, which is why init and cleanup reset them.
const char kPrefix[] = "DiagnosticsUIPlugin_label";

// Object names of the name labels of a page's form, top to bottom.
QStringList formRows(QWidget* page)
{
    QStringList rows;
    // A null page, or one without a form layout, gives an empty list, so the comparison fails with
    // a readable difference and nothing is dereferenced.
    QFormLayout* form = qobject_cast<QFormLayout*>(page ? page->layout() : nullptr);
    if (!form)
        return rows;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        // Cuts the prefix off, so DiagnosticsUIPlugin_labelRSRP becomes RSRP. A row without a name
        // label shows as ? and keeps its place in the order.
        rows << (item && item->widget() ? item->widget()->objectName().mid(int(qstrlen(kPrefix))) : QString("?"));
    }
    return rows;
}

// The labels a page's form holds, row by row, as pointers: which label of a name it took counts.
QList<QPair<QWidget*, QWidget*>> formLabels(QWidget* page)
{
    QList<QPair<QWidget*, QWidget*>> labels;
    QFormLayout* form = qobject_cast<QFormLayout*>(page ? page->layout() : nullptr);
    for (int row = 0; form && row < form->rowCount(); ++row) {
        QLayoutItem* name = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem* value = form->itemAt(row, QFormLayout::FieldRole);
        // A missing widget is kept as a null pointer, so the index in the list stays the row
        // number and two lists can be compared directly.
        labels << qMakePair(name ? name->widget() : nullptr, value ? value->widget() : nullptr);
    }
    return labels;
}

// For RSRP the resource key becomes IDS_RSRP. With show set to false it gives the kind of item
// that setNewLayout is expected to pass over.
TabItem row(const QString& name, bool show = true)
{
    TabItem item;
    item.strName = name;
    item.strResourceID = QStringLiteral("IDS_") + name;
    item.bShow = show;
    return item;
}
}

// init and cleanup run around each data row too, so a test may change the translation or the
// layout direction and need not put it back.
class tst_NetworkDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void widgetTree();
    void widgetProperties_data();
    void widgetProperties();
    void translatedTexts();
    void saveButtonRule_data();
    void saveButtonRule();
    void customization_data();
    void customization();
    void setNewLayout_data();
    void setNewLayout();
    void emptyConfiguration();

    void dispatch_data();
    void dispatch();
    void valuesWithoutService();
    void isLTENetwork_data();
    void isLTENetwork();

    void tabSwitchLoadsOnce_data();
    void tabSwitchLoadsOnce();
    void refreshReloadsCurrentPage_data();
    void refreshReloadsCurrentPage();
    void unavailableDeviceShowsUnknown();
    void rightToLeftMovesMinusOnTabSwitchOnly();
    void networkStatusFollowsTechnology();
    void redactedDialogShowsNoIdentifier();
    void loadLeavesTheLayoutOfAFullRebuild_data();
    void loadLeavesTheLayoutOfAFullRebuild();
    void nextDialogLooksUpTheStatusBarAgain();
    void tabChangeOutOfRange_data();
    void tabChangeOutOfRange();
    void tabChangeWithoutDialog();

    void cancelClosesAndDeletes();
    void secondShowWindowClosesTheFirst();
    void frameDeletedUnclosedIsForgotten();

private:
    QLabel* label(PluginHarness& harness, const QString& item, bool value = true);
    QString value(PluginHarness& harness, const QString& item);
    QTabWidget* tabs(PluginHarness& harness);
};

// Searches the whole frame and not one page. Where several tabs use the same item name it returns
// the first match, so it can't tell such labels apart; formLabels compares pointers for that case.
// Returns null if there is no such label.
QLabel* tst_NetworkDialog::label(PluginHarness& harness, const QString& item, bool value)
{
    return harness.frame()->findChild<QLabel*>(kPrefix + item + (value ? "Value" : ""));
}

// A missing label gives a marker text, so the comparison fails and names the problem instead of
// the test crashing.
QString tst_NetworkDialog::value(PluginHarness& harness, const QString& item)
{
    QLabel* valueLabel = label(harness, item);
    return valueLabel ? valueLabel->text() : QStringLiteral("<no label>");
}

// Needs an open dialog, because the frame is dereferenced: call it after showWindow.
QTabWidget* tst_NetworkDialog::tabs(PluginHarness& harness)
{
    return harness.frame()->findChild<QTabWidget*>("DiagnosticsUIPlugin_tabWidgetDiag");
}

void tst_NetworkDialog::init()
{
    // The same reset as in cleanup, repeated here because no cleanup precedes the first test.
    HostCore::unloadTranslations();
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void tst_NetworkDialog::cleanup()
{
    HostCore::unloadTranslations();
    QApplication::setLayoutDirection(Qt::LeftToRight);
    PluginLifetime::releaseSingletons();
    // A closed dialog is deleted through the event loop, so this has to wait. A window left over
    // fails the test that made it and doesn't disturb the next one.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_NetworkDialog::widgetTree()
{
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    ExtendDialog* frame = harness.frame();
    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), harness.host());
    QVERIFY(frame->isVisible());
    // Two ways lead to the frame's end: closing it deletes it through this attribute, and
    // otherwise its parent, the host window, takes it along.
    QVERIFY(frame->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(frame->windowFlags() & Qt::WindowCloseButtonHint);

    QWidget* main = frame->findChild<QWidget*>("DiagnosticsUIPlugin_widgetDiagnostic");
    QVERIFY(main);
    QTabWidget* tabWidget = main->findChild<QTabWidget*>("DiagnosticsUIPlugin_tabWidgetDiag");
    QVERIFY(tabWidget);

    // The hidden first tab gets no page; the shown ones keep the file order.
    QStringList titles, pages;
    // An index without a page gives an empty name, so both lists keep the length of the tab bar.
    for (int i = 0; i < tabWidget->count(); ++i) {
        titles << tabWidget->tabText(i);
        pages << (TabPage::at(tabWidget, i) ? TabPage::at(tabWidget, i)->objectName() : QString());
    }
    QCOMPARE(titles, QStringList({"IDS_TAB_DEVICE", "IDS_TAB_NETWORK_SETTINGS", "IDS_TAB_SIM", "IDS_TAB_NETWORK_STATUS"}));
    // Pages are named after the configured tab, blanks and slash included, while the titles are
    // resource keys here. Other tests find a page by this name because it doesn't change with
    // language or wording.
    QCOMPARE(pages, QStringList({"DiagnosticsUIPlugin_DeviceTab", "DiagnosticsUIPlugin_Network settingsTab",
                                 "DiagnosticsUIPlugin_SIM/USIMTab", "DiagnosticsUIPlugin_Network statusTab"}));
    // These lookups must find nothing at all. Widgets that had been created and then made
    // invisible would fail here as well.
    QVERIFY(!frame->findChild<QWidget*>("DiagnosticsUIPlugin_HiddenTab"));
    QVERIFY(!label(harness, "ICCID", false));
    QVERIFY(!label(harness, "Serial number", false));
    QVERIFY(!label(harness, "Serial number"));

    QWidget* device = TabPage::at(tabWidget, 0);
    QCOMPARE(formRows(device), QStringList({"IMEI", "Software version", "Fireware version"}));
    QLabel* imeiName = label(harness, "IMEI", false);
    QVERIFY(imeiName);
    // The label is a direct child of its page, although the layout places it.
    QCOMPARE(imeiName->parentWidget(), device);
    QVERIFY(label(harness, "IMEI"));

    QPushButton* cancel = main->findChild<QPushButton*>("DiagnosticsUIPlugin_pushButtonCancel");
    QPushButton* refresh = main->findChild<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh");
    QPushButton* save = main->findChild<QPushButton*>("DiagnosticsUIPlugin_pushButtonSave");
    QVERIFY(cancel && refresh && save);
    // A window's focusWidget is remembered even while the window isn't active, so the check
    // doesn't depend on the window manager.
    QCOMPARE(frame->focusWidget(), static_cast<QWidget*>(cancel));

    QLayout* mainLayout = main->layout();
    QVERIFY(mainLayout);
    QCOMPARE(mainLayout->objectName(), QStringLiteral("DiagnosticsUIPlugin_vboxLayoutMain"));
    // Two entries, the tabs above and the buttons below. The checks that follow reach them by
    // index.
    QCOMPARE(mainLayout->count(), 2);
    QLayout* top = mainLayout->itemAt(0)->layout();
    QCOMPARE(top->objectName(), QStringLiteral("DiagnosticsUIPlugin_hboxLayoutTop"));
    QCOMPARE(top->itemAt(0)->widget(), static_cast<QWidget*>(tabWidget));
    QCOMPARE(mainLayout->itemAt(1)->layout()->objectName(), QStringLiteral("DiagnosticsUIPlugin_hboxLayoutBottom"));
}

// The properties each widget of the basic tree is built with; "" names the frame itself.
void tst_NetworkDialog::widgetProperties_data()
{
    WidgetProperty::addColumns();
    const auto add = WidgetProperty::addRow;
    add("", "windowTitle", QStringLiteral("IDS_PLUGIN_NAME"));
    add("", "windowModality", QVariant::fromValue(Qt::WindowModal));
    // The frame's size and the tab widget's largest are checked with the shipped texts (tst_dialogreading):
    // the keys shown here make longer tab titles, for which the dialog grows.
    add("DiagnosticsUIPlugin_labelIMEI", "text", QStringLiteral("IDS_DIAG_IMEI"));
    // Equal minimum and maximum fix the width of the name column. Either one alone would let the
    // column move with its text.
    add("DiagnosticsUIPlugin_labelIMEI", "minimumWidth", 230);
    add("DiagnosticsUIPlugin_labelIMEI", "maximumWidth", 230);
    add("DiagnosticsUIPlugin_labelIMEIValue", "wordWrap", true);
    // The first page is filled at once; the others wait until they are shown.
    add("DiagnosticsUIPlugin_labelIMEIValue", "text", QStringLiteral("356938035643809"));
    add("DiagnosticsUIPlugin_labelSoftware versionValue", "text", QStringLiteral("1.2"));
    add("DiagnosticsUIPlugin_labelFireware versionValue", "text", QStringLiteral("FW-1.0"));
    // Empty, and not IDS_MAINFRM_UNKNOWN: the unknown text would mean that the page had already
    // been loaded.
    add("DiagnosticsUIPlugin_labelAPNValue", "text", QString());
    add("DiagnosticsUIPlugin_labelNetwork nameValue", "text", QString());
    add("DiagnosticsUIPlugin_pushButtonCancel", "text", QStringLiteral("IDS_MAINFRM_CANCEL_PROMPT"));
    add("DiagnosticsUIPlugin_pushButtonRefresh", "text", QStringLiteral("IDS_MAINFRM_REFRESH_PROMPT"));
    add("DiagnosticsUIPlugin_pushButtonSave", "text", QStringLiteral("IDS_MAINFRM_SAVE_PROMPT"));
}

void tst_NetworkDialog::widgetProperties()
{
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    ExtendDialog* frame = harness.frame();
    QVERIFY(frame);
    WidgetProperty::check(frame);
}

void tst_NetworkDialog::translatedTexts()
{
    // Loaded before the dialog is built, so the widgets get the translated texts from the start.
    QVERIFY(PluginFixture::loadTranslations());
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    QCOMPARE(harness.frame()->windowTitle(), QStringLiteral("Diagnose"));
    QCOMPARE(harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonCancel")->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh")->text(),
             QStringLiteral("Aktualisieren"));
    QCOMPARE(harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonSave")->text(), QStringLiteral("Speichern"));
    QCOMPARE(tabs(harness)->tabText(0), QStringLiteral("Gerät"));
    // The translation looks the same as the item name, but without a lookup the label would read
    // IDS_DIAG_IMEI, so the row still proves something.
    QCOMPARE(label(harness, "IMEI", false)->text(), QStringLiteral("IMEI"));
    // The item and the object name are spelt Fireware, while the text on screen reads Firmware.
    // Lookups must use the first spelling.
    QCOMPARE(label(harness, "Fireware version", false)->text(), QStringLiteral("Firmware version"));
}

// The setting counts in its exact lower-case form. "True" and a missing setting both leave the
// button out.
void tst_NetworkDialog::saveButtonRule_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<bool>("save");
    QTest::newRow("\"true\"") << "config-basic" << true;
    QTest::newRow("\"True\"") << "config-custom" << false;
    QTest::newRow("no setting") << "config-bare" << false;
}

void tst_NetworkDialog::saveButtonRule()
{
    QFETCH(QString, config);
    QFETCH(bool, save);
    PluginHarness harness(config, "wcdma");
    QVERIFY(harness.showWindow());
    // Without the setting the button doesn't exist at all; one that was merely hidden would still
    // be found.
    QCOMPARE(harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonSave") != nullptr, save);

    QLayout* bottom = harness.frame()->findChild<QLayout*>("DiagnosticsUIPlugin_hboxLayoutBottom");
    QVERIFY(bottom);
    // The gap before Refresh belongs to the row with or without Save, so a row without Save begins
    // with a spacing.
    QStringList expected = {"spacing 26", "DiagnosticsUIPlugin_pushButtonRefresh", "spacing 26",
                            "DiagnosticsUIPlugin_pushButtonCancel"};
    if (save)
        expected.prepend("DiagnosticsUIPlugin_pushButtonSave");
    QCOMPARE(LayoutRow::names(bottom), expected);
    QCOMPARE(bottom->contentsMargins(), QMargins(0, 0, 15, 0));
    QCOMPARE(bottom->alignment(), Qt::Alignment(Qt::AlignRight));
}

void tst_NetworkDialog::customization_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("translation"); // .qm file; none: the keys are shown
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("messages");
    QTest::addColumn<QString>("contacts");
    const QString german = QStringLiteral(DIAG_PLUGIN_TEST_QM);
    const QString keys;

    QTest::newRow("standard wording") << "config-basic" << german
                                      << QStringList({"Gerät", "Network settings", "SIM card", "Network status"})
                                      << "Messages in SIM/USIM" << "Contacts in SIM/USIM";
    QTest::newRow("device wording") << "config-custom" << german << QStringList({"Gerät", "Card"})
                                    << "Messages in Card" << "Contacts in Card";
    // No wording applies: the standard one stays.
    QTest::newRow("no prompt") << "config-bare" << german << QStringList({"Gerät", "SIM card"})
                               << "Messages in SIM/USIM" << "Contacts in SIM/USIM";
    // With keys shown, the device's wording still replaces the card tab's title, while the two
    // labels keep their keys.
    QTest::newRow("keys mode") << "config-custom" << keys << QStringList({"IDS_TAB_DEVICE", "Card"})
                               << "IDS_DIAG_SIM_MESSAGES" << "IDS_DIAG_SIM_CONTACTS";
    // The marker text stands for labels that don't exist. The test then also leaves out the switch
    // to the card page.
    QTest::newRow("no SIM tab") << "config-export" << german << QStringList({"Card", "Network status"})
                                << "<no label>" << "<no label>";
    // The card page is found by its title in any letter case, not only the upper-case "SIM".
    QTest::newRow("lower-case card title") << "config-custom" << QStringLiteral(DIAG_PLUGIN_LOWER_QM)
                                           << QStringList({"Appareil", "Card"})
                                           << "messages sur Card" << "contacts sur Card";
}

void tst_NetworkDialog::customization()
{
    QFETCH(QString, config);
    QFETCH(QString, translation);
    QFETCH(QStringList, titles);
    QFETCH(QString, messages);
    QFETCH(QString, contacts);
    if (!translation.isEmpty())
        QVERIFY(HostCore::loadTranslations(translation));
    PluginHarness harness(config, "wcdma");
    QVERIFY(harness.showWindow());
    QStringList shown;
    for (int i = 0; i < tabs(harness)->count(); ++i)
        shown << tabs(harness)->tabText(i);
    QCOMPARE(shown, titles);
    // Found by item name, which the device wording leaves alone: the label that reads "Messages in
    // Card" is still the one named Messages in SIM/USIM.
    QLabel* messagesLabel = label(harness, "Messages in SIM/USIM", false);
    QLabel* contactsLabel = label(harness, "Contacts in SIM/USIM", false);
    QCOMPARE(messagesLabel ? messagesLabel->text() : QString("<no label>"), messages);
    QCOMPARE(contactsLabel ? contactsLabel->text() : QString("<no label>"), contacts);
    // Whatever its title, a switch to the card page fills that page.
    if (contactsLabel) {
        QWidget* page = harness.frame()->findChild<QWidget*>("DiagnosticsUIPlugin_SIM/USIMTab");
        QVERIFY(page);
        // Goes from page to index, because the card page stands at a different position in
        // different configurations.
        tabs(harness)->setCurrentIndex(TabPage::indexOf(tabs(harness), page));
        QCOMPARE(value(harness, "Contacts in SIM/USIM"), QStringLiteral("3/250"));
    }
}

// rows is the expected order in the form, hidden the labels that must still exist but be hidden,
// and finished tells whether the function reached its closing log line.
void tst_NetworkDialog::setNewLayout_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("lte");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<bool>("finished");

    // With LTE the CS and PS registration rows go, and RSRP, RSRQ and PCI stay. Without LTE it is
    // the other way round. Network type stays in both cases.
    const QStringList items = {"CS network registration", "RSRP", "Network type"};
    QTest::newRow("LTE") << items << true << QStringList({"RSRP", "Network type"})
                         << QStringList({"CS network registration"}) << true;
    QTest::newRow("not LTE") << items << false << QStringList({"CS network registration", "Network type"})
                             << QStringList({"RSRP"}) << true;
    QTest::newRow("LTE, PS and PCI") << QStringList({"PS network registration", "PCI", "RSRQ"}) << true
                                     << QStringList({"PCI", "RSRQ"}) << QStringList({"PS network registration"})
                                     << true;
    QTest::newRow("not LTE, PS and PCI") << QStringList({"PS network registration", "PCI", "RSRQ"}) << false
                                         << QStringList({"PS network registration"})
                                         << QStringList({"PCI", "RSRQ"}) << true;
    QTest::newRow("hidden item skipped") << QStringList({"RSRP", "-RSSI", "Network type"}) << true
                                         << QStringList({"RSRP", "Network type"}) << QStringList() << true;
    // A name without labels ends the run where it stands: RSRP before it is placed, Network type
    // after it is not, and the closing log line is missing.
    QTest::newRow("missing label stops") << QStringList({"RSRP", "No such row", "Network type"}) << true
                                         << QStringList({"RSRP"}) << QStringList() << false;
}

void tst_NetworkDialog::setNewLayout()
{
    QFETCH(QStringList, items);
    QFETCH(bool, lte);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, hidden);
    QFETCH(bool, finished);
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    QWidget* page = harness.frame()->findChild<QWidget*>("DiagnosticsUIPlugin_Network statusTab");
    QVERIFY(page);
    QList<TabItem> list;
    // A leading minus marks an item that is configured as not shown, so -RSSI becomes row("RSSI",
    // false).
    for (const QString& name : items)
        list << (name.startsWith('-') ? row(name.mid(1), false) : row(name));

    LogCapture log;
    // The technology is passed in as an argument, so the LTE rows hold although the harness runs
    // the wcdma profile.
    harness.plugin()->setNewLayout(page, &list, lte);
    // Labels that don't apply leave the form but remain children of the page, which is why label()
    // can still find them below.
    QCOMPARE(formRows(page), rows);
    for (const QString& name : rows) {
        // isHidden and not isVisible: the page is not the current tab here, so its labels would
        // count as not visible in either case.
        QVERIFY2(!label(harness, name, false)->isHidden(), qPrintable(name));
        QVERIFY2(!label(harness, name)->isHidden(), qPrintable(name));
    }
    for (const QString& name : hidden) {
        QVERIFY2(label(harness, name, false)->isHidden(), qPrintable(name));
        QVERIFY2(label(harness, name)->isHidden(), qPrintable(name));
    }
    QCOMPARE(log.contains("DiagnosticsUIPlugin: setNewLayout: Leaved"), finished);
}

void tst_NetworkDialog::emptyConfiguration()
{
    PluginHarness harness("config-empty", "wcdma");
    LogCapture log;
    QVERIFY(harness.showWindow());
    // A configuration without tabs still opens a window. The attempt to load a first page ends in
    // the log line that is counted next.
    QCOMPARE(tabs(harness)->count(), 0);
    QCOMPARE(log.count("onTabChange: no more tab to switch or widget is null"), 1);
    // Nothing to refresh, nothing to switch to.
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh")->click();
    QVERIFY(harness.frame()->isVisible());
}

void tst_NetworkDialog::dispatch_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");

    // What a value falls back to while no translation is loaded. The translated rows expect
    // "Unknown" in its place.
    const QString unknownKey = "IDS_MAINFRM_UNKNOWN";
    // The tab takes part in the lookup: IMEI has a value on Device and Network settings, and the
    // unknown text on the other two tabs.
    QTest::newRow("Device IMEI") << "wcdma" << false << "Device" << "IMEI" << "356938035643809";
    QTest::newRow("Network settings IMEI") << "wcdma" << false << "Network settings" << "IMEI" << "356938035643809";
    QTest::newRow("Network status IMEI") << "wcdma" << false << "Network status" << "IMEI" << unknownKey;
    QTest::newRow("SIM/USIM IMEI") << "wcdma" << false << "SIM/USIM" << "IMEI" << unknownKey;
    QTest::newRow("Fireware version") << "wcdma" << false << "Device" << "Fireware version" << "FW-1.0";
    QTest::newRow("Firmware version") << "wcdma" << false << "Device" << "Firmware version" << unknownKey;
    QTest::newRow("Hardware version") << "wcdma" << false << "Device" << "Hardware version" << "HW-B";
    // Item and tab names are matched with their letter case, so imei and network status find
    // nothing.
    QTest::newRow("item name case") << "wcdma" << false << "Device" << "imei" << unknownKey;
    QTest::newRow("tab name case") << "wcdma" << false << "network status" << "RSSI" << unknownKey;
    QTest::newRow("other tab") << "wcdma" << false << "Other" << "IMEI" << unknownKey;
    QTest::newRow("Software version") << "wcdma" << false << "Device" << "Software version" << "1.2";
    QTest::newRow("APN") << "wcdma" << false << "Network settings" << "APN" << "internet.test";
    QTest::newRow("Network name") << "wcdma" << false << "Network status" << "Network name" << "TestNet";
    QTest::newRow("RSRP") << "wcdma" << false << "Network status" << "RSRP" << "-95";
    QTest::newRow("PCI") << "wcdma" << false << "Network status" << "PCI" << "301";
    QTest::newRow("Ec/No") << "wcdma" << false << "Network status" << "Ec/No" << "not implement";
    QTest::newRow("second table: PS attachment") << "wcdma" << false << "Network status" << "PS network attachment"
                                                 << "IDS_LANG_ATTACHED";
    QTest::newRow("second table: IP address") << "wcdma" << false << "Network status" << "IP address" << "10.0.0.2";
    QTest::newRow("second table: no match") << "wcdma" << false << "Network status" << "DNS servers" << unknownKey;
    // A query that fails ends in the same text as a name nobody knows, so the text alone doesn't
    // tell the two apart.
    QTest::newRow("failed query") << "noservice" << false << "Device" << "IMEI" << unknownKey;

    // Translation: rows that return keys are translated, measured texts are not.
    QTest::newRow("RSSI measured, translated") << "wcdma" << true << "Network status" << "RSSI" << "-75dBm";
    // The same reading as in the next row. The fallback key is translated here and shown raw
    // there.
    QTest::newRow("RSSI out of scale, translated") << "other" << true << "Network status" << "RSSI" << "Unknown";
    QTest::newRow("RSSI out of scale, keys") << "other" << false << "Network status" << "RSSI" << unknownKey;
    QTest::newRow("network name, translated") << "wcdma" << true << "Network status" << "Network name" << "TestNet";
    QTest::newRow("CS registration, translated") << "wcdma" << true << "Network status"
                                                 << "CS network registration" << "Registered";
    QTest::newRow("PS registration, translated") << "wcdma" << true << "Network status"
                                                 << "PS network registration" << "Roaming";
    QTest::newRow("selection mode, translated") << "wcdma" << true << "Network settings"
                                                << "Network selection mode" << "Automatic";
    QTest::newRow("PIN ready, translated") << "other" << true << "SIM/USIM" << "PIN code status" << "Ready";
    QTest::newRow("PIN not initialised, no translation")
        << "wcdma" << true << "SIM/USIM" << "PIN code status" << "the PIN doesn't Initialized";
    QTest::newRow("PIN not initialised, keys") << "wcdma" << false << "SIM/USIM" << "PIN code status"
                                               << "IDS_LANG_PIN_NOT_INITIALIZED";
    // With a translation loaded that lacks this key, the fallback text appears and not the key.
    // Without a translation the same item gives IDS_LANG_ATTACHED, as the earlier row shows.
    QTest::newRow("translated key without translation") << "wcdma" << true << "Network status"
                                                        << "PS network attachment" << "Unknown";
}

void tst_NetworkDialog::dispatch()
{
    QFETCH(QString, profile);
    QFETCH(bool, translated);
    QFETCH(QString, tab);
    QFETCH(QString, item);
    QFETCH(QString, expected);
    // No window is opened. getValueLabelVal answers without a dialog, so a failure here lies in
    // the lookup and not in the loading of a page.
    PluginHarness harness("config-basic", profile);
    // Loading after the harness is built is early enough, because the text is translated when the
    // value is asked for.
    if (translated)
        QVERIFY(PluginFixture::loadTranslations());
    QString value;
    harness.plugin()->getValueLabelVal(tab, item, &value);
    QCOMPARE(value, expected);
}

void tst_NetworkDialog::valuesWithoutService()
{
    PluginFixture::useConfig("config-basic");
    PluginFixture::useProfile("wcdma");
    // Built directly and without the harness, so the plugin has no service to ask.
    DiagnosticsUIPlugin plugin;
    CallTrace trace;
    for (const char* tab : {"Device", "SIM/USIM", "Network status"}) {
        QString value;
        plugin.getValueLabelVal(tab, "IMEI", &value);
        QCOMPARE(value, QStringLiteral("IDS_MAINFRM_UNKNOWN"));
    }
    QCOMPARE(plugin.getNetSetTabItemValueVer2("IP address"), QStringLiteral("IDS_MAINFRM_UNKNOWN"));
    QCOMPARE(plugin.isLTENetwork(), false);
    // No device call was made, so the unknown text comes from the missing service and not from a
    // query that failed.
    QCOMPARE(trace.count("DevSrv_GetImeiInfo"), 0);
}

void tst_NetworkDialog::isLTENetwork_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("lte");
    QTest::newRow("WCDMA") << "wcdma" << false;
    QTest::newRow("LTE") << "lte" << true;
    // Without a status bar to ask, the answer is "not LTE", not an error.
    QTest::newRow("no status bar") << "noservice" << false;
}

void tst_NetworkDialog::isLTENetwork()
{
    QFETCH(QString, profile);
    QFETCH(bool, lte);
    PluginHarness harness("config-basic", profile);
    LogCapture log;
    QCOMPARE(harness.plugin()->isLTENetwork(), lte);
    // Enterd and Leaved are spelt as the plugin logs them. Other tests match or count these texts
    // too, so a corrected spelling would fail them.
    QVERIFY(log.contains("DiagnosticsUIPlugin: isLTENetwork: Enterd"));
    QVERIFY(log.contains("DiagnosticsUIPlugin: isLTENetwork: Leaved"));
}

void tst_NetworkDialog::tabSwitchLoadsOnce_data()
{
    QTest::addColumn<bool>("translated");
    // The Network status page stays unmarked in every language, whatever its title.
    QTest::newRow("keys mode") << false;
    QTest::newRow("translated") << true;
}

void tst_NetworkDialog::tabSwitchLoadsOnce()
{
    QFETCH(bool, translated);
    if (translated)
        QVERIFY(PluginFixture::loadTranslations());
    PluginHarness harness("config-basic", "wcdma");
    // Constructed before the window opens, so the queries of the first page's load are counted
    // too.
    CallTrace trace;
    QVERIFY(harness.showWindow());
    QCOMPARE(trace.count("DevSrv_GetImeiInfo"), 1);
    // The Network status page isn't asked for before its first visit.
    QCOMPARE(trace.count("StatusBar.IGetServiceName"), 0);
    // One LTE question per row of the page loaded (three rows on the Device page).
    QCOMPARE(trace.count("StatusBar.IIsLTENetwork"), 3);

    QTabWidget* tabWidget = tabs(harness);
    tabWidget->setCurrentIndex(3);
    QCOMPARE(trace.count("StatusBar.IGetServiceName"), 1);
    QCOMPARE(value(harness, "Network name"), QStringLiteral("TestNet"));
    tabWidget->setCurrentIndex(0);
    tabWidget->setCurrentIndex(2);
    // The card page waited for this first visit. Its text shows whether the translation took part
    // in the load.
    QCOMPARE(value(harness, "PIN code status"),
             translated ? QStringLiteral("the PIN doesn't Initialized") : QStringLiteral("IDS_LANG_PIN_NOT_INITIALIZED"));
    tabWidget->setCurrentIndex(3);
    tabWidget->setCurrentIndex(0);
    tabWidget->setCurrentIndex(3);
    // The Device page was returned to twice, but its query count stays at 1: once loaded, it isn't
    // loaded again by a switch.
    QCOMPARE(trace.count("DevSrv_GetImeiInfo"), 1);
    // Index 3 was visited three times and asked for the service name at each visit, unlike the
    // Device page.
    QCOMPARE(trace.count("StatusBar.IGetServiceName"), 3);
}

void tst_NetworkDialog::refreshReloadsCurrentPage_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("item");
    // The device query that stands behind the item; queries is how often one click on Refresh
    // makes it.
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("queries");
    QTest::newRow("Device page") << "config-basic" << 0 << "IMEI" << "DevSrv_GetImeiInfo" << 1;
    QTest::newRow("Network status page") << "config-basic" << 3 << "Network name" << "StatusBar.IGetServiceName" << 1;
    // The card page retitled by the device wording is still the page Refresh reloads.
    QTest::newRow("retitled page") << "config-custom" << 1 << "Contacts in SIM/USIM" << "PBSrv_PBGetMemAbility" << 1;
}

void tst_NetworkDialog::refreshReloadsCurrentPage()
{
    QFETCH(QString, config);
    QFETCH(int, tab);
    QFETCH(QString, item);
    QFETCH(QString, call);
    QFETCH(int, queries);
    PluginHarness harness(config, "wcdma");
    QVERIFY(harness.showWindow());
    // Switched before the trace begins, so the page's own first load doesn't count towards
    // Refresh.
    tabs(harness)->setCurrentIndex(tab);
    CallTrace trace;
    // The reloaded value would equal the old one, so the label is overwritten first. Only then
    // does its text show that Refresh wrote to it.
    label(harness, item)->setText("stale");
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh")->click();
    QCOMPARE(trace.count(call), queries);
    QCOMPARE(value(harness, item) == QLatin1String("stale"), queries == 0);
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh")->click();
    // The trace runs on from the first click, so the total doubles. Refresh asks the device again
    // even for a page it has just loaded.
    QCOMPARE(trace.count(call), 2 * queries);
}

void tst_NetworkDialog::unavailableDeviceShowsUnknown()
{
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    LogCapture log;
    CallTrace trace;
    SimDevice_FireEvent(6601);
    SimDevice_WaitIdle();
    // The log line tells that the plugin has taken the event in. Checking or refreshing before it
    // appears would race with the delivery.
    QTRY_VERIFY(log.contains("onDeviceUnavailable: called"));
    // The flag shows at the next Refresh, not at once.
    QCOMPARE(value(harness, "IMEI"), QStringLiteral("356938035643809"));

    QPushButton* refresh = harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh");
    refresh->click();
    QCOMPARE(value(harness, "IMEI"), QStringLiteral("IDS_MAINFRM_UNKNOWN"));
    QCOMPARE(value(harness, "Fireware version"), QStringLiteral("IDS_MAINFRM_UNKNOWN"));
    // The software version stays readable while the device is away, unlike the IMEI and the
    // Fireware version.
    QCOMPARE(value(harness, "Software version"), QStringLiteral("1.2"));
    // The plugin doesn't try the device at all while it counts as unavailable, so no failing call
    // is made.
    QCOMPARE(trace.count("DevSrv_GetImeiInfo"), 0);

    tabs(harness)->setCurrentIndex(1);
    // The same split on a page loaded for the first time in this state: the APN still has its
    // value, the selection mode is unknown.
    QCOMPARE(value(harness, "APN"), QStringLiteral("internet.test"));
    QCOMPARE(value(harness, "Network selection mode"), QStringLiteral("IDS_MAINFRM_UNKNOWN"));

    SimDevice_FireEvent(6000);
    SimDevice_WaitIdle();
    QTRY_VERIFY(log.contains("onDeviceAvailable: called"));
    tabs(harness)->setCurrentIndex(0);
    // The switch alone would leave the unknown text in place, because the Device page is already
    // marked as loaded. Refresh is what brings the IMEI back.
    refresh->click();
    QCOMPARE(value(harness, "IMEI"), QStringLiteral("356938035643809"));
}

void tst_NetworkDialog::redactedDialogShowsNoIdentifier()
{
    // The shipped configuration on the example LTE device: what a screenshot of every page shows,
    // after each page's first load and after Refresh.
    PluginHarness harness(QStringLiteral(DIAG_SOURCE_DIR), QStringLiteral(DIAG_SOURCE_DIR "/examples/devices/lte.json"));
    // Set before the window opens, because the first page is filled at that moment.
    harness.plugin()->SetRedaction(true);
    QVERIFY(harness.showWindow());
    const QStringList identifiers{"356938035643809", "L4M2B7C1906524", "262019876543210", "4915112345678",
                                  "89490200001234567894"};
    QPushButton* refresh = harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh");
    QVERIFY(refresh);
    // A set, because the same label is met again after Refresh and on later tabs but should count
    // once.
    QSet<QLabel*> hidden;
    for (int tab = 0; tab < tabs(harness)->count(); ++tab) {
        // The first pass sees the page as the tab switch leaves it, the second as Refresh does.
        // The two are separate ways of loading, as the right-to-left test shows.
        for (bool refreshed : {false, true}) {
            tabs(harness)->setCurrentIndex(tab);
            if (refreshed)
                refresh->click();
            QCoreApplication::processEvents();
            // Takes in the whole frame, so pages behind the current one are searched as well.
            const QList<QWidget*> widgets = harness.frame()->findChildren<QWidget*>();
            for (QWidget* widget : widgets) {
                auto* shown = qobject_cast<QLabel*>(widget);
                // Tooltips and accessibility texts are joined in, because an identifier could
                // stand there while the label itself shows a hash. For widgets that aren't labels
                // these are what is checked.
                const QString texts = (shown ? shown->text() : QString()) + widget->toolTip() +
                                      widget->accessibleName() + widget->accessibleDescription();
                for (const QString& identifier : identifiers)
                    QVERIFY2(!texts.contains(identifier), qPrintable(widget->objectName() + QLatin1String(": ") + texts));
                // Blank labels would also contain no identifier. Counting the hashed ones makes
                // sure that the values were really loaded and replaced.
                if (shown && DiagnosticsRedaction::isHidden(shown->text()))
                    hidden.insert(shown);
            }
        }
    }
    // IMEI and serial number, IMSI, own number and ICCID: each shown as its hash.
    QVERIFY2(hidden.size() >= identifiers.size(), qPrintable(QString::number(hidden.size())));
}

void tst_NetworkDialog::rightToLeftMovesMinusOnTabSwitchOnly()
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PluginHarness harness("config-basic", "lte");
    QVERIFY(harness.showWindow());
    tabs(harness)->setCurrentIndex(3);
    // On a tab switch in right-to-left layout the leading minus goes to the end: -75dBm becomes
    // 75dBm-. A text without a minus, such as the network name below, stays as it is.
    QCOMPARE(value(harness, "RSSI"), QStringLiteral("75dBm-"));
    QCOMPARE(value(harness, "RSRP"), QStringLiteral("95-"));
    QCOMPARE(value(harness, "Network name"), QStringLiteral("TestNet"));
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh")->click();
    // Refresh writes the value as it came, with the minus in front, although the layout is still
    // right-to-left.
    QCOMPARE(value(harness, "RSSI"), QStringLiteral("-75dBm"));
    QCOMPARE(value(harness, "RSRP"), QStringLiteral("-95"));

    QApplication::setLayoutDirection(Qt::LeftToRight);
    tabs(harness)->setCurrentIndex(0);
    // Network status is loaded at each visit, so leaving the page and coming back is enough to
    // apply the new direction.
    tabs(harness)->setCurrentIndex(3);
    QCOMPARE(value(harness, "RSSI"), QStringLiteral("-75dBm"));
}

void tst_NetworkDialog::networkStatusFollowsTechnology()
{
    PluginHarness harness("config-basic", "lte");
    QVERIFY(harness.showWindow());
    QWidget* page = harness.frame()->findChild<QWidget*>("DiagnosticsUIPlugin_Network statusTab");
    tabs(harness)->setCurrentIndex(3);
    // The registration rows are gone from the form, and the rest keep the order of the
    // configuration.
    QCOMPARE(formRows(page), QStringList({"Network name", "RSSI", "RSRP", "RSRQ", "PCI", "Network type"}));
    QVERIFY(label(harness, "CS network registration")->isHidden());
    QVERIFY(!label(harness, "RSRP")->isHidden());
    QCOMPARE(value(harness, "PCI"), QStringLiteral("301"));

    // Changing the profile alone does nothing on screen. Refresh asks for the technology again and
    // lays the page out to match.
    PluginFixture::useProfile("wcdma");
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh")->click();
    // The registration rows come back to their configured place between RSSI and Network type, not
    // at the end of the form.
    QCOMPARE(formRows(page),
             QStringList({"Network name", "RSSI", "CS network registration", "PS network registration", "Network type"}));
    // The labels hidden by the LTE layout are shown again, so a later layout has to undo what an
    // earlier one hid.
    QVERIFY(!label(harness, "CS network registration")->isHidden());
    QVERIFY(!label(harness, "PS network registration", false)->isHidden());
    QVERIFY(label(harness, "RSRP")->isHidden());
    QVERIFY(label(harness, "PCI", false)->isHidden());
    QCOMPARE(value(harness, "CS network registration"), QStringLiteral("IDS_LANG_REGISTERED"));
}

void tst_NetworkDialog::loadLeavesTheLayoutOfAFullRebuild_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QStringList>("items");

    // The page's items in the order of the configuration. The length is also the number of
    // setNewLayout calls that one load is expected to make.
    const QStringList basic = {"Network name", "RSSI", "CS network registration", "PS network registration",
                               "RSRP", "RSRQ", "PCI", "Network type"};
    // RSSI stands here twice, so two rows compete for labels of one name. That is where a skipped
    // rebuild could leave a different result from a full one.
    const QStringList shared = {"Network name", "Network type", "RSSI", "RSRP", "CS network registration", "RSSI"};
    // Two ways of loading, two profiles and two configurations make eight rows.
    for (const bool refresh : {false, true}) {
        const char* path = refresh ? "Refresh" : "tab switch";
        for (const char* profile : {"lte", "wcdma"}) {
            QTest::addRow("%s, %s", path, profile) << "config-basic" << profile << refresh << 3 << basic;
            QTest::addRow("%s, %s, names shared with another tab and repeated", path, profile)
                << "config-shared" << profile << refresh << 1 << shared;
        }
    }
}

// A load rebuilds the Network status page once per row but may skip rebuilds that change nothing:
// what it leaves must be what one more full rebuild keeps, with every per-row call still made.
void tst_NetworkDialog::loadLeavesTheLayoutOfAFullRebuild()
{
    QFETCH(QString, config);
    QFETCH(QString, profile);
    QFETCH(bool, refresh);
    QFETCH(int, pageIndex);
    QFETCH(QStringList, items);
    PluginHarness harness(config, profile);
    QVERIFY(harness.showWindow());
    QWidget* page = harness.frame()->findChild<QWidget*>("DiagnosticsUIPlugin_Network statusTab");
    QVERIFY(page);
    // For Refresh the page is loaded beforehand and outside the trace, so the click meets a page
    // that already has its layout.
    if (refresh)
        tabs(harness)->setCurrentIndex(pageIndex);

    CallTrace trace;
    LogCapture log;
    if (refresh)
        harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh")->click();
    else
        tabs(harness)->setCurrentIndex(pageIndex);
    // One entry and one exit per item, 8 for config-basic and 6 for config-shared, whether or not
    // the work in between was skipped.
    QCOMPARE(log.count("DiagnosticsUIPlugin: setNewLayout: Enterd"), items.size());
    QCOMPARE(log.count("DiagnosticsUIPlugin: setNewLayout: Leaved"), items.size());
    // Compares the status bar's calls with the logged questions, so no question may be answered
    // without asking the status bar.
    QCOMPARE(trace.count("StatusBar.IIsLTENetwork"), log.count("DiagnosticsUILogic: isLTENetwork: Leaved"));
    const auto loaded = formLabels(page);
    QVERIFY(!loaded.isEmpty());

    QList<TabItem> list;
    for (const QString& name : qAsConst(items))
        list << row(name);
    // One more full run over the same items must change nothing: the same rows, in the same order,
    // with the very same label objects.
    harness.plugin()->setNewLayout(page, &list, profile == "lte");
    QCOMPARE(formLabels(page), loaded);
}

void tst_NetworkDialog::nextDialogLooksUpTheStatusBarAgain()
{
    // Without a status bar plugin the network counts as not LTE; the next dialog must find the one
    // the host has by then, not keep the first dialog's answer.
    PluginHarness harness("config-basic", "noservice");
    QVERIFY(harness.showWindow());
    tabs(harness)->setCurrentIndex(3);
    QVERIFY(label(harness, "RSRP")->isHidden());
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonCancel")->click();
    // The frame must be gone before the profile changes, so that the next showWindow starts a new
    // dialog and doesn't replace an open one.
    QTRY_VERIFY(!harness.frame());

    // The plugin object stays the same from here on. LTE rows can show only if the status bar is
    // looked up anew for the second dialog.
    PluginFixture::useProfile("lte");
    QVERIFY(harness.showWindow());
    tabs(harness)->setCurrentIndex(3);
    QVERIFY(!label(harness, "RSRP")->isHidden());
    QVERIFY(label(harness, "CS network registration")->isHidden());
}

void tst_NetworkDialog::tabChangeOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    // Of the five configured tabs one is hidden, so the pages have the indices 0 to 3. Index 4 is
    // the first without a page, and 5 is the configured count.
    QTest::newRow("one past the pages") << 4;
    QTest::newRow("configured tab count") << 5;
    QTest::newRow("far out") << 1000;
}

void tst_NetworkDialog::tabChangeOutOfRange()
{
    QFETCH(int, index);
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    CallTrace trace;
    LogCapture log;
    // Called by name through the meta-object, which allows an index that the tab widget doesn't
    // have.
    QVERIFY(QMetaObject::invokeMethod(harness.plugin(), "onTabChange", Q_ARG(int, index)));
    QCOMPARE(log.count("onTabChange: no more tab to switch or widget is null"), 1);
    // A load asks for the technology once per row, so zero questions mean that no row was started.
    QCOMPARE(trace.count("StatusBar.IIsLTENetwork"), 0);
    // The pages in range still load as before.
    tabs(harness)->setCurrentIndex(3);
    QCOMPARE(value(harness, "Network name"), QStringLiteral("TestNet"));
}

void tst_NetworkDialog::tabChangeWithoutDialog()
{
    PluginHarness harness("config-basic", "wcdma");
    LogCapture log;
    // No window was opened, so the slot runs without a tab widget and has to stop at its null
    // check.
    QVERIFY(QMetaObject::invokeMethod(harness.plugin(), "onTabChange", Q_ARG(int, 0)));
    // The whole line is compared, path and number included, so any change to this log text fails
    // here.
    QVERIFY2(log.untimedLines().contains(
                 "Arg is NULL: T: ../../src/DiagnosisPlugin/DiagnosticsUIPlugin: onTabChange 529"),
             qPrintable(log.untimedLines().join('\n')));
}

void tst_NetworkDialog::cancelClosesAndDeletes()
{
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    // QPointer turns null when the frame is deleted, so the test can wait for that without
    // touching a dead object.
    QPointer<ExtendDialog> frame = harness.frame();
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonCancel")->click();
    QTRY_VERIFY(frame.isNull());
    // Nothing is left to close.
    QVERIFY(QMetaObject::invokeMethod(harness.plugin(), "onButtonCancelClicked"));
    // With no dialog open the notification still returns 0 and has nothing to act on.
    QCOMPARE(harness.plugin()->Notify(4100, 0, 0), 0);
    // A new dialog starts with every page unmarked again.
    CallTrace trace;
    QVERIFY(harness.showWindow());
    // Had the mark on the Device page outlived the first dialog, this count would be 0 and the new
    // page would stay empty.
    QCOMPARE(trace.count("DevSrv_GetImeiInfo"), 1);
}

void tst_NetworkDialog::secondShowWindowClosesTheFirst()
{
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    QPointer<ExtendDialog> first = harness.frame();
    // Kept to show that the old buttons go with their frame, so no click can still come from them.
    QPointer<QPushButton> firstRefresh = first->findChild<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh");
    QVERIFY(harness.showWindow());
    QPointer<ExtendDialog> second = harness.frame();
    QVERIFY(first != second);
    QTRY_VERIFY(first.isNull());
    QVERIFY(firstRefresh.isNull());
    // One frame is left under the host window, so repeated opening doesn't pile up dialogs.
    QCOMPARE(harness.host()->findChildren<ExtendDialog*>().size(), 1);

    // The newer dialog is driven by its own buttons and tabs, and its pages fill.
    QVERIFY(second->isVisible());
    QCOMPARE(value(harness, "IMEI"), QStringLiteral("356938035643809"));
    tabs(harness)->setCurrentIndex(3);
    QCOMPARE(value(harness, "Network name"), QStringLiteral("TestNet"));
    CallTrace trace;
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh")->click();
    // One click makes one query. If Refresh reached the plugin through a connection left over from
    // the first dialog as well, there would be two.
    QCOMPARE(trace.count("StatusBar.IGetServiceName"), 1);
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonCancel")->click();
    QTRY_VERIFY(second.isNull());
}

// A frame can die without closing (its parent window deleted), and a host frame need not report its
// close then: with its signals blocked only destroyed() still leaves it. Nothing may reach it afterwards.
void tst_NetworkDialog::frameDeletedUnclosedIsForgotten()
{
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    ExtendDialog* frame = harness.frame();
    frame->blockSignals(true);
    delete frame;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    // Without a dialog saveToFile returns 13 and doesn't create the file, as the next line checks.
    QCOMPARE(harness.plugin()->saveToFile(path), 13);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(harness.plugin()->Notify(4100, 0, 0), 0);

    // Opening a window closes an earlier one first, so a kept pointer to the deleted frame would
    // be used here.
    QVERIFY(harness.showWindow());
    QPointer<ExtendDialog> next = harness.frame();
    QVERIFY(next && next->isVisible());
    QCOMPARE(value(harness, "IMEI"), QStringLiteral("356938035643809"));
    harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonCancel")->click();
    QTRY_VERIFY(next.isNull());
}

// These tests build real widgets, so they need the main function that creates a QApplication.
QTEST_MAIN(tst_NetworkDialog)
#include "tst_networkdialog.moc"
