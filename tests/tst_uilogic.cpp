// Tests of the device information service: singleton, registration, device events, device type and
// every getter, run against the simulated device library and the stand-in host plugins.
#include "DiagnosticsConfigParse.h"
#include "DiagnosticsUILogic.h"
#include "LogCapture.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <thread>

namespace
{

// How the service's log lines begin once LogCapture has replaced the time by "T".
const QString kLine = QStringLiteral("T: ../../src/DiagnosisPlugin/DiagnosticsUILogic: ");

// Builds one expected log line to the letter: line("GetIMEI", "called") gives "T:
// ../../src/DiagnosisPlugin/DiagnosticsUILogic: GetIMEI: called". The tests compare whole lines,
// so odd blanks and spellings in rest belong to the expectation and must be kept.
QString line(const char* function, const char* rest)
{
    return kLine + QLatin1String(function) + QLatin1String(": ") + QLatin1String(rest);
}

// For the formats with no blank after the function's colon.
QString unspacedLine(const char* function, const char* rest)
{
    // Differs from line() by one blank: "loadConfigFile:Config File Loaded successfully". The
    // expected text has to follow the service's format exactly, so the two helpers cannot stand in
    // for each other.
    return kLine + QLatin1String(function) + QLatin1Char(':') + QLatin1String(rest);
}

// The arrow is a parameter because its length and direction vary between the service's formats:
// "=======>", "========>", "<=======" and "<========" all occur in the expectations. It stands
// before the time, so the line starts with the arrow and not with "T".
QString tracedLine(const char* arrow, const char* function, const char* rest)
{
    return QLatin1String(arrow) + QLatin1Char(' ') + line(function, rest);
}

// The service's own lines; the parser and Qt may write others.
QStringList serviceLines(const LogCapture& capture)
{
    // The search text leaves out the leading "T: " and looks anywhere in the line. That keeps
    // lines that begin with an arrow and those written without a time, such as the failure lines
    // of RegisterWithDevice, which a startsWith on kLine would lose.
    QStringList result;
    for (const QString& text : capture.untimedLines()) {
        if (text.contains(QLatin1String("../../src/DiagnosisPlugin/DiagnosticsUILogic: ")))
            result << text;
    }
    return result;
}

// Holds the service for one test and releases it completely when the test ends.
class ServiceRef
{
public:
    // Taking the reference in the constructor and giving it back in the destructor matters because
    // a failed QCOMPARE returns from the test at once. Its place relative to a LogCapture matters
    // too: declared first, it keeps the construction lines out of the capture; declared second, it
    // puts them in.
    ServiceRef() : m_logic(DiagnosticsUILogic::GetInstance()) {}
    ~ServiceRef()
    {
        // The release balances GetInstance and deletes the instance.
        DiagnosticsUILogic::Destroy();
    }
    // A copy would call Destroy a second time for a single GetInstance, and the count would reach
    // zero while the other holder still uses the pointer.
    ServiceRef(const ServiceRef&) = delete;
    ServiceRef& operator=(const ServiceRef&) = delete;

    DiagnosticsUILogic* operator->() const { return m_logic; }
    DiagnosticsUILogic* get() const { return m_logic; }

private:
    // A plain pointer into the singleton. It is valid as long as the instance count stays above
    // zero, so a test that holds a ServiceRef must not call Destroy on its own.
    DiagnosticsUILogic* m_logic;
};

// One answer of a device function: its return code and the out-values it writes.
QJsonObject answer(int ret, QJsonObject outValues = QJsonObject())
{
    // outValues is taken by value, so the insertion changes a private copy and a caller can reuse
    // its object. Example: answer(0, {{"status", 3}}) becomes {"status": 3, "ret": 0}. A "ret"
    // already among the values would be replaced.
    outValues.insert(QStringLiteral("ret"), ret);
    return outValues;
}

// An answer for one selector of a selector-keyed function.
QJsonObject keyed(int selector, const QJsonObject& value)
{
    // JSON member names are strings, so selector 2 is stored under "2". A call with another
    // selector finds no answer and fails, which the rows "messages of the other store" and "only
    // another port type" use to prove that the getter passes the right selector.
    return QJsonObject{{QString::number(selector), value}};
}

// A text given as exact bytes.
QJsonObject hex(const QByteArray& bytes)
{
    // A JSON string holds Unicode text and cannot carry arbitrary bytes such as a lone 0xFC.
    // Written as hex digits they survive the file: "Modem\xfc" travels as 4d6f64656dfc. The same
    // form carries UTF-16 code units for the SMSC tests.
    return QJsonObject{{QStringLiteral("hex"), QString::fromLatin1(bytes.toHex())}};
}

QJsonObject statusBar(const QJsonObject& members)
{
    // Wraps the members one level deeper, because the answers of a host plugin sit in an object of
    // their own, while the library functions are top-level members of the profile.
    return QJsonObject{{QStringLiteral("StatusBar"), members}};
}

// The merge is shallow and a later part wins. Two parts that both hold "StatusBar" are not
// combined: the second object replaces the first whole. That is why the rows that change one
// status bar member merge inside statusBar() and not outside it.
QJsonObject merged(std::initializer_list<QJsonObject> parts)
{
    QJsonObject result;
    for (const QJsonObject& part : parts) {
        for (auto it = part.begin(); it != part.end(); ++it)
            result.insert(it.key(), it.value());
    }
    return result;
}

using Getter = std::function<QString(DiagnosticsUILogic*)>;

// Turns the name in a data row into a call, so that one test body serves many getters and the row
// stays readable in the output. An unknown name yields an empty std::function, which checkValue
// tests before calling.
Getter getter(const QString& name)
{
    // Built once, on the first call. Member function pointers convert directly, since
    // std::function accepts the object pointer as their first argument; GetMessageCount takes a
    // store as well and therefore needs a lambda per store. A new getter must be entered here
    // before a row can name it.
    static const QHash<QString, Getter> getters = {
        {QStringLiteral("GetDeviceType"), &DiagnosticsUILogic::GetDeviceType},
        {QStringLiteral("GetCsRegister"), &DiagnosticsUILogic::GetCsRegister},
        {QStringLiteral("GetPsRegister"), &DiagnosticsUILogic::GetPsRegister},
        {QStringLiteral("GetPsAttachment"), &DiagnosticsUILogic::GetPsAttachment},
        {QStringLiteral("GetLACCode"), &DiagnosticsUILogic::GetLACCode},
        {QStringLiteral("GetCellID"), &DiagnosticsUILogic::GetCellID},
        {QStringLiteral("GetLTECellID"), &DiagnosticsUILogic::GetLTECellID},
        {QStringLiteral("GetLtePCI"), &DiagnosticsUILogic::GetLtePCI},
        {QStringLiteral("GetNetworkType"), &DiagnosticsUILogic::GetNetworkType},
        {QStringLiteral("GetSelectionMode"), &DiagnosticsUILogic::GetSelectionMode},
        {QStringLiteral("getNetwork"), &DiagnosticsUILogic::getNetwork},
        {QStringLiteral("GetRSSI"), &DiagnosticsUILogic::GetRSSI},
        {QStringLiteral("GetSignalStrength"), &DiagnosticsUILogic::GetSignalStrength},
        {QStringLiteral("GetRSQUAL"), &DiagnosticsUILogic::GetRSQUAL},
        {QStringLiteral("GetRSCP"), &DiagnosticsUILogic::GetRSCP},
        {QStringLiteral("GetECIO"), &DiagnosticsUILogic::GetECIO},
        {QStringLiteral("GetECNO"), &DiagnosticsUILogic::GetECNO},
        {QStringLiteral("GetRSRP"), &DiagnosticsUILogic::GetRSRP},
        {QStringLiteral("GetRSRQ"), &DiagnosticsUILogic::GetRSRQ},
        {QStringLiteral("GetNetworkName"), &DiagnosticsUILogic::GetNetworkName},
        {QStringLiteral("GetAPN"), &DiagnosticsUILogic::GetAPN},
        {QStringLiteral("GetIPAddress"), &DiagnosticsUILogic::GetIPAddress},
        {QStringLiteral("GetDNSServer"), &DiagnosticsUILogic::GetDNSServer},
        {QStringLiteral("GetSimStatus"), &DiagnosticsUILogic::GetSimStatus},
        {QStringLiteral("GetIMSINumber"), &DiagnosticsUILogic::GetIMSINumber},
        {QStringLiteral("GetICCID"), &DiagnosticsUILogic::GetICCID},
        {QStringLiteral("GetPinStatus"), &DiagnosticsUILogic::GetPinStatus},
        {QStringLiteral("GetSMSC"), &DiagnosticsUILogic::GetSMSC},
        {QStringLiteral("GetContactCountinSim"), &DiagnosticsUILogic::GetContactCountinSim},
        {QStringLiteral("GetContactCountinDevice"), &DiagnosticsUILogic::GetContactCountinDevice},
        {QStringLiteral("GetMessageCount(1)"), [](DiagnosticsUILogic* l) { return l->GetMessageCount(1); }},
        {QStringLiteral("GetMessageCount(2)"), [](DiagnosticsUILogic* l) { return l->GetMessageCount(2); }},
        {QStringLiteral("GetOwnNumber"), &DiagnosticsUILogic::GetOwnNumber},
        {QStringLiteral("GetSoftwareVersion"), &DiagnosticsUILogic::GetSoftwareVersion},
        {QStringLiteral("GetFirmwareVersion"), &DiagnosticsUILogic::GetFirmwareVersion},
        {QStringLiteral("GetHardwareVersion"), &DiagnosticsUILogic::GetHardwareVersion},
        {QStringLiteral("GetIMEI"), &DiagnosticsUILogic::GetIMEI},
        {QStringLiteral("GetSerialNumber"), &DiagnosticsUILogic::GetSerialNumber},
        {QStringLiteral("GetApplicationPort"), &DiagnosticsUILogic::GetApplicationPort},
        {QStringLiteral("GetDeviceName"), &DiagnosticsUILogic::GetDeviceName},
        {QStringLiteral("GetMulticarrier"), &DiagnosticsUILogic::GetMulticarrier},
        {QStringLiteral("GetEsn"), &DiagnosticsUILogic::GetEsn},
        {QStringLiteral("GetMeid"), &DiagnosticsUILogic::GetMeid},
        {QStringLiteral("GetVoltage"), &DiagnosticsUILogic::GetVoltage},
        {QStringLiteral("GetPrlVersion"), &DiagnosticsUILogic::GetPrlVersion},
    };
    return getters.value(name);
}

// Receives the service's signals on the thread it lives on, as the plugin does.
class AvailabilityReceiver : public QObject
{
    Q_OBJECT
public:
    // Both pointers stay null until the matching slot has run, so comparing them with the current
    // thread also proves that the slot was called at all.
    QThread* availableThread = nullptr;
    QThread* unavailableThread = nullptr;

public slots:
    void onDeviceAvailable()
    {
        // The thread is stored before the signal goes out, so a test that waits for the signal
        // finds the pointer already set. QThread::currentThread names the thread that executes the
        // slot, which need not be the one that emitted the service's signal.
        availableThread = QThread::currentThread();
        emit availableSeen();
    }
    void onDeviceUnavailable()
    {
        unavailableThread = QThread::currentThread();
        emit unavailableSeen();
    }

signals:
    void availableSeen();
    void unavailableSeen();
};

} // namespace

// Each test follows the same path: useProfile points the environment at a JSON file, ServiceRef
// creates the service, a getter or event runs against the simulated library, and the result is
// compared with the returned text, the trace file or the captured log. The environment variable,
// the trace file and the singleton are shared between tests, so init() and cleanup() reset them
// around every row. In the profiles, "ret" 0 stands for success and a function that is not listed
// fails with 1.
class tst_UILogic : public QObject
{
    Q_OBJECT

private:
    // Writes the profile to a file of its own, so the simulated device reads it at once, and uses it.
    void useProfile(const QJsonObject& profile);
    // The trace lines written since the test began, optionally only those of one function family.
    QStringList trace(const QString& prefix = QString()) const;
    // Pairs with checkValue: the names and types of the three columns must match its QFETCH calls,
    // so a table filled through this helper is run by a body that calls checkValue.
    void addValueColumns();
    void checkValue();

    // Holds the profiles and the trace file and is removed with its contents when the test object
    // is destroyed, so nothing from one run reaches the next.
    QTemporaryDir m_dir;
    // Raised before each use, so no two profiles of a run share a path. It is not reset between
    // tests, as a reused name could bring back an earlier profile's content.
    int m_profileSerial = 0;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void singletonCounts();
    void constructionLoadsConfiguration();
    void registration_data();
    void registration();
    void deviceEvents_data();
    void deviceEvents();
    void deviceEventsWithoutInstance_data();
    void deviceEventsWithoutInstance();
    void crossThreadEmissionIsQueued();
    void libraryEventsReachTheService();
    void deviceType_data();
    void deviceType();

