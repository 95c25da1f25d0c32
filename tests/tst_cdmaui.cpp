// Tests of the CDMA diagnostics dialog against the simulated device: row choice, values, relabelling,
// refresh, dialog lifetime and the text export.
#include "DiagnosticsCdmaUI.h"
#include "DiagnosticsConfigParse.h"
#include "DiagnosticsUILogic.h"
#include "DiagnosticsValueLabel.h"
#include "HostCore.h"
#include "FileSizeLimit.h"
#include "LayoutRow.h"
#include "LogCapture.h"
#include "MessageBoxCheck.h"
#include "SaveDialogDriver.h"
#include "WidgetProperty.h"
#include "host/CommonUtils.h"
#include "host/ExtendDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace
{
// Row labels are named by this prefix plus the row's key, and value labels add "Value" at the end:
// the ESN row is DiagnosticsUIPlugin_labelIDS_MAINFRM_ESN with
// DiagnosticsUIPlugin_labelIDS_MAINFRM_ESNValue beside it. The lookup helpers build these names
// and rowKeys() strips the prefix again, so a renamed label in the dialog shows up as a missing
// row here.
const QString kLabelPrefix = QStringLiteral("DiagnosticsUIPlugin_label");
// The start of the expected log lines, up to the method name. The tests compare whole lines after
// LogCapture has dropped the time, so path, separators and spaces must match exactly.
const QString kLogPrefix = QStringLiteral("T: ../../src/DiagnosisPlugin/DiagnosticsCdmaUI: ");

// These keys serve twice: they identify a row, and with no translation loaded they are also the
// text the row displays. The ESN row is the exception, since its displayed text changes with the
// kind of ESN while its key stays the same.
const QString kSimMessages = QStringLiteral("IDS_MAINFRM_SIM_MESSAGE_CONTENT_PROMPT");
const QString kSimContacts = QStringLiteral("IDS_MAINFRM_SIM_CONTACT_CONTENT");
const QString kDeviceMessages = QStringLiteral("IDS_MAINFRM_NV_MESSAGE_CONTENT");
const QString kDeviceContacts = QStringLiteral("IDS_MAINFRM_NV_CONTACT_CONTENT");
const QString kImsi = QStringLiteral("IDS_MAINFRM_IMSI");
const QString kFirmware = QStringLiteral("IDS_MAINFRM_FIRMWARE_VERSION");
const QString kHardware = QStringLiteral("IDS_MAINFRM_HARDWARE_VERSION");
const QString kVoltage = QStringLiteral("IDS_MAINFRM_VOLTAGE");
const QString kPrl = QStringLiteral("IDS_DIAGNOSE_PRL_VER");
const QString kCarriers = QStringLiteral("IDS_NUM_CARRIERS_PROMPT");
const QString kEsn = QStringLiteral("IDS_MAINFRM_ESN");
const QString kMeid = QStringLiteral("IDS_DIAGNOSE_MEID");
// The value a row gets when the device gives no answer. The carrier count has its own text,
// kCarriersNa, so the two must not be swapped in expectations.
const QString kUnknown = QStringLiteral("IDS_MAINFRM_UNKNOWN");
const QString kCarriersNa = QStringLiteral("IDS_CARRIERS_NUM_NA");

// Rows the fixture configuration switches on, in display order (no device condition applied).
const QStringList kConfiguredRows = {kSimMessages, kSimContacts, kDeviceMessages, kImsi,  kFirmware,
                                     kVoltage,     kPrl,         kCarriers,       kEsn,   kMeid};

// The English labels under which the configuration switches the CDMA rows on.
const QStringList kSettingLabels = {
    "Messages in SIM/USIM", "Contacts in SIM/USIM", "Messages in device", "Contacts in device",
    "IMSI Number",          "Firmware Version",     "Hardware Version",   "Voltage(Millivolt)",
    "PRL Version",          "Carriers",             "ESN",                "MEID"};

// Takes the place of the whole DevSrv_GetSimStatus entry when passed through patched(). A dialog
// opened on this device lacks both card rows.
const char kRoaming[] = R"({"DevSrv_GetSimStatus": {"status": 240}})";
// Carries the same MEID as the fixture device, so when the MEID row disappears it is the ESN that
// decided it and not a missing MEID.
const char kRealEsn[] = R"({"DevSrv_GetESN": {"szEsn": "9F001234", "szMeid": "A0000012345678"}})";
// Every text at the length of its buffer, none with a space to wrap at.
const char kLongValues[] = R"({"DevSrv_GetImsiInfo": {"ret": 0, "text": "310005123456789012345678"},
    "DevSrv_GetFirmwareVersion": {"ret": 0, "szFirmwareVersion": "C1X.205.03.00.11-BUILD-0123456789ABCDEFGH",
                                  "szHardwareVersion": "CD1X-E2-REV-C-0123456789ABCDEFGHIJKLMNOP"},
    "NetSrv_GetPrlVer": {"ret": 0, "text": "PRL-10423-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789ABCDEFGH"}})";

// Takes the list by value, so the shared kConfiguredRows stays whole. The order of the remaining
// rows is kept, which matters because the tests compare lists position by position; a key that is
// not in the list is ignored.
QStringList without(QStringList rows, const QStringList& removed)
{
    for (const QString& key : removed)
        rows.removeAll(key);
    return rows;
}

// A file that cannot be opened reads as an empty array, just like an empty file. Tests for which
// the difference counts also check the result of saveFile() or QFile::exists().
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A failing check here marks the running test as failed but returns from this helper alone; the
// calling test carries on with its next line. The file is closed, and so flushed, when the
// function returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

}

// The ways a person or the host closes the dialog.
enum class CloseWay { CancelButton, FrameClosed, CloseCdmaDiagWidget, EscapeKey };
// Lets CloseWay travel in a QVariant, which the data column and QFETCH of closeWays need. The
// macro specialises a Qt template and therefore has to stand outside any namespace.
Q_DECLARE_METATYPE(CloseWay)

class tst_CdmaUI : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() and cleanupTestCase() once for the suite, but init() and
    // cleanup() around each data row, also when the row fails. State shared by the rows of a test
    // therefore has to be set in the test itself.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void singletonAndLogLines();
    void rowList_data();
    void rowList();
    void showTextRule_data();
    void showTextRule();
    void values_data();
    void values();
    void relabel_data();
    void relabel();
    void refreshRereadsValuesKeepsRows();
    void widgetTree();
    void widgetProperties_data();
    void widgetProperties();
    void saveButtonRule_data();
    void saveButtonRule();
    void zeroRows();
    void valuesSelectableAndCopied();
    void closeWays_data();
    void closeWays();
    void reopenBuildsFreshDialog();
    void secondOpenWhileOpen();
    void parentDeletedWhileOpen();
    void exportLayout_data();
    void exportLayout();
    void exportLabelsAsShownValuesFresh();
    void exportWithoutDialog_data();
    void exportWithoutDialog();
    void saveButtonFlow_data();
    void saveButtonFlow();
    void dialogBoundedByScreen_data();
    void dialogBoundedByScreen();

