// The live dialog: a page follows an edited device profile within one period without Refresh, in
// both dialogs; no setting means no timer, no calls and no lines; bad periods; selection and focus
// kept; pause and Refresh; Save writes the moment of Save; the quiet log; the signal history tab.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "DiagnosticsLiveUpdate.h"
#include "DiagnosticsSignalPlot.h"
#include "DiagnosticsUIPlugin.h"
#include "LogCapture.h"
#include "PluginLifetime.h"
#include "QuietLog.h"
#include "SaveDialogDriver.h"
#include "SimDevice.h"
#include "host/ExtendDialog.h"
#include "tst_uiplugin_session.h"

namespace
{
// Has to equal the LiveUpdateMs value of the config-live fixture: pageFollowsTheDevice compares
// the running period with it, and the fixed waits of the other tests are multiples of it.
const int kPeriodMs = 400;
// One period, and room for a loaded machine: the test runs beside every other suite.
const int kFollowTimeoutMs = kPeriodMs + 1600;

// Object name of the label that shows a row's value. The row text goes in unchanged, blanks
// included, so "Network name" gives "DiagnosticsUIPlugin_labelNetwork nameValue".
QString valueName(const QString& row)
{
    return QStringLiteral("DiagnosticsUIPlugin_label") + row + QStringLiteral("Value");
}

// A file that cannot be opened or parsed gives an empty object, not an error. writeProfile() would
// then write the changes alone and still return true, so a wrong base name shows up only in the
// values a test compares.
QJsonObject readProfile(const QString& name)
{
    QFile file(PluginFixture::dataPath(name + QStringLiteral(".json")));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Malformed JSON gives an empty object, which as a change means no change at all: a typing slip in
// a literal shows as a wait that times out, not as a parse error.
QJsonObject parse(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}
}

// Each test plays the device by rewriting one profile file while the dialog is open, then waits
// for a label or a history sample to show the edit. The harness gets the path of that file once
// and is never told about later edits.
class tst_LiveDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as around each plain test,
    // so no row sees the profile, the configuration or the dialog of the row before it.
    void init();
    void cleanup();

    void pageFollowsTheDevice_data();
    void pageFollowsTheDevice();
    void withoutTheSettingNothingRuns_data();
    void withoutTheSettingNothingRuns();
    void unusablePeriods_data();
    void unusablePeriods();
    void selectionAndFocusStay();
    void pauseStopsAndRefreshStillReads();
    void saveWritesTheMomentOfSave();
    void jsonReportCarriesTheHistory();
    void logKeepsOneLinePerUpdate();
    void historyFollowsTheSignal();
    void historyTakesTheLibrarysOwnLevels();
    void deviceAwayIsUnknownAndAGap();

private:
    // The device profile the plugin reads now: base with these members replaced, written whole.
    bool writeProfile(const QString& base, const QJsonObject& changes);
    // The same path for each write within a test, so an edit reaches the harness that was started
    // on it.
    QString profilePath() const { return m_dir->filePath(QStringLiteral("device.json")); }
    // A configuration folder holding the live fixture with another LiveUpdateMs item (none: removed).
    QString configWithPeriod(const QString& item);

    // Declared before the harness so that it is destroyed after it: the folder holds the profile,
    // and in some tests the configuration, that the harness was started with.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PluginHarness> m_harness;
};