    void registrationKeys_data();
    void registrationKeys();
    void networkValues_data();
    void networkValues();
    void csLocationTrace_data();
    void csLocationTrace();
    void lteCellTrace_data();
    void lteCellTrace();

    void rssi_data();
    void rssi();
    void signalValues_data();
    void signalValues();

    void connectionValues_data();
    void connectionValues();
    void apnLookups_data();
    void apnLookups();
    void deviceNameRememberedForAddresses();

    void simValues_data();
    void simValues();
    void pinStatus_data();
    void pinStatus();
    void smscTrace_data();
    void smscTrace();
    void smscLogLine_data();
    void smscLogLine();
    void contactsInDeviceAfterFailedSize();
    void messageCountPassesStore();
    void ownNumber_data();
    void ownNumber();

    void identityValues_data();
    void identityValues();
    void cdmaValues_data();
    void cdmaValues();
    void isPesn_data();
    void isPesn();
    void esnAndMeidEachAsk();

    void boundedTexts_data();
    void boundedTexts();
    void boundedTextInLog();
    void textEncodings_data();
    void textEncodings();
    void deviceNameHandedBackAsWritten_data();
    void deviceNameHandedBackAsWritten();
    void logLines_data();
    void logLines();
};

void tst_UILogic::useProfile(const QJsonObject& profile)
{
    const QString path = m_dir.filePath(QStringLiteral("profile-%1.json").arg(++m_profileSerial));
    QFile file(path);
    // QVERIFY returns from this helper alone, not from the test that called it. The failure is
    // recorded, the caller goes on, and the environment keeps naming the previous profile.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    file.write(QJsonDocument(profile).toJson());
    // Closing flushes the content to disk before the variable names the file, so a reader that
    // follows the variable cannot meet a half-written profile.
    file.close();
    qputenv("DIAG_DEVICE_PROFILE", QFile::encodeName(path));
}

// Reads the whole file again on each call, so a test can look at the trace between two steps. The
// lines keep the order of the calls. Where no library call has been made there may be no file at
// all, which counts as an empty trace and not as an error.
QStringList tst_UILogic::trace(const QString& prefix) const
{
    QFile file(m_dir.filePath(QStringLiteral("trace.log")));
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList result;
    for (const QString& text : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // An empty prefix matches each line, which gives trace() without an argument the full
        // list. "NetSrv_" picks the network functions and leaves out lines such as
        // "StatusBar.IIsLTENetwork -> true".
        if (text.startsWith(prefix))
            result << text;
    }
    return result;
}

void tst_UILogic::addValueColumns()
{
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QJsonObject>("profile");
    QTest::addColumn<QString>("expected");
}

// One row of a value table: the getter's text for the profile, null and empty told apart.
void tst_UILogic::checkValue()
{
    QFETCH(QString, getter);
    QFETCH(QJsonObject, profile);
    QFETCH(QString, expected);
    // The leading :: is needed because QFETCH has just declared a local variable named getter,
    // which hides the function of the same name.
    const Getter read = ::getter(getter);
    QVERIFY2(read, qPrintable(getter));
    // The profile has to be in place before the service is created, so that nothing the
    // constructor or the getter asks is answered from the empty profile that init() left.
    useProfile(profile);
    ServiceRef logic;
    const QString actual = read(logic.get());
    QCOMPARE(actual, expected);
    // QCOMPARE treats a null and an empty QString as equal, so this second comparison is what
    // tells them apart. A row with QString() demands null, one with "" demands an empty text that
    // is not null: GetPsRegister fails with the first, GetLtePCI with the second.
    QCOMPARE(actual.isNull(), expected.isNull());
}

void tst_UILogic::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set once for the whole run, as the path does not change; init() removes the file instead of
    // choosing a new name.
    qputenv("DIAG_SIM_TRACE", QFile::encodeName(m_dir.filePath(QStringLiteral("trace.log"))));
}

// Qt Test calls this before every data row, not just before every function. The empty profile
// makes each library call fail until a test supplies its own, so a forgotten answer shows up as a
// null result and not as a value left by the row before.
void tst_UILogic::init()
{
    useProfile(QJsonObject());
    // Without the removal the trace would still hold the lines of earlier rows, and every exact
    // comparison or count of calls would be off.
    QFile::remove(m_dir.filePath(QStringLiteral("trace.log")));
}

void tst_UILogic::cleanup()
{
    // A test that failed half-way must not leave its instance to the next one.
    DiagnosticsUILogic::Destroy();
    // Two calls cover the largest number of references the tests hold at one time, the two that
    // singletonCounts takes. On a count of zero Destroy changes nothing, so the surplus calls do
    // no harm after an ordinary test.
    DiagnosticsUILogic::Destroy();
    QCOMPARE(DiagnosticsUILogic::m_iInstanceCount, 0);
}

// ---- Singleton, construction, registration, events, device type ----

void tst_UILogic::singletonCounts()
{
    QCOMPARE(DiagnosticsUILogic::m_iInstanceCount, 0);
    // Releasing with no instance must leave the count at 0. Were it to fall to -1, the next
    // GetInstance would bring it to 0 and the cleanup check could no longer tell held from free.
    DiagnosticsUILogic::Destroy();
    QCOMPARE(DiagnosticsUILogic::m_iInstanceCount, 0);

    // QPointer turns null when the object is deleted, so the checks below see the deletion itself
    // and not just the counter. The plain pointer taken next could not show that.
    QPointer<DiagnosticsUILogic> first = DiagnosticsUILogic::GetInstance();
    DiagnosticsUILogic* second = DiagnosticsUILogic::GetInstance();
    QVERIFY(first);
    QCOMPARE(second, first.data());
    QCOMPARE(DiagnosticsUILogic::m_iInstanceCount, 2);

    // Each holder releases what it took: the last release deletes the service.
    DiagnosticsUILogic::Destroy();
    QVERIFY(first);
    QCOMPARE(DiagnosticsUILogic::m_iInstanceCount, 1);

    DiagnosticsUILogic::Destroy();
    QVERIFY(!first);
    QCOMPARE(DiagnosticsUILogic::m_iInstanceCount, 0);

    DiagnosticsUILogic::Destroy();
    QCOMPARE(DiagnosticsUILogic::m_iInstanceCount, 0);

    // After a complete release the next request must build a working service again. This reference
    // is deliberately not released in the test: cleanup() gives it back.
    QPointer<DiagnosticsUILogic> again = DiagnosticsUILogic::GetInstance();
    QVERIFY(again);
    QCOMPARE(DiagnosticsUILogic::m_iInstanceCount, 1);
}

void tst_UILogic::constructionLoadsConfiguration()
{
    // The parser outlives earlier services and appends on every load: count from what it holds now.
    DiagnosticsConfigParse* parser = DiagnosticsConfigParse::GetInstance();
    // The expected number is relative. Depending on which tests ran earlier in the process, the
    // parser may already hold tabs, so an absolute count would pass or fail with the order of
    // execution.
    const int tabsBefore = parser->GetTabInformation()->size();
    {
        // The capture is declared before the service here, the reverse of the other tests, because
        // the lines of the constructor are what is being examined.
        LogCapture capture;
        ServiceRef logic;
        QCOMPARE(serviceLines(capture),
                 QStringList({line("DiagnosticsUILogic", "called"), line("loadConfigFile", "called"),
                              unspacedLine("loadConfigFile", "Config File Loaded successfully")}));
        const QList<TabDetails>* tabs = parser->GetTabInformation();
        // One load of the configuration used here appends exactly one tab, and it lands at the
        // end; last() therefore looks at what this construction added and not at an older entry.
        QCOMPARE(tabs->size(), tabsBefore + 1);
        QCOMPARE(tabs->last().strName, QStringLiteral("Network status"));
    }
    // Stands after the inner block, so the service has been released before the parser it loaded
    // its configuration through is destroyed.
    DiagnosticsConfigParse::DestroyInstance();
}

void tst_UILogic::registration_data()
{
    QTest::addColumn<QJsonObject>("profile");
    QTest::addColumn<QStringList>("expectedTrace");
    QTest::addColumn<QStringList>("expectedLog");

    // The two failure messages of RegisterWithDevice are expected without the leading "T: ", so
    // line() cannot build them and the common part is spelled out here.
    const QString untimed = QStringLiteral("../../src/DiagnosisPlugin/DiagnosticsUILogic: RegisterWithDevice: ");
    // Both rows share these two lines: the unregistration opens in the same way whether or not the
    // registration before it worked.
    const QStringList unregisterHead = {line("UnRegisterDevice", "Entered"),
                                        line("UnRegisterDevice", "Calling KORA_DevSrv_UnRegisterDevInitEventCallback()")};

    // In the second row just two of the four functions have an answer; the others fall back to the
    // return code 1. Together with 5 and -1 this shows that any value other than 0 counts as a
    // failure, positive or negative, and that each failure gets its own log line while the calls
    // go on.
    QTest::newRow("all succeed")
        << QJsonObject{{"DevSrv_RegisterDevMgrCallback", answer(0)},
                       {"DevSrv_RegisterDevInitEventCallback", answer(0)},
                       {"DevSrv_UnRegisterDevInitEventCallback", answer(0)},
                       {"DevSrv_UnRegisterDevMgrCallback", answer(0)}}
        << QStringList{"DevSrv_RegisterDevMgrCallback -> 0", "DevSrv_RegisterDevInitEventCallback -> 0",
                       "DevSrv_UnRegisterDevInitEventCallback -> 0", "DevSrv_UnRegisterDevMgrCallback -> 0"}
        << QStringList{line("RegisterWithDevice", "Entered"), unregisterHead[0], unregisterHead[1],
                       line("UnRegisterDevice", "Calling KORA_DevSrv_UnRegisterDevMgrCallback ()"),
                       line("UnRegisterDevice", "Exited")};

    // Each step is taken although the one before it failed.
    QTest::newRow("all fail")
        << QJsonObject{{"DevSrv_RegisterDevMgrCallback", answer(5)},
                       {"DevSrv_UnRegisterDevInitEventCallback", answer(-1)}}
        << QStringList{"DevSrv_RegisterDevMgrCallback -> 5", "DevSrv_RegisterDevInitEventCallback -> 1",
                       "DevSrv_UnRegisterDevInitEventCallback -> -1", "DevSrv_UnRegisterDevMgrCallback -> 1"}
        << QStringList{line("RegisterWithDevice", "Entered"),
                       untimed + "KORA_DevSrv_RegisterDevMgrCallback failed",
                       untimed + "KORA_DevSrv_RegisterDevInitEventCallback failed",
                       unregisterHead[0], unregisterHead[1],
                       line("UnRegisterDevice", "KORA_DevSrv_UnRegisterDevInitEventCallback failed"),
                       line("UnRegisterDevice", "Calling KORA_DevSrv_UnRegisterDevMgrCallback ()"),
                       line("UnRegisterDevice", "KORA_DevSrv_UnRegisterDevMgrCallback   failed"),
                       line("UnRegisterDevice", "Exited")};
}

void tst_UILogic::registration()
{
    QFETCH(QJsonObject, profile);
    QFETCH(QStringList, expectedTrace);
    QFETCH(QStringList, expectedLog);
    useProfile(profile);
    ServiceRef logic;
    // Created after the service, so the constructor's lines stay out and the expected list can
    // begin with "Entered".
    LogCapture capture;
    logic->RegisterWithDevice();
    logic->UnRegisterDevice();
    // The filter on "Register" also matches the names with "UnRegister", so all four calls remain
    // while other DevSrv_ lines drop out. The order counts: the init event callback is registered
    // last and taken back first, and the manager callback encloses it.
    QCOMPARE(trace(QStringLiteral("DevSrv_")).filter(QStringLiteral("Register")), expectedTrace);
    QCOMPARE(serviceLines(capture), expectedLog);
}

void tst_UILogic::deviceEvents_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QJsonObject>("profile");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("unavailable");
    QTest::addColumn<int>("handled");

    // The device reports status 3 in most rows. The rows for 6601, 6603 and 6001 use it too, which
    // shows that a ready device alone does not make the service announce anything.
    const QJsonObject ready{{"DevSrv_GetDevStatus", answer(0, {{"status", 3}})}};
    QTest::newRow("6000") << 6000 << ready << 1 << 0 << 1;
    QTest::newRow("6011") << 6011 << ready << 1 << 0 << 1;
    QTest::newRow("6601") << 6601 << ready << 0 << 1 << 1;
    QTest::newRow("6603") << 6603 << ready << 0 << 1 << 1;
    QTest::newRow("6001 not handled") << 6001 << ready << 0 << 0 << 0;
    // This event is the one whose outcome depends on a question back to the device. With status 3
    // it is announced, with status 2 it is not, yet it counts as handled in both cases and returns
    // 1.
    QTest::newRow("6014 status 3") << 6014 << ready << 1 << 0 << 1;
    QTest::newRow("6014 status 2")
        << 6014 << QJsonObject{{"DevSrv_GetDevStatus", answer(0, {{"status", 2}})}} << 0 << 0 << 1;
    // The device writes status 3 but reports failure: nothing is announced.
    QTest::newRow("6014 status call fails")
        << 6014 << QJsonObject{{"DevSrv_GetDevStatus", answer(1, {{"status", 3}})}} << 0 << 0 << 1;
}