private:
    static QHash<QString, QString>* settings();
    static QString qmFile(const QString& name);
    void useDevice(const QJsonObject& device);
    QJsonObject patched(const QString& patch) const;
    void showOnly(const QStringList& settingLabels);
    bool openDialog();
    ExtendDialog* frame() const;
    QWidget* mainWidget() const;
    QStringList rowKeys() const;
    QString nameText(const QString& key) const;
    QString valueText(const QString& key) const;
    QPushButton* button(const QString& name) const;

    // The fixture device as read at the start. Tests change copies made by patched(), so init()
    // can always put this one back.
    QJsonObject m_baseDevice;
    // A copy of the parser's settings taken before the first test. cleanup() writes it back, which
    // is why tests may add and remove settings without undoing it themselves.
    QHash<QString, QString> m_savedSettings;
    // Created by init() and deleted by cleanup(). The dialogs are opened as its children, and
    // frame() searches there, so a dialog opened on another parent is not found by the helpers.
    QWidget* m_parent = nullptr;
    // Borrowed from DiagnosticsCdmaUI, never deleted through this pointer. cleanup() resets it
    // right after DestroyInstance() so that no test starts with a stale address.
    DiagnosticsCdmaUI* m_cdma = nullptr;
    // Filled by the sink that initTestCase() installs. init() empties it, so a size of 1 means
    // exactly one message since the current data row began.
    QList<HostMessageRecord> m_messages;
    // Counts the profile writes of the whole run and is not reset between tests. Starting again at
    // zero would let a new profile carry an earlier time than the one before it.
    int m_profileGeneration = 0;
};

// The instance is taken and released within the call, which leaves the suite's own hold as it was.
// The returned pointer is good only while that hold lasts, so it must not be used after
// cleanupTestCase() has released the parser.
QHash<QString, QString>* tst_CdmaUI::settings()
{
    // Borrow the parser's live settings, which the dialog reads each time it is opened; the suite
    // holds the parser for its whole run (initTestCase).
    DiagnosticsConfigParse* parser = DiagnosticsConfigParse::GetInstance();
    QHash<QString, QString>* hash = parser->GetSettingInformation();
    DiagnosticsConfigParse::DestroyInstance();
    return hash;
}

// Expects the bare name: "cdma_sim" becomes cdma_sim.qm in the directory the build passes as
// CDMA_QM_DIR.
QString tst_CdmaUI::qmFile(const QString& name)
{
    return QStringLiteral(CDMA_QM_DIR "/") + name + QStringLiteral(".qm");
}

// Replaces the whole profile file that DIAG_DEVICE_PROFILE names. Call it before openDialog() to
// influence which rows are built; with a dialog already open the new values appear after Refresh.
void tst_CdmaUI::useDevice(const QJsonObject& device)
{
    const QString path = qEnvironmentVariable("DIAG_DEVICE_PROFILE");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(QJsonDocument(device).toJson());
    // The bytes must reach the file before its time is set. Data still in the buffer would be
    // written on closing and move the modification time back to the present, undoing the later
    // stamp.
    file.flush();
    // A strictly later modification time, so the simulated device notices every change.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(++m_profileGeneration),
                             QFileDevice::FileModificationTime));
}

// Merges on the top level only: an entry in the patch replaces the base entry of that name as a
// whole, it is not combined with it. With {"DevSrv_GetVoltage": {"value": 3800}} the new voltage
// entry holds nothing but that value, while all other calls answer as in the fixture.
QJsonObject tst_CdmaUI::patched(const QString& patch) const
{
    QJsonObject device = m_baseDevice;
    // Text that is not valid JSON gives an empty object here, and the result is then the unchanged
    // base device. A patch with a typing error thus behaves like "{}".
    const QJsonObject changes = QJsonDocument::fromJson(patch.toUtf8()).object();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        // A null takes the entry out altogether instead of storing a null. The data rows named
        // "unreadable" use this to get a device without an answer for that call.
        if (it.value().isNull())
            device.remove(it.key());
        else
            device.insert(it.key(), it.value());
    }
    return device;
}

// All twelve row settings are removed first, so the fixture's own choice does not mix with the
// given one. Other settings such as SaveButton are untouched. The dialog reads the settings when
// it opens, so this has to come before openDialog().
void tst_CdmaUI::showOnly(const QStringList& settingLabels)
{
    for (const QString& label : kSettingLabels)
        settings()->remove(label);
    for (const QString& label : settingLabels)
        settings()->insert(label, QStringLiteral("true"));
}

// Keeps the instance in m_cdma before showing it, so that a test can query the object afterwards.
// Returns false when there is no instance or the dialog could not be shown.
bool tst_CdmaUI::openDialog()
{
    m_cdma = DiagnosticsCdmaUI::CreateInstance();
    return m_cdma && m_cdma->ShowCdmaDiagWidget(m_parent);
}