void tst_LiveDialog::init()
{
    // Assigning the new folder deletes the previous one with its files. That is fine here because
    // cleanup() has already ended the harness that used them.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_LiveDialog::cleanup()
{
    // The harness ends first; the check for left-over windows below would otherwise find its own.
    m_harness.reset();
    // A call trace of a test ends with it.
    qunsetenv("DIAG_SIM_TRACE");
    // Retried because closed windows may be deleted only from the event loop, which this wait
    // runs. A window that stays fails the test that left it, not the next one.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Starts from the base profile each time, so changes of an earlier call are gone unless they are
// passed again. The merge is one level deep: a member in changes replaces the whole member of the
// base, which is why tests that alter one StatusBar entry spell out the others too.
bool tst_LiveDialog::writeProfile(const QString& base, const QJsonObject& changes)
{
    QJsonObject profile = readProfile(base);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        profile.insert(it.key(), it.value());
    // Written aside and renamed over: the library never reads half a file.
    QSaveFile file(profilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check of its own: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the previous profile in place.
    file.write(QJsonDocument(profile).toJson());
    return file.commit();
}

// Returns the folder to hand to the harness, or an empty string when the fixture cannot be read or
// the copy cannot be written in full; callers check for that before they go on. An empty item
// removes the setting.
QString tst_LiveDialog::configWithPeriod(const QString& item)
{
    QFile fixture(PluginFixture::dataPath(QStringLiteral("config-live/plugins/DiagnosisPlugin/DiagnosisConfig.xml")));
    if (!fixture.open(QIODevice::ReadOnly))
        return QString();
    QByteArray text = fixture.readAll();
    // Matches the fixture's line byte for byte, with its eight leading blanks and its newline. If
    // the fixture is laid out differently, nothing is replaced and the copy keeps the 400 ms
    // period, so an item passed in needs its own indentation and newline as well.
    text.replace("        <item name=\"LiveUpdateMs\" value=\"400\"/>\n", item.toUtf8());
    const QString folder = m_dir->filePath(QStringLiteral("config"));
    // The copy needs the same folders below its root as the fixture has below config-live, because
    // the harness is given only the root.
    QDir().mkpath(folder + QStringLiteral("/plugins/DiagnosisPlugin"));
    QFile file(folder + QStringLiteral("/plugins/DiagnosisPlugin/DiagnosisConfig.xml"));
    // A short write counts as a failure. The file is closed when the function returns, so the text
    // is on disk before a harness reads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return folder;
}

void tst_LiveDialog::pageFollowsTheDevice_data()
{
    // The change column holds members for writeProfile(); before and after are the texts of the
    // row's label around that change. A tab of -1 means the dialog has no tabs to switch.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The level index turns into dBm in steps of two from -113: 25 gives -113 + 2 * 25 = -63. The
    // other tests rest on the same scale, with 10 giving -93 and 0 giving -113.
    QTest::newRow("signal level on Network status")
        << "lte" << 1 << "RSSI" << QByteArray(R"({"NetSrv_GetRowRSSI": {"sRSSI": 25, "sQuality": 99}})")
        << "-75dBm" << "-63dBm";
    // The change replaces the whole member, so the base profile's reading goes and only the
    // failing return code is left. The row must fall to Unknown and not keep its last good value.
    QTest::newRow("a value going Unknown")
        << "lte" << 1 << "RSRP" << QByteArray(R"({"NetSrv_GetLteSignalQuality": {"ret": 1}})") << "-95"
        << "IDS_MAINFRM_UNKNOWN";
    // A marked page is not reloaded on a tab switch, but the page in front follows all the same.
    QTest::newRow("firmware on Device")
        << "lte" << 0 << "Fireware version"
        << QByteArray(R"({"DevSrv_GetFirmwareVersion": {"szFirmwareVersion": "FW-2.0", "szHardwareVersion": "HW-B"}})")
        << "FW-1.0" << "FW-2.0";
    QTest::newRow("CDMA dialog") << "cdma" << -1 << "IDS_MAINFRM_VOLTAGE"
                                 << QByteArray(R"({"DevSrv_GetVoltage": {"value": 3650}})") << "3700" << "3650";
}

void tst_LiveDialog::pageFollowsTheDevice()
{
    QFETCH(QString, profile);
    QFETCH(int, tab);
    QFETCH(QString, row);
    QFETCH(QByteArray, change);
    QFETCH(QString, before);
    QFETCH(QString, after);

    const QuietLog quiet;
    // The CDMA row gets its starting voltage from here, so the "before" text of 3700 does not
    // depend on what the base profile holds. The network rows start from the base as it is.
    QJsonObject start;
    if (profile == QLatin1String("cdma"))
        start = parse(R"({"DevSrv_GetVoltage": {"value": 3700}})");
    QVERIFY(writeProfile(profile, start));
    m_harness = std::make_unique<PluginHarness>(QStringLiteral("config-live"), profilePath());
    QVERIFY(m_harness->showWindow());
    // The page is brought to the front before its label is read, since only the page in front is
    // expected to follow the device.
    if (tab >= 0) {
        auto* tabs = m_harness->find<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"));
        QVERIFY(tabs);
        tabs->setCurrentIndex(tab);
    }
    QLabel* value = m_harness->find<QLabel*>(valueName(row));
    QVERIFY(value);
    QCOMPARE(value->text(), before);
    auto* live = m_harness->host()->findChild<DiagnosticsLiveUpdate*>();
    QVERIFY(live);
    // Ties the constant to the fixture: with another period in the file, the time limit below
    // would no longer mean one period.
    QCOMPARE(live->periodMs(), kPeriodMs);

    // Built on the starting members because writeProfile() begins from the base again. In the CDMA
    // row the changed voltage has the same key and replaces the 3700.
    QJsonObject edited = start;
    const QJsonObject extra = parse(change);
    for (auto it = extra.begin(); it != extra.end(); ++it)
        edited.insert(it.key(), it.value());
    QElapsedTimer clock;
    clock.start();
    // Attached before the profile is written, and no events run between here and the wait below,
    // so the count covers exactly the updates that could have seen the edit.
    QSignalSpy updates(live, &DiagnosticsLiveUpdate::due);
    QVERIFY(writeProfile(profile, edited));
    QTRY_COMPARE_WITH_TIMEOUT(value->text(), after, kFollowTimeoutMs);
    // Within one period, however loaded the machine: the first update after the change shows it, not
    // a later one (a reading kept from before the change would show it one period late).
    QCOMPARE(updates.count(), 1);
    qInfo("followed after %lld ms (period %d ms)", clock.elapsed(), kPeriodMs);
}

void tst_LiveDialog::withoutTheSettingNothingRuns_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("pauseButton");

    QTest::newRow("network dialog") << "lte" << "DiagnosticsUIPlugin_pushButtonPause";
    QTest::newRow("CDMA dialog") << "cdma" << "DiagnosticsUIPlugin_pushButtonCdmaPause";
}

void tst_LiveDialog::withoutTheSettingNothingRuns()
{
    QFETCH(QString, profile);
    QFETCH(QString, pauseButton);

    // An empty item takes the LiveUpdateMs line out altogether, unlike the "empty" row of
    // unusablePeriods, where the item is there without a value.
    const QString config = configWithPeriod(QString());
    QVERIFY(!config.isEmpty());
    QVERIFY(writeProfile(profile, QJsonObject()));
    // Started before the dialog opens so that the reads of the first page are counted; they are
    // the baseline for the comparisons after the wait.
    const CallTrace trace;
    m_harness = std::make_unique<PluginHarness>(config, profilePath());
    LogCapture log;
    QVERIFY(m_harness->showWindow());
    const QStringList linesAtOpen = log.untimedLines();
    // The first page's reads: the IMEI row of the Device page, the voltage row of the CDMA list.
    const int imeiCalls = trace.count(QStringLiteral("DevSrv_GetImeiInfo"));
    const int voltageCalls = trace.count(QStringLiteral("DevSrv_GetVoltage"));
    // Each dialog is expected to make at least one of the two calls. Without this check, a trace
    // that recorded nothing would pass the comparisons below as 0 equal to 0.
    QVERIFY(imeiCalls + voltageCalls > 0);

    // 3 * 400 = 1200 ms, long enough for several updates if a timer were running at the fixture's
    // usual period.
    QTest::qWait(3 * kPeriodMs);
    QVERIFY(!m_harness->find<QPushButton*>(pauseButton));
    QVERIFY(!m_harness->find<DiagnosticsSignalPlot*>(QStringLiteral("DiagnosticsUIPlugin_signalHistory")));
    ExtendDialog* frame = m_harness->frame();
    QVERIFY(frame);
    // Searches the whole tree below the frame, so a timer owned by a page or by a helper object is
    // found too.
    QVERIFY(frame->findChildren<QTimer*>().isEmpty());
    QCOMPARE(trace.count(QStringLiteral("DevSrv_GetImeiInfo")), imeiCalls);
    QCOMPARE(trace.count(QStringLiteral("DevSrv_GetVoltage")), voltageCalls);
    QCOMPARE(log.untimedLines(), linesAtOpen);
}

void tst_LiveDialog::unusablePeriods_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("live");

    // The limits are inclusive at both ends: 250 and 3600000 are accepted, 249 and 3600001 are
    // refused. Blanks around a number do not matter.
    QTest::newRow("shortest") << "250" << true;
    QTest::newRow("blanks around") << " 2000 " << true;
    QTest::newRow("an hour") << "3600000" << true;
    QTest::newRow("too short") << "249" << false;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("negative") << "-2000" << false;
    QTest::newRow("over an hour") << "3600001" << false;
    // Larger than 2147483647, the top of a 32-bit int, so it must be refused and not wrap round to
    // some period that looks usable.
    QTest::newRow("beyond int") << "99999999999" << false;
    // Text after the digits makes the whole value unusable; it is not read as 2.
    QTest::newRow("a unit") << "2s" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_LiveDialog::unusablePeriods()
{
    QFETCH(QString, value);
    QFETCH(bool, live);

    const QuietLog quiet;
    const QString config =
        configWithPeriod(QStringLiteral("        <item name=\"LiveUpdateMs\" value=\"%1\"/>\n").arg(value));
    QVERIFY(!config.isEmpty());
    QVERIFY(writeProfile(QStringLiteral("lte"), QJsonObject()));
    m_harness = std::make_unique<PluginHarness>(config, profilePath());
    // Starts after the harness is built and just before the dialog is shown, so the one line
    // counted below has to come from opening the dialog.
    LogCapture log;
    QVERIFY(m_harness->showWindow());
    // The Pause button is the visible sign of a live dialog: it exists only when the period was
    // accepted.
    QCOMPARE(m_harness->find<QPushButton*>(QStringLiteral("DiagnosticsUIPlugin_pushButtonPause")) != nullptr, live);
    // Said once, with the text that was found, and the dialog opens as it always did.
    QCOMPARE(log.count(QStringLiteral("is not a period in milliseconds")), live ? 0 : 1);
    if (!live)
        QVERIFY(log.contains(QStringLiteral("LiveUpdateMs \"%1\"").arg(value)));
}

// Two rows change in one edit while text is selected in one of them. The other row shows that an
// update has run, which the held row cannot show because it must not move.
void tst_LiveDialog::selectionAndFocusStay()
{
    const QuietLog quiet;
    QVERIFY(writeProfile(QStringLiteral("lte"), QJsonObject()));
    m_harness = std::make_unique<PluginHarness>(QStringLiteral("config-live"), profilePath());
    QVERIFY(m_harness->showWindow());
    auto* tabs = m_harness->find<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"));
    tabs->setCurrentIndex(1);
    QLabel* rssi = m_harness->find<QLabel*>(valueName(QStringLiteral("RSSI")));
    QLabel* name = m_harness->find<QLabel*>(valueName(QStringLiteral("Network name")));
    QVERIFY(rssi && name);
    // A widget takes the focus only in an active window, so without this the focus checks below
    // would say nothing about the live update.
    QApplication::setActiveWindow(m_harness->frame());
    QVERIFY(QTest::qWaitForWindowActive(m_harness->frame()));
    rssi->setFocus();
    // Three characters from the start of "-75dBm", that is "-75": what a person would select to
    // copy the number.
    rssi->setSelection(0, 3);
    QCOMPARE(rssi->selectedText(), QStringLiteral("-75"));

    QVERIFY(writeProfile(QStringLiteral("lte"),
                         parse(R"({"NetSrv_GetRowRSSI": {"sRSSI": 25, "sQuality": 99},
                                   "StatusBar": {"IGetServiceName": {"ret": 0, "value": "OtherNet"},
                                                 "IGetNetworkType": {"ret": 0, "value": "LTE"}, "IIsLTENetwork": true}})")));
    QTRY_COMPARE_WITH_TIMEOUT(name->text(), QStringLiteral("OtherNet"), kFollowTimeoutMs);
    // One more period, so the selection has to survive a further update and not just the one that
    // changed the network name.
    QTest::qWait(kPeriodMs);
    // The row being copied holds still; the focus stays where the person put it.
    QCOMPARE(rssi->text(), QStringLiteral("-75dBm"));
    QCOMPARE(rssi->selectedText(), QStringLiteral("-75"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rssi));
    QCOMPARE(tabs->currentIndex(), 1);

    // Let go, it follows again.
    rssi->setSelection(0, 0);
    // A selection of length zero is no selection. The profile is not written again: the -63 waited
    // for next is the edit that was held back, picked up by an ordinary update.
    QVERIFY(!rssi->hasSelectedText());
    QTRY_COMPARE_WITH_TIMEOUT(rssi->text(), QStringLiteral("-63dBm"), kFollowTimeoutMs);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rssi));
}

// The level goes from -75 to -63 to -93, a different value for each step, so each check shows
// which read put the text there.
void tst_LiveDialog::pauseStopsAndRefreshStillReads()
{
    const QuietLog quiet;
    QVERIFY(writeProfile(QStringLiteral("lte"), QJsonObject()));
    m_harness = std::make_unique<PluginHarness>(QStringLiteral("config-live"), profilePath());
    QVERIFY(m_harness->showWindow());
    m_harness->find<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"))->setCurrentIndex(1);
    QLabel* rssi = m_harness->find<QLabel*>(valueName(QStringLiteral("RSSI")));
    auto* pause = m_harness->find<QPushButton*>(QStringLiteral("DiagnosticsUIPlugin_pushButtonPause"));
    auto* refresh = m_harness->find<QPushButton*>(QStringLiteral("DiagnosticsUIPlugin_pushButtonRefresh"));
    QVERIFY(rssi && pause && refresh);
    QVERIFY(pause->isCheckable());

    pause->click();
    QVERIFY(pause->isChecked());
    QVERIFY(writeProfile(QStringLiteral("lte"), parse(R"({"NetSrv_GetRowRSSI": {"sRSSI": 25, "sQuality": 99}})")));
    // Three periods pass with the new level already in the profile; a timer still running would
    // have put -63 on the page.
    QTest::qWait(3 * kPeriodMs);
    QCOMPARE(rssi->text(), QStringLiteral("-75dBm"));
    refresh->click();
    // Compared straight after the click with no wait in between: Refresh reads before click()
    // returns, and it does so while paused.
    QCOMPARE(rssi->text(), QStringLiteral("-63dBm"));

    // Going on again reads at once, not a period later.
    QVERIFY(writeProfile(QStringLiteral("lte"), parse(R"({"NetSrv_GetRowRSSI": {"sRSSI": 10, "sQuality": 99}})")));
    // The second click lets the button go. No events run before the label is compared, so -93,
    // which is -113 + 2 * 10, can only come from a read made inside the click.
    pause->click();
    QVERIFY(!pause->isChecked());
    QCOMPARE(rssi->text(), QStringLiteral("-93dBm"));
}

void tst_LiveDialog::saveWritesTheMomentOfSave()
{
    const QuietLog quiet;
    QVERIFY(writeProfile(QStringLiteral("lte"), QJsonObject()));
    m_harness = std::make_unique<PluginHarness>(QStringLiteral("config-live"), profilePath());
    // Collects the messages from before the dialog opens, so the count at the end covers the whole
    // test.
    const MessageLog messages;
    QVERIFY(m_harness->showWindow());
    m_harness->find<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"))->setCurrentIndex(1);
    QLabel* rssi = m_harness->find<QLabel*>(valueName(QStringLiteral("RSSI")));
    auto* pause = m_harness->find<QPushButton*>(QStringLiteral("DiagnosticsUIPlugin_pushButtonPause"));
    QVERIFY(rssi && pause);
    // Paused, the page still shows the old level when Save is pressed.
    pause->click();
    QVERIFY(writeProfile(QStringLiteral("lte"), parse(R"({"NetSrv_GetRowRSSI": {"sRSSI": 25, "sQuality": 99}})")));
    QCOMPARE(rssi->text(), QStringLiteral("-75dBm"));

    const QString report = m_dir->filePath(QStringLiteral("report.txt"));
    // Has to exist before Save is clicked: the click returns only after the file dialog has been
    // answered, and the driver does the answering.
    SaveDialogDriver driver(report);
    m_harness->find<QPushButton*>(QStringLiteral("DiagnosticsUIPlugin_pushButtonSave"))->click();
    QVERIFY(driver.answered());
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The text report as for any configuration: the device at the moment of Save, nothing more.
    QCOMPARE(file.readAll(), QByteArray("IDS_TAB_DEVICE\n"
                                        "IDS_DIAG_IMEI 356938035643809\n"
                                        "IDS_DIAG_FIRMWARE_VERSION FW-1.0\n"
                                        "\n"
                                        "IDS_TAB_NETWORK_STATUS\n"
                                        "IDS_DIAG_NETWORK_NAME TestNet\n"
                                        "IDS_DIAG_RSSI -63dBm\n"
                                        "IDS_DIAG_RSRP -95\n"
                                        "IDS_DIAG_NETWORK_TYPE LTE\n"
                                        "\n"));
    // Exactly one message for one finished save; a second one would point to an error box or a
    // repeated export.
    QCOMPARE(messages.records.size(), 1);
}

void tst_LiveDialog::jsonReportCarriesTheHistory()
{
    const QuietLog quiet;
    QVERIFY(writeProfile(QStringLiteral("lte"), QJsonObject()));
    m_harness = std::make_unique<PluginHarness>(QStringLiteral("config-live"), profilePath());
    const MessageLog messages;
    // Chosen before the dialog is shown, so both saves below write JSON.
    QVERIFY(m_harness->plugin()->SetReportFormat(QStringLiteral("json")));
    QVERIFY(m_harness->showWindow());
    auto* save = m_harness->find<QPushButton*>(QStringLiteral("DiagnosticsUIPlugin_pushButtonSave"));
    auto* plot = m_harness->find<DiagnosticsSignalPlot*>(QStringLiteral("DiagnosticsUIPlugin_signalHistory"));
    QVERIFY(save && plot);
    // Saves under the given name and returns the parsed report. An unanswered dialog, a missing
    // file and bad JSON each give an empty object, so callers must look for a member that has to
    // be there. Each call makes a new driver for its own file dialog.
    const auto saved = [this, save](const QString& name) {
        const QString path = m_dir->filePath(name);
        SaveDialogDriver driver(path);
        save->click();
        QFile file(path);
        return driver.answered() && file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                                                   : QJsonObject();
    };

    // Saved at once: the rows say all the one sample would, and the report is the same every time.
    const QJsonObject atOnce = saved(QStringLiteral("at-once.json"));
    // Checked first because an empty object from a failed save would also lack signalHistory and
    // pass the next line.
    QVERIFY(atOnce.contains(QLatin1String("sections")));
    QVERIFY(!atOnce.contains(QLatin1String("signalHistory")));

    QVERIFY(writeProfile(QStringLiteral("lte"), parse(R"({"NetSrv_GetRowRSSI": {"sRSSI": 0, "sQuality": 99}})")));
    // Waits for at least three samples, so that the report has a history to carry and later
    // samples can show the new level of 0, which is -113 dBm.
    QTRY_VERIFY_WITH_TIMEOUT(plot->history().samples().size() >= 3, 3 * kFollowTimeoutMs);
    // Paused before saving because the file dialog runs events: an update in that time could add a
    // sample and make the counts of report and plot differ.
    m_harness->find<QPushButton*>(QStringLiteral("DiagnosticsUIPlugin_pushButtonPause"))->click();
    const QString path = m_dir->filePath(QStringLiteral("later.json"));
    const QJsonObject later = saved(QStringLiteral("later.json"));
    const QJsonArray samples = later.value(QLatin1String("signalHistory")).toObject().value(QLatin1String("samples")).toArray();
    // The plot holds at least three samples by now, so once the sizes agree, first() and last()
    // below have something to return.
    QCOMPARE(samples.size(), plot->history().samples().size());
    const QJsonObject first = samples.first().toObject();
    QCOMPARE(first.value(QLatin1String("technology")).toString(), QStringLiteral("LTE"));
    // The whole object is compared, so this also shows that an ordinary level carries no "bound"
    // member, unlike the lowest one.
    QCOMPARE(first.value(QLatin1String("levels")).toObject().value(QLatin1String("RSSI")).toObject(),
             QJsonObject({{"number", -75}, {"unit", "dBm"}}));
    // The lowest level the scale has: the device said "at most".
    QCOMPARE(samples.last().toObject().value(QLatin1String("levels")).toObject().value(QLatin1String("RSSI")).toObject(),
             QJsonObject({{"number", -113}, {"unit", "dBm"}, {"bound", "at-most"}}));
    QCOMPARE(messages.records.size(), 2);

    // And what the schema in docs/ says a report is, where python3-jsonschema is there to check it.
    QProcess check;
    check.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import jsonschema")});
    // Covers both a python3 that does not start and one without the module. The checks above have
    // passed by then, but the skip marks the whole test as skipped.
    if (!check.waitForFinished(10000) || check.exitCode() != 0)
        QSKIP("python3-jsonschema is not installed");
    QProcess validate;
    validate.start(QStringLiteral(DIAG_SOURCE_DIR "/tests/validate-json-schema"),
                   {QStringLiteral(DIAG_SOURCE_DIR "/docs/diagnostics-report.schema.json"), path});
    QVERIFY(validate.waitForFinished(20000));
    // The script's output becomes the failure text, so the reason for a refused report is in the
    // test log.
    QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
}

void tst_LiveDialog::logKeepsOneLinePerUpdate()
{
    QVERIFY(writeProfile(QStringLiteral("lte"), QJsonObject()));
    m_harness = std::make_unique<PluginHarness>(QStringLiteral("config-live"), profilePath());
    QVERIFY(m_harness->showWindow());
    m_harness->find<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"))->setCurrentIndex(1);
    // Starts after opening and the tab switch, whose own lines are allowed; what it holds
    // afterwards comes from the updates.
    LogCapture log;
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("onLiveUpdate: called")) >= 2, 3 * kFollowTimeoutMs);
    // The reads behind each update write nothing: no call framing, no getter lines.
    const QStringList lines = log.untimedLines();
    for (const QString& line : lines) {
        // Only lines from the plugin's sources are held to the rule; lines from elsewhere, such as
        // the host, may appear among them.
        if (line.contains(QLatin1String("src/DiagnosisPlugin/")))
            QVERIFY2(line.contains(QLatin1String("onLiveUpdate: called")), qPrintable(line));
    }
}