void tst_UILogic::deviceEvents()
{
    QFETCH(int, event);
    QFETCH(QJsonObject, profile);
    QFETCH(int, available);
    QFETCH(int, unavailable);
    QFETCH(int, handled);
    useProfile(profile);
    ServiceRef logic;
    // The spies must exist before the event is raised, since a spy records from its creation on.
    // isValid guards against a connection that failed, which would otherwise read as a count of 0
    // and satisfy the silent rows.
    QSignalSpy availableSpy(logic.get(), &DiagnosticsUILogic::DeviceAvailable);
    QSignalSpy unavailableSpy(logic.get(), &DiagnosticsUILogic::DeviceUnavailable);
    QVERIFY(availableSpy.isValid());
    QVERIFY(unavailableSpy.isValid());

    // OnDevEvents is static and finds the service by itself, as a plain callback from a library
    // has to. The counts can be compared right after it without an event loop, because the signals
    // are emitted before the call returns.
    QCOMPARE(DiagnosticsUILogic::OnDevEvents(event, nullptr), handled);
    QCOMPARE(availableSpy.count(), available);
    QCOMPARE(unavailableSpy.count(), unavailable);
    // Asking for the status costs a library call, so it must happen for 6014 alone; for the other
    // events the trace has to show none.
    QCOMPARE(trace(QStringLiteral("DevSrv_GetDevStatus")).size(), event == 6014 ? 1 : 0);
}

void tst_UILogic::deviceEventsWithoutInstance_data()
{
    QTest::addColumn<int>("event");
    QTest::newRow("6000") << 6000;
    QTest::newRow("6014") << 6014;
    QTest::newRow("6601") << 6601;
    QTest::newRow("6001") << 6001;
}

void tst_UILogic::deviceEventsWithoutInstance()
{
    QFETCH(int, event);
    // The device would answer with status 3, so the silence in these rows can come from nothing
    // but the absent service.
    useProfile(QJsonObject{{"DevSrv_GetDevStatus", answer(0, {{"status", 3}})}});
    LogCapture capture;
    QCOMPARE(DiagnosticsUILogic::OnDevEvents(event, nullptr), 0);
    // The blanks inside the texts are part of the format: " Entered" gives two blanks after the
    // colon and the last line ends in one. The two lines before the null check are written even
    // without an instance.
    QCOMPARE(serviceLines(capture),
             QStringList({line("OnDevEvents", " Entered"),
                          line("OnDevEvents", QStringLiteral(" Dev Evenet(%1)").arg(event).toLatin1().constData()),
                          line("OnDevEvents", "_Instance is NULL ")}));
    // Even 6014 must stop before it asks the device, so the trace has no line of any kind.
    QVERIFY(trace().isEmpty());
}

void tst_UILogic::crossThreadEmissionIsQueued()
{
    useProfile(QJsonObject{{"DevSrv_GetDevStatus", answer(0, {{"status", 3}})}});
    ServiceRef logic;
    AvailabilityReceiver receiver;
    // The default connection type decides at the time of the emission: if the receiver lives on
    // another thread than the one emitting, the call is queued. The receiver is created on the
    // test's thread, so the slot runs there.
    connect(logic.get(), &DiagnosticsUILogic::DeviceAvailable, &receiver, &AvailabilityReceiver::onDeviceAvailable);
    // The spy watches the receiver and not the service. A spy on DeviceAvailable would show that
    // the signal was emitted, but not whether the slot had to wait for the event loop.
    QSignalSpy seen(&receiver, &AvailabilityReceiver::availableSeen);
    QVERIFY(seen.isValid());

    int handled = -1;
    std::thread library([&handled] { handled = DiagnosticsUILogic::OnDevEvents(6014, nullptr); });
    // Joining first makes it legal to read handled without a lock and fixes the order: the
    // emission is over before the counts are looked at.
    library.join();
    QCOMPARE(handled, 1);
    // Emitted on the library's thread, so it waits for the receiver's event loop.
    QCOMPARE(seen.count(), 0);
    // QTRY_COMPARE runs the event loop while it waits, which is what delivers the queued call.
    // Before this line nothing processed events, so the count had to be 0.
    QTRY_COMPARE(seen.count(), 1);
    QCOMPARE(receiver.availableThread, QThread::currentThread());
}

void tst_UILogic::libraryEventsReachTheService()
{
    // Here the events come from the simulated library itself: 6014 is announced because the status
    // is 3, and 6603 then reports the device gone. The four callback functions succeed, so that
    // registering and unregistering take their normal course.
    useProfile(QJsonObject{{"DevSrv_RegisterDevMgrCallback", answer(0)},
                           {"DevSrv_RegisterDevInitEventCallback", answer(0)},
                           {"DevSrv_UnRegisterDevInitEventCallback", answer(0)},
                           {"DevSrv_UnRegisterDevMgrCallback", answer(0)},
                           {"DevSrv_GetDevStatus", answer(0, {{"status", 3}})},
                           {"events", QJsonArray{QJsonObject{{"after_ms", 10}, {"code", 6014}},
                                                 QJsonObject{{"after_ms", 10}, {"code", 6603}}}}});
    ServiceRef logic;
    AvailabilityReceiver receiver;
    connect(logic.get(), &DiagnosticsUILogic::DeviceAvailable, &receiver, &AvailabilityReceiver::onDeviceAvailable);
    connect(logic.get(), &DiagnosticsUILogic::DeviceUnavailable, &receiver,
            &AvailabilityReceiver::onDeviceUnavailable);
    // Both spies are in place before RegisterWithDevice, so an event that arrives straight after
    // the registration is not missed.
    QSignalSpy available(&receiver, &AvailabilityReceiver::availableSeen);
    QSignalSpy unavailable(&receiver, &AvailabilityReceiver::unavailableSeen);

    logic->RegisterWithDevice();
    QTRY_COMPARE(available.count(), 1);
    QTRY_COMPARE(unavailable.count(), 1);
    // Reached after both signals have been seen. Unregistering earlier could cut off the second
    // event and make the test depend on timing.
    logic->UnRegisterDevice();
    QCOMPARE(receiver.availableThread, QThread::currentThread());
    QCOMPARE(receiver.unavailableThread, QThread::currentThread());
}

void tst_UILogic::deviceType_data()
{
    addValueColumns();
    // The value is written whatever the return code is. That allows the row with ret 1 and type 1:
    // the getter must give null there and not "CDMA", so it has to look at the return code before
    // the value.
    auto type = [](int ret, int value) {
        return QJsonObject{{"DevSrv_GetProductType", answer(ret, {{"type", value}})}};
    };
    QTest::newRow("0") << "GetDeviceType" << type(0, 0) << "WCDMA";
    QTest::newRow("1") << "GetDeviceType" << type(0, 1) << "CDMA";
    QTest::newRow("2") << "GetDeviceType" << type(0, 2) << "TD_SCDMA";
    // A type outside 0 to 2 gives a plain "UNKNOWN", which is a text of its own and differs from
    // the null of a failed call.
    QTest::newRow("7") << "GetDeviceType" << type(0, 7) << "UNKNOWN";
    QTest::newRow("fails after writing 1") << "GetDeviceType" << type(1, 1) << QString();
    QTest::newRow("missing") << "GetDeviceType" << QJsonObject() << QString();
}

void tst_UILogic::deviceType()
{
    checkValue();
}

// ---- Network registration, operator and cell ----

void tst_UILogic::registrationKeys_data()
{
    addValueColumns();
    // The list walks through the states 0 to 5 and then leaves the range on both sides: 4, 9 and
    // -1 share the unknown key. Both getters must agree on it, so the table is run for each.
    const QList<QPair<int, QString>> keys = {
        {0, "IDS_LANG_NOT_REGISTERED"}, {1, "IDS_LANG_REGISTERED"}, {2, "IDS_LANG_REGISTERING"},
        {3, "IDS_LANG_REG_DENIED"},     {4, "IDS_MAINFRM_UNKNOWN"}, {5, "IDS_LANG_ROAMING"},
        {9, "IDS_MAINFRM_UNKNOWN"},     {-1, "IDS_MAINFRM_UNKNOWN"}};
    // Pairs each getter with the library function it must use. Since a profile answers just that
    // one function, a getter that asked the other would get a failure and return null.
    const QList<QPair<QString, QString>> getters = {{"GetCsRegister", "NetSrv_GetCSRegState"},
                                                    {"GetPsRegister", "NetSrv_GetPSRegState"}};
    for (const auto& g : getters) {
        for (const auto& key : keys) {
            QTest::addRow("%s %d", qPrintable(g.first), key.first)
                << g.first << QJsonObject{{g.second, answer(0, {{"nRegState", key.first}})}} << key.second;
        }
        // The call fails but still writes state 1. A getter that ignored the return code would
        // answer IDS_LANG_REGISTERED.
        QTest::addRow("%s fails", qPrintable(g.first))
            << g.first << QJsonObject{{g.second, answer(1, {{"nRegState", 1}})}} << QString();
    }
}

void tst_UILogic::registrationKeys()
{
    checkValue();
}

void tst_UILogic::networkValues_data()
{
    addValueColumns();
    auto psState = [](int ret, int state) {
        return QJsonObject{{"NetSrv_GetPSState", answer(ret, {{"state", state}})}};
    };
    QTest::newRow("attached") << "GetPsAttachment" << psState(0, 1) << "IDS_LANG_ATTACHED";
    QTest::newRow("not attached") << "GetPsAttachment" << psState(0, 0) << "IDS_LANG_NOT_ATTACHED";
    QTest::newRow("attachment 255") << "GetPsAttachment" << psState(0, 255) << "IDS_MAINFRM_UNKNOWN";
    // Unlike 255, which has a key of its own, the value 2 gives null. The difference is part of
    // the expected behaviour, so folding the two cases together would break this row.
    QTest::newRow("attachment 2") << "GetPsAttachment" << psState(0, 2) << QString();
    QTest::newRow("attachment fails") << "GetPsAttachment" << psState(1, 1) << QString();

    auto pci = [](int ret, int value) { return QJsonObject{{"NetSrv_GetLteScInfo", answer(ret, {{"nPCI", value}})}}; };
    QTest::newRow("PCI 301") << "GetLtePCI" << pci(0, 301) << "301";
    QTest::newRow("PCI -1") << "GetLtePCI" << pci(0, -1) << "-1";
    // On failure this getter returns an empty text where most others return null. The checks on
    // isNull in checkValue hold it to that, and the same exception applies to GetRSRP, GetRSRQ and
    // GetMulticarrier.
    QTest::newRow("PCI fails: empty, not null") << "GetLtePCI" << pci(1, 301) << "";

    auto plmn = [](int ret, QJsonObject values) { return QJsonObject{{"NetSrv_GetCurPlmn", answer(ret, values)}}; };
    QTest::newRow("automatic") << "GetSelectionMode" << plmn(0, {{"mode", 0}}) << "IDS_LANG_AUTOMATIC";
    QTest::newRow("manual") << "GetSelectionMode" << plmn(0, {{"mode", 1}}) << "IDS_LANG_MANUAL";
    // The selection mode is judged by the written value alone, so a failed call with mode 1 still
    // reads as manual. getNetwork uses the same library function but does respect the return code,
    // as its failing row shows.
    QTest::newRow("manual, call fails") << "GetSelectionMode" << plmn(1, {{"mode", 1}}) << "IDS_LANG_MANUAL";
    QTest::newRow("mode 5") << "GetSelectionMode" << plmn(0, {{"mode", 5}}) << QString();
    // Nothing is written here, and the result must be null. An out-value that started at 0 would
    // read as automatic instead.
    QTest::newRow("mode not written") << "GetSelectionMode" << QJsonObject() << QString();
    QTest::newRow("RAT 2") << "getNetwork" << plmn(0, {{"ucRAT", 2}}) << "3G";
    QTest::newRow("RAT 7") << "getNetwork" << plmn(0, {{"ucRAT", 7}}) << "UNKNOWN";
    QTest::newRow("RAT fails") << "getNetwork" << plmn(1, {{"ucRAT", 2}}) << QString();

    // The valid answer is kept in the rows without interface and without container, so their null
    // can come from nothing but the broken path to the plugin. Container, interface and return
    // code are thus each tested alone.
    const QJsonObject lte{{"IGetNetworkType", answer(0, {{"value", "LTE"}})}};
    QTest::newRow("network type") << "GetNetworkType" << statusBar(lte) << "LTE";
    QTest::newRow("network type fails")
        << "GetNetworkType" << statusBar({{"IGetNetworkType", answer(1, {{"value", "LTE"}})}}) << QString();
    QTest::newRow("no status bar") << "GetNetworkType" << QJsonObject() << QString();
    QTest::newRow("status bar without interface")
        << "GetNetworkType" << statusBar(merged({lte, {{"implementsInterface", false}}})) << QString();
    QTest::newRow("no container")
        << "GetNetworkType" << merged({statusBar(lte), {{"PluginContainer", false}}}) << QString();

    // Report mode 2 is set in the answer so that the getter need not switch it; the sequence of
    // calls for the other case is checked in csLocationTrace.
    QTest::newRow("LAC as written")
        << "GetLACCode" << QJsonObject{{"NetSrv_GetCSRegState", answer(0, {{"nReportMode", 2}, {"szLAC", "1A2B"}})}}
        << "1A2B";
    QTest::newRow("LAC fails")
        << "GetLACCode" << QJsonObject{{"NetSrv_GetCSRegState", answer(1, {{"szLAC", "1A2B"}})}} << QString();
}