// A closed dialog is deleted later through the event loop and until then is still a child of
// m_parent under the same name. The visibility check skips such a leftover, so after a reopen the
// new frame is returned; null means that none is open.
ExtendDialog* tst_CdmaUI::frame() const
{
    const auto frames = m_parent->findChildren<ExtendDialog*>(QStringLiteral("DiagnosticsUIPlugin_dialogCdma"),
                                                              Qt::FindDirectChildrenOnly);
    for (ExtendDialog* candidate : frames) {
        if (candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// Returns null when no dialog is visible. The helpers below accept that and answer with a marker
// text or null, so a test fails on a comparison instead of crashing.
QWidget* tst_CdmaUI::mainWidget() const
{
    ExtendDialog* dialog = frame();
    return dialog ? dialog->findChild<QWidget*>(QStringLiteral("DiagnosticsUIPlugin_widgetCdmaDiagnostic")) : nullptr;
}

// Walks the form from top to bottom, so the result also proves the display order. A missing form
// gives "<no row form>" and not an empty list, because an empty list is the correct answer when no
// row is switched on.
QStringList tst_CdmaUI::rowKeys() const
{
    QWidget* main = mainWidget();
    QFrame* rows = main ? main->findChild<QFrame*>(QStringLiteral("DiagnosticsUIPlugin_frameCdmaDiag")) : nullptr;
    auto* form = rows ? qobject_cast<QFormLayout*>(rows->layout()) : nullptr;
    if (!form)
        return {QStringLiteral("<no row form>")};
    QStringList keys;
    for (int row = 0; row < form->rowCount(); ++row) {
        // itemAt() returns null for a cell without content. Such a row becomes "<no label>", which
        // keeps the count right and makes the comparison show where the gap is.
        QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        keys << (item && item->widget() ? item->widget()->objectName().mid(kLabelPrefix.size())
                                        : QStringLiteral("<no label>"));
    }
    return keys;
}

// Finds the label by its full object name at any depth, so it also works when the rows sit inside
// a scroll area. "<missing>" tells an absent row from a label with empty text.
QString tst_CdmaUI::nameText(const QString& key) const
{
    QWidget* main = mainWidget();
    QLabel* label = main ? main->findChild<QLabel*>(kLabelPrefix + key) : nullptr;
    return label ? label->text() : QStringLiteral("<missing>");
}

// Gives the text on screen, which can be older than what the device now reports. For a value read
// from the device at the moment of asking, use getLabelValuebyName() on m_cdma.
QString tst_CdmaUI::valueText(const QString& key) const
{
    QWidget* main = mainWidget();
    QLabel* label = main ? main->findChild<QLabel*>(kLabelPrefix + key + QStringLiteral("Value")) : nullptr;
    return label ? label->text() : QStringLiteral("<missing>");
}

// Takes the last part of the object name: "Save", "Refresh" or "Cancel". The result is null when
// the dialog was built without that button, as happens for Save when its setting is not "true".
QPushButton* tst_CdmaUI::button(const QString& name) const
{
    QWidget* main = mainWidget();
    return main ? main->findChild<QPushButton*>(QStringLiteral("DiagnosticsUIPlugin_pushButtonCdma") + name) : nullptr;
}

void tst_CdmaUI::initTestCase()
{
    // Keeps file dialogs as Qt widgets inside this process, where saveButtonFlow can inspect and
    // answer them. A native dialog would be out of its reach.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The save dialog is expected to start in the home directory, which may not exist yet in a
    // test environment.
    QVERIFY(QDir().mkpath(QDir::homePath()));
    // Opening a file for writing does not create its directory, so this has to be done before the
    // first useDevice().
    QVERIFY(QDir().mkpath(QFileInfo(qEnvironmentVariable("DIAG_DEVICE_PROFILE")).absolutePath()));

    QFile base(QStringLiteral(DIAG_TEST_DATA_DIR "/cdma/device.json"));
    QVERIFY(base.open(QIODevice::ReadOnly));
    m_baseDevice = QJsonDocument::fromJson(base.readAll()).object();
    QVERIFY(!m_baseDevice.isEmpty());
    useDevice(m_baseDevice);

    // The lambda holds a pointer to this suite. cleanupTestCase() therefore takes the sink away
    // before the object goes.
    HostCore::setMessageSink([this](const HostMessageRecord& record) { m_messages << record; });

    // The service loads the fixture configuration once; the suite holds it and the parser throughout,
    // so that every dialog instance reads the settings the tests patch. Keep them to restore after each test.
    QVERIFY(DiagnosticsUILogic::GetInstance());
    QVERIFY(DiagnosticsConfigParse::GetInstance());
    QVERIFY(DiagnosticsCdmaUI::CreateInstance());
    DiagnosticsCdmaUI::DestroyInstance();
    // Copies the hash itself, not the pointer, so later changes to the live settings do not reach
    // the saved ones.
    m_savedSettings = *settings();
    QCOMPARE(m_savedSettings.value(QStringLiteral("SaveButton")), QStringLiteral("true"));
    // "untrue" is deliberate input: the IMSI row is still among kConfiguredRows because a row is
    // shown when its setting contains "true". The Save button above needs exactly "true". Other
    // values in the fixture would leave these two rules untested in the default dialog.
    QCOMPARE(m_savedSettings.value(QStringLiteral("IMSI Number")), QStringLiteral("untrue"));
}

// The sink goes first, so nothing reported during the release reaches the suite. After the parser
// is released, settings() has no hold to rely on.
void tst_CdmaUI::cleanupTestCase()
{
    HostCore::setMessageSink(nullptr);
    DiagnosticsConfigParse::DestroyInstance();
    DiagnosticsUILogic::Destroy();
}

// The profile is rewritten for each data row, since a patched device from the row before would
// otherwise stay in the file. The parent is new each time, so no earlier dialog can be found under
// it.
void tst_CdmaUI::init()
{
    useDevice(m_baseDevice);
    m_messages.clear();
    m_parent = new QWidget;
    m_parent->show();
}

// Also runs after a test that stopped half way with its dialog open. The CDMA instance is released
// while the parent still exists; settings and translation are put back so that the next row sees
// the fixture and the plain keys again.
void tst_CdmaUI::cleanup()
{
    DiagnosticsCdmaUI::DestroyInstance();
    m_cdma = nullptr;
    delete m_parent;
    m_parent = nullptr;
    *settings() = m_savedSettings;
    HostCore::unloadTranslations();
    // Deferred deletions need the event loop, which this check keeps running while it waits. A
    // window that stays behind fails the test that left it, not a later one.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The entry line is logged on each call, also when CreateInstance() merely returns the existing
// object, hence two lines for two calls. The log is then cleared so that the remaining checks see
// the lines of the opening alone.
void tst_CdmaUI::singletonAndLogLines()
{
    LogCapture log;
    DiagnosticsCdmaUI* first = DiagnosticsCdmaUI::CreateInstance();
    QVERIFY(first);
    QCOMPARE(DiagnosticsCdmaUI::CreateInstance(), first);
    QCOMPARE(log.untimedLines().count(kLogPrefix + "CreateInstance: Entered"), 2);

    DiagnosticsCdmaUI::DestroyInstance();
    DiagnosticsCdmaUI::DestroyInstance();
    QCOMPARE(log.untimedLines().count(kLogPrefix + "DestroyInstance: Entered"), 2);

    log.clear();
    QVERIFY(openDialog());
    const QStringList lines = log.untimedLines();
    // The two spaces after the colon are part of the logged text; contains() compares whole lines.
    QVERIFY(lines.contains(kLogPrefix + "createCdmaLabels:  label creation successful"));
    QVERIFY(lines.contains(kLogPrefix + "ShowCdmaDiagWidget: Creation of dialog is successful"));
    QVERIFY(lines.indexOf(kLogPrefix + "ShowCdmaDiagWidget: called")
            < lines.indexOf(kLogPrefix + "ShowCdmaDiagWidget: Creation of dialog is successful"));
}

// Starts from the ten configured rows and lists what each device condition takes away. No
// condition adds a row: the roaming card leaves eight, a missing PRL version or an ESN without its
// MEID row leaves nine.
void tst_CdmaUI::rowList_data()
{
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("card present, PRL, pseudo ESN") << "{}" << kConfiguredRows;
    QTest::newRow("roaming card") << kRoaming << without(kConfiguredRows, {kSimMessages, kSimContacts});
    // An unreadable status does not count as an absent card. The two card rows stay, in contrast
    // to the roaming case above.
    QTest::newRow("card status unreadable") << R"({"DevSrv_GetSimStatus": null})" << kConfiguredRows;
    QTest::newRow("empty PRL version") << R"({"NetSrv_GetPrlVer": {"text": ""}})" << without(kConfiguredRows, {kPrl});
    QTest::newRow("PRL version unreadable") << R"({"NetSrv_GetPrlVer": null})" << without(kConfiguredRows, {kPrl});
    QTest::newRow("real ESN") << kRealEsn << without(kConfiguredRows, {kMeid});
    QTest::newRow("ESN unreadable") << R"({"DevSrv_GetESN": null})" << without(kConfiguredRows, {kMeid});
    // The ESN text is the same as in the fixture, where the MEID row is listed. With a failure
    // code the text no longer counts, so the row goes.
    QTest::newRow("pseudo ESN with a failure code")
        << R"({"DevSrv_GetESN": {"ret": 3, "szEsn": "80A1B2C3"}})" << without(kConfiguredRows, {kMeid});
}

// The device is set before the dialog opens because the rows are chosen at that moment. The value
// label of each expected row is looked up too, as rowKeys() reads the name column alone.
void tst_CdmaUI::rowList()
{
    QFETCH(QString, patch);
    QFETCH(QStringList, expected);
    useDevice(patched(patch));

    QVERIFY(openDialog());
    QCOMPARE(rowKeys(), expected);
    for (const QString& key : expected)
        QVERIFY2(valueText(key) != QStringLiteral("<missing>"), qPrintable(key));
    QFrame* rows = mainWidget()->findChild<QFrame*>(QStringLiteral("DiagnosticsUIPlugin_frameCdmaDiag"));
    // The frame grows by 35 pixels per row actually listed, not per row configured: eight rows
    // give 280, nine give 315 and all ten give 350.
    QCOMPARE(rows->maximumHeight(), 35 * expected.size());
}

// A row is listed when its setting contains "true" in upper or lower case, wherever it stands, so
// "untrue" lists it and "yes" does not. The setting's name, in contrast, must match in case: "esn"
// does not switch on the ESN row.
void tst_CdmaUI::showTextRule_data()
{
    QTest::addColumn<QString>("settingKey");
    QTest::addColumn<QString>("show");
    QTest::addColumn<bool>("listed");

    QTest::newRow("True") << "ESN" << "True" << true;
    QTest::newRow("TRUE") << "ESN" << "TRUE" << true;
    QTest::newRow("untrue") << "ESN" << "untrue" << true;
    QTest::newRow("false") << "ESN" << "false" << false;
    QTest::newRow("empty") << "ESN" << "" << false;
    // The null string differs from the empty one above: here the test leaves the setting out,
    // there it stores an empty text.
    QTest::newRow("missing") << "ESN" << QString() << false;
    QTest::newRow("yes") << "ESN" << "yes" << false;
    QTest::newRow("label in other case") << "esn" << "true" << false;
}

void tst_CdmaUI::showTextRule()
{
    QFETCH(QString, settingKey);
    QFETCH(QString, show);
    QFETCH(bool, listed);
    // The fixture's own ESN entry has to go first. Otherwise the "missing" row and the "label in
    // other case" row would still find it and list the ESN.
    settings()->remove(QStringLiteral("ESN"));
    if (!show.isNull())
        settings()->insert(settingKey, show);

    QVERIFY(openDialog());
    QCOMPARE(rowKeys().contains(kEsn), listed);
}

// The first twelve rows read each value from the unpatched device. The later ones cover a missing
// answer, a failure code and an unknown key.
void tst_CdmaUI::values_data()
{
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("card messages") << "{}" << kSimMessages << "3/50";
    QTest::newRow("card contacts") << "{}" << kSimContacts << "12/250";
    QTest::newRow("device messages") << "{}" << kDeviceMessages << "7/100";
    // This row, like the hardware one, is not switched on in the fixture. The value can be asked
    // for all the same, since the lookup does not depend on a label being shown.
    QTest::newRow("device contacts") << "{}" << kDeviceContacts << "4/500";
    QTest::newRow("IMSI") << "{}" << kImsi << "310004123456789";
    QTest::newRow("firmware") << "{}" << kFirmware << "FW1.0";
    QTest::newRow("hardware") << "{}" << kHardware << "HW2";
    QTest::newRow("voltage") << "{}" << kVoltage << "3700";
    QTest::newRow("PRL") << "{}" << kPrl << "PRL-51";
    QTest::newRow("carriers") << "{}" << kCarriers << "2";
    QTest::newRow("ESN") << "{}" << kEsn << "80A1B2C3";
    QTest::newRow("MEID") << "{}" << kMeid << "A0000012345678";

    QTest::newRow("carriers unreadable") << R"({"DevSrv_GetNumberOfCarrier": null})" << kCarriers << kCarriersNa;
    // The answer holds a count of 4, but its failure code makes the count invalid, so the result
    // is the same as with no answer.
    QTest::newRow("carriers with failure code")
        << R"({"DevSrv_GetNumberOfCarrier": {"ret": 2, "value": 4}})" << kCarriers << kCarriersNa;
    // Zero is a proper count and is shown as such; it must not fall into the "not available" text.
    QTest::newRow("zero carriers") << R"({"DevSrv_GetNumberOfCarrier": {"value": 0}})" << kCarriers << "0";
    QTest::newRow("voltage unreadable") << R"({"DevSrv_GetVoltage": null})" << kVoltage << kUnknown;
    QTest::newRow("ESN unreadable") << R"({"DevSrv_GetESN": null})" << kEsn << kUnknown;
    QTest::newRow("card messages unreadable") << R"({"SMSSrv_GetRecordInfo": null})" << kSimMessages << kUnknown;
    QTest::newRow("key outside the rows") << "{}" << "IDS_MAINFRM_ICCID" << kUnknown;
}

void tst_CdmaUI::values()
{
    QFETCH(QString, patch);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    useDevice(patched(patch));

    QVERIFY(openDialog());
    QCOMPARE(m_cdma->getLabelValuebyName(key), expected);
    // Some of the keys have no row in the fixture dialog, such as the hardware version, and there
    // the direct lookup is all that can be checked. Where a row exists, label and lookup must
    // agree.
    if (rowKeys().contains(key))
        QCOMPARE(valueText(key), expected);
}

// With the fixture's ESN, 80A1B2C3, the ESN row is labelled as a pseudo ESN; with 9F001234 it
// keeps the plain label and the MEID row goes. The card rows take their wording from the
// translation, and the first translation is expected to end up saying UIM.
void tst_CdmaUI::relabel_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QString>("meidShow");
    QTest::addColumn<QString>("messagesLabel");
    QTest::addColumn<QString>("contactsLabel");
    QTest::addColumn<QString>("esnLabel");
    QTest::addColumn<bool>("meidListed");

    QTest::newRow("keys, pseudo ESN") << "" << "{}" << "true" << kSimMessages << kSimContacts << "IDS_MAINFRM_PESN"
                                      << true;
    QTest::newRow("SIM/USIM wording, pseudo ESN")
        << "cdma_sim" << "{}" << "true" << "Messages in UIM" << "Contacts in UIM (UIM)" << QString::fromUtf8("Pseudo ESN (ü)")
        << true;
    QTest::newRow("SIM/USIM wording, real ESN")
        << "cdma_sim" << kRealEsn << "true" << "Messages in UIM" << "Contacts in UIM (UIM)" << "ESN" << false;
    // Here the lower-case "sim/usim" must come through unchanged, so the replacement by UIM is
    // tied to the exact capital spelling.
    QTest::newRow("other wording") << "cdma_plain" << "{}" << "true" << "Messages on the card"
                                   << "Contacts in sim/usim" << QString::fromUtf8("Pseudo ESN (ü)") << true;
    // The pseudo ESN label follows from the ESN itself and does not need the MEID row to be
    // listed.
    QTest::newRow("pseudo ESN, MEID row switched off")
        << "" << "{}" << "false" << kSimMessages << kSimContacts << "IDS_MAINFRM_PESN" << false;
}

void tst_CdmaUI::relabel()
{
    QFETCH(QString, translation);
    QFETCH(QString, patch);
    QFETCH(QString, meidShow);
    QFETCH(QString, messagesLabel);
    QFETCH(QString, contactsLabel);
    QFETCH(QString, esnLabel);
    QFETCH(bool, meidListed);
    if (!translation.isEmpty())
        QVERIFY(HostCore::loadTranslations(qmFile(translation)));
    settings()->insert(QStringLiteral("MEID"), meidShow);
    useDevice(patched(patch));

    QVERIFY(openDialog());
    QCOMPARE(nameText(kSimMessages), messagesLabel);
    QCOMPARE(nameText(kSimContacts), contactsLabel);
    QCOMPARE(nameText(kEsn), esnLabel);
    // The row is still found by the key of the plain ESN: relabelling changes the text, not the
    // object name or the value lookup.
    QCOMPARE(valueText(kEsn), m_cdma->getLabelValuebyName(kEsn));
    QCOMPARE(rowKeys().contains(kMeid), meidListed);
    // Every fixed text goes through the host translation, like the row labels.
    const bool translated = !translation.isEmpty();
    QCOMPARE(frame()->windowTitle(), translated ? QStringLiteral("Diagnostics") : QStringLiteral("IDS_PLUGIN_NAME"));
    QCOMPARE(button("Cancel")->text(), translated ? QStringLiteral("Cancel") : QStringLiteral("IDS_MAINFRM_CANCEL_PROMPT"));
}

// Refresh renews the values in the existing rows. Which rows exist and what they are called was
// settled at opening and stays, even if the device now would lead to another choice.
void tst_CdmaUI::refreshRereadsValuesKeepsRows()
{
    QVERIFY(openDialog());
    const QStringList rowsBefore = rowKeys();
    QCOMPARE(rowsBefore, kConfiguredRows);
    QCOMPARE(valueText(kSimMessages), QStringLiteral("3/50"));

    // On a fresh opening this device would drop the two card rows, the PRL row and the MEID row,
    // and would label the ESN as a plain one. The checks below prove that a refresh does none of
    // this.
    useDevice(patched(R"({"DevSrv_GetSimStatus": {"status": 240},
        "SMSSrv_SMSRecordSetGetRecordCount": {"1": {"count": 5}, "2": {"count": 7}},
        "DevSrv_GetVoltage": {"value": 3800}, "DevSrv_GetNumberOfCarrier": null,
        "NetSrv_GetPrlVer": {"text": ""}, "DevSrv_GetESN": {"szEsn": "9F001234", "szMeid": "B1"}})"));
    // Writing the profile alone must not change an open dialog; without this check the later ones
    // could not be credited to the click.
    QCOMPARE(valueText(kVoltage), QStringLiteral("3700"));

    QPushButton* refresh = button(QStringLiteral("Refresh"));
    QVERIFY(refresh);
    refresh->click();

    QCOMPARE(rowKeys(), rowsBefore);
    // The patch changes the record count to 5; the 50 after the slash still comes from the
    // fixture.
    QCOMPARE(valueText(kSimMessages), QStringLiteral("5/50"));
    QCOMPARE(valueText(kVoltage), QStringLiteral("3800"));
    QCOMPARE(valueText(kCarriers), kCarriersNa);
    // At opening an empty PRL version hides the row. Now that the row exists it stays and shows
    // the unknown text instead.
    QCOMPARE(valueText(kPrl), kUnknown);
    QCOMPARE(valueText(kEsn), QStringLiteral("9F001234"));
    QCOMPARE(valueText(kMeid), QStringLiteral("B1"));
    // The ESN is now a real one, but the label from the opening remains.
    QCOMPARE(nameText(kEsn), QStringLiteral("IDS_MAINFRM_PESN"));
}

void tst_CdmaUI::widgetTree()
{
    QVERIFY(openDialog());
    ExtendDialog* dialog = frame();
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), m_parent);
    // The frame deletes itself once closed. Tests that wait for a QPointer to become null after
    // closing depend on this attribute.
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(m_cdma->visible());

    QWidget* main = mainWidget();
    QVERIFY(main);
    auto* mainLayout = qobject_cast<QVBoxLayout*>(main->layout());
    QVERIFY(mainLayout);
    QCOMPARE(mainLayout->objectName(), QStringLiteral("DiagnosticsUIPlugin_vboxLayoutCdmaMain"));
    // Exactly two entries, the rows above and the buttons below. The casts that follow give null
    // if either entry is a widget or another kind of layout.
    QCOMPARE(mainLayout->count(), 2);
    auto* top = qobject_cast<QHBoxLayout*>(mainLayout->itemAt(0)->layout());
    auto* bottom = qobject_cast<QHBoxLayout*>(mainLayout->itemAt(1)->layout());
    QVERIFY(top && bottom);
    QCOMPARE(top->objectName(), QStringLiteral("DiagnosticsUIPlugin_hboxLayoutCdmaTop"));
    QCOMPARE(bottom->objectName(), QStringLiteral("DiagnosticsUIPlugin_hboxLayoutCdmaBottom"));

    auto* rows = qobject_cast<QFrame*>(top->itemAt(0)->widget());
    QVERIFY(rows);
    QCOMPARE(rows->objectName(), QStringLiteral("DiagnosticsUIPlugin_frameCdmaDiag"));
    // frameStyle is no Qt property, so it is checked here rather than in widgetProperties.
    QCOMPARE(rows->frameStyle(), 1);
    auto* form = qobject_cast<QFormLayout*>(rows->layout());
    QVERIFY(form);
    QCOMPARE(form->verticalSpacing(), 20);

    for (const QString& key : kConfiguredRows) {
        int width = 0;
        int rowHeight = 0;
        // The expected height is measured from the key, with the font in use, so no pixel number
        // has to be kept for each platform. The value label is fixed to that height, while the
        // name label has it as a minimum and may grow.
        CommonUtils::GetApplicationStringHeightAndWidth(key, width, rowHeight);
        auto* name = rows->findChild<QLabel*>(kLabelPrefix + key, Qt::FindDirectChildrenOnly);
        auto* value = rows->findChild<QLabel*>(kLabelPrefix + key + "Value", Qt::FindDirectChildrenOnly);
        QVERIFY2(name && value, qPrintable(key));
        QCOMPARE(name->minimumSize(), QSize(230, rowHeight));
        QCOMPARE(value->minimumHeight(), rowHeight);
        QCOMPARE(value->maximumHeight(), rowHeight);
    }
}

// The properties each widget of the dialog is built with; "" names the frame itself.
void tst_CdmaUI::widgetProperties_data()
{
    WidgetProperty::addColumns();
    const auto add = WidgetProperty::addRow;
    add("", "windowModality", QVariant::fromValue(Qt::WindowModal));
    // Minimum and maximum are equal in both directions, which fixes the frame at 420 by 350
    // pixels.
    add("DiagnosticsUIPlugin_frameCdmaDiag", "minimumWidth", 420);
    add("DiagnosticsUIPlugin_frameCdmaDiag", "maximumWidth", 420);
    // 35 pixels for each of the ten configured rows.
    add("DiagnosticsUIPlugin_frameCdmaDiag", "minimumHeight", 350);
    add("DiagnosticsUIPlugin_frameCdmaDiag", "maximumHeight", 350);
    add("DiagnosticsUIPlugin_pushButtonCdmaSave", "text", QStringLiteral("IDS_MAINFRM_SAVE_PROMPT"));
    add("DiagnosticsUIPlugin_pushButtonCdmaRefresh", "text", QStringLiteral("IDS_MAINFRM_REFRESH_PROMPT"));
    add("DiagnosticsUIPlugin_pushButtonCdmaCancel", "text", QStringLiteral("IDS_MAINFRM_CANCEL_PROMPT"));
}

void tst_CdmaUI::widgetProperties()
{
    // The heights in the data table are written out for ten rows. If the configured list changes,
    // this check fails first and points to those numbers.
    QCOMPARE(kConfiguredRows.size(), 10);
    QVERIFY(openDialog());
    ExtendDialog* dialog = frame();
    QVERIFY(dialog);
    WidgetProperty::check(dialog);
}

// Save appears for the exact text "true" alone, a stricter rule than for the rows: "True" and a
// trailing blank leave it out. The spacing in front of Refresh stays in the layout even when no
// Save button precedes it.
void tst_CdmaUI::saveButtonRule_data()
{
    QTest::addColumn<QString>("saveSetting");
    QTest::addColumn<QStringList>("bottomRow");

    const QStringList withoutSave = {"spacing 5", "DiagnosticsUIPlugin_pushButtonCdmaRefresh", "spacing 5",
                                     "DiagnosticsUIPlugin_pushButtonCdmaCancel"};
    QTest::newRow("true") << "true" << (QStringList {"DiagnosticsUIPlugin_pushButtonCdmaSave"} + withoutSave);
    QTest::newRow("True") << "True" << withoutSave;
    QTest::newRow("true with a blank") << "true " << withoutSave;
    QTest::newRow("missing") << QString() << withoutSave;
}

void tst_CdmaUI::saveButtonRule()
{
    QFETCH(QString, saveSetting);
    QFETCH(QStringList, bottomRow);
    settings()->remove(QStringLiteral("SaveButton"));
    if (!saveSetting.isNull())
        settings()->insert(QStringLiteral("SaveButton"), saveSetting);

    QVERIFY(openDialog());
    auto* bottom = mainWidget()->findChild<QHBoxLayout*>(QStringLiteral("DiagnosticsUIPlugin_hboxLayoutCdmaBottom"));
    QVERIFY(bottom);
    QCOMPARE(LayoutRow::names(bottom), bottomRow);
    QCOMPARE(bottom->alignment(), Qt::Alignment(Qt::AlignRight));
}

// With no row switched on the dialog still opens, its frame shrinks to 35 times 0 pixels and all
// buttons are there. Save remains because showOnly() leaves its setting alone.
void tst_CdmaUI::zeroRows()
{
    showOnly({});
    QVERIFY(openDialog());
    QVERIFY(m_cdma->visible());
    QCOMPARE(rowKeys(), QStringList());
    QFrame* rows = mainWidget()->findChild<QFrame*>(QStringLiteral("DiagnosticsUIPlugin_frameCdmaDiag"));
    QCOMPARE(rows->maximumHeight(), 0);
    QVERIFY(button("Refresh") && button("Cancel") && button("Save"));
}

void tst_CdmaUI::valuesSelectableAndCopied()
{
    showOnly({QStringLiteral("IMSI Number"), QStringLiteral("Voltage(Millivolt)")});
    QVERIFY(openDialog());
    QLabel* imsi = mainWidget()->findChild<QLabel*>(kLabelPrefix + kImsi + QStringLiteral("Value"));
    QVERIFY(imsi);
    // Selectable once the pointer reaches it.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(imsi, &enter);
    QVERIFY(imsi->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    QVERIFY(imsi->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
    QCOMPARE(imsi->contextMenuPolicy(), Qt::CustomContextMenu);

    // The list has no title: the rows alone, as the report's lines.
    QApplication::clipboard()->clear();
    // The caller owns the menu. Its second action copies the whole list, and the order of the
    // actions is part of what this test relies on. Unlike the saved report, the copied text has
    // one line break per row and no blank line between rows.
    std::unique_ptr<QMenu> menu(DiagnosticsValueLabel::createMenu(imsi));
    menu->actions().at(1)->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("IDS_MAINFRM_IMSI 310004123456789\nIDS_MAINFRM_VOLTAGE 3700\n"));
}

void tst_CdmaUI::closeWays_data()
{
    QTest::addColumn<CloseWay>("way");
    QTest::newRow("Cancel button") << CloseWay::CancelButton;
    QTest::newRow("frame closed (title bar button)") << CloseWay::FrameClosed;
    QTest::newRow("CloseCdmaDiagWidget") << CloseWay::CloseCdmaDiagWidget;
    QTest::newRow("Escape key") << CloseWay::EscapeKey;
}

// Whichever way the dialog is closed, visible() must turn false at once, while the frame itself is
// deleted later by the event loop. Both moments are checked, as the deletion must not bring the
// old state back.
void tst_CdmaUI::closeWays()
{
    QFETCH(CloseWay, way);
    QVERIFY(openDialog());
    QPointer<ExtendDialog> dialog = frame();
    QVERIFY(dialog);
    QVERIFY(m_cdma->visible());

    // Started after the opening, so the count below covers the closing alone. One report is
    // expected, even where a button click leads on to closing the frame.
    LogCapture log;
    switch (way) {
    case CloseWay::CancelButton:
        QTest::mouseClick(button("Cancel"), Qt::LeftButton);
        break;
    case CloseWay::FrameClosed:
        dialog->close();
        break;
    case CloseWay::CloseCdmaDiagWidget:
        QVERIFY(m_cdma->CloseCdmaDiagWidget());
        break;
    case CloseWay::EscapeKey:
        QTest::keyClick(dialog, Qt::Key_Escape);
        break;
    }
    QVERIFY(!m_cdma->visible());
    QCOMPARE(log.untimedLines().count(kLogPrefix + "onDlgClose: called"), 1);
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(!m_cdma->visible());
}

// The CDMA object outlives its dialog and can show a new one. The changed device proves that the
// rows are chosen anew: ten at first, eight on the second opening.
void tst_CdmaUI::reopenBuildsFreshDialog()
{
    QVERIFY(openDialog());
    QPointer<ExtendDialog> first = frame();
    QVERIFY(rowKeys().contains(kSimMessages));
    button("Cancel")->click();
    QTRY_VERIFY(first.isNull());

    useDevice(patched(kRoaming));
    QCOMPARE(DiagnosticsCdmaUI::CreateInstance(), m_cdma);
    QVERIFY(m_cdma->ShowCdmaDiagWidget(m_parent));
    QVERIFY(frame());
    QVERIFY(m_cdma->visible());
    QCOMPARE(rowKeys(), without(kConfiguredRows, {kSimMessages, kSimContacts}));
}

void tst_CdmaUI::secondOpenWhileOpen()
{
    QVERIFY(openDialog());
    QPointer<ExtendDialog> first = frame();
    QVERIFY(first);

    QVERIFY(m_cdma->ShowCdmaDiagWidget(m_parent));
    QPointer<ExtendDialog> second = frame();
    QVERIFY(second);
    QVERIFY(second != first);
    // The earlier dialog is closed, never left open with buttons wired to the new one.
    QVERIFY(first.isNull() || !first->isVisible());

    // A late close report from the earlier frame must leave the newer dialog alone.
    if (first)
        emit first->dlgCloseEvent();
    QTRY_VERIFY(first.isNull());
    // Gives a close report that is still queued time to arrive. Without the pause the checks could
    // pass before the report had a chance to disturb the newer dialog.
    QTest::qWait(20);
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QVERIFY(m_cdma->visible());
    QCOMPARE(m_parent->findChildren<ExtendDialog*>().size(), 1);

    // The buttons must act on the newer dialog: Refresh keeps its values right and Cancel closes
    // it.
    button("Refresh")->click();
    QCOMPARE(valueText(kVoltage), QStringLiteral("3700"));
    button("Cancel")->click();
    QVERIFY(!m_cdma->visible());
    QTRY_VERIFY(second.isNull());
}

// Uses a parent of its own because m_parent is still needed at the end, to show that the object
// can open a dialog again after losing one.
void tst_CdmaUI::parentDeletedWhileOpen()
{
    auto* other = new QWidget;
    other->show();
    m_cdma = DiagnosticsCdmaUI::CreateInstance();
    QVERIFY(m_cdma->ShowCdmaDiagWidget(other));
    QVERIFY(m_cdma->visible());

    // Deletes the dialog as a child, without the test calling the CDMA object. That object has to
    // notice by itself that its widgets are gone.
    delete other;
    QVERIFY(!m_cdma->visible());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    QCOMPARE(m_cdma->saveFile(path), 13);
    QVERIFY(!QFile::exists(path));
    LogCapture log;
    // There is no Refresh button left to click, so the slot is called by name. It must stop with a
    // log line and not touch the deleted rows.
    QVERIFY(QMetaObject::invokeMethod(m_cdma, "onRefreshClicked"));
    QVERIFY(log.untimedLines().contains(kLogPrefix + "onRefreshClicked: cdma list or dialog is null"));

    QVERIFY(m_cdma->ShowCdmaDiagWidget(m_parent));
    QVERIFY(m_cdma->visible());
}

// A report has one entry per row: label, one blank, value, then two line breaks. The ESN entry
// carries the pseudo ESN label shown in the dialog. With no rows the report is an empty file and
// still counts as a success.
void tst_CdmaUI::exportLayout_data()
{
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("three rows") << QStringList {"IMSI Number", "Voltage(Millivolt)", "ESN"}
                                << QByteArray("IDS_MAINFRM_IMSI 310004123456789\n\n"
                                              "IDS_MAINFRM_VOLTAGE 3700\n\n"
                                              "IDS_MAINFRM_PESN 80A1B2C3\n\n");
    QTest::newRow("no rows") << QStringList() << QByteArray("");
}

void tst_CdmaUI::exportLayout()
{
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, expected);
    showOnly(shown);
    QVERIFY(openDialog());
    QWidget* main = mainWidget();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    LogCapture log;
    QCOMPARE(m_cdma->saveFile(path), 0);
    const QByteArray written = readFile(path);
    QCOMPARE(written, expected);
    // Two line breaks for each row, the last one included: three rows give six.
    QCOMPARE(written.count('\n'), 2 * shown.size());
    QVERIFY(log.untimedLines().contains(kLogPrefix + "saveFile: file writing success"));
    QCOMPARE(m_messages.size(), 1);
    MessageBoxCheck::checkInformationBox(m_messages.at(0), main, QStringLiteral("IDS_PROMPT_CAPTION"), QStringLiteral("IDS_EXPORTSUCCESS_PROMPT"));
}

void tst_CdmaUI::exportLabelsAsShownValuesFresh()
{
    QVERIFY(HostCore::loadTranslations(qmFile(QStringLiteral("cdma_sim"))));
    showOnly({"Messages in SIM/USIM", "Carriers", "ESN"});
    QVERIFY(openDialog());
    QCOMPARE(valueText(kSimMessages), QStringLiteral("3/50"));

    // The dialog is not refreshed after this change, so screen and device now differ. The report
    // must take the labels from the dialog and the values from the device.
    useDevice(patched(R"({"SMSSrv_SMSRecordSetGetRecordCount": {"1": {"count": 5}},
                          "DevSrv_GetNumberOfCarrier": null})"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    QCOMPARE(m_cdma->saveFile(path), 0);
    QCOMPARE(readFile(path), QString::fromUtf8("Messages in UIM 5/50\n\n"
                                               "Carriers Not available\n\n"
                                               "Pseudo ESN (ü) 80A1B2C3\n\n")
                                 .toUtf8());
    // Saving must not act as a hidden refresh: the file says 5/50 while the label keeps 3/50.
    QCOMPARE(valueText(kSimMessages), QStringLiteral("3/50"));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.at(0).caption, QStringLiteral("Information"));
    QCOMPARE(m_messages.at(0).text, QStringLiteral("Exported"));
}

