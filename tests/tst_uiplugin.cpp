// The plugin object as the host sees it: interface casts, slot order, host operation results,
// Init, ShowWindow by device type, Notify, ChangeLang, the release entries and their log lines.
#include <QApplication>
#include <QLabel>
#include <QMetaMethod>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>

#include "DiagnosticsCdmaUI.h"
#include "DiagnosticsUILogic.h"
#include "DiagnosticsUIPlugin.h"
#include "LogCapture.h"
#include "SimDevice.h"
#include "host/ExtendDialog.h"
#include "host/HostPluginInterfaces.h"
#include "PluginLifetime.h"
#include "tst_uiplugin_session.h"

// Drives a real plugin object through the calls a host makes and checks return values, widgets
// under the host window, device callbacks and log lines. Tests that need a full session use a
// harness; others build the plugin directly, because they check the state before Init or the exact
// teardown order. A simulated device and its profile decide which dialog ShowWindow builds, and a
// configuration name selects the settings. Service singletons outlive a single plugin, so cleanup
// releases them between tests. Dialogs go away through the event loop, so tests hold them in
// guarded pointers and wait.
class tst_UIPlugin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void interfaceCasts_data();
    void interfaceCasts();
    void qobjectCastsShareTheBasePlugin();
    void slotOrder();
    void constructionAndFixedResults();
    void queryInterfaceLeavesPointer();
    void changeLang_data();
    void changeLang();
    void hostOperationsLog_data();
    void hostOperationsLog();

    void showWindowBeforeInit();
    void showWindowByDeviceType_data();
    void showWindowByDeviceType();
    void notify_data();
    void notify();
    void notifyClosesCdmaDialog();
    void networkDialogKeepsCdmaDialog();
    void teardownLeavesNothing_data();
    void teardownLeavesNothing();
    void deviceTextShownAsPlainText_data();
    void deviceTextShownAsPlainText();
    void availabilityFollowsDeviceEvents();
    void unSDKRegisterEvent();
    void onDestroyReleasesTheService();
    void destroyLeavesOpenDialogAlone();
};

// Qt Test runs this before each test function and each data row. Later checks compare raw ids such
// as "IDS_TAB_DEVICE", which a translation left loaded by an earlier test could replace.
void tst_UIPlugin::init()
{
    HostCore::unloadTranslations();
}

// Runs even when a check failed and left the test early. By then the test's locals are gone, so a
// top-level widget still alive after the wait is a leak and fails the test that caused it.
void tst_UIPlugin::cleanup()
{
    PluginLifetime::releaseSingletons();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_UIPlugin::interfaceCasts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("class name") << QByteArray("DiagnosticsUIPlugin") << "object";
    QTest::newRow("QObject") << QByteArray("QObject") << "object";
    QTest::newRow("IUIPlugin by name") << QByteArray("IUIPlugin") << "ui";
    QTest::newRow("IBasePlugin id") << QByteArray(IBasePlugin_iid) << "ui";
    QTest::newRow("IUIPlugin id") << QByteArray(IUIPlugin_iid) << "ui";
    QTest::newRow("INotify by name") << QByteArray("INotify") << "notify";
    QTest::newRow("INotify id") << QByteArray(INotify_iid) << "notify";
    // The base interface answers to its id but not to its bare name, whereas IUIPlugin and INotify
    // answer to both.
    QTest::newRow("IBasePlugin by name") << QByteArray("IBasePlugin") << "none";
    // Matching is case-sensitive: the same letters in lower case find nothing.
    QTest::newRow("id in other case") << QByteArray("com.vexant.tessaview.plugin.iuiplugin") << "none";
    QTest::newRow("status bar id") << QByteArray(IStatusBarUI_iid) << "none";
}

void tst_UIPlugin::interfaceCasts()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, expected);
    DiagnosticsUIPlugin plugin;
    // Stays null for the "none" rows. In the others static_cast moves the pointer to the matching
    // base subobject, so the void pointers compare exact addresses; returning the object's own
    // address for an interface name would not do.
    void* wanted = nullptr;
    if (expected == "object")
        wanted = static_cast<QObject*>(&plugin);
    else if (expected == "ui")
        wanted = static_cast<IUIPlugin*>(&plugin);
    else if (expected == "notify")
        wanted = static_cast<INotify*>(&plugin);
    QCOMPARE(plugin.qt_metacast(name.constData()), wanted);
}