void tst_LiveDialog::historyFollowsTheSignal()
{
    const QuietLog quiet;
    QVERIFY(writeProfile(QStringLiteral("lte"), QJsonObject()));
    m_harness = std::make_unique<PluginHarness>(QStringLiteral("config-live"), profilePath());
    QVERIFY(m_harness->showWindow());
    auto* tabs = m_harness->find<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"));
    auto* plot = m_harness->find<DiagnosticsSignalPlot*>(QStringLiteral("DiagnosticsUIPlugin_signalHistory"));
    QVERIFY(tabs && plot);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(2), QStringLiteral("IDS_TAB_SIGNAL_HISTORY"));
    tabs->setCurrentIndex(2);
    QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(plot));

    // The history starts with the dialog.
    const auto& samples = plot->history().samples();
    // samples refers to the plot's own list, so the waits below see new entries without fetching
    // it again.
    QVERIFY(!samples.isEmpty());
    QCOMPARE(samples.constFirst().values[DiagnosticsSignalHistory::Rssi], -75.0f);
    QCOMPARE(samples.constFirst().values[DiagnosticsSignalHistory::Rsrp], -95.0f);
    QCOMPARE(samples.constFirst().technology, QStringLiteral("LTE"));

    // The network changes to WCDMA and the level becomes unreadable: a marked change, a gap, and no
    // LTE measurement outside LTE.
    QVERIFY(writeProfile(QStringLiteral("lte"),
                         parse(R"({"NetSrv_GetRowRSSI": {"ret": 1},
                                   "StatusBar": {"IGetServiceName": {"ret": 0, "value": "TestNet"},
                                                 "IGetNetworkType": {"ret": 0, "value": "WCDMA"}, "IIsLTENetwork": false}})")));
    QTRY_VERIFY_WITH_TIMEOUT(samples.constLast().technology == QLatin1String("WCDMA"), kFollowTimeoutMs);
    // Taken after the wait, not before: a reference to one sample could go stale while events run
    // and the list grows. No events run between here and its last use.
    const DiagnosticsSignalHistory::Sample& last = samples.constLast();
    // A missing level is stored as NaN, which equals nothing, itself included, so it has to be
    // tested with isnan() and not compared.
    QVERIFY(std::isnan(last.values[DiagnosticsSignalHistory::Rssi]));
    // The edit leaves the LTE quality reading of the base profile in place, so this level is
    // missing because the network is no longer LTE, not because the read failed.
    QVERIFY(std::isnan(last.values[DiagnosticsSignalHistory::Rsrp]));
    QVERIFY2(last.change.contains(QStringLiteral("LTE \u2192 WCDMA")), qPrintable(last.change));
    // Read in the background, whichever page is in front; the page itself is not loaded as rows.
    QCOMPARE(tabs->currentIndex(), 2);
}