void tst_UILogic::networkValues()
{
    checkValue();
}

void tst_UILogic::csLocationTrace_data()
{
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QJsonObject>("profile");
    QTest::addColumn<QStringList>("expectedTrace");
    QTest::addColumn<QString>("expected");

    const QString query = QStringLiteral("NetSrv_GetCSRegState -> 0");
    const QString setReport = QStringLiteral("NetSrv_SetCSRegReport 2 -> 0");
    // Builds a network that is not LTE, which sends GetCellID down the same path as GetLACCode.
    // Members of extra are added on top, and leaving them out is how the row "switch fails" makes
    // NetSrv_SetCSRegReport return 1.
    auto cs = [](int ret, int mode, QJsonObject extra = QJsonObject()) {
        QJsonObject profile{{"NetSrv_GetCSRegState",
                             answer(ret, {{"nReportMode", mode}, {"szLAC", "1A2B"}, {"szCellID", "0C34D201"}})},
                            {"StatusBar", QJsonObject{{"IIsLTENetwork", false}}}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            profile.insert(it.key(), it.value());
        return profile;
    };
    const QJsonObject reportOk{{"NetSrv_SetCSRegReport", answer(0)}};
    // Both getters read different fields of the same answer, so one set of expected traces serves
    // for both and just the returned value differs.
    for (const QString& getter : {QStringLiteral("GetLACCode"), QStringLiteral("GetCellID")}) {
        const QString value = getter == QLatin1String("GetLACCode") ? QStringLiteral("1A2B") : QStringLiteral("0C34D201");
        // In mode 0 the sequence is ask, switch to report mode 2, ask again; the text comes from
        // the last answer. The trace line contains the argument 2, so a switch to another mode
        // would fail the comparison.
        QTest::addRow("%s mode 0", qPrintable(getter))
            << getter << cs(0, 0, reportOk) << QStringList{query, setReport, query} << value;
        // With mode 2 already set the switch is skipped, but the second query is still made. The
        // LTE path behaves differently and asks just once in that case.
        QTest::addRow("%s mode 2", qPrintable(getter))
            << getter << cs(0, 2, reportOk) << QStringList{query, query} << value;
        // The report switch failing is ignored: the second query is still made.
        QTest::addRow("%s switch fails", qPrintable(getter))
            << getter << cs(0, 0) << QStringList{query, "NetSrv_SetCSRegReport 2 -> 1", query} << value;
        // The first query ends the sequence: no switch and no second query follow, although the
        // profile would let the switch succeed.
        QTest::addRow("%s first query fails", qPrintable(getter))
            << getter << cs(3, 0, reportOk) << QStringList{"NetSrv_GetCSRegState -> 3"} << QString();
    }
}

void tst_UILogic::csLocationTrace()
{
    QFETCH(QString, getter);
    QFETCH(QJsonObject, profile);
    QFETCH(QStringList, expectedTrace);
    QFETCH(QString, expected);
    useProfile(profile);
    ServiceRef logic;
    const QString actual = ::getter(getter)(logic.get());
    QCOMPARE(actual, expected);
    QCOMPARE(actual.isNull(), expected.isNull());
    QCOMPARE(trace(QStringLiteral("NetSrv_")), expectedTrace);
}

void tst_UILogic::lteCellTrace_data()
{
    QTest::addColumn<QJsonObject>("profile");
    QTest::addColumn<QStringList>("expectedTrace");
    QTest::addColumn<QString>("expected");

    // The CS registration gets a cell of its own, 0C34D201, and would answer successfully. If the
    // getter took the wrong branch, the text would give it away as well as the trace.
    auto lte = [](int ret, int mode) {
        return QJsonObject{{"NetSrv_GetPSRegState", answer(ret, {{"nReportMode", mode}, {"szCellID", "01A2B3C4"}})},
                           {"NetSrv_GetCSRegState", answer(0, {{"nReportMode", 2}, {"szCellID", "0C34D201"}})},
                           {"NetSrv_SetPSRegReport", answer(0)},
                           {"NetSrv_SetCSRegReport", answer(0)},
                           {"StatusBar", QJsonObject{{"IIsLTENetwork", true}}}};
    };
    const QString query = QStringLiteral("NetSrv_GetPSRegState -> 0");
    QTest::newRow("mode 2: one query") << lte(0, 2) << QStringList{query} << "01A2B3C4";
    // Mode 0 costs three calls, and the switch goes to the PS report function. With mode 2 one
    // query is enough, as its answer already carries the cell.
    QTest::newRow("mode 0: switch and ask again")
        << lte(0, 0) << QStringList{query, "NetSrv_SetPSRegReport 2 -> 0", query} << "01A2B3C4";
    QTest::newRow("query fails") << lte(1, 2) << QStringList{"NetSrv_GetPSRegState -> 1"} << QString();
}

// On an LTE network the cell comes from the PS registration; the CS state is never asked.
void tst_UILogic::lteCellTrace()
{
    QFETCH(QJsonObject, profile);
    QFETCH(QStringList, expectedTrace);
    QFETCH(QString, expected);
    useProfile(profile);
    ServiceRef logic;
    const QString actual = logic->GetCellID();
    QCOMPARE(actual, expected);
    QCOMPARE(actual.isNull(), expected.isNull());
    QCOMPARE(trace(QStringLiteral("NetSrv_")), expectedTrace);
    // The network kind must be asked exactly once per call. The comparison with a list of one
    // entry checks the number as well as the answer.
    QCOMPARE(trace(QStringLiteral("StatusBar.IIsLTENetwork")), QStringList{"StatusBar.IIsLTENetwork -> true"});
}

// ---- Signal measurements ----

void tst_UILogic::rssi_data()
{
    QTest::addColumn<int>("productType"); // -1: the type query fails
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");

    // On this scale the value is -113 + 2 * level: 15 gives -113 + 30 = -83, and 30 gives -53. The
    // ends 0 and 31 are open ranges and carry a comparison sign. Everything outside 0 to 31 is
    // unknown, so 32 and -1 sit just beyond the limits.
    const QList<QPair<int, QString>> general = {{0, "<= -113dBm"}, {1, "-111dBm"},   {2, "-109dBm"},
                                                {15, "-83dBm"},    {30, "-53dBm"},   {31, ">= -51dBm"},
                                                {32, "IDS_MAINFRM_UNKNOWN"}, {99, "IDS_MAINFRM_UNKNOWN"},
                                                {-1, "IDS_MAINFRM_UNKNOWN"}};
    for (const auto& row : general)
        QTest::addRow("WCDMA %d", row.first) << 0 << row.first << row.second;
    // TD-SCDMA counts in single steps from -116: level 45 gives -116 + 45 = -71, and 90 gives -26.
    // Its range runs from 0 to 91. The upper text ">=-25dBm" has no blank after the sign, unlike
    // ">= -51dBm" on the other scale.
    const QList<QPair<int, QString>> tdScdma = {{0, "<= -116dBm"}, {1, "-115dBm"}, {2, "-114dBm"},
                                                {45, "-71dBm"},    {90, "-26dBm"}, {91, ">=-25dBm"},
                                                {92, "IDS_MAINFRM_UNKNOWN"}, {99, "IDS_MAINFRM_UNKNOWN"},
                                                {-1, "IDS_MAINFRM_UNKNOWN"}};
    for (const auto& row : tdScdma)
        QTest::addRow("TD-SCDMA %d", row.first) << 2 << row.first << row.second;
    // Level 21 tells the scales apart: -113 + 42 = -71 here, while the TD-SCDMA scale would give
    // -116 + 21 = -95.
    QTest::newRow("CDMA 21") << 1 << 21 << "-71dBm";
    // Level 45 lies inside the TD-SCDMA range and outside the general one, so the unknown key
    // proves that an unrecognised type uses the general scale.
    QTest::newRow("UNKNOWN type 45") << 7 << 45 << "IDS_MAINFRM_UNKNOWN";
    QTest::newRow("type fails 21") << -1 << 21 << "-71dBm";
}

void tst_UILogic::rssi()
{
    QFETCH(int, productType);
    QFETCH(int, level);
    QFETCH(QString, expected);
    QJsonObject profile{{"NetSrv_GetRowRSSI", answer(0, {{"sRSSI", level}, {"sQuality", 99}})}};
    // For -1 the function is left out of the profile, which makes the type query fail. The level
    // must then still be converted, on the general scale.
    if (productType >= 0)
        profile.insert("DevSrv_GetProductType", answer(0, {{"type", productType}}));
    useProfile(profile);
    ServiceRef logic;
    // Asked twice on purpose: a device type remembered from the first call would leave one product
    // type line in the trace and not two.
    QCOMPARE(logic->GetRSSI(), expected);
    QCOMPARE(logic->GetRSSI(), expected);
    // The device type is asked afresh on every call.
    QCOMPARE(trace(QStringLiteral("DevSrv_GetProductType")).size(), 2);
}

void tst_UILogic::signalValues_data()
{
    addValueColumns();
    auto rssi = [](int ret, int level, int quality) {
        return QJsonObject{{"NetSrv_GetRowRSSI", answer(ret, {{"sRSSI", level}, {"sQuality", quality}})}};
    };
    // A failed RSSI query gives the unknown key, while GetSignalStrength and GetRSQUAL give null
    // for the failure of the very same function.
    QTest::newRow("RSSI fails") << "GetRSSI" << rssi(1, 21, 99) << "IDS_MAINFRM_UNKNOWN";
    QTest::newRow("strength 31, 99") << "GetSignalStrength" << rssi(0, 31, 99) << "31, 99";
    // The two numbers are joined as they come, with a comma and a blank, and no range is checked:
    // -5 passes through although GetRSSI would call it unknown.
    QTest::newRow("strength -5, 0") << "GetSignalStrength" << rssi(0, -5, 0) << "-5, 0";
    QTest::newRow("strength fails") << "GetSignalStrength" << rssi(1, 31, 99) << QString();
    QTest::newRow("quality 99") << "GetRSQUAL" << rssi(0, 31, 99) << "99";
    // -32768 and 32767 are the limits of a signed 16-bit number. They must keep their sign and
    // digits on the way through the getter into the text.
    QTest::newRow("quality -32768") << "GetRSQUAL" << rssi(0, 31, -32768) << "-32768";
    QTest::newRow("quality fails") << "GetRSQUAL" << rssi(1, 31, 99) << QString();

    auto quality = [](int ret, int rscp, int ecio) {
        return QJsonObject{{"NetSrv_GetSignalQuality", answer(ret, {{"sRSCP", rscp}, {"sEcIo", ecio}})}};
    };
    QTest::newRow("RSCP -32768") << "GetRSCP" << quality(0, -32768, -6) << "-32768";
    QTest::newRow("RSCP 32767") << "GetRSCP" << quality(0, 32767, -6) << "32767";
    QTest::newRow("RSCP fails") << "GetRSCP" << quality(1, -81, -6) << QString();
    QTest::newRow("EcIo -6") << "GetECIO" << quality(0, -81, -6) << "-6";
    QTest::newRow("EcIo fails") << "GetECIO" << quality(1, -81, -6) << QString();

    auto lte = [](int ret, int rsrp, int rsrq) {
        return QJsonObject{{"NetSrv_GetLteSignalQuality", answer(ret, {{"sRSRP", rsrp}, {"sRSRQ", rsrq}})}};
    };
    QTest::newRow("RSRP -95") << "GetRSRP" << lte(0, -95, -9) << "-95";
    // The two LTE values return an empty text on failure, whereas RSCP and EcIo above return null.
    // Code that checks isNull to find a failure would treat the two groups differently.
    QTest::newRow("RSRP fails: empty, not null") << "GetRSRP" << lte(1, -95, -9) << "";
    QTest::newRow("RSRQ -9") << "GetRSRQ" << lte(0, -95, -9) << "-9";
    QTest::newRow("RSRQ -32768") << "GetRSRQ" << lte(0, -95, -32768) << "-32768";
    QTest::newRow("RSRQ fails: empty, not null") << "GetRSRQ" << lte(1, -95, -9) << "";
    // The text is a fixed answer: the profile is empty, so no library function could have supplied
    // it.
    QTest::newRow("Ec/No without device") << "GetECNO" << QJsonObject() << "not implement";
}

void tst_UILogic::signalValues()
{
    checkValue();
}

// ---- Connection settings through host plugins ----

void tst_UILogic::connectionValues_data()
{
    addValueColumns();
    // Shared by the rows without interface and without container, so that a valid name is there to
    // be found if the getter should skip one of those checks.
    const QJsonObject name{{"IGetServiceName", answer(0, {{"value", "Nordwelle Mobil"}})}};
    QTest::newRow("network name") << "GetNetworkName" << statusBar(name) << "Nordwelle Mobil";
    QTest::newRow("network name fails")
        << "GetNetworkName" << statusBar({{"IGetServiceName", answer(2, {{"value", "X"}})}}) << QString();
    QTest::newRow("network name, no interface")
        << "GetNetworkName" << statusBar(merged({name, {{"implementsInterface", false}}})) << QString();
    QTest::newRow("network name, no container")
        << "GetNetworkName" << merged({statusBar(name), {{"PluginContainer", false}}}) << QString();

    // The APN needs two plugins: the dial-up service names the current profile, and the connection
    // settings look that profile up. Each row combines the two halves with merged(), so one can be
    // left out or made to fail alone.
    const QJsonObject dialup{{"DialupUIService", QJsonObject{{"GetCurrentProfileName", "Work"}}}};
    auto settings = [](int ret, QJsonObject values) {
        return QJsonObject{{"NetConnectSetting", QJsonObject{{"GetProfile", answer(ret, values)}}}};
    };
    QTest::newRow("APN") << "GetAPN" << merged({dialup, settings(0, {{"strAPN", "internet.example"}})})
                         << "internet.example";
    // A profile may have no APN. That is a successful answer and gives an empty text, different
    // from the null of a failed or impossible lookup.
    QTest::newRow("APN empty") << "GetAPN" << merged({dialup, settings(0, {{"strAPN", ""}})}) << "";
    QTest::newRow("APN fails") << "GetAPN" << merged({dialup, settings(1, {{"strAPN", "x"}})}) << QString();
    QTest::newRow("APN without settings plugin") << "GetAPN" << dialup << QString();

    auto address = [](const char* function, int ret, const QString& text) {
        return QJsonObject{{QLatin1String(function), answer(ret, {{"text", text}})}};
    };
    QTest::newRow("IP") << "GetIPAddress" << address("NetSrv_GetIPAddress", 0, "10.142.37.18") << "10.142.37.18";
    QTest::newRow("IP fails") << "GetIPAddress" << address("NetSrv_GetIPAddress", 1, "10.142.37.18") << QString();
    // Two servers come as one text with a semicolon between them, and the getter neither splits
    // nor reformats it.
    QTest::newRow("DNS pair unchanged")
        << "GetDNSServer" << address("NetSrv_GetDNS", 0, "10.74.210.210;10.74.210.211") << "10.74.210.210;10.74.210.211";
    QTest::newRow("DNS fails") << "GetDNSServer" << address("NetSrv_GetDNS", 1, "10.74.210.210") << QString();
}

void tst_UILogic::connectionValues()
{
    checkValue();
}

void tst_UILogic::apnLookups_data()
{
    QTest::addColumn<QJsonObject>("profile");
    QTest::addColumn<bool>("settingsAsked");
    QTest::addColumn<QString>("expected");

    const QJsonObject settings{{"NetConnectSetting", QJsonObject{{"GetProfile", answer(0, {{"strAPN", "apn"}})}}}};
    // Without the first plugin there is no profile name to look up, so the settings must not be
    // asked, even though they would answer.
    QTest::newRow("no dial-up plugin") << settings << false << QString();
    // An empty name is not the same as no plugin: the lookup goes ahead with it and its result is
    // returned.
    QTest::newRow("empty profile name is still asked")
        << merged({settings, {{"DialupUIService", QJsonObject{{"GetCurrentProfileName", ""}}}}}) << true << "apn";
}

void tst_UILogic::apnLookups()
{
    QFETCH(QJsonObject, profile);
    QFETCH(bool, settingsAsked);
    QFETCH(QString, expected);
    useProfile(profile);
    ServiceRef logic;
    const QString apn = logic->GetAPN();
    QCOMPARE(apn, expected);
    QCOMPARE(apn.isNull(), expected.isNull());
    // The first comparison checks that the plugin itself was not requested, the second that its
    // function was not called. Together they exclude a getter that fetches the plugin early and
    // then does not use it.
    QCOMPARE(trace().filter(QStringLiteral("84CC0B43-5AEB-4de3-9FA1-98B97D73E13E")).isEmpty(), !settingsAsked);
    QCOMPARE(trace(QStringLiteral("NetConnectSetting.GetProfile")).isEmpty(), !settingsAsked);
    // The other lookup is made exactly once in both rows, whether or not it finds anything.
    QCOMPARE(trace().filter(QStringLiteral("\"92804312-432E-401F-96BB-1C20D852815D\" 16401")).size(), 1);
}

// The address queries hand back the name of the last successful device name query, in Latin-1.
void tst_UILogic::deviceNameRememberedForAddresses()
{
    const QJsonObject addresses{{"NetSrv_GetIPAddress", answer(0, {{"text", "10.0.0.7"}})},
                                {"NetSrv_GetDNS", answer(0, {{"text", "10.0.0.1"}})}};
    // The name contains 0xFC as a single byte, which is the Latin-1 letter and not valid UTF-8, so
    // the test notices if the bytes change between being read and being handed back.
    useProfile(merged({addresses, {{"DevSrv_GetDeviceName", answer(0, {{"text", hex("Modem\xfc")}})}}}));
    ServiceRef logic;
    // Asked before any device name is known; the first expected trace line therefore shows an
    // empty name.
    QCOMPARE(logic->GetIPAddress(), QStringLiteral("10.0.0.7"));
    QCOMPARE(logic->GetDeviceName(), QStringLiteral("Modem\u00fc"));
    QCOMPARE(logic->GetIPAddress(), QStringLiteral("10.0.0.7"));

    // The new profile has no device name, so the next query for it fails. The failure must return
    // null to the caller without wiping the remembered name, which the DNS query then still passes
    // on. The dial-up profile "Work" appears as the second argument at the same time.
    useProfile(merged({addresses, {{"DialupUIService", QJsonObject{{"GetCurrentProfileName", "Work"}}}}}));
    QVERIFY(logic->GetDeviceName().isNull());
    QCOMPARE(logic->GetDNSServer(), QStringLiteral("10.0.0.1"));

    // The three lines show the progress: no name, then the remembered name, then the remembered
    // name together with the profile name. The 64 in each line matches the length the address text
    // is limited to in boundedTexts.
    QCOMPARE(trace(QStringLiteral("NetSrv_")),
             QStringList({"NetSrv_GetIPAddress \"\" \"\" 64 -> 0", "NetSrv_GetIPAddress \"Modem\u00fc\" \"\" 64 -> 0",
                          "NetSrv_GetDNS \"Modem\u00fc\" \"Work\" 64 -> 0"}));
}

// ---- SIM, messaging and phonebook ----

void tst_UILogic::simValues_data()
{
    addValueColumns();
    auto sim = [](int ret, QJsonObject values) { return QJsonObject{{"DevSrv_GetSimStatus", answer(ret, values)}}; };
    QTest::newRow("SIM 240") << "GetSimStatus" << sim(0, {{"status", 240}}) << "Roaming";
    // The call succeeds but writes nothing, and the result must be a plain "Unknown". So the value
    // the service starts from must not be one that has a meaning of its own.
    QTest::newRow("SIM left at 255") << "GetSimStatus" << sim(0, {}) << "Unknown";
    QTest::newRow("SIM 1") << "GetSimStatus" << sim(0, {{"status", 1}}) << "Unknown";
    QTest::newRow("SIM fails") << "GetSimStatus" << sim(1, {{"status", 240}}) << QString();

    QTest::newRow("IMSI") << "GetIMSINumber"
                          << QJsonObject{{"DevSrv_GetImsiInfo", answer(0, {{"text", "262019876543210"}})}}
                          << "262019876543210";
    QTest::newRow("IMSI fails") << "GetIMSINumber"
                                << QJsonObject{{"DevSrv_GetImsiInfo", answer(1, {{"text", "262"}})}} << QString();
    // The digits are passed on in the order the file holds them, with the trailing F; nothing is
    // swapped or trimmed.
    QTest::newRow("ICCID as written")
        << "GetICCID" << QJsonObject{{"NetSrv_GetEFFile", keyed(1, answer(0, {{"text", "98492000001234567F"}}))}}
        << "98492000001234567F";
    // Only selector 2 has an answer, so the null shows that the getter asks for selector 1.
    QTest::newRow("ICCID of another file only")
        << "GetICCID" << QJsonObject{{"NetSrv_GetEFFile", keyed(2, answer(0, {{"text", "x"}}))}} << QString();

    QTest::newRow("SMSC") << "GetSMSC"
                          << QJsonObject{{"SMSSrv_GetSMSCentreNumber", answer(0, {{"value", 7}, {"text", "+491710760000"}})}}
                          << "+491710760000";

    auto memAbility = [](int ret) {
        return QJsonObject{{"PBSrv_PBGetMemAbility", answer(ret, {{"used", 12}, {"total", 250}})}};
    };
    QTest::newRow("SIM contacts") << "GetContactCountinSim" << memAbility(0) << "12/250";
    QTest::newRow("SIM contacts fail") << "GetContactCountinSim" << memAbility(1) << QString();
    // The count needs two calls, each with a return code of its own. If either fails the whole
    // text is null, as "57/" or "/1000" would be no useful answer.
    auto phonebook = [](int sizeRet, int capacityRet) {
        return QJsonObject{{"PBSrv_GetSize", keyed(1, answer(sizeRet, {{"value", 57}}))},
                           {"PBSrv_GetCapacity", keyed(1, answer(capacityRet, {{"value", 1000}}))}};
    };
    QTest::newRow("device contacts") << "GetContactCountinDevice" << phonebook(0, 0) << "57/1000";
    QTest::newRow("device capacity fails") << "GetContactCountinDevice" << phonebook(0, 1) << QString();

    // info1 is the number after the slash. info2 is given a different value, 7, so that a mix-up
    // of the two would show as "3/7".
    auto messages = [](int storage, int countRet, int infoRet) {
        return QJsonObject{
            {"SMSSrv_SMSRecordSetGetRecordCount", keyed(storage, answer(countRet, {{"count", 3}}))},
            {"SMSSrv_GetRecordInfo", keyed(storage, answer(infoRet, {{"info1", 100}, {"info2", 7}}))}};
    };
    QTest::newRow("messages store 1") << "GetMessageCount(1)" << messages(1, 0, 0) << "3/100";
    QTest::newRow("messages store 2") << "GetMessageCount(2)" << messages(2, 0, 0) << "3/100";
    QTest::newRow("messages of the other store") << "GetMessageCount(2)" << messages(1, 0, 0) << QString();
    QTest::newRow("message count fails") << "GetMessageCount(1)" << messages(1, 1, 0) << QString();
    QTest::newRow("message info fails") << "GetMessageCount(1)" << messages(1, 0, 1) << QString();
}

void tst_UILogic::simValues()
{
    checkValue();
}

void tst_UILogic::pinStatus_data()
{
    addValueColumns();
    // The list needs 64-bit numbers because 4294967295 does not fit an int. It stands for the top
    // of the unsigned range and must end in the unknown key. States 1 and 8 share the ready key,
    // while 7 between them is unknown.
    const QList<QPair<qint64, QString>> keys = {
        {0, "IDS_LANG_PIN_NOT_INITIALIZED"}, {1, "IDS_LANG_READY"},          {2, "IDS_LANG_PIN_REQUIRED"},
        {3, "IDS_LANG_PUK_REQUIRED"},        {4, "IDS_LANG_PIN_BLOCKED"},    {5, "IDS_LANG_PIN2_REQUIRED"},
        {6, "IDS_LANG_PUK2_REQUIRED"},       {7, "IDS_MAINFRM_UNKNOWN"},     {8, "IDS_LANG_READY"},
        {9, "IDS_MAINFRM_UNKNOWN"},          {4294967295LL, "IDS_MAINFRM_UNKNOWN"}};
    for (const auto& key : keys) {
        // The status goes into the JSON as a double, which holds whole numbers exactly up to 2^53,
        // so the largest row arrives unchanged.
        QTest::addRow("status %lld", key.first)
            << "GetPinStatus" << QJsonObject{{"DevSrv_GetPinStatus", answer(0, {{"status", double(key.first)}})}}
            << key.second;
    }
    QTest::newRow("fails") << "GetPinStatus" << QJsonObject{{"DevSrv_GetPinStatus", answer(1, {{"status", 1}})}}
                           << QString();
}

void tst_UILogic::pinStatus()
{
    // The service is gone when checkValue returns, but the trace file stays until the next init(),
    // so the call can still be examined.
    checkValue();
    // The card is selected by the one-byte selector 0.
    QCOMPARE(trace(QStringLiteral("DevSrv_GetPinStatus")).size(), 1);
    // first() needs a list that is not empty; the comparison of the size just before it guarantees
    // that. The return code is left open after the arrow, since one row fails.
    QVERIFY(trace(QStringLiteral("DevSrv_GetPinStatus")).first().startsWith(QLatin1String("DevSrv_GetPinStatus 0 -> ")));
}

void tst_UILogic::smscTrace_data()
{
    QTest::addColumn<int>("ret");
    QTest::addColumn<QStringList>("expectedTrace");
    QTest::addColumn<QString>("expected");
    // The first call goes out with 0 and receives 7; the second must send that 7 back. A getter
    // that passed 0 twice would still return the right number, so the trace is what reveals it.
    QTest::newRow("second call gets the stored value")
        << 0 << QStringList{"SMSSrv_GetSMSCentreNumber 0 -> 0", "SMSSrv_GetSMSCentreNumber 7 -> 0"} << "+4917";
    QTest::newRow("first call fails: no second") << 4 << QStringList{"SMSSrv_GetSMSCentreNumber 0 -> 4"} << QString();
}

void tst_UILogic::smscTrace()
{
    QFETCH(int, ret);
    QFETCH(QStringList, expectedTrace);
    QFETCH(QString, expected);
    useProfile(QJsonObject{{"SMSSrv_GetSMSCentreNumber", answer(ret, {{"value", 7}, {"text", "+4917"}})}});
    ServiceRef logic;
    const QString smsc = logic->GetSMSC();
    QCOMPARE(smsc, expected);
    QCOMPARE(smsc.isNull(), expected.isNull());
    QCOMPARE(trace(QStringLiteral("SMSSrv_")), expectedTrace);
}

// The number is UTF-16 from the library; its log line is UTF-8 as the local encoder of Qt 5 writes it:
// an unpaired surrogate inside the text as '?', one that ends it left out (Qt 6's local encoder would
// write U+FFFD for both).
void tst_UILogic::smscLogLine_data()
{
    QTest::addColumn<QByteArray>("units");
    QTest::addColumn<QString>("logged");
    // Two bytes make one unit, low byte first: 2b00 3400 3900 is U+002B, U+0034, U+0039, in other
    // words "+49".
    QTest::newRow("plain") << QByteArray::fromHex("2b0034003900") << "+49";
    // 3dd8 00de are the units D83D and DE00, a valid pair for U+1F600. It must come out as the
    // four UTF-8 bytes f0 9f 98 80 and not as two replacements.
    QTest::newRow("pair") << QByteArray::fromHex("2b003dd800de") << QString::fromUtf8("+\xf0\x9f\x98\x80");
    // D800 is followed by an ordinary character and not by a low half, so it becomes '?' and the 4
    // after it must survive.
    QTest::newRow("high alone") << QByteArray::fromHex("2b0000d83400") << "+?4";
    QTest::newRow("low alone") << QByteArray::fromHex("340000de3900") << "4?9";
    // The same unit in last place leaves no mark: the text ends after the 4. The row with DE00
    // does the same for a lone low half.
    QTest::newRow("high alone at the end") << QByteArray::fromHex("340000d8") << "4";
    QTest::newRow("low alone at the end") << QByteArray::fromHex("340000de") << "4";
}

void tst_UILogic::smscLogLine()
{
    QFETCH(QByteArray, units);
    QFETCH(QString, logged);
    useProfile(QJsonObject{{"SMSSrv_GetSMSCentreNumber", answer(0, {{"value", 7}, {"text", hex(units)}})}});
    ServiceRef logic;
    LogCapture capture;
    logic->GetSMSC();
    const QString expected = QStringLiteral("<======= ") + kLine
                             + QStringLiteral("GetSMSC: KORA_SMSSrv_GetSMSCentreNumber()returned VALUE: %1, KORA_ERROR = 0:")
                                   .arg(logged);
    // Checks for one line among several, because GetSMSC writes others too. On failure the message
    // prints all the captured lines, which shows what was written instead.
    QVERIFY2(serviceLines(capture).contains(expected), qPrintable(serviceLines(capture).join(QLatin1Char('\n'))));
}

void tst_UILogic::contactsInDeviceAfterFailedSize()
{
    // Just the capacity is answered. The trace shows that a failed size does not stop the second
    // call, even though the result is null either way.
    useProfile(QJsonObject{{"PBSrv_GetCapacity", keyed(1, answer(0, {{"value", 1000}}))}});
    ServiceRef logic;
    QVERIFY(logic->GetContactCountinDevice().isNull());
    QCOMPARE(trace(QStringLiteral("PBSrv_")), QStringList({"PBSrv_GetSize 1 -> 1", "PBSrv_GetCapacity 1 -> 0"}));
}

void tst_UILogic::messageCountPassesStore()
{
    // The record count fails; the record information is still asked for, with the same store.
    useProfile(QJsonObject{{"SMSSrv_GetRecordInfo", keyed(2, answer(0, {{"info1", 100}}))}});
    ServiceRef logic;
    QVERIFY(logic->GetMessageCount(2).isNull());
    // Both lines carry the store 2 that was passed in. The result alone could not show this, since
    // it is null because of the failed count.
    QCOMPARE(trace(QStringLiteral("SMSSrv_")),
             QStringList({"SMSSrv_SMSRecordSetGetRecordCount 2 -> 1", "SMSSrv_GetRecordInfo 2 -> 0"}));
}

void tst_UILogic::ownNumber_data()
{
    QTest::addColumn<QJsonObject>("profile");
    QTest::addColumn<QStringList>("expectedTrace");
    QTest::addColumn<QString>("expected");

    // index and count go into v2 and v3, and the number is stored under the same index. v1 is set
    // to 1, which differs from the index 4, so reading the item given by v1 would find no answer.
    auto own = [](int abilityRet, int index, int count, int readRet) {
        return QJsonObject{
            {"DevSrv_GetUserNumMemAbility", answer(abilityRet, {{"v1", 1}, {"v2", index}, {"v3", count}})},
            {"DevSrv_ReadUserNumItem", keyed(index, answer(readRet, {{"szNumber", "+4915112345678"}}))}};
    };
    const QString ability = QStringLiteral("DevSrv_GetUserNumMemAbility -> 0");
    QTest::newRow("read item 4") << own(0, 4, 1, 0) << QStringList{ability, "DevSrv_ReadUserNumItem 4 -> 0"}
                                 << "+4915112345678";
    // With a count of 0 the item must not be read, although reading it would succeed; the trace
    // ends after the first call.
    QTest::newRow("nothing to read") << own(0, 4, 0, 0) << QStringList{ability} << QString();
    QTest::newRow("ability fails") << own(1, 4, 1, 0) << QStringList{"DevSrv_GetUserNumMemAbility -> 1"} << QString();
    QTest::newRow("read fails") << own(0, 4, 1, 2) << QStringList{ability, "DevSrv_ReadUserNumItem 4 -> 2"}
                                << QString();
}

void tst_UILogic::ownNumber()
{
    QFETCH(QJsonObject, profile);
    QFETCH(QStringList, expectedTrace);
    QFETCH(QString, expected);
    useProfile(profile);
    ServiceRef logic;
    const QString number = logic->GetOwnNumber();
    QCOMPARE(number, expected);
    QCOMPARE(number.isNull(), expected.isNull());
    // The filter keeps the two functions that deal with the own number and hides any other DevSrv_
    // call.
    QCOMPARE(trace(QStringLiteral("DevSrv_")).filter(QStringLiteral("UserNum")), expectedTrace);
}

// ---- Device identity ----

void tst_UILogic::identityValues_data()
{
    addValueColumns();
    // This version comes from the host's settings and not from the device, so the profile needs no
    // library function.
    QTest::newRow("software version")
        << "GetSoftwareVersion" << QJsonObject{{"Settings", QJsonObject{{"version", "2.4.1"}}}} << "2.4.1";

    // Both versions arrive in one answer. Different texts in the two fields make sure that each
    // getter reads its own.
    auto versions = [](int ret) {
        return QJsonObject{{"DevSrv_GetFirmwareVersion",
                            answer(ret, {{"szFirmwareVersion", "22.315.01"}, {"szHardwareVersion", "Ver.B"}})}};
    };
    QTest::newRow("firmware") << "GetFirmwareVersion" << versions(0) << "22.315.01";
    QTest::newRow("hardware") << "GetHardwareVersion" << versions(0) << "Ver.B";
    QTest::newRow("firmware fails") << "GetFirmwareVersion" << versions(1) << QString();
    QTest::newRow("hardware fails") << "GetHardwareVersion" << versions(1) << QString();

    auto text = [](const char* function, int ret, const QString& value) {
        return QJsonObject{{QLatin1String(function), answer(ret, {{"text", value}})}};
    };
    QTest::newRow("IMEI") << "GetIMEI" << text("DevSrv_GetImeiInfo", 0, "356938035643809") << "356938035643809";
    QTest::newRow("IMEI fails") << "GetIMEI" << text("DevSrv_GetImeiInfo", 1, "3569") << QString();
    QTest::newRow("SN") << "GetSerialNumber" << text("DevSrv_GetSN", 0, "L4M2B7C1906524") << "L4M2B7C1906524";
    QTest::newRow("SN fails") << "GetSerialNumber" << text("DevSrv_GetSN", 1, "L4") << QString();
    QTest::newRow("device name") << "GetDeviceName" << text("DevSrv_GetDeviceName", 0, "LT4G-M2") << "LT4G-M2";
    QTest::newRow("device name fails") << "GetDeviceName" << text("DevSrv_GetDeviceName", 1, "LT") << QString();

    auto port = [](int selector, int ret, const QString& path) {
        return QJsonObject{{"DevSrv_GetPortInfo", keyed(selector, answer(ret, {{"szPort", path}}))}};
    };
    // The part after the last slash is returned: "/dev/ttyUSB2" becomes "ttyUSB2". A name without
    // a slash is returned whole, as the next row shows.
    QTest::newRow("port path") << "GetApplicationPort" << port(2, 0, "/dev/ttyUSB2") << "ttyUSB2";
    QTest::newRow("port bare name") << "GetApplicationPort" << port(2, 0, "ttyACM0") << "ttyACM0";
    // Nothing follows the last slash, so the text is empty but not null: the call did succeed.
    QTest::newRow("port ends in slash: empty") << "GetApplicationPort" << port(2, 0, "/dev/") << "";
    QTest::newRow("port fails") << "GetApplicationPort" << port(2, 1, "/dev/ttyUSB2") << QString();
    // The device has a port under selector 1, but the getter asks for 2 and must not fall back to
    // another one.
    QTest::newRow("only another port type") << "GetApplicationPort" << port(1, 0, "/dev/ttyUSB0") << QString();
}

void tst_UILogic::identityValues()
{
    checkValue();
}

// ---- CDMA identity and status ----

void tst_UILogic::cdmaValues_data()
{
    addValueColumns();
    auto carriers = [](int ret, qint64 count) {
        return QJsonObject{{"DevSrv_GetNumberOfCarrier", answer(ret, {{"value", double(count)}})}};
    };
    QTest::newRow("carriers 0") << "GetMulticarrier" << carriers(0, 0) << "0";
    // The largest unsigned 32-bit value. Handled as a signed number it would come out as -1.
    QTest::newRow("carriers 4294967295") << "GetMulticarrier" << carriers(0, 4294967295LL) << "4294967295";
    QTest::newRow("carriers fail: empty, not null") << "GetMulticarrier" << carriers(1, 2) << "";
    // The call succeeds without writing a value and the expected text is "0", so the counter has
    // to be set to zero before the call.
    QTest::newRow("carriers not written") << "GetMulticarrier"
                                          << QJsonObject{{"DevSrv_GetNumberOfCarrier", answer(0)}} << "0";

    auto esn = [](int ret) {
        return QJsonObject{{"DevSrv_GetESN", answer(ret, {{"szEsn", "80A1B2C3"}, {"szMeid", "A0000012345678"}})}};
    };
    QTest::newRow("ESN") << "GetEsn" << esn(0) << "80A1B2C3";
    QTest::newRow("ESN fails") << "GetEsn" << esn(1) << QString();
    QTest::newRow("MEID") << "GetMeid" << esn(0) << "A0000012345678";
    QTest::newRow("MEID fails") << "GetMeid" << esn(1) << QString();

    auto voltage = [](int ret, qint64 value) {
        return QJsonObject{{"DevSrv_GetVoltage", answer(ret, {{"value", double(value)}})}};
    };
    QTest::newRow("voltage") << "GetVoltage" << voltage(0, 3900) << "3900";
    // 3000000000 is larger than 2147483647, the limit of a signed 32-bit number; converted as
    // signed it would read -1294967296.
    QTest::newRow("voltage above 2^31") << "GetVoltage" << voltage(0, 3000000000LL) << "3000000000";
    QTest::newRow("voltage fails") << "GetVoltage" << voltage(1, 3900) << QString();

    auto prl = [](int ret, QJsonObject values) { return QJsonObject{{"NetSrv_GetPrlVer", answer(ret, values)}}; };
    QTest::newRow("PRL") << "GetPrlVersion" << prl(0, {{"text", "PRL 10023"}}) << "PRL 10023";
    // Success with nothing written must give an empty text, which needs a buffer that is cleared
    // before the call; leftover bytes would appear in the result.
    QTest::newRow("PRL nothing written: empty") << "GetPrlVersion" << prl(0, {}) << "";
    QTest::newRow("PRL fails") << "GetPrlVersion" << prl(1, {{"text", "1"}}) << QString();
}

void tst_UILogic::cdmaValues()
{
    checkValue();
}

void tst_UILogic::isPesn_data()
{
    QTest::addColumn<int>("ret");
    QTest::addColumn<QString>("esn");
    QTest::addColumn<bool>("expected");
    // True needs a successful call and an ESN that begins with the two characters "80". The rows
    // come close from several sides: "8" is too short, "08" has the digits in reverse, "9F"
    // differs, and a failed call counts as false even when the right number was written.
    QTest::newRow("80A1B2C3") << 0 << "80A1B2C3" << true;
    QTest::newRow("9F001234") << 0 << "9F001234" << false;
    QTest::newRow("single 8") << 0 << "8" << false;
    QTest::newRow("empty") << 0 << "" << false;
    QTest::newRow("08 reversed") << 0 << "08A1B2C3" << false;
    QTest::newRow("call fails") << 1 << "80A1B2C3" << false;
}

void tst_UILogic::isPesn()
{
    QFETCH(int, ret);
    QFETCH(QString, esn);
    QFETCH(bool, expected);
    useProfile(QJsonObject{{"DevSrv_GetESN", answer(ret, {{"szEsn", esn}})}});
    ServiceRef logic;
    QCOMPARE(logic->IsPesn(), expected);
}

void tst_UILogic::esnAndMeidEachAsk()
{
    useProfile(QJsonObject{{"DevSrv_GetESN", answer(0, {{"szEsn", "80A1B2C3"}, {"szMeid", "A000"}})}});
    ServiceRef logic;
    QCOMPARE(logic->GetEsn(), QStringLiteral("80A1B2C3"));
    QCOMPARE(logic->GetMeid(), QStringLiteral("A000"));
    // Both values come in the same answer, yet each getter makes its own call and nothing is kept
    // between them.
    QCOMPARE(trace(QStringLiteral("DevSrv_GetESN")).size(), 2);
}

// ---- Texts that fill their buffer without a terminating NUL ----

void tst_UILogic::boundedTexts_data()
{
    addValueColumns();
    // QByteArray takes the length first and the character second; the helper turns them round, so
    // fill('2', 24) is 24 times the digit 2. No terminating NUL is part of the result.
    auto fill = [](char c, int n) { return QByteArray(n, c); };
    auto text = [](const char* function, const QJsonValue& value) {
        return QJsonObject{{QLatin1String(function), answer(0, {{"text", value}})}};
    };

    // The text is exactly as long as its buffer, so there is no room for a NUL. A conversion that
    // searched for the end of the text would run on into whatever memory follows; the length must
    // be bounded by the size of the buffer.
    QTest::newRow("IMSI 24") << "GetIMSINumber" << text("DevSrv_GetImsiInfo", hex(fill('2', 24)))
                             << QString(fill('2', 24));
    QTest::newRow("IMEI 24") << "GetIMEI" << text("DevSrv_GetImeiInfo", hex(fill('3', 24))) << QString(fill('3', 24));
    // The device offers 30 bytes and 24 are expected back, so the surplus is cut off and does not
    // spill over.
    QTest::newRow("SN 24") << "GetSerialNumber" << text("DevSrv_GetSN", hex(fill('S', 30))) << QString(fill('S', 24));
    QTest::newRow("device name 24") << "GetDeviceName" << text("DevSrv_GetDeviceName", hex(fill('D', 24)))
                                    << QString(fill('D', 24));
    QTest::newRow("PRL 64") << "GetPrlVersion" << text("NetSrv_GetPrlVer", hex(fill('P', 64))) << QString(fill('P', 64));
    QTest::newRow("ICCID 256") << "GetICCID"
                               << QJsonObject{{"NetSrv_GetEFFile", keyed(1, answer(0, {{"text", hex(fill('9', 256))}}))}}
                               << QString(fill('9', 256));
    // The device has 80 characters, but the query allows 64, the number that also appears in the
    // trace lines of the address functions.
    QTest::newRow("IP within the 64 allowed")
        << "GetIPAddress" << text("NetSrv_GetIPAddress", QString(fill('1', 80))) << QString(fill('1', 64));
    // These three bytes are not valid UTF-8, so each one becomes the character of the same number.
    QTest::newRow("bytes above 0x7F as Latin-1")
        << "GetIMEI" << text("DevSrv_GetImeiInfo", hex("\xe9\xfc\xff")) << QStringLiteral("\u00e9\u00fc\u00ff");

    // A full field must not run on into the field after it.
    QTest::newRow("firmware 40 beside hardware")
        << "GetFirmwareVersion"
        << QJsonObject{{"DevSrv_GetFirmwareVersion",
                        answer(0, {{"szFirmwareVersion", hex(fill('F', 40))}, {"szHardwareVersion", "HW"}})}}
        << QString(fill('F', 40));
    QTest::newRow("hardware 40") << "GetHardwareVersion"
                                 << QJsonObject{{"DevSrv_GetFirmwareVersion",
                                                 answer(0, {{"szHardwareVersion", hex(fill('H', 40))}})}}
                                 << QString(fill('H', 40));
    // The cell is filled with "CELL" right beside the full LAC. An unbounded read would return
    // sixteen L followed by it.
    QTest::newRow("LAC 16 beside cell")
        << "GetLACCode"
        << QJsonObject{{"NetSrv_GetCSRegState",
                        answer(0, {{"nReportMode", 2}, {"szLAC", hex(fill('L', 16))}, {"szCellID", "CELL"}})}}
        << QString(fill('L', 16));
    QTest::newRow("CS cell 16")
        << "GetCellID"
        << QJsonObject{{"NetSrv_GetCSRegState", answer(0, {{"nReportMode", 2}, {"szCellID", hex(fill('C', 16))}})}}
        << QString(fill('C', 16));
    QTest::newRow("LTE cell 16")
        << "GetLTECellID"
        << QJsonObject{{"NetSrv_GetPSRegState", answer(0, {{"nReportMode", 2}, {"szCellID", hex(fill('E', 16))}})}}
        << QString(fill('E', 16));
    // Same arrangement as for the LAC: the M in the other field would show up behind the 32
    // characters if the read did not stop at the end of its own.
    QTest::newRow("ESN 32 beside MEID")
        << "GetEsn" << QJsonObject{{"DevSrv_GetESN", answer(0, {{"szEsn", hex(fill('8', 32))}, {"szMeid", "M"}})}}
        << QString(fill('8', 32));
    QTest::newRow("MEID 32") << "GetMeid"
                             << QJsonObject{{"DevSrv_GetESN", answer(0, {{"szMeid", hex(fill('A', 32))}})}}
                             << QString(fill('A', 32));
    // "/dev/" has 5 characters and the name 255, which fills the 260 completely. After the path is
    // removed 255 remain, so the search for the slash must respect the limit too.
    QTest::newRow("port 260") << "GetApplicationPort"
                              << QJsonObject{{"DevSrv_GetPortInfo",
                                              keyed(2, answer(0, {{"szPort", hex("/dev/" + fill('p', 255))}}))}}
                              << QString(fill('p', 255));
    QTest::newRow("own number 128")
        << "GetOwnNumber"
        << QJsonObject{{"DevSrv_GetUserNumMemAbility", answer(0, {{"v2", 1}, {"v3", 1}})},
                       {"DevSrv_ReadUserNumItem", keyed(1, answer(0, {{"szNumber", hex(fill('5', 128))}}))}}
        << QString(fill('5', 128));
    // This text is counted in UTF-16 units, not bytes: 60 are offered and 50 come back.
    QTest::newRow("SMSC 50 units")
        << "GetSMSC" << QJsonObject{{"SMSSrv_GetSMSCentreNumber", answer(0, {{"text", QString(fill('7', 60))}})}}
        << QString(fill('7', 50));
}

void tst_UILogic::boundedTexts()
{
    checkValue();
}

void tst_UILogic::boundedTextInLog()
{
    useProfile(QJsonObject{{"DevSrv_GetImeiInfo", answer(0, {{"text", hex(QByteArray(24, 'A'))}})}});
    ServiceRef logic;
    LogCapture capture;
    logic->GetIMEI();
    const QString imei(24, QLatin1Char('A'));
    // The log lines need the same bound as the returned text. Each must go on with ", 0:" straight
    // after the 24 letters; stray characters in between would mean that the buffer was printed up
    // to the next NUL. The joined word "CallingKORA" belongs to the expected format.
    QCOMPARE(serviceLines(capture),
             QStringList({line("GetIMEI", "called"), tracedLine("=======>", "GetIMEI", "CallingKORA_DevSrv_GetImeiInfo: "),
                          tracedLine("<=======", "GetIMEI", "KORA_DevSrv_GetImeiInfo returned: ") + imei + ", 0:",
                          line("GetIMEI", "Calling KORA_DevSrv_GetImeiInfo success: ") + imei + ", 0:"}));
}

// What a modem or ModemManager says in UTF-8 reads as said; every other text, the host library's 8-bit
// text and a faulty device's bytes among them, reads byte for byte as Latin-1 as before, never half and half.
void tst_UILogic::textEncodings_data()
{
    addValueColumns();
    auto firmware = [](const QByteArray& bytes) {
        return QJsonObject{{"DevSrv_GetFirmwareVersion", answer(0, {{"szFirmwareVersion", hex(bytes)}})}};
    };
    auto latin1 = [](const QByteArray& bytes) { return QString::fromLatin1(bytes); };

    // The "%s" must come back as it is, which would fail if the device's text were ever used as a
    // format string.
    QTest::newRow("ASCII") << "GetFirmwareVersion" << firmware("V1.0 %s") << "V1.0 %s";
    QTest::newRow("UTF-8 Latin letters") << "GetFirmwareVersion" << firmware("Telef\xc3\xb3nica")
                                         << QStringLiteral("Telef\u00f3nica");
    // Fourteen bytes make seven letters, two bytes each. Read as Latin-1 they would give fourteen
    // characters.
    QTest::newRow("UTF-8 Arabic") << "GetFirmwareVersion"
                                  << firmware("\xd8\xa7\xd8\xaa\xd8\xb5\xd8\xa7\xd9\x84\xd8\xa7\xd8\xaa")
                                  << QStringLiteral("\u0627\u062a\u0635\u0627\u0644\u0627\u062a");
    // Four bytes encode U+1F4F6, which takes two QChar units in a QString, so a conversion limited
    // to one unit per character would lose it.
    QTest::newRow("UTF-8 beyond the BMP") << "GetFirmwareVersion" << firmware("5G \xf0\x9f\x93\xb6")
                                          << QStringLiteral("5G \U0001f4f6");
    // The three bytes ef bb bf decode to U+FEFF. Many decoders swallow it at the start of a text;
    // here it has to remain as the first character.
    QTest::newRow("UTF-8 byte order mark kept") << "GetFirmwareVersion" << firmware("\xef\xbb\xbfV2")
                                                << QStringLiteral("\ufeffV2");
    QTest::newRow("Latin-1 letter") << "GetFirmwareVersion" << firmware("Telef\xf3nica")
                                    << QStringLiteral("Telef\u00f3nica");
    // c0 af is a two-byte spelling of the slash, which UTF-8 forbids, so the whole text is read as
    // Latin-1. The literal is split before the b, because b is a hex digit and would otherwise be
    // taken into the escape.
    QTest::newRow("overlong slash") << "GetFirmwareVersion" << firmware("a\xc0\xaf" "b") << latin1("a\xc0\xaf" "b");
    // ed a0 80 would decode to U+D800, half of a surrogate pair, which is not allowed in UTF-8.
    // The three bytes become three Latin-1 characters.
    QTest::newRow("encoded surrogate") << "GetFirmwareVersion" << firmware("\xed\xa0\x80") << latin1("\xed\xa0\x80");
    // f4 90 80 80 would be U+110000, one past the last code point, so a check of the lead byte
    // alone is not enough.
    QTest::newRow("past U+10FFFF") << "GetFirmwareVersion" << firmware("\xf4\x90\x80\x80")
                                   << latin1("\xf4\x90\x80\x80");
    // e2 82 are the first two bytes of a three-byte character. An unfinished sequence at the end
    // makes the whole text Latin-1, including the letters before it.
    QTest::newRow("sequence cut by the end") << "GetFirmwareVersion" << firmware("ab\xe2\x82") << latin1("ab\xe2\x82");
    // c3 b3 and e2 82 a1 are valid by themselves, but ff between them is not. The decision is made
    // for the text as a whole, so the result has six characters, one per byte.
    QTest::newRow("valid and invalid mixed") << "GetFirmwareVersion" << firmware("\xc3\xb3\xff\xe2\x82\xa1")
                                             << latin1("\xc3\xb3\xff\xe2\x82\xa1");
    // The hostile device's texts: every one holds bytes that UTF-8 cannot, and keeps its old reading.
    const QByteArray hostile = QByteArray::fromHex("2573256E2564FF80C328E282A1FE7F01225C");
    QTest::newRow("hostile bytes") << "GetFirmwareVersion" << firmware(hostile) << latin1(hostile);
    // A plain text of a profile is written as UTF-8, as the real backends write theirs.
    QTest::newRow("plain profile text")
        << "GetDeviceName" << QJsonObject{{"DevSrv_GetDeviceName", answer(0, {{"text", QStringLiteral("M\u00f3dem")}})}}
        << QStringLiteral("M\u00f3dem");
    // 23 letters and a two-byte character make 25 bytes, one more than the buffer holds. The cut
    // leaves a lone c3, so the text no longer is valid UTF-8 and the rest reads as Latin-1. The
    // validity is therefore judged after the cut.
    QTest::newRow("IMSI buffer full, cut inside a character")
        << "GetIMSINumber" << QJsonObject{{"DevSrv_GetImsiInfo", answer(0, {{"text", hex(QByteArray(23, 'x') + "\xc3\xb3")}})}}
        << latin1(QByteArray(23, 'x') + "\xc3");
}

void tst_UILogic::textEncodings()
{
    checkValue();
}

// The address queries get the device name's own bytes back, however its text was read.
void tst_UILogic::deviceNameHandedBackAsWritten_data()
{
    QTest::addColumn<QByteArray>("name");
    // The three names take different ways through the decoder: a byte that is not UTF-8, valid
    // UTF-8 with characters of two bytes, and a broken sequence. Encoding the decoded text again
    // in one fixed encoding could not restore all three.
    QTest::newRow("Latin-1") << QByteArray("Modem\xfc");
    QTest::newRow("UTF-8") << QByteArray("M\xc3\xb3" "dem \xd9\x85");
    QTest::newRow("invalid UTF-8") << QByteArray("\xc3\x28\xff");
}

void tst_UILogic::deviceNameHandedBackAsWritten()
{
    QFETCH(QByteArray, name);
    useProfile(QJsonObject{{"DevSrv_GetDeviceName", answer(0, {{"text", hex(name)}})},
                           {"NetSrv_GetIPAddress", answer(0, {{"text", "10.0.0.7"}})}});
    ServiceRef logic;
    // How the name reads is left to the other tests; here it matters that the query succeeded, so
    // that there is a name to remember.
    QVERIFY(!logic->GetDeviceName().isEmpty());
    QCOMPARE(logic->GetIPAddress(), QStringLiteral("10.0.0.7"));
    // The trace shows each byte the library received as the character of that number.
    QCOMPARE(trace(QStringLiteral("NetSrv_")),
             QStringList({QStringLiteral("NetSrv_GetIPAddress \"%1\" \"\" 64 -> 0").arg(QString::fromLatin1(name))}));
}

// ---- Log lines, word for word ----

void tst_UILogic::logLines_data()
{
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QJsonObject>("profile");
    QTest::addColumn<QStringList>("expectedLog");

    // The number in brackets is the variable at the time of logging: 0 before the call, 5 after
    // it. The last line comes from the helper that turns the state into a key, so it also fixes
    // when that happens.
    QTest::newRow("CS registration")
        << "GetCsRegister" << QJsonObject{{"NetSrv_GetCSRegState", answer(0, {{"nRegState", 5}})}}
        << QStringList{line("GetCsRegister", "called"),
                       tracedLine("=======>", "GetCsRegister", "Calling KORA_NetSrv_GetCSRegState(0):"),
                       tracedLine("<=======", "GetCsRegister", "KORA_NetSrv_GetCSRegState(5) returned 0:"),
                       line("GetCsRegister", "KORA_NetSrv_GetCSRegState(5) success 0:"), line("switchCase", "called")};
    // The device writes nothing, so 255 stands in both lines and reveals the starting value of the
    // variable. A failure ends the log after the returned line, with no line about success.
    QTest::newRow("PS attachment fails")
        << "GetPsAttachment" << QJsonObject{{"NetSrv_GetPSState", answer(-2)}}
        << QStringList{line("GetPsAttachment", "called"),
                       tracedLine("=======>", "GetPsAttachment", "calling KORA_NetSrv_GetPSState(255):"),
                       tracedLine("<========", "GetPsAttachment", "KORA_NetSrv_GetPSState(255) returned -2:")};
    // The two queries log different things: the first pair shows the report mode, the second the
    // LAC. "1A2B" already appears before the second call, as the first answer has filled the
    // field. The switch of the report mode leaves no line of its own, though the trace shows it.
    QTest::newRow("LAC with a switch of report mode")
        << "GetLACCode"
        << QJsonObject{{"NetSrv_GetCSRegState", answer(0, {{"nReportMode", 0}, {"szLAC", "1A2B"}})},
                       {"NetSrv_SetCSRegReport", answer(0)}}
        << QStringList{line("GetLACCode", "called"),
                       tracedLine("=======>", "GetLACCode", "calling KORA_NetSrv_GetCSRegState(0)"),
                       tracedLine("<=======", "GetLACCode", "KORA_NetSrv_GetCSRegState(0) returned 0:"),
                       tracedLine("=======>", "GetLACCode", "calling KORA_NetSrv_GetCSRegState(1A2B)"),
                       tracedLine("<=======", "GetLACCode", "KORA_NetSrv_GetCSRegState(1A2B) returned 0:")};
    // The 3 is the value before the call, outside the three known types. The second arrow points
    // to the right although it reports a result; the expectation follows the format as it is.
    QTest::newRow("device type")
        << "GetDeviceType" << QJsonObject{{"DevSrv_GetProductType", answer(0, {{"type", 1}})}}
        << QStringList{line("GetDeviceType", "called"),
                       tracedLine("=======>", "GetDeviceType", "Calling KORA_DevSrv_GetProductType: 3"),
                       tracedLine("=======>", "GetDeviceType", "KORA_DevSrv_GetProductType(1) returned 0:")};
    // GetRSSI asks for the device type in between, so the lines of GetDeviceType are nested in its
    // own. The order shows that the level is read first and the type afterwards, and that the
    // conversion into text comes last.
    QTest::newRow("RSSI")
        << "GetRSSI"
        << QJsonObject{{"NetSrv_GetRowRSSI", answer(0, {{"sRSSI", 21}})},
                       {"DevSrv_GetProductType", answer(0, {{"type", 0}})}}
        << QStringList{line("GetRSSI", "called"),
                       tracedLine("=======>", "GetRSSI", "Calling KORA_NetSrv_GetRowRSSI(0):"),
                       tracedLine("<=======", "GetRSSI", "KORA_NetSrv_GetRowRSSI(21) returned 0:"),
                       line("GetRSSI", "KORA_NetSrv_GetRowRSSI(21) success 0:"), line("GetDeviceType", "called"),
                       tracedLine("=======>", "GetDeviceType", "Calling KORA_DevSrv_GetProductType: 3"),
                       tracedLine("=======>", "GetDeviceType", "KORA_DevSrv_GetProductType(0) returned 0:"),
                       line("returnString", "called")};
    // Two calls are made, as smscTrace shows, but just one pair of lines is written.
    QTest::newRow("SMSC")
        << "GetSMSC"
        << QJsonObject{{"SMSSrv_GetSMSCentreNumber", answer(0, {{"value", 7}, {"text", "+491710760000"}})}}
        << QStringList{line("GetSMSC", "called"),
                       tracedLine("=======>", "GetSMSC", "Calling KORA_SMSSrv_GetSMSCentreNumber(0,0)"),
                       tracedLine("<=======", "GetSMSC",
                                  "KORA_SMSSrv_GetSMSCentreNumber()returned VALUE: +491710760000, KORA_ERROR = 0:")};
    // Before the calls the brackets hold the store and a zero, after them the count and the total.
    // Both results are logged first and judged afterwards, so the success lines come together at
    // the end.
    QTest::newRow("messages of store 2")
        << "GetMessageCount(2)"
        << QJsonObject{{"SMSSrv_SMSRecordSetGetRecordCount", keyed(2, answer(0, {{"count", 3}}))},
                       {"SMSSrv_GetRecordInfo", keyed(2, answer(0, {{"info1", 100}}))}}
        << QStringList{
               line("GetMessageCount", "called"),
               tracedLine("========>", "GetMessageCount", "calling KORA_SMSSrv_SMSRecordSetGetRecordCount(2, 0):"),
               tracedLine("<=======", "GetMessageCount", "KORA_SMSSrv_SMSRecordSetGetRecordCount(3) returned 0:"),
               tracedLine("=======>", "GetMessageCount", "calling KORA_SMSSrv_GetRecordInfo(2, 0):"),
               tracedLine("<=======", "GetMessageCount", "KORA_SMSSrv_GetRecordInfo(100) returned 0:"),
               line("GetMessageCount", "KORA_SMSSrv_SMSRecordSetGetRecordCount(3) success 0:"),
               line("GetMessageCount", "KORA_SMSSrv_GetRecordInfo(100) returned 0:")};
    // The log ends with the second line, since no item is read. v3 is not given and shows as 0 in
    // the brackets.
    QTest::newRow("own number, nothing to read")
        << "GetOwnNumber" << QJsonObject{{"DevSrv_GetUserNumMemAbility", answer(0, {{"v2", 4}})}}
        << QStringList{line("GetOwnNumber", "called"),
                       tracedLine("<=======", "GetOwnNumber", "Calling KORA_DevSrv_GetUserNumMemAbility(0, 0):"),
                       tracedLine("<=======", "GetOwnNumber",
                                  "Calling KORA_DevSrv_GetUserNumMemAbility(4, 0) returnes 0:")};
    // The exit line is written on failure as well, with nothing after "is " but the blank that
    // belongs to the format.
    QTest::newRow("port fails")
        << "GetApplicationPort" << QJsonObject()
        << QStringList{line("GetApplicationPort", "called"),
                       tracedLine("=======>", "GetApplicationPort", "Calling KORA_DevSrv_GetPortInfo"),
                       line("GetApplicationPort", "Exit,stDevicePort.szPort is ")};
    // The exit line shows the name without its directory, so the path has been shortened before it
    // is logged.
    QTest::newRow("port")
        << "GetApplicationPort"
        << QJsonObject{{"DevSrv_GetPortInfo", keyed(2, answer(0, {{"szPort", "/dev/ttyUSB2"}}))}}
        << QStringList{line("GetApplicationPort", "called"),
                       tracedLine("=======>", "GetApplicationPort", "Calling KORA_DevSrv_GetPortInfo"),
                       line("GetApplicationPort", "Calling KORA_DevSrv_GetDevicePort success "),
                       line("GetApplicationPort", "Exit,stDevicePort.szPort is ttyUSB2")};
    // The value is logged as an unsigned number too; a signed format would print -1294967296 in
    // both lines.
    QTest::newRow("voltage")
        << "GetVoltage" << QJsonObject{{"DevSrv_GetVoltage", answer(0, {{"value", 3000000000.0}})}}
        << QStringList{line("GetVoltage", "called"),
                       tracedLine("========>", "GetVoltage", "calling KORA_DevSrv_GetVoltage(0)"),
                       tracedLine("========>", "GetVoltage", "calling KORA_DevSrv_GetVoltage(3000000000) returned 0"),
                       tracedLine("========>", "GetVoltage", "calling KORA_DevSrv_GetVoltage(3000000000) success")};
    QTest::newRow("carriers fail")
        << "GetMulticarrier" << QJsonObject()
        << QStringList{line("GetMulticarrier", "called"),
                       tracedLine("========>", "GetMulticarrier", "calling KORA_DevSrv_GetNumberOfCarrier()"),
                       tracedLine("========>", "GetMulticarrier", "KORA_DevSrv_GetNumberOfCarrier  returned")};
}

void tst_UILogic::logLines()
{
    QFETCH(QString, getter);
    QFETCH(QJsonObject, profile);
    QFETCH(QStringList, expectedLog);
    useProfile(profile);
    ServiceRef logic;
    // Starts after the construction, so each expected list begins with the getter's own "called".
    // The returned text is ignored here, as the value tables cover it.
    LogCapture capture;
    ::getter(getter)(logic.get());
    QCOMPARE(serviceLines(capture), expectedLog);
}

// Creates the application object as well, which the queued signals need: without it there would be
// no event loop support for QTRY_COMPARE to deliver them.
QTEST_MAIN(tst_UILogic)
#include "tst_uilogic.moc"