// Goes through qobject_cast, which looks an interface up by its declared id, and so covers the
// path a host takes from a plain QObject pointer.
void tst_UIPlugin::qobjectCastsShareTheBasePlugin()
{
    DiagnosticsUIPlugin plugin;
    QObject* object = &plugin;
    IUIPlugin* ui = qobject_cast<IUIPlugin*>(object);
    IBasePlugin* base = qobject_cast<IBasePlugin*>(object);
    INotify* notify = qobject_cast<INotify*>(object);
    QVERIFY(ui);
    QVERIFY(notify);
    // A request for the base interface must land on the IUIPlugin subobject, not on a base reached
    // by way of INotify.
    QCOMPARE(static_cast<void*>(base), static_cast<void*>(ui));
    QCOMPARE(static_cast<void*>(ui), static_cast<void*>(static_cast<IUIPlugin*>(&plugin)));
    QCOMPARE(static_cast<void*>(notify), static_cast<void*>(static_cast<INotify*>(&plugin)));
    QVERIFY(static_cast<void*>(notify) != static_cast<void*>(ui));
    // The host calls through the interface tables: a call through the cast pointer reaches the plugin.
    QCOMPARE(ui->GetPluginName(), QStringLiteral("DiagnosticsUIPlugin"));
    QCOMPARE(notify->Notify(1, 0, 0), 0);
}

// Pins the position of each slot in the meta-object as well as its signature, so reordering the
// declarations in the plugin class fails here even if the behaviour stays the same.
void tst_UIPlugin::slotOrder()
{
    const QMetaObject* meta = &DiagnosticsUIPlugin::staticMetaObject;
    const QList<QByteArray> expected = {"onTabChange(int)",         "onButtonCancelClicked()",
                                        "onButtonSaveClicked()",    "onButtonRefreshClicked()",
                                        "onDeviceAvailable()",      "onDeviceUnavailable()",
                                        "onDlgClose()"};
    // methodOffset() skips the methods inherited from QObject. Comparing the count first keeps the
    // indexes below in range and catches an added signal or slot that the loop would not visit.
    QCOMPARE(meta->methodCount() - meta->methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta->method(meta->methodOffset() + i);
        QCOMPARE(method.methodSignature(), expected.at(i));
        QCOMPARE(method.access(), QMetaMethod::Private);
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
    }
    // Equal values mean that the class declares no properties of its own.
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
}

void tst_UIPlugin::constructionAndFixedResults()
{
    DiagnosticsUIPlugin plugin;
    QCOMPARE(plugin.parent(), static_cast<QObject*>(nullptr));
    QCOMPARE(plugin.GetLastError(), 0);
    QCOMPARE(plugin.GetPluginType(), 0);
    QVERIFY(plugin.GetCLSID().isNull());
    QCOMPARE(plugin.GetVersion(), 0);
    QCOMPARE(plugin.GetPluginName(), QStringLiteral("DiagnosticsUIPlugin"));
    QCOMPARE(plugin.IsAllowRelease(), false);
    QCOMPARE(plugin.DoModal(), 0);
    QCOMPARE(plugin.IsReady(), false);
    // Four different values, so that a change to any one of them by FitSize shows up in the
    // comparison below.
    QRect rect(1, 2, 3, 4);
    plugin.FitSize(rect);
    plugin.Hide();
    plugin.Release();
    QCOMPARE(rect, QRect(1, 2, 3, 4));
    // Hide and Release ran with no dialog open, and neither they nor the other calls may have
    // created a window.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Uses two starting values because one is not enough: a call that cleared the pointer would still
// pass with null, but not with a pointer to this test.
void tst_UIPlugin::queryInterfaceLeavesPointer()
{
    DiagnosticsUIPlugin plugin;
    QObject* pointer = this;
    QCOMPARE(plugin.QueryInterface(1, &pointer), 0);
    QCOMPARE(pointer, static_cast<QObject*>(this));
    pointer = nullptr;
    QCOMPARE(plugin.QueryInterface(0, &pointer), 0);
    QCOMPARE(pointer, static_cast<QObject*>(nullptr));
}

void tst_UIPlugin::changeLang_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("result");
    QTest::newRow("null") << QString() << false;
    QTest::newRow("empty") << QString("") << false;
    // A single space has length 1 and is accepted, so the text is not trimmed before it is tested.
    QTest::newRow("blank") << QString(" ") << true;
    QTest::newRow("code") << QString("de") << true;
}

void tst_UIPlugin::changeLang()
{
    QFETCH(QString, lang);
    QFETCH(bool, result);
    DiagnosticsUIPlugin plugin;
    QCOMPARE(plugin.ChangeLang(lang), result);
}