void tst_LiveDialog::historyTakesTheLibrarysOwnLevels()
{
    const QuietLog quiet;
    // Tenths of a dB from the library's own functions; the primary carrier on LTE band 3, then on NR n78.
    const QByteArray radio = R"({"NetSrv_GetRadioSignal": {"ret": 0, "nLteSinr": 135, "nNrRsrp": -880, "nNrRsrq": -110,
                                                           "nNrSinr": -2147483648},
                               "NetSrv_GetRadioCells": {"ret": 0, "cells": [
                                   {"nRole": 2, "nAcT": 7, "nBand": 20, "nPCI": 287},
                                   {"nRole": 0, "nAcT": 7, "nBand": 3, "nPCI": 101}]}})";
    QVERIFY(writeProfile(QStringLiteral("lte"), parse(radio)));
    m_harness = std::make_unique<PluginHarness>(QStringLiteral("config-live"), profilePath());
    QVERIFY(m_harness->showWindow());
    auto* plot = m_harness->find<DiagnosticsSignalPlot*>(QStringLiteral("DiagnosticsUIPlugin_signalHistory"));
    QVERIFY(plot);
    const auto& samples = plot->history().samples();
    QVERIFY(!samples.isEmpty());
    const DiagnosticsSignalHistory::Sample& first = samples.constFirst();
    // Tenths become whole units: 135 gives 13.5, and below it -880 gives -88.0 and -110 gives
    // -11.0.
    QCOMPARE(first.values[DiagnosticsSignalHistory::Sinr], 13.5f);
    QCOMPARE(first.values[DiagnosticsSignalHistory::NrRsrp], -88.0f);
    QCOMPARE(first.values[DiagnosticsSignalHistory::NrRsrq], -11.0f);
    // A value the device did not give stays Unknown, not the library's "no value" number.
    QVERIFY(std::isnan(first.values[DiagnosticsSignalHistory::NrSinr]));
    // The profile lists the band 20 cell first; band 3 is expected because its cell has role 0.
    // Taking simply the first cell would give 20.
    QCOMPARE(first.band, QStringLiteral("3"));

    QJsonObject moved = parse(radio);
    // Replaces the cell list alone, so the signal levels stay the same and the band is what moves.
    // The technology number 11 puts the "n" before the 78.
    moved.insert(QStringLiteral("NetSrv_GetRadioCells"),
                 parse(R"({"ret": 0, "cells": [{"nRole": 0, "nAcT": 11, "nBand": 78, "nPCI": 503}]})"));
    QVERIFY(writeProfile(QStringLiteral("lte"), moved));
    QTRY_VERIFY_WITH_TIMEOUT(samples.constLast().band == QLatin1String("n78"), kFollowTimeoutMs);
    // changed is a set of flags, so the bit is tested by itself: other changes may be marked on
    // the same sample.
    QVERIFY(samples.constLast().changed & DiagnosticsSignalHistory::BandChanged);
    QVERIFY2(samples.constLast().change.contains(QStringLiteral("3 \u2192 n78")), qPrintable(samples.constLast().change));
}