void tst_CdmaUI::exportWithoutDialog_data()
{
    QTest::addColumn<bool>("openedAndClosed");
    QTest::newRow("never opened") << false;
    QTest::newRow("after the dialog closed") << true;
}

// Without a dialog there are no rows to write, so saveFile() returns 13 before it creates a file.
// It also shows no message, in contrast to a failed write with the dialog open, which reports an
// error.
void tst_CdmaUI::exportWithoutDialog()
{
    QFETCH(bool, openedAndClosed);
    m_cdma = DiagnosticsCdmaUI::CreateInstance();
    if (openedAndClosed) {
        QVERIFY(m_cdma->ShowCdmaDiagWidget(m_parent));
        QPointer<ExtendDialog> dialog = frame();
        QVERIFY(m_cdma->CloseCdmaDiagWidget());
        QTRY_VERIFY(dialog.isNull());
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    LogCapture log;
    QCOMPARE(m_cdma->saveFile(path), 13);
    QVERIFY(!QFile::exists(path));
    QVERIFY(log.untimedLines().contains(kLogPrefix + "saveFile: m_plistCdma/ m_pdialogCdmaDiagnostics is null"));
    QVERIFY(m_messages.isEmpty());
}

void tst_CdmaUI::saveButtonFlow_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("logLine");

    const QString success = QStringLiteral("IDS_PROMPT_CAPTION");
    const QString failure = QStringLiteral("IDS_ERROR_CAPTION");
    QTest::newRow("new file") << "report.txt" << QByteArray() << false << false << true << success
                              << "saveFile: file writing success";
    // The earlier file is longer than the report, so leftover bytes at its end would show in the
    // comparison.
    QTest::newRow("over a longer file") << "report.txt" << QByteArray(4000, 'x') << false << false << true << success
                                        << "saveFile: file writing success";
    // The name is used as entered; no ".txt" is added to it.
    QTest::newRow("name without suffix") << "report" << QByteArray() << false << false << true << success
                                         << "saveFile: file writing success";
    // An empty caption stands for no message at all, and the log line is then not checked either.
    QTest::newRow("cancelled") << "report.txt" << QByteArray() << true << false << false << QString() << QString();
    QTest::newRow("missing directory") << "missing/report.txt" << QByteArray() << false << false << false << failure
                                       << "saveFile: Error in opening file";
    QTest::newRow("full disk keeps the earlier file") << "report.txt" << QByteArray("earlier report\n") << false
                                                      << true << false << failure << "saveFile: Error in writing file";
}