void tst_UIPlugin::hostOperationsLog_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("Init") << "Init";
    QTest::newRow("GetPluginName") << "GetPluginName";
    QTest::newRow("Notify") << "Notify";
    QTest::newRow("ShowWindow") << "ShowWindow";
}

// The row's text both selects the call and fills %1 in the expected line. A new row also needs its
// own branch, since an unknown name falls through to ShowWindow.
void tst_UIPlugin::hostOperationsLog()
{
    QFETCH(QString, operation);
    DiagnosticsUIPlugin plugin;
    LogCapture log;
    QRect rect;
    if (operation == "Init")
        plugin.Init();
    else if (operation == "GetPluginName")
        plugin.GetPluginName();
    else if (operation == "Notify")
        plugin.Notify(4100, 0, 0);
    else
        plugin.ShowWindow(nullptr, rect);
    const QString expected = QStringLiteral("T: ../../src/DiagnosisPlugin/DiagnosticsUIPlugin: %1: called").arg(operation);
    QVERIFY2(log.untimedLines().contains(expected), qPrintable(log.untimedLines().join('\n')));
    // Undoes the callback registration made by the Init row, so none outlives the plugin. The
    // other rows call it without a prior Init.
    plugin.UnSDKRegisterEvent();
}

void tst_UIPlugin::showWindowBeforeInit()
{
    PluginFixture::useConfig("config-basic");
    PluginFixture::useProfile("wcdma");
    QWidget host;
    DiagnosticsUIPlugin plugin;
    QRect rect;
    QCOMPARE(plugin.ShowWindow(&host, rect), false);
    QVERIFY(host.findChildren<QWidget*>().isEmpty());
    // The one top-level widget is the host itself, which counts although it was never shown. A
    // second would be a dialog created without a parent.
    QCOMPARE(QApplication::topLevelWidgets().size(), 1);
}

// Only the CDMA type selects the CDMA dialog. An unknown type or a failed query falls back to the
// network dialog, and ShowWindow still succeeds.
void tst_UIPlugin::showWindowByDeviceType_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("cdma");
    QTest::newRow("WCDMA") << "wcdma" << false;
    QTest::newRow("CDMA") << "cdma" << true;
    QTest::newRow("UNKNOWN type") << "other" << false;
    QTest::newRow("type query fails") << "noservice" << false;
}

void tst_UIPlugin::showWindowByDeviceType()
{
    QFETCH(QString, profile);
    QFETCH(bool, cdma);
    PluginHarness harness("config-basic", profile);
    QVERIFY(harness.showWindow());
    QCOMPARE(harness.find<QTabWidget*>("DiagnosticsUIPlugin_tabWidgetDiag") != nullptr, !cdma);
    QCOMPARE(harness.find<ExtendDialog*>("DiagnosticsUIPlugin_dialogCdma") != nullptr, cdma);
    // Together with the two lookups above, this rules out both dialogs being built in one call.
    QCOMPARE(harness.host()->findChildren<ExtendDialog*>().size(), 1);
    QVERIFY(harness.frame()->isVisible());
}

void tst_UIPlugin::notify_data()
{
    QTest::addColumn<bool>("openDialog");
    QTest::addColumn<unsigned int>("code");
    QTest::addColumn<bool>("closes");
    // The u suffix is required: Qt Test checks the type of each value against its column, and a
    // plain int does not match unsigned int.
    QTest::newRow("4100 closes") << true << 4100u << true;
    QTest::newRow("other code") << true << 4101u << false;
    QTest::newRow("zero") << true << 0u << false;
    QTest::newRow("4100 without dialog") << false << 4100u << false;
}

void tst_UIPlugin::notify()
{
    QFETCH(bool, openDialog);
    QFETCH(unsigned int, code);
    QFETCH(bool, closes);
    PluginHarness harness("config-basic", "wcdma");
    if (openDialog)
        QVERIFY(harness.showWindow());
    // QPointer turns null when the dialog is destroyed, so the checks below can test for deletion
    // without touching a dead object.
    QPointer<ExtendDialog> frame = harness.frame();
    QCOMPARE(harness.plugin()->Notify(code, 7, 9), 0);
    if (closes) {
        // Notify may return before the dialog is gone, so this keeps the event loop running until
        // the deletion has happened.
        QTRY_VERIFY(frame.isNull());
    } else if (openDialog) {
        // Gives a pending close or deletion time to run. Without the wait, a dialog already on its
        // way out would still look alive here.
        QTest::qWait(20);
        QVERIFY(frame);
        QVERIFY(frame->isVisible());
    }
    // A second 4100 finds nothing left to close.
    QCOMPARE(harness.plugin()->Notify(4100, 0, 0), 0);
}