void tst_LiveDialog::deviceAwayIsUnknownAndAGap()
{
    const QuietLog quiet;
    QVERIFY(writeProfile(QStringLiteral("lte"), QJsonObject()));
    m_harness = std::make_unique<PluginHarness>(QStringLiteral("config-live"), profilePath());
    QVERIFY(m_harness->showWindow());
    m_harness->find<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"))->setCurrentIndex(1);
    QLabel* rssi = m_harness->find<QLabel*>(valueName(QStringLiteral("RSSI")));
    auto* plot = m_harness->find<DiagnosticsSignalPlot*>(QStringLiteral("DiagnosticsUIPlugin_signalHistory"));
    QVERIFY(rssi && plot);
    QCOMPARE(rssi->text(), QStringLiteral("-75dBm"));

    // The device goes: the page shows Unknown without asking it, and the history reads nothing.
    const CallTrace trace;
    SimDevice_FireEvent(6601);
    // Returns once the library has delivered the event from its own thread. What the plugin queued
    // for the GUI thread still has to run, and the wait below lets it.
    SimDevice_WaitIdle();
    QTRY_COMPARE_WITH_TIMEOUT(rssi->text(), QStringLiteral("IDS_MAINFRM_UNKNOWN"), kFollowTimeoutMs);
    // Counted only once the page shows Unknown, when the plugin has surely taken in the event; a
    // count taken earlier could miss a sample still on its way.
    const int samplesWhileAway = plot->history().samples().size();
    QTest::qWait(2 * kPeriodMs);
    QCOMPARE(plot->history().samples().size(), samplesWhileAway);
    // The trace began after the page was loaded, so the opening reads are not in it and zero means
    // the device was not asked at all while away.
    QCOMPARE(trace.count(QStringLiteral("NetSrv_GetRowRSSI")), 0);

    // Back again: the page follows, and the history goes on after a gap.
    SimDevice_FireEvent(6000);
    SimDevice_WaitIdle();
    QTRY_COMPARE_WITH_TIMEOUT(rssi->text(), QStringLiteral("-75dBm"), kFollowTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(plot->history().samples().size() > samplesWhileAway, kFollowTimeoutMs);
    // The old size is the index of the first new sample: with 4 samples before, at(4) is the
    // fifth. That one carries the mark, so the plot does not join the levels on both sides of the
    // absence.
    QVERIFY(plot->history().samples().at(samplesWhileAway).afterGap);
    // Shows that the trace does record this call, which gives the zero above its meaning.
    QVERIFY(trace.count(QStringLiteral("NetSrv_GetRowRSSI")) > 0);
}

// Creates a QApplication, which the widgets need. The moc file is included after it because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(tst_LiveDialog)
#include "tst_livedialog.moc"