void tst_CdmaUI::saveButtonFlow()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, before);
    QFETCH(bool, cancel);
    QFETCH(bool, fullDisk);
    QFETCH(bool, written);
    QFETCH(QString, caption);
    QFETCH(QString, logLine);

    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    // A null array means that no file exists beforehand, which the checks after the click use
    // again to choose what to expect.
    if (!before.isNull())
        writeFile(path, before);
    QVERIFY(openDialog());
    QWidget* main = mainWidget();
    QPushButton* save = button(QStringLiteral("Save"));
    QVERIFY(save);
    // The report of the fixture device with every configured row, as the dialog shows it.
    const QByteArray expected("IDS_MAINFRM_SIM_MESSAGE_CONTENT_PROMPT 3/50\n\n"
                              "IDS_MAINFRM_SIM_CONTACT_CONTENT 12/250\n\n"
                              "IDS_MAINFRM_NV_MESSAGE_CONTENT 7/100\n\n"
                              "IDS_MAINFRM_IMSI 310004123456789\n\n"
                              "IDS_MAINFRM_FIRMWARE_VERSION FW1.0\n\n"
                              "IDS_MAINFRM_VOLTAGE 3700\n\n"
                              "IDS_DIAGNOSE_PRL_VER PRL-51\n\n"
                              "IDS_NUM_CARRIERS_PROMPT 2\n\n"
                              "IDS_MAINFRM_PESN 80A1B2C3\n\n"
                              "IDS_DIAGNOSE_MEID A0000012345678\n\n");

    // Has to exist before the click, because the save dialog opens during it and must be answered
    // for the click to return.
    SaveDialogDriver answer(path, cancel ? SaveDialogDriver::Answer::Cancel : SaveDialogDriver::Answer::Choose);
    LogCapture log;
    {
        // The limit is confined to this block and lifted before the checks. It would otherwise
        // also apply to files written by the rest of the process.
        std::unique_ptr<FileSizeLimit> limit;
        if (fullDisk) {
            limit.reset(new FileSizeLimit(8));
            // If the limit could not be set, the write would succeed and the case would no longer
            // test a failed one.
            QVERIFY(limit->active());
        }
        save->click();
    }

    QVERIFY(answer.answered());
    QCOMPARE(answer.seenParent(), main);
    QCOMPARE(answer.seenFilters(), QStringList {QStringLiteral("Text Files (*.txt)")});
    QCOMPARE(answer.seenDirectory(), QDir(QDir::homePath()).absolutePath());
    if (!cancel)
        QCOMPARE(answer.selectedFiles(), QStringList {path});

    // There are three outcomes: the full report, the earlier file unchanged byte for byte, or no
    // file at all.
    if (written)
        QCOMPARE(readFile(path), expected);
    else if (!before.isNull())
        QCOMPARE(readFile(path), before);
    else
        QVERIFY(!QFile::exists(path));
    // A failed write must leave no temporary file beside the earlier one; hidden files are listed
    // too, since such a file may be hidden.
    if (fullDisk)
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {fileName});

    if (caption.isEmpty()) {
        QVERIFY(m_messages.isEmpty());
    } else {
        QCOMPARE(m_messages.size(), 1);
        const QString text = written ? QStringLiteral("IDS_EXPORTSUCCESS_PROMPT") : QStringLiteral("IDS_EXPORTFAILURE_PROMPT");
        MessageBoxCheck::checkInformationBox(m_messages.at(0), main, caption, text);
        QVERIFY(log.untimedLines().contains(kLogPrefix + logLine));
    }
}