void tst_UIPlugin::notifyClosesCdmaDialog()
{
    PluginHarness harness("config-basic", "cdma");
    QVERIFY(harness.showWindow());
    QPointer<ExtendDialog> frame = harness.find<ExtendDialog*>("DiagnosticsUIPlugin_dialogCdma");
    QVERIFY(frame);
    QCOMPARE(harness.plugin()->Notify(4100, 0, 0), 0);
    // The old dialog must be gone before ShowWindow runs again, or the lookup by name below could
    // find it instead of the new one.
    QTRY_VERIFY(frame.isNull());
    // The singleton went with the dialog: the next CDMA ShowWindow builds on a fresh one.
    QVERIFY(harness.showWindow());
    QVERIFY(harness.find<ExtendDialog*>("DiagnosticsUIPlugin_dialogCdma"));
}

void tst_UIPlugin::networkDialogKeepsCdmaDialog()
{
    // The device changes from CDMA to WCDMA while the CDMA dialog is open.
    PluginHarness harness("config-basic", "cdma");
    QVERIFY(harness.showWindow());
    QPointer<ExtendDialog> cdma = harness.find<ExtendDialog*>("DiagnosticsUIPlugin_dialogCdma");
    QVERIFY(cdma);
    // Changes the device under a running plugin, with no new Init. The next ShowWindow has to ask
    // for the type again rather than reuse the earlier answer.
    PluginFixture::useProfile("wcdma");
    QVERIFY(harness.showWindow());
    QPointer<ExtendDialog> network = harness.frame();
    // Makes sure that two separate dialogs are tracked. If both pointers held the same one, the
    // checks after Notify would prove nothing about the other.
    QVERIFY(network && network != cdma);
    // One 4100 has to close both dialogs, not just the one opened last.
    QCOMPARE(harness.plugin()->Notify(4100, 0, 0), 0);
    QTRY_VERIFY(network.isNull());
    QTRY_VERIFY(cdma.isNull());
}

void tst_UIPlugin::teardownLeavesNothing_data()
{
    QTest::addColumn<QStringList>("profiles"); // one ShowWindow each, in this order
    QTest::newRow("network dialog") << QStringList{"wcdma"};
    QTest::newRow("CDMA dialog") << QStringList{"cdma"};
    QTest::newRow("CDMA, then network dialog") << QStringList{"cdma", "wcdma"};
}

void tst_UIPlugin::teardownLeavesNothing()
{
    QFETCH(QStringList, profiles);
    // The host outlives both plugins, so its destruction cannot hide a leftover from the checks in
    // between.
    QWidget host;
    host.show();
    PluginFixture::useConfig("config-basic");
    LogCapture log;
    {
        // The inner block makes the plugin's destructor run before the counts are read, completing
        // the sequence Init, ShowWindow, Notify, UnSDKRegisterEvent, OnDestroy, destruction.
        DiagnosticsUIPlugin plugin;
        QCOMPARE(plugin.Init(), 1);
        QRect rect(0, 0, 500, 426);
        for (const QString& profile : profiles) {
            PluginFixture::useProfile(profile);
            QVERIFY(plugin.ShowWindow(&host, rect));
        }
        QCOMPARE(plugin.Notify(4100, 0, 0), 0);
        // The host's shutdown.
        plugin.UnSDKRegisterEvent();
        plugin.OnDestroy();
    }
    // Delivers pending deleteLater requests at once, since ordinary event processing does not
    // promise to run them outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Exactly one: zero would mean that the configuration parser leaked, two that it was created
    // again during the session.
    QCOMPARE(log.count(": ~DiagnosticsConfigParse: called"), 1);
    QCOMPARE(DiagnosticsUILogic::m_iInstanceCount, 0);

    // A new instance in the same process reads the configuration afresh, and only once.
    PluginFixture::useConfig("config-custom");
    PluginFixture::useProfile("wcdma");
    DiagnosticsUIPlugin plugin;
    QCOMPARE(plugin.Init(), 1);
    QRect rect(0, 0, 500, 426);
    QVERIFY(plugin.ShowWindow(&host, rect));
    QTabWidget* tabs = host.findChild<QTabWidget*>("DiagnosticsUIPlugin_tabWidgetDiag");
    QVERIFY(tabs);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    // These titles come from the second configuration. Settings kept from the first session would
    // show up here as the wrong tabs.
    QCOMPARE(titles, QStringList({"IDS_TAB_DEVICE", "Card"}));
    QCOMPARE(plugin.Notify(4100, 0, 0), 0);
    plugin.UnSDKRegisterEvent();
    plugin.OnDestroy();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_UIPlugin::deviceTextShownAsPlainText_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("valueLabel");
    // The same markup text is tested in both dialogs because each has its own value label, found
    // by object name.
    QTest::newRow("network dialog") << "markup" << "DiagnosticsUIPlugin_labelFireware versionValue";
    QTest::newRow("CDMA dialog") << "markup-cdma" << "DiagnosticsUIPlugin_labelIDS_MAINFRM_FIRMWARE_VERSIONValue";
}