// The dialog never reaches past the screen's available area: rows that need more scroll, each still
// found by its name with its value and within reach of the scrolling. Usual fonts and values: as built.
void tst_CdmaUI::dialogBoundedByScreen_data()
{
    QTest::addColumn<QString>("patch");
    QTest::addColumn<int>("pointSize"); // 0: the application's font
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("usual font and values") << QString() << 0 << false;
    QTest::newRow("long values, a font as at 144 dpi") << QString(kLongValues) << 14 << true;
    QTest::newRow("every row, a very large font") << QString() << 48 << true;
}

void tst_CdmaUI::dialogBoundedByScreen()
{
    QFETCH(QString, patch);
    QFETCH(int, pointSize);
    QFETCH(bool, scrolls);
    // Switches on all twelve rows, two more than the fixture, so the dialog has its greatest
    // height.
    showOnly(kSettingLabels);
    if (!patch.isEmpty())
        useDevice(patched(patch));
    // The texts a person reads, not the longer keys.
    QVERIFY(HostCore::loadTranslations(qmFile(QStringLiteral("cdma_sim"))));
    // The application font is shared by all tests. It is restored before the next check, because a
    // failing QVERIFY returns at once and would leave the large font to the tests that follow; for
    // the same reason the result of the opening is stored first and checked later.
    const QFont usual = QApplication::font();
    if (pointSize > 0) {
        QFont font = usual;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    const bool opened = openDialog();
    // Lets pending layout and resize events run, so that the geometry read below is the final one.
    QCoreApplication::processEvents();
    ExtendDialog* dialog = frame();
    QWidget* main = mainWidget();
    QApplication::setFont(usual);
    QVERIFY(opened && dialog && main);

    // The available area leaves out space reserved by the desktop, and frameGeometry() includes
    // the window's border and title bar, so the whole window has to fit.
    const QRect screen = dialog->screen()->availableGeometry();
    QVERIFY2(screen.contains(dialog->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6").arg(dialog->x()).arg(dialog->y()).arg(dialog->width())
                            .arg(dialog->height()).arg(screen.width()).arg(screen.height())));
    auto* rows = main->findChild<QFrame*>(QStringLiteral("DiagnosticsUIPlugin_frameCdmaDiag"));
    auto* form = rows ? qobject_cast<QFormLayout*>(rows->layout()) : nullptr;
    QVERIFY(form);
    QCOMPARE(form->rowCount(), kSettingLabels.size());
    auto* area = main->findChild<QScrollArea*>();
    QCOMPARE(bool(area), scrolls);
    // Without scrolling, the rows must sit directly in the top layout, the structure that
    // widgetTree checks.
    if (!area) {
        auto* top = main->findChild<QHBoxLayout*>(QStringLiteral("DiagnosticsUIPlugin_hboxLayoutCdmaTop"));
        QVERIFY(top && top->itemAt(0)->widget() == rows);
    }
    for (int row = 0; row < form->rowCount(); ++row) {
        auto* value = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget());
        QVERIFY(value && value->objectName().endsWith(QLatin1String("Value")));
        QCOMPARE(dialog->findChild<QLabel*>(value->objectName()), value);
        QVERIFY2(!value->text().isEmpty(), qPrintable(value->objectName()));
        // The whole value has to lie inside the frame; a part beyond its edge would be cut off and
        // could not be scrolled to.
        QVERIFY2(rows->rect().contains(value->geometry()), qPrintable(value->objectName()));
        if (!area)
            continue;
        area->ensureWidgetVisible(value, 0, 0);
        // The position is translated into the viewport after scrolling. An overlap is enough, as a
        // value in a very large font can be bigger than the visible part.
        const QRect seen(value->mapTo(area->viewport(), QPoint(0, 0)), value->size());
        QVERIFY2(area->viewport()->rect().intersects(seen), qPrintable(value->objectName()));
    }
    // The buttons stay in view below the rows.
    QPushButton* cancel = button(QStringLiteral("Cancel"));
    QVERIFY(cancel && cancel->isVisible());
    // The position is mapped to the main widget because the button may not be its direct child in
    // coordinates. The complete button must be inside, so the rows may not push it out.
    QVERIFY(main->rect().contains(QRect(cancel->mapTo(main, QPoint(0, 0)), cancel->size())));
}

// Creates the QApplication that the widgets need before the first slot runs. The class is defined
// in a source file, so its moc output has to be included after it.
QTEST_MAIN(tst_CdmaUI)
#include "tst_cdmaui.moc"