void tst_UIPlugin::deviceTextShownAsPlainText()
{
    QFETCH(QString, profile);
    QFETCH(QString, valueLabel);
    PluginHarness harness("config-markup", profile);
    QVERIFY(harness.showWindow());
    QLabel* label = harness.find<QLabel*>(valueLabel);
    QVERIFY(label);
    // Shown as the device sent it: no bold text, no image loaded from the path it names.
    QCOMPARE(label->text(), QStringLiteral("<b>bold</b><img src=\"/tmp/x.png\">"));
    // text() returns the same string in any format, so the comparison above cannot tell whether
    // the tags were rendered. With automatic detection, Qt would treat this string as rich text.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(harness.plugin()->Notify(4100, 0, 0), 0);
}

// Event 6601 leads to the unavailable slot and 6000 to the available one. Each is waited for
// before the next is fired, so the two log lines cannot be confused or arrive in the wrong order.
void tst_UIPlugin::availabilityFollowsDeviceEvents()
{
    PluginHarness harness("config-basic", "wcdma");
    LogCapture log;
    SimDevice_FireEvent(6601);
    SimDevice_WaitIdle();
    QTRY_VERIFY(log.contains("DiagnosticsUIPlugin: onDeviceUnavailable: called"));
    SimDevice_FireEvent(6000);
    SimDevice_WaitIdle();
    QTRY_VERIFY(log.contains("DiagnosticsUIPlugin: onDeviceAvailable: called"));
    // Still one after both events, so 6000 did not run the unavailable slot as well.
    QCOMPARE(log.count("onDeviceUnavailable: called"), 1);
}

void tst_UIPlugin::unSDKRegisterEvent()
{
    PluginFixture::useConfig("config-basic");
    PluginFixture::useProfile("wcdma");
    DiagnosticsUIPlugin plugin;
    // Taken after construction and used as the baseline, so the test measures what Init adds and
    // does not rely on a count of zero.
    const int before = SimDevice_RegisteredCallbackCount();
    QCOMPARE(plugin.Init(), 1);
    QVERIFY(SimDevice_RegisteredCallbackCount() > before);
    // Starts after Init, whose own log lines would otherwise come first and break the comparison
    // of the first line.
    LogCapture log;
    plugin.UnSDKRegisterEvent();
    QCOMPARE(SimDevice_RegisteredCallbackCount(), before);
    const QStringList lines = log.lines();
    // first() and last() must not be called on an empty list, so this check has to precede them.
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first(), QStringLiteral("../../src/DiagnosisPlugin/DiagnosticsUIPlugin: UnSDKRegisterEvent called"));
    QCOMPARE(lines.last(), QStringLiteral("../../src/DiagnosisPlugin/DiagnosticsUIPlugin: UnSDKRegisterEvent exit"));
}

void tst_UIPlugin::onDestroyReleasesTheService()
{
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    harness.plugin()->OnDestroy();
    // Without the service ShowWindow cannot tell the device type any more.
    QCOMPARE(harness.showWindow(), false);
    // The dialog opened earlier stays, and the refused call adds no second one.
    QCOMPARE(harness.host()->findChildren<ExtendDialog*>().size(), 1);
    // Init attaches again.
    QCOMPARE(harness.plugin()->Init(), 1);
    QVERIFY(harness.showWindow());
}

void tst_UIPlugin::destroyLeavesOpenDialogAlone()
{
    PluginHarness harness("config-basic", "wcdma");
    QVERIFY(harness.showWindow());
    QPointer<ExtendDialog> frame = harness.frame();
    // Starts after ShowWindow, which logs under the same class prefix, so that only lines written
    // by destroy() count.
    LogCapture log;
    harness.plugin()->destroy();
    QVERIFY(!log.contains("/DiagnosticsUIPlugin: "));
    // Lets the event loop run, so that a close or deletion queued by destroy() would take effect
    // before the dialog is checked.
    QTest::qWait(20);
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
}

// The tests create widgets, so the generated main has to provide a QApplication. The moc output is
// included afterwards because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_UIPlugin)
#include "tst_uiplugin.moc"
