// The device library in modem mode: every KORA_ function against the simulated modem (on combined
// command lines and on a modem that takes one command a line), what standard AT commands cannot give, a
// report mode change as a request that reads again what it changes, memories given back after a count,
// a modem that refuses +CMEE and answers late, the long operator name, the reading kept by the owner
// thread (every value answered from it while the modem is silent, report mode 2, fresh values, one round
// trip per command and pass), the device events 6000 and 6601 on the library's own thread, the APN of
// the active context, the host plugins' answers under a modem, and the call trace whatever the backend.
#include "DialupUIServicePlugin.h"
#include "DeviceBuffer.h"
#include "EventLog.h"
#include "ModemSim.h"
#include "NetConnectSettingPlugin.h"
#include "SimDevice.h"
#include "StatusBarPlugin.h"
#include "host/kora_sdk.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>

using Lines = QList<QByteArray>;
using Call = std::function<QByteArray()>;
using Setup = std::function<void(ModemSim&)>;
// Both function types must be known to QMetaType, since addColumn and QFETCH carry each row's
// value through Qt's type-erased test table.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Setup)

namespace
{

// Folds a return code and its output values into one string, so that a row compares everything a
// call produced at once: result(0, {num(2), num(1)}) gives "0:2|1". A value left empty keeps its
// bar, so a missing field cannot shift the ones after it.
QByteArray result(int code, const QList<QByteArray>& values)
{
    QByteArray text = QByteArray::number(code) + ':';
    for (int i = 0; i < values.size(); ++i)
        text += (i ? "|" : "") + values.at(i);
    return text;
}

// Small integer fields such as ucRAT widen to long here and so come out as digits, not as a
// character; unsigned values are cast to long by the callers.
QByteArray num(long value)
{
    return QByteArray::number(qlonglong(value));
}

// One log for the whole process: record() is a plain function pointer and has no test object to
// reach. It therefore outlives each test, and init() must clear it.
EventLog& events()
{
    static EventLog instance;
    return instance;
}

// The listener behind the event tests. It runs on the library's thread, so it only notes the event
// and leaves every comparison to the test's own thread.
int record(int event, void*)
{
    events().add(event);
    return 1;
}

// A listener that asks the device's state when it hears of it, as the dialog does.
int askStatusOnEvent(int, void*)
{
    // Calls back into the library from within its own callback. In the trace test this is the
    // DevSrv_GetDevStatus line expected straight after the registration's line.
    int status = 0;
    KORA_DevSrv_GetDevStatus(&status);
    return 1;
}

// Reads a trace file as lines. Skipping empty parts drops the piece after the last newline; a file
// that cannot be opened gives an empty list, which then fails the comparison with the expected
// lines.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Each data row runs between init() and cleanup() with its own simulator and port name, while the
// library under test keeps its state for the whole process. The environment variables choose what
// the library talks to, so a test must set them, and the simulator's replies, before the library
// call that is to see them.
class tst_AtDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void values_data();
    void values();
    void valuesFromTheReading_data();
    void valuesFromTheReading();
    void valuesOneCommandALine_data();
    void valuesOneCommandALine();
    void valuesFromAModemThatRunsOnlyAFirstCommand();
    void readingSwitchesToReportModeTwo();
    void readingStaysFresh();
    void laterPassesAskEachCommandOnce();
    void operatorIsAskedForItsLongName();
    void lateAnswersOfAModemWithoutCmee();
    void unreadableRegistrationStillSwitchesReportMode();
    void profileAnswersWithoutThePort();
    void reportModeChangeIsARequestToTheModem();
    void refusedReportModeIsAskedOnce();
    void refreshAsksEachQuestionOnce();
    void memoriesAreGivenBack_data();
    void memoriesAreGivenBack();
    void eventsOnTheLibraryThread();
    void tenTimeoutsMakeTheDeviceUnavailable();
    void missingPortFails();
    void statusBarShowsTheModemsNetwork_data();
    void statusBarShowsTheModemsNetwork();
    void apnIsTheActiveContexts_data();
    void apnIsTheActiveContexts();
    void traceLinesWhateverTheBackend_data();
    void traceLinesWhateverTheBackend();

private:
    // Opens the modem with its reading on and waits until the first pass completed.
    bool startReading();

    std::unique_ptr<ModemSim> m_sim;
    std::unique_ptr<QTemporaryDir> m_folder;
    // The path of the link inside m_folder, not the pseudo-terminal's own path. It is kept in the
    // local 8-bit encoding because it goes into the environment, and tests need it again to
    // restore the variable or to remove the link.
    QByteArray m_port;
};

// A failed check in here makes Qt Test skip the test function, so the tests can rely on a running
// simulator and a working link.
void tst_AtDevice::init()
{
    m_sim = std::make_unique<ModemSim>();
    QString error;
    QVERIFY2(m_sim->loadScript(QStringLiteral(DIAG_TEST_DATA_DIR "/at/lte-modem.json"), &error), qPrintable(error));
    QVERIFY2(m_sim->start(&error), qPrintable(error));
    // A new port name is a new modem for the library (pseudo-terminal numbers come back, names under a
    // new folder do not); the long window keeps the counts below independent of speed.
    m_folder = std::make_unique<QTemporaryDir>();
    m_port = m_folder->filePath(QStringLiteral("ttyUSB2")).toLocal8Bit();
    // The link is made after start(), because the pseudo-terminal's name exists only from then on.
    QVERIFY(QFile::link(QString::fromLocal8Bit(m_sim->portPath()), QString::fromLocal8Bit(m_port)));
    qputenv("DIAG_MODEM_PORT", m_port);
    // Tests that wait for repeated passes replace this with 50 before they call startReading().
    qputenv("DIAG_AT_READING_MS", "0");
    // The host's side of the answers. Tests that need another profile or none change the variable
    // themselves; since it is set again here for each row, they need not put it back.
    qputenv("DIAG_DEVICE_PROFILE", DIAG_TEST_DATA_DIR "/at/host.json");
    events().clear();
}

// Takes down in dependency order: first the listeners, then the library's outstanding work, then
// the modem, and last the folder with the link to it.
void tst_AtDevice::cleanup()
{
    // Comes first so that the unregistering calls below write no further lines to the trace file,
    // and so that the next test starts without a trace.
    qunsetenv("DIAG_SIM_TRACE");
    // Unregisters all three whether or not the test registered them, so a test that stopped at a
    // failed check leaves no listener behind for the next one.
    KORA_DevSrv_UnRegisterDevMgrCallback(askStatusOnEvent);
    KORA_DevSrv_UnRegisterDevInitEventCallback(record);
    KORA_DevSrv_UnRegisterDevMgrCallback(record);
    // Waits before the simulator goes, so that events still on their way do not end up in the next
    // test's log.
    SimDevice_WaitIdle();
    m_sim.reset();
    m_folder.reset();
}

// The table that three test functions share: how to prepare the modem, which call to make and the
// text result() must give. The calls are stored as lambdas and run later by the test function,
// after the setup, so no line here touches the library. The output variables start with values
// other than the expected ones where it matters, so that a call which writes nothing is noticed.
void tst_AtDevice::values_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("expected");

    // For rows that need nothing beyond the replies in the loaded script.
    const Setup script = [](ModemSim&) {};
    // Captures the command and lines by copy, because the Setup runs long after this function and
    // its arguments are gone.
    auto reply = [](const QByteArray& command, const Lines& lines) {
        return Setup([=](ModemSim& sim) { sim.setReply(command, lines); });
    };
    // The +CIS707-A entry is what sets this reply apart as a CDMA module, and product type 1 is
    // expected from it.
    const Setup cdma = reply("AT+GCAP", {"+GCAP: +CIS707-A,+MS,+ES,+DS", "OK"});

    // Starts at -1 because 0 is a valid answer (3GPP): a call that reports success without writing
    // would show as "0:-1".
    const Call productType = [] {
        int type = -1;
        const int code = KORA_DevSrv_GetProductType(&type);
        return result(code, {num(type)});
    };
    QTest::newRow("product type 3GPP") << script << productType << QByteArray("0:0");
    QTest::newRow("product type CDMA") << cdma << productType << QByteArray("0:1");
    QTest::newRow("device status") << script << Call([] {
        int status = 0;
        const int code = KORA_DevSrv_GetDevStatus(&status);
        return result(code, {num(status)});
    }) << QByteArray("0:3");
    // The expected text ends in a bar with nothing after it: the call succeeds although it has no
    // hardware version to give, and that field stays empty.
    QTest::newRow("firmware; no hardware version") << script << Call([] {
        VersionInfo version;
        std::memset(&version, 0, sizeof version);
        const int code = KORA_DevSrv_GetFirmwareVersion(&version);
        return result(code, {text(version.szFirmwareVersion, KORA_VERSION_TEXT_SIZE),
                             text(version.szHardwareVersion, KORA_VERSION_TEXT_SIZE)});
    }) << QByteArray("0:22.315.01.00.00|");
    // The size goes to text() as well, so a buffer filled to its last byte without a NUL is not
    // read past its end.
    const Call imei = [] {
        Buffer<KORA_IMEI_SIZE> buffer;
        const int code = KORA_DevSrv_GetImeiInfo(buffer.bytes);
        return result(code, {text(buffer.bytes, KORA_IMEI_SIZE)});
    };
    QTest::newRow("IMEI") << script << imei << QByteArray("0:356938035643809");
    QTest::newRow("IMEI with the prefix repeated") << reply("AT+CGSN", {"+CGSN: 356938035643809", "OK"}) << imei
                                                   << QByteArray("0:356938035643809");
    // The reply is the 15-digit number written twice, 30 digits. The expected text is cut to the
    // two characters "0:" and as many digits as the buffer holds.
    QTest::newRow("IMEI that fills the buffer: no NUL, no overrun")
        << reply("AT+CGSN", {"356938035643809356938035643809", "OK"}) << imei
        << QByteArray("0:356938035643809356938035643809").left(2 + KORA_IMEI_SIZE);
    // Expects the same digits as the IMEI row: on this modem the serial number and the IMEI are
    // one and the same value.
    QTest::newRow("serial number") << script << Call([] {
        Buffer<KORA_SN_SIZE> buffer;
        const int code = KORA_DevSrv_GetSN(buffer.bytes);
        return result(code, {text(buffer.bytes, KORA_SN_SIZE)});
    }) << QByteArray("0:356938035643809");
    QTest::newRow("device name") << script << Call([] {
        Buffer<KORA_DEVICE_NAME_SIZE> buffer;
        const int code = KORA_DevSrv_GetDeviceName(buffer.bytes);
        return result(code, {text(buffer.bytes, KORA_DEVICE_NAME_SIZE)});
    }) << QByteArray("0:LT4G-M2");
    QTest::newRow("application port") << script << Call([] {
        DevicePortInfo port;
        std::memset(&port, 0, sizeof port);
        const int code = KORA_DevSrv_GetPortInfo(2, &port);
        // The port's path differs from run to run, so a match with the environment is shown as the
        // fixed word "port". A wrong path is shown as it is and makes the failure readable.
        return result(code, {QByteArray(port.szPort) == qgetenv("DIAG_MODEM_PORT") ? "port" : port.szPort,
                             num(port.nPortStatus)});
    }) << QByteArray("0:port|1");
    QTest::newRow("IMSI") << script << Call([] {
        Buffer<KORA_IMSI_SIZE> buffer;
        const int code = KORA_DevSrv_GetImsiInfo(buffer.bytes);
        return result(code, {text(buffer.bytes, KORA_IMSI_SIZE)});
    }) << QByteArray("0:262019876543210");
    // The code is reduced to failed or not, so the row does not depend on which code a missing
    // card gives. The "#" shows that the failed call left the buffer alone.
    QTest::newRow("IMSI, no card") << reply("AT+CIMI", {"+CME ERROR: 10"}) << Call([] {
        Buffer<KORA_IMSI_SIZE> buffer;
        const int code = KORA_DevSrv_GetImsiInfo(buffer.bytes);
        return result(code != 0, {text(buffer.bytes, 1)});
    }) << QByteArray("1:#");
    QTest::newRow("card status") << script << Call([] {
        int status = 255;
        const int code = KORA_DevSrv_GetSimStatus(&status);
        return result(code, {num(status)});
    }) << QByteArray("0:1");
    // The three bytes start as the characters 0, 0 and 1, and the rows below expect "001":
    // whatever the PIN state, they must end up with no other values.
    const Call pin = [] {
        unsigned status = 99;
        unsigned char v1 = 0x30, v2 = 0x30, v3 = 0x31;
        const int code = KORA_DevSrv_GetPinStatus(0, &status, &v1, &v2, &v3);
        return result(code, {num(long(status)), QByteArray(1, char(v1)) + char(v2) + char(v3)});
    };
    // READY, SIM PIN and SIM PUK must come out as 1, 2 and 3; the second row also shows that
    // quotes around the text make no difference.
    QTest::newRow("PIN ready") << script << pin << QByteArray("0:1|001");
    QTest::newRow("PIN required, quoted") << reply("AT+CPIN?", {"+CPIN: \"SIM PIN\"", "OK"}) << pin << QByteArray("0:2|001");
    QTest::newRow("PUK required") << reply("AT+CPIN?", {"+CPIN: SIM PUK", "OK"}) << pin << QByteArray("0:3|001");
    // Two calls in one row: the first one's v[1] is the index the second reads. The codes are
    // added, so 0 stands for both having succeeded. v[3] starts at -7 and is expected back as -7,
    // which shows that the call does not write it.
    QTest::newRow("own number") << script << Call([] {
        int v[5] = {0, 0, 0, -7, -7};
        int code = KORA_DevSrv_GetUserNumMemAbility(&v[0], &v[1], &v[2], &v[3], &v[4]);
        UserNumItem item;
        std::memset(&item, 0, sizeof item);
        code += KORA_DevSrv_ReadUserNumItem(v[1], &item);
        return result(code, {num(v[1]), num(v[2]), num(v[3]), item.szAlpha, num(item.nNumberType),
                             text(item.szNumber, KORA_USER_NUMBER_SIZE)});
    }) << QByteArray("0:1|1|-7|Own number|145|+4915112345678");
    // An OK without any number is a valid answer, not a failure: v[2] starts at 7 and must be set
    // to 0.
    QTest::newRow("own number, none on the card") << reply("AT+CNUM", {"OK"}) << Call([] {
        int v[5] = {0, 0, 7, 0, 0};
        const int code = KORA_DevSrv_GetUserNumMemAbility(&v[0], &v[1], &v[2], &v[3], &v[4]);
        return result(code, {num(v[2])});
    }) << QByteArray("0:0");
    // The card stores the digits with each pair swapped: 98 94 20 00 00 21 43 65 87 49 reads as 89
    // 49 02 00 00 12 34 56 78 94.
    const Call iccid = [] {
        Buffer<KORA_EF_FILE_SIZE> buffer;
        const int code = KORA_NetSrv_GetEFFile(1, buffer.bytes);
        return result(code, {text(buffer.bytes, KORA_EF_FILE_SIZE)});
    };
    QTest::newRow("ICCID 20 digits") << script << iccid << QByteArray("0:89490200001234567894");
    // 159 is 0x9F, here in place of the usual 144 (0x90). As the reply carries data all the same,
    // the data is to be used.
    QTest::newRow("ICCID with status 0x9F and data") << reply("AT+CRSM=176,12258,0,0,10", {"+CRSM: 159,10,\"98942000002143658749\"", "OK"})
                                                      << iccid << QByteArray("0:89490200001234567894");
    // An odd number of digits is filled up with F: the last byte F9 swaps to 9F, the F is dropped
    // and 19 digits remain.
    QTest::newRow("ICCID 19 digits") << reply("AT+CRSM=176,12258,0,0,10", {"+CRSM: 144,0,989420000021436587F9", "OK"})
                                     << iccid << QByteArray("0:8949020000123456789");
    // The modem says OK while the card's own status, 106,130 (0x6A82), is an error. The call has
    // to judge by the card's status and leave the buffer untouched.
    QTest::newRow("ICCID, card refuses") << reply("AT+CRSM=176,12258,0,0,10", {"+CRSM: 106,130", "OK"})
                                         << Call([] {
                                                Buffer<KORA_EF_FILE_SIZE> buffer;
                                                return result(KORA_NetSrv_GetEFFile(1, buffer.bytes) != 0,
                                                              {text(buffer.bytes, 1)});
                                            })
                                         << QByteArray("1:#");
    // The first call passes 0 as its last argument, and the value it leaves is passed on as the
    // last argument of the second. After both, value is expected to be 145, the number type in the
    // modem's +CSCA reply.
    const Call smsc = [] {
        int value = 0;
        unsigned short number[KORA_SMSC_SIZE / 2];
        std::memset(number, 0, sizeof number);
        int code = KORA_SMSSrv_GetSMSCentreNumber(&value, number, 0);
        code += KORA_SMSSrv_GetSMSCentreNumber(&value, number, value);
        return result(code, {num(value), QString::fromUtf16(reinterpret_cast<const char16_t*>(number)).toUtf8()});
    };
    // The number leaves the library as 16-bit units, so the row turns it back into UTF-8 to
    // compare it.
    QTest::newRow("SMS centre") << script << smsc << QByteArray("0:145|+491710760000");
    // With UCS2 as the modem's character set, each group of four hex digits is one character: 002B
    // is "+", 0034 is "4". The 145 after it is a plain number and is not decoded.
    QTest::newRow("SMS centre in UCS2") << Setup([](ModemSim& sim) {
        sim.setReply("AT+CSCS?", {"+CSCS: \"UCS2\"", "OK"});
        sim.setReply("AT+CSCA?", {"+CSCA: \"002B003400390031003700310030003700360030003000300030\",145", "OK"});
    }) << smsc << QByteArray("0:145|+491710760000");
    // The record count and the second value of the record info must agree (3 used); the first
    // value is the room there is (30). Storage 1 is the card.
    QTest::newRow("messages on the card") << script << Call([] {
        int count = 0, info1 = 0, info2 = 0;
        int code = KORA_SMSSrv_SMSRecordSetGetRecordCount(&count, 1);
        code += KORA_SMSSrv_GetRecordInfo(&info1, &info2, 1);
        return result(code, {num(count), num(info1), num(info2)});
    }) << QByteArray("0:3|30|3");
    // The same questions with storage 2, the device's own memory. Different numbers from the
    // card's row show that the two memories are not mixed up.
    QTest::newRow("messages in the device") << script << Call([] {
        int count = 0, info1 = 0, info2 = 0;
        int code = KORA_SMSSrv_SMSRecordSetGetRecordCount(&count, 2);
        code += KORA_SMSSrv_GetRecordInfo(&info1, &info2, 2);
        return result(code, {num(count), num(info1), num(info2)});
    }) << QByteArray("0:41|500|41");
    // Two phonebooks in one row: the first call tells the card's 12 used of 250, the other two the
    // device memory's 57 used of 1000.
    QTest::newRow("contacts") << script << Call([] {
        int used = 0, total = 0, size = 0, capacity = 0;
        int code = KORA_PBSrv_PBGetMemAbility(&used, &total);
        code += KORA_PBSrv_GetSize(1, &size);
        code += KORA_PBSrv_GetCapacity(1, &capacity);
        return result(code, {num(used), num(total), num(size), num(capacity)});
    }) << QByteArray("0:12|250|57|1000");

    // The location texts are read with their size as a bound, and the zeroed struct makes a field
    // that was not written show as empty.
    const Call cs = [] {
        RegStateInfo state;
        std::memset(&state, 0, sizeof state);
        const int code = KORA_NetSrv_GetCSRegState(&state);
        return result(code, {num(state.nReportMode), num(state.nRegState), text(state.szLAC, KORA_REG_TEXT_SIZE),
                             text(state.szCellID, KORA_REG_TEXT_SIZE)});
    };
    const Call ps = [] {
        RegStateInfo state;
        std::memset(&state, 0, sizeof state);
        const int code = KORA_NetSrv_GetPSRegState(&state);
        return result(code, {num(state.nReportMode), num(state.nRegState), text(state.szLAC, KORA_REG_TEXT_SIZE),
                             text(state.szCellID, KORA_REG_TEXT_SIZE)});
    };
    // The modem's mode 0 gives no location: the reading switches to mode 2 before it reads.
    QTest::newRow("CS registration, switched to mode 2") << script << cs << QByteArray("0:2|1|A1F2|0C34D201");
    // The unsolicited line has the same prefix as the answer but no report mode in front: its 5 is
    // a state and is followed directly by the quoted location. Taking it for the answer would give
    // B2C3 in place of A1F2.
    QTest::newRow("CS registration, URC inside the reply")
        << reply("AT+CREG?", {"+CREG: 5,\"B2C3\",\"0000FFFF\",2", "+CREG: 2,1,\"A1F2\",\"0C34D201\",7", "OK"}) << cs
        << QByteArray("0:2|1|A1F2|0C34D201");
    QTest::newRow("PS registration through EPS on LTE") << Setup([](ModemSim& sim) {
        sim.setReply("AT+CEREG?", {"+CEREG: 2,1,\"A1F2\",\"01A2B3C4\",7", "OK"});
    }) << ps << QByteArray("0:2|1|A1F2|01A2B3C4");
    // When the modem refuses +CEREG, the answer has to come from +CGREG; the state 5 (roaming) and
    // the location are that reply's.
    QTest::newRow("PS registration, 3G modem without EPS") << Setup([](ModemSim& sim) {
        sim.setReply("AT+CEREG?", {"ERROR"});
        sim.setReply("AT+CGREG?", {"+CGREG: 2,5,\"A1F2\",\"00C3D2E1\",2", "OK"});
    }) << ps << QByteArray("0:2|5|A1F2|00C3D2E1");
    QTest::newRow("PS attachment") << script << Call([] {
        int state = 255;
        const int code = KORA_NetSrv_GetPSState(&state);
        return result(code, {num(state)});
    }) << QByteArray("0:1");
    // The long name and the numeric code are shown separately, so a name put into the wrong field
    // is noticed.
    const Call plmn = [] {
        int mode = -1;
        PlmnInfo info;
        std::memset(&info, 0, sizeof info);
        const int code = KORA_NetSrv_GetCurPlmn(&mode, &info);
        return result(code, {num(mode), info.szLongName, info.szNumeric, num(info.ucRAT)});
    };
    QTest::newRow("operator") << script << plmn << QByteArray("0:0|Nordwelle Mobil||7");
    // The second field of +COPS tells the format of the name, and 2 means numeric: 26201 belongs
    // in szNumeric and the long name stays empty. The access technology 6 comes out as 2, while
    // the 7 in the row above stays 7, so the value is translated, not copied.
    QTest::newRow("operator on HSPA, manual, numeric") << reply("AT+COPS?", {"+COPS: 1,2,\"26201\",6", "OK"}) << plmn
                                                       << QByteArray("0:1||26201|2");
    // Only the mode is given. That still counts as success, with empty names and 0 for the access
    // technology.
    QTest::newRow("no operator") << reply("AT+COPS?", {"+COPS: 0", "OK"}) << plmn << QByteArray("0:0|||0");
    // The hex groups are N, o, r, d, a space and U+041C. The host gets UTF-8, in which that last
    // letter is the two bytes D0 9C.
    QTest::newRow("operator name in UCS2") << Setup([](ModemSim& sim) {
        sim.setReply("AT+CSCS?", {"+CSCS: \"UCS2\"", "OK"});
        sim.setReply("AT+COPS?", {"+COPS: 0,0,\"004E006F007200640020041C\",7", "OK"});
    }) << plmn << QByteArray("0:0|Nord \xd0\x9c||7");
    // Both numbers are passed on as +CSQ gives them, not converted to dBm.
    QTest::newRow("RSSI") << script << Call([] {
        RowRssiInfo rssi{0, 0};
        const int code = KORA_NetSrv_GetRowRSSI(&rssi);
        return result(code, {num(rssi.sRSSI), num(rssi.sQuality)});
    }) << QByteArray("0:24|99");
    // 99 as the signal strength means not known. The call fails and the 7s it was given stay, so
    // the caller cannot mistake 99 for a reading.
    QTest::newRow("RSSI not known") << reply("AT+CSQ", {"+CSQ: 99,99", "OK"}) << Call([] {
        RowRssiInfo rssi{7, 7};
        return result(KORA_NetSrv_GetRowRSSI(&rssi) != 0, {num(rssi.sRSSI), num(rssi.sQuality)});
    }) << QByteArray("1:7|7");
    const Call rscp = [] {
        SignalQualityInfo quality{7, 7};
        const int code = KORA_NetSrv_GetSignalQuality(&quality);
        return result(code != 0, {num(quality.sRSCP), num(quality.sEcIo)});
    };
    QTest::newRow("RSCP and Ec/Io not known on LTE") << script << rscp << QByteArray("1:7|7");
    // The third and fourth +CESQ values are index numbers: RSCP is 40 - 121 = -81 dBm, and Ec/Io
    // is 37 / 2 - 24.5 = -6 dB. On LTE these fields are unknown, hence the failure in the row
    // above.
    QTest::newRow("RSCP and Ec/Io on UTRAN") << reply("AT+CESQ", {"+CESQ: 99,99,40,37,255,255", "OK"}) << rscp
                                             << QByteArray("0:-81|-6");
    QTest::newRow("RSRP and RSRQ") << script << Call([] {
        LteSignalQualityInfo quality{0, 0};
        const int code = KORA_NetSrv_GetLteSignalQuality(&quality);
        return result(code, {num(quality.sRSRP), num(quality.sRSRQ)});
    }) << QByteArray("0:-94|-9");
    // The buffer is larger than the 64 bytes the call is told of. Failing rows expect all 64 to be
    // untouched.
    const Call ip = [] {
        Buffer<255> buffer;
        const int code = KORA_NetSrv_GetIPAddress("LT4G-M2", "Nordwelle Internet", buffer.bytes, 64);
        return result(code, {text(buffer.bytes, 64)});
    };
    // The address is the active context's, whatever the host's dial-up profile says its APN is.
    QTest::newRow("IP address of the active context") << script << ip << QByteArray("0:10.142.37.18");
    QTest::newRow("IP address, the third context active beside IMS") << Setup([](ModemSim& sim) {
        sim.setReply("AT+CGDCONT?", {"+CGDCONT: 1,\"IP\",\"ims\",\"\",0,0",
                                     "+CGDCONT: 3,\"IP\",\"other.apn.example\",\"\",0,0", "OK"});
        sim.setReply("AT+CGACT?", {"+CGACT: 1,1", "+CGACT: 3,1", "OK"});
        sim.setReply("AT+CGPADDR=3", {"+CGPADDR: 3,10.9.8.7", "OK"});
    }) << ip << QByteArray("0:10.9.8.7");
    // This row and the next keep two failures apart: 5 when the modem has answered and no context
    // is active, 2 when it refuses the question.
    QTest::newRow("IP address, no context active") << reply("AT+CGACT?", {"+CGACT: 1,0", "+CGACT: 2,0", "OK"})
                                                   << ip << QByteArray("5:") + QByteArray(64, kUntouched);
    QTest::newRow("IP address, activation not told") << reply("AT+CGACT?", {"ERROR"}) << ip
                                                     << QByteArray("2:") + QByteArray(64, kUntouched);
    QTest::newRow("DNS servers") << script << Call([] {
        Buffer<255> buffer;
        const int code = KORA_NetSrv_GetDNS("LT4G-M2", "Nordwelle Internet", buffer.bytes, 64);
        return result(code, {text(buffer.bytes, 64)});
    }) << QByteArray("0:10.74.210.210, 10.74.210.211");
    // With a size of 8 the text is cut to the 8 characters "10.74.21" and no NUL is added. The
    // ninth byte is shown as well: its "#" proves that nothing was written past the size.
    QTest::newRow("DNS servers cut to the size given") << script << Call([] {
        Buffer<255> buffer;
        const int code = KORA_NetSrv_GetDNS("", "", buffer.bytes, 8);
        return result(code, {QByteArray(buffer.bytes, 9)});
    }) << QByteArray("0:10.74.21#");
    QTest::newRow("ESN on a 3GPP modem") << script << Call([] {
        EsnInfo esn;
        std::memset(&esn, kUntouched, sizeof esn);
        return result(KORA_DevSrv_GetESN(&esn) != 0, {QByteArray(esn.szEsn, 1)});
    }) << QByteArray("1:#");
    // The two +GSN lines are told apart by their length: 8 hex digits are the ESN, 14 the MEID.
    // The 0x in front is dropped from both.
    QTest::newRow("ESN and MEID on a CDMA module") << Setup([](ModemSim& sim) {
        sim.setReply("AT+GCAP", {"+GCAP: +CIS707-A,+MS,+ES,+DS", "OK"});
        sim.setReply("AT+GSN", {"+GSN: 0x80A1B2C3", "+GSN: 0xA1000012AB34CD", "OK"});
    }) << Call([] {
        EsnInfo esn;
        std::memset(&esn, 0, sizeof esn);
        const int code = KORA_DevSrv_GetESN(&esn);
        return result(code, {text(esn.szEsn, KORA_ESN_TEXT_SIZE), text(esn.szMeid, KORA_ESN_TEXT_SIZE)});
    }) << QByteArray("0:80A1B2C3|A1000012AB34CD");
    // Counts failures: each comparison adds 1, so the 5 in front of the colon means that all five
    // calls failed, and is no return code. The 77s and "#" show that none of them wrote to its
    // output.
    QTest::newRow("not over standard AT commands") << script << Call([] {
        Buffer<KORA_CUSTOMIZE_NAME_SIZE> name;
        Buffer<KORA_PRL_VERSION_SIZE> prl;
        unsigned carriers = 77, voltage = 77;
        LteScInfo cell{77, 77, 77};
        const int failed = (KORA_DevSrv_GetCustomizeName(name.bytes) != 0) + (KORA_NetSrv_GetPrlVer(prl.bytes) != 0)
                           + (KORA_DevSrv_GetNumberOfCarrier(&carriers) != 0) + (KORA_DevSrv_GetVoltage(&voltage) != 0)
                           + (KORA_NetSrv_GetLteScInfo(&cell) != 0);
        return result(failed, {QByteArray(name.bytes, 1), QByteArray(prl.bytes, 1), num(long(carriers)),
                               num(long(voltage)), num(cell.nPCI)});
    }) << QByteArray("5:#|#|77|77|77");
}

void tst_AtDevice::values()
{
    QFETCH(Setup, setup);
    QFETCH(Call, call);
    QFETCH(QByteArray, expected);
    // Must precede the call: the call is what makes the library open the modem and read it.
    setup(*m_sim);
    QCOMPARE(call(), expected);
}

// Any library call would open the modem; the status is asked because its failure ends the wait
// before it begins. qWaitFor looks again and again for up to 20 seconds and returns false if no
// pass completes.
bool tst_AtDevice::startReading()
{
    int status = 0;
    if (KORA_DevSrv_GetDevStatus(&status) != 0)
        return false;
    return QTest::qWaitFor([] { return SimDevice_ModemReadingComplete() != 0; }, 20000);
}

// Qt Test finds a table by the name of its test function, so each function that reuses the rows
// needs a forwarder of its own.
void tst_AtDevice::valuesFromTheReading_data()
{
    values_data();
}

void tst_AtDevice::valuesOneCommandALine_data()
{
    values_data();
}

void tst_AtDevice::valuesOneCommandALine()
{
    // A modem that refuses combined lines: the values stay right, asked one command a line.
    QFETCH(Setup, setup);
    QFETCH(Call, call);
    QFETCH(QByteArray, expected);
    // Set before the first library call, so that the very line which opens the channel is already
    // refused.
    m_sim->setCombinedLines(false);
    setup(*m_sim);
    QCOMPARE(call(), expected);
    // The opening's line was refused, and the reading's first (its second too when a command on the
    // first one was refused alone as well): none was tried after them.
    int combined = 0;
    // A semicolon joins the commands of a combined line, so its presence tells combined lines from
    // single ones. The bound is on attempts: a library that went on trying would exceed 3 within
    // one reading.
    for (const QByteArray& line : m_sim->received())
        combined += line.contains(';') ? 1 : 0;
    QVERIFY2(combined <= 3, m_sim->received().join(' ').constData());
}

void tst_AtDevice::valuesFromAModemThatRunsOnlyAFirstCommand()
{
    // A modem that runs only the first command of a combined line and says OK: the answers missing
    // from its replies are not taken for empty values. One value of each kind of line the reading sends.
    m_sim->setFirstCommandOnly(true);
    // With the reading interval left at 0, the calls below take their values straight from what
    // this modem answers. A value wrongly taken as empty would show as a failed call or as the
    // preset zero.
    RowRssiInfo rssi{0, 0};
    QCOMPARE(KORA_NetSrv_GetRowRSSI(&rssi), 0);
    QCOMPARE(rssi.sRSSI, short(24));
    LteSignalQualityInfo lte{0, 0};
    QCOMPARE(KORA_NetSrv_GetLteSignalQuality(&lte), 0);
    QCOMPARE(lte.sRSRP, short(-94));
    RegStateInfo state;
    std::memset(&state, 0, sizeof state);
    QCOMPARE(KORA_NetSrv_GetCSRegState(&state), 0);
    QCOMPARE(QByteArray(state.szLAC), QByteArray("A1F2"));
    int mode = -1;
    PlmnInfo plmn;
    std::memset(&plmn, 0, sizeof plmn);
    QCOMPARE(KORA_NetSrv_GetCurPlmn(&mode, &plmn), 0);
    QCOMPARE(QByteArray(plmn.szLongName), QByteArray("Nordwelle Mobil"));
    char imsi[KORA_IMSI_SIZE] = {0};
    QCOMPARE(KORA_DevSrv_GetImsiInfo(imsi), 0);
    QCOMPARE(QByteArray(imsi), QByteArray("262019876543210"));
    int first = 0;
    int second = 0;
    QCOMPARE(KORA_SMSSrv_GetRecordInfo(&first, &second, 2), 0);
    QCOMPARE(first, 500);
    QCOMPARE(second, 41);
    char address[255] = {0};
    QCOMPARE(KORA_NetSrv_GetIPAddress("LT4G-M2", "Nordwelle Internet", address, 64), 0);
    QCOMPARE(QByteArray(address), QByteArray("10.142.37.18"));
}

void tst_AtDevice::valuesFromTheReading()
{
    QFETCH(Setup, setup);
    QFETCH(Call, call);
    QFETCH(QByteArray, expected);
    // The interval and the row's replies must both be in place before the reading starts, since
    // everything compared below was collected by then. Rows that expect a failure are covered too:
    // the failure is part of the reading.
    qputenv("DIAG_AT_READING_MS", "50");
    setup(*m_sim);
    QVERIFY(startReading());
    // A modem that answers nothing now: every value must come from the reading.
    m_sim->setSilent(true);
    m_sim->clearReceived();
    QCOMPARE(call(), expected);
}

void tst_AtDevice::readingSwitchesToReportModeTwo()
{
    qputenv("DIAG_AT_READING_MS", "50");
    QVERIFY(startReading());
    // No test code has asked for mode 2 up to here; the reading set it in the modem by itself.
    QCOMPARE(m_sim->reportMode("+CREG"), 2);
    QCOMPARE(m_sim->reportMode("+CEREG"), 2);
    m_sim->setSilent(true);
    RegStateInfo state;
    std::memset(&state, 0, sizeof state);
    QCOMPARE(KORA_NetSrv_GetCSRegState(&state), 0);
    QCOMPARE(state.nReportMode, 2);
    QCOMPARE(QByteArray(state.szLAC), QByteArray("A1F2"));
    // The dialog's own switch is answered from the reading.
    QCOMPARE(KORA_NetSrv_SetCSRegReport(2), 0);
}

void tst_AtDevice::readingStaysFresh()
{
    qputenv("DIAG_AT_READING_MS", "50");
    QVERIFY(startReading());
    // Changed only after the first pass is complete, so the new numbers can reach the caller only
    // through a later pass.
    m_sim->setReply("AT+CSQ", {"+CSQ: 11,3", "OK"});
    RowRssiInfo rssi{0, 0};
    QTRY_VERIFY(KORA_NetSrv_GetRowRSSI(&rssi) == 0 && rssi.sRSSI == 11 && rssi.sQuality == 3);
    // Gone quiet for good: the old values are not shown as if they were current.
    m_sim->setSilent(true);
    QTRY_VERIFY_WITH_TIMEOUT(KORA_NetSrv_GetRowRSSI(&rssi) != 0, 20000);
}

void tst_AtDevice::laterPassesAskEachCommandOnce()
{
    qputenv("DIAG_AT_READING_MS", "50");
    QVERIFY(startReading());
    // Forgets the first pass, which also sends the opening commands and the mode changes that
    // later passes do not need.
    m_sim->clearReceived();
    // A later pass begins with +GCAP: what lies between two of them is one whole pass.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->receivedCount("AT+GCAP") >= 3, 20000);
    const Lines sent = m_sim->receivedCommands();
    const int first = sent.indexOf("AT+GCAP");
    const int second = sent.indexOf("AT+GCAP", first + 1);
    QVERIFY(first >= 0 && second > first);
    // Runs from the first +GCAP up to but not including the second, so +GCAP itself is counted
    // once like the other questions.
    const Lines pass = sent.mid(first, second - first);
    // A read after a memory selection is another question than the same read at rest.
    Lines questions;
    // The last memory selection seen. It stays in force for the commands after it, as it does in
    // the modem.
    QByteArray selection;
    for (const QByteArray& command : pass) {
        if (command.startsWith("AT+CPBS=") || command.startsWith("AT+CPMS="))
            selection = command;
        // A command with "=" changes a setting and is no question, except for the three that need
        // arguments in order to read.
        const bool reads = !command.contains('=') || command.startsWith("AT+CGPADDR=") || command.startsWith("AT+CGCONTRDP=")
                           || command.startsWith("AT+CRSM=");
        // The first seven characters are the command's name, such as AT+CPMS. A read that follows
        // a selection of the same name is stored with the selection in front, so AT+CPMS? at rest
        // and AT+CPMS? after choosing "ME" are two questions, each allowed once.
        if (reads)
            questions.append(selection.left(7) == command.left(7) ? selection + ' ' + command : command);
    }
    for (const QByteArray& question : questions)
        QVERIFY2(questions.count(question) == 1, (question + " in " + pass.join(' ')).constData());
    // A pass that has nothing to switch sends no state change besides the memory selections.
    QCOMPARE(pass.count("AT+CREG=2"), 0);
    // The operator name format was set on the first pass and stays in force.
    QCOMPARE(pass.count("AT+COPS=3,0"), 0);
}

void tst_AtDevice::operatorIsAskedForItsLongName()
{
    int mode = -1;
    PlmnInfo plmn;
    std::memset(&plmn, 0, sizeof plmn);
    QCOMPARE(KORA_NetSrv_GetCurPlmn(&mode, &plmn), 0);
    // The second call is there to show that the name format is not sent again: the count below
    // must still be 1.
    QCOMPARE(KORA_NetSrv_GetCurPlmn(&mode, &plmn), 0);
    QCOMPARE(QByteArray(plmn.szLongName), QByteArray("Nordwelle Mobil"));
    // The format is set once, before the first read.
    const Lines sent = m_sim->receivedCommands();
    QCOMPARE(sent.count("AT+COPS=3,0"), 1);
    // If the format were set after the read, the first answer could still be in whatever format
    // the modem had before.
    QVERIFY(sent.indexOf("AT+COPS=3,0") < sent.indexOf("AT+COPS?"));
}

void tst_AtDevice::lateAnswersOfAModemWithoutCmee()
{
    // Errors stay plain, the IMEI comes after its deadline (its call fails; the line it was on is asked
    // again one command at a time), the IMSI brings one OK too many: no answer is taken for another's.
    m_sim->setRefuseCmee(true);
    // Small against the deadline, yet longer than the 10 ms of the stray OK below, so the stray
    // one arrives ahead of the next real answer.
    m_sim->setLatencyMs(30);
    m_sim->delayReply("AT+CGSN", 600);
    m_sim->strayResultAfter("AT+CIMI", 10);
    char imei[KORA_IMEI_SIZE] = {0};
    // The answer is 600 ms away, past the deadline, so this first call has to report failure and
    // not wait on.
    QVERIFY(KORA_DevSrv_GetImeiInfo(imei) != 0);
    VersionInfo version;
    std::memset(&version, 0, sizeof version);
    QCOMPARE(KORA_DevSrv_GetFirmwareVersion(&version), 0);
    QCOMPARE(QByteArray(version.szFirmwareVersion), QByteArray("22.315.01.00.00"));
    char imsi[KORA_IMSI_SIZE] = {0};
    QCOMPARE(KORA_DevSrv_GetImsiInfo(imsi), 0);
    QCOMPARE(QByteArray(imsi), QByteArray("262019876543210"));
    char name[KORA_DEVICE_NAME_SIZE] = {0};
    QCOMPARE(KORA_DevSrv_GetDeviceName(name), 0);
    QCOMPARE(QByteArray(name), QByteArray("LT4G-M2"));
    char serial[KORA_SN_SIZE] = {0};
    // Retried, because this value comes from the same late command as the IMEI and becomes
    // available only once that has been asked again. After that the IMEI itself must be there at
    // once.
    QTRY_COMPARE(KORA_DevSrv_GetSN(serial), 0);
    QCOMPARE(QByteArray(serial), QByteArray("356938035643809"));
    QCOMPARE(KORA_DevSrv_GetImeiInfo(imei), 0);
    QCOMPARE(QByteArray(imei), QByteArray("356938035643809"));
}

void tst_AtDevice::unreadableRegistrationStillSwitchesReportMode()
{
    // Only the state, in the layout of an unsolicited report: the parser cannot take it.
    m_sim->setReply("AT+CREG?", {"+CREG: 1", "OK"});
    RegStateInfo state;
    std::memset(&state, 0, sizeof state);
    // The return code is left unchecked on purpose: what counts is that a reply which cannot be
    // parsed does not keep the mode change from being sent, once.
    KORA_NetSrv_GetCSRegState(&state);
    QCOMPARE(m_sim->receivedCount("AT+CREG=2"), 1);
    QCOMPARE(m_sim->reportMode("+CREG"), 2);
}

// Shows that the backend is chosen by the environment at the time of the call, so one process can
// go from one to the other.
void tst_AtDevice::profileAnswersWithoutThePort()
{
    qunsetenv("DIAG_MODEM_PORT");
    qunsetenv("DIAG_DEVICE_PROFILE");
    unsigned voltage = 0;
    // With neither a port nor a profile named, the call still succeeds with a built-in value, and
    // the modem has not received a single line.
    QCOMPARE(KORA_DevSrv_GetVoltage(&voltage), 0);
    QCOMPARE(voltage, 3900u);
    QVERIFY(m_sim->received().isEmpty());

    qputenv("DIAG_MODEM_PORT", m_port);
    // The same call now goes to the modem, which has no standard command for the voltage, so it
    // fails where it succeeded a moment ago.
    QVERIFY(KORA_DevSrv_GetVoltage(&voltage) != 0);
    int type = -1;
    QCOMPARE(KORA_DevSrv_GetProductType(&type), 0);
    QCOMPARE(m_sim->receivedCount("AT+GCAP"), 1);
}

void tst_AtDevice::reportModeChangeIsARequestToTheModem()
{
    // Mode 2 the reading set itself: the dialog's switch to it needs no word with the modem.
    RegStateInfo state;
    std::memset(&state, 0, sizeof state);
    QCOMPARE(KORA_NetSrv_GetCSRegState(&state), 0);
    QCOMPARE(state.nReportMode, 2);
    QCOMPARE(KORA_NetSrv_SetCSRegReport(2), 0);
    // The one AT+CREG=2 is the reading's own; the dialog's request has added none.
    QCOMPARE(m_sim->receivedCount("AT+CREG=2"), 1);

    // Another mode is sent, and what it changes read again before the call returns; nothing else is.
    const int signalReads = m_sim->receivedCount("AT+CSQ");
    QCOMPARE(KORA_NetSrv_SetCSRegReport(1), 0);
    QCOMPARE(m_sim->reportMode("+CREG"), 1);
    QCOMPARE(KORA_NetSrv_GetCSRegState(&state), 0);
    QCOMPARE(state.nReportMode, 1);
    QCOMPARE(m_sim->receivedCount("AT+CREG=1"), 1);
    // Asking again for the mode now in force is answered without a command, so the count stays at
    // 1.
    QCOMPARE(KORA_NetSrv_SetCSRegReport(1), 0);
    QCOMPARE(m_sim->receivedCount("AT+CREG=1"), 1);

    // Packet registration has two report modes, +CGREG for 2G and 3G and +CEREG for LTE, and one
    // call has to change both.
    QCOMPARE(KORA_NetSrv_SetPSRegReport(1), 0);
    QCOMPARE(m_sim->reportMode("+CGREG"), 1);
    QCOMPARE(m_sim->reportMode("+CEREG"), 1);
    QCOMPARE(KORA_NetSrv_GetPSRegState(&state), 0);
    QCOMPARE(state.nReportMode, 1);
    // The signal was not read again by any of the changes: only what a mode change affects is
    // refreshed.
    QCOMPARE(m_sim->receivedCount("AT+CSQ"), signalReads);

    // A mode the modem refuses is the call's failure.
    m_sim->setReply("AT+CREG=0", {"ERROR"});
    // 2 is the code for a modem that answers ERROR, the same as in the status bar rows.
    QCOMPARE(KORA_NetSrv_SetCSRegReport(0), 2);
}

void tst_AtDevice::refusedReportModeIsAskedOnce()
{
    // A modem that keeps its report modes: the dialog asks for mode 2 on every read of its page, and
    // the modem's answer to that is already known.
    for (const char* command : {"AT+CREG=2", "AT+CGREG=2", "AT+CEREG=2"})
        m_sim->setReply(command, {"ERROR"});
    qputenv("DIAG_AT_READING_MS", "50");
    QVERIFY(startReading());
    // Tried on the first pass (on a combined line, then alone), not on the passes after it.
    const QList<int> tried = {m_sim->receivedCount("AT+CREG=2"), m_sim->receivedCount("AT+CGREG=2"),
                              m_sim->receivedCount("AT+CEREG=2")};
    // Guards the comparisons below: had a command never been tried, its unchanged count of 0 would
    // prove nothing.
    QVERIFY(!tried.contains(0));
    const int passes = m_sim->receivedCount("AT+GCAP");
    // Each pass sends one +GCAP, so two more of them mean that at least one whole further pass has
    // gone by.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim->receivedCount("AT+GCAP") >= passes + 2, 20000);
    QCOMPARE(m_sim->receivedCount("AT+CREG=2"), tried.at(0));
    QCOMPARE(m_sim->receivedCount("AT+CGREG=2"), tried.at(1));
    QCOMPARE(m_sim->receivedCount("AT+CEREG=2"), tried.at(2));

    m_sim->setSilent(true);
    RegStateInfo state;
    std::memset(&state, 0, sizeof state);
    QCOMPARE(KORA_NetSrv_GetCSRegState(&state), 0);
    // The refused mode change does not spoil the reading: the mode is told as the 0 it really is,
    // and the registration state is still there.
    QCOMPARE(state.nReportMode, 0);
    QCOMPARE(state.nRegState, 1);
    // The modem is silent now, so the code 2 can only be the refusal remembered from the first
    // pass. The counts below confirm that nothing was sent.
    QCOMPARE(KORA_NetSrv_SetCSRegReport(2), 2);
    QCOMPARE(KORA_NetSrv_SetPSRegReport(2), 2);
    QCOMPARE(m_sim->receivedCount("AT+CREG=2"), tried.at(0));
    QCOMPARE(m_sim->receivedCount("AT+CGREG=2"), tried.at(1));
}

void tst_AtDevice::refreshAsksEachQuestionOnce()
{
    // The rows of one page ask the same few questions many times: one reading answers them all.
    RowRssiInfo rssi{0, 0};
    SignalQualityInfo quality{0, 0};
    LteSignalQualityInfo lte{0, 0};
    RegStateInfo state;
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(KORA_NetSrv_GetRowRSSI(&rssi), 0);
        QCOMPARE(KORA_NetSrv_GetLteSignalQuality(&lte), 0);
        // Fails on LTE in each of the three rounds. The failure too must come from the reading:
        // +CESQ serves both this call and the LTE one, and is expected just once.
        QVERIFY(KORA_NetSrv_GetSignalQuality(&quality) != 0);
        QCOMPARE(KORA_NetSrv_GetPSRegState(&state), 0);
    }
    QCOMPARE(m_sim->receivedCount("AT+CSQ"), 1);
    QCOMPARE(m_sim->receivedCount("AT+CESQ"), 1);
    QCOMPARE(m_sim->receivedCount("AT+CEREG?"), 1);
}

void tst_AtDevice::memoriesAreGivenBack_data()
{
    QTest::addColumn<bool>("messages");
    QTest::newRow("message memories") << true;
    QTest::newRow("phonebook memory") << false;
}

void tst_AtDevice::memoriesAreGivenBack()
{
    QFETCH(bool, messages);
    int first = 0;
    int second = 0;
    if (messages) {
        // Storage 2 makes the library select "ME" for the count, although the modem works with
        // "SM".
        QCOMPARE(KORA_SMSSrv_GetRecordInfo(&first, &second, 2), 0);
        QCOMPARE(first, 500);
        // All three message memories must be back at "SM", or messages arriving later would go
        // elsewhere. The extra parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        QCOMPARE(m_sim->messageMemories(), (Lines{"SM", "SM", "SM"}));
        QCOMPARE(m_sim->receivedCount("AT+CPMS=\"ME\""), 1);
    } else {
        QCOMPARE(KORA_PBSrv_GetCapacity(1, &first), 0);
        QCOMPARE(first, 1000);
        // Reading the capacity needs "ME" as well; afterwards the phonebook must be back on the
        // card, having been switched just once.
        QCOMPARE(m_sim->phonebookMemory(), QByteArray("SM"));
        QCOMPARE(m_sim->receivedCount("AT+CPBS=\"ME\""), 1);
    }
}

void tst_AtDevice::eventsOnTheLibraryThread()
{
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(record), 0);
    // The same listener is registered for both kinds of callback, yet one 6000 is expected: an
    // event announced through both would be logged as "6000 6000".
    QCOMPARE(KORA_DevSrv_RegisterDevInitEventCallback(record), 0);
    // The registration returns before its event has been delivered by the other thread, so the log
    // may be compared only after this wait.
    SimDevice_WaitIdle();
    QCOMPARE(events().joined(), QByteArray("6000"));

    // Unplugged: its device node goes too, so the library's retries find no other test's modem there.
    QFile::remove(QString::fromLocal8Bit(m_port));
    m_sim->hangUp();
    QTRY_COMPARE(events().joined(), QByteArray("6000 6601"));
    // The event must not have been delivered on the thread that registered the listener, which is
    // the one running this test.
    QVERIFY(!events().cameOn(std::this_thread::get_id()));
}

void tst_AtDevice::tenTimeoutsMakeTheDeviceUnavailable()
{
    qputenv("DIAG_AT_READING_MS", "50");
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(record), 0);
    QVERIFY(startReading());
    SimDevice_WaitIdle();
    // Pins the starting point, so that the 6601 below can only come from the silence.
    QCOMPARE(events().joined(), QByteArray("6000"));
    m_sim->setSilent(true);
    // The first command without an answer takes its deadline: until then the values read stand.
    RowRssiInfo rssi{0, 0};
    QCOMPARE(KORA_NetSrv_GetRowRSSI(&rssi), 0);
    // The reading's passes go on asking; after ten commands unanswered the modem is gone, and every
    // call says so at once.
    QTRY_COMPARE_WITH_TIMEOUT(events().joined(), QByteArray("6000 6601"), 20000);
    QCOMPARE(m_sim->received().size() >= 10, true);
    QVERIFY(KORA_NetSrv_GetRowRSSI(&rssi) != 0);
    int status = 0;
    // The status call fails as well, so a host that polls and does not listen for events also
    // learns that the modem is gone.
    QVERIFY(KORA_DevSrv_GetDevStatus(&status) != 0);

    // Asked again now and then, the modem that answers once more is announced again.
    m_sim->setSilent(false);
    // Nothing is registered or opened anew here: the library has to find out by itself that the
    // modem answers again.
    QTRY_VERIFY(KORA_NetSrv_GetRowRSSI(&rssi) == 0);
    SimDevice_WaitIdle();
    QCOMPARE(events().joined(), QByteArray("6000 6601 6000"));
}

void tst_AtDevice::missingPortFails()
{
    qputenv("DIAG_MODEM_PORT", "/nonexistent/ttyUSB9");
    char imsi[KORA_IMSI_SIZE];
    std::memset(imsi, kUntouched, sizeof imsi);
    QVERIFY(KORA_DevSrv_GetImsiInfo(imsi) != 0);
    // A call that could not even open the port must leave the caller's buffer as it was.
    QCOMPARE(imsi[0], kUntouched);
    // Registering succeeds without a modem, so a host can start listening before one is plugged
    // in.
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(record), 0);
    int status = 0;
    QVERIFY(KORA_DevSrv_GetDevStatus(&status) != 0);
}

// Rows that fail expect "preset", the text the caller passed in. The codes keep two cases apart: 5
// when the modem answered but had nothing to tell, 2 when it refused.
void tst_AtDevice::statusBarShowsTheModemsNetwork_data()
{
    QTest::addColumn<Lines>("cops"); // the modem's +COPS? reply; empty for the script's own
    QTest::addColumn<QString>("expected"); // name code:name | type code:type | LTE

    // The profile in force (host.json) says "Nordwelle Mobil" on LTE: none of it may show through.
    QTest::newRow("LTE, long name") << Lines() << "0:Nordwelle Mobil|0:LTE|true";
    QTest::newRow("HSPA, another operator") << Lines{"+COPS: 0,0,\"Andere Netz\",6", "OK"}
                                            << "0:Andere Netz|0:WCDMA|false";
    QTest::newRow("GSM, short name") << Lines{"+COPS: 0,1,\"AndNetz\",0", "OK"} << "0:AndNetz|0:GSM|false";
    // The format is numeric, so the code 26203 is the only name there is and is shown as the
    // service name. Access technology 3 reads as EDGE.
    QTest::newRow("EGPRS, numeric") << Lines{"+COPS: 1,2,\"26203\",3", "OK"} << "0:26203|0:EDGE|false";
    // Name and type succeed or fail on their own: without the last field the name is still given,
    // and only the type is unknown.
    QTest::newRow("no access technology given") << Lines{"+COPS: 0,0,\"Andere Netz\"", "OK"}
                                                << "0:Andere Netz|5:preset|false";
    QTest::newRow("registered nowhere") << Lines{"+COPS: 0", "OK"} << "5:preset|5:preset|false";
    QTest::newRow("modem refuses") << Lines{"ERROR"} << "2:preset|2:preset|false";
}

void tst_AtDevice::statusBarShowsTheModemsNetwork()
{
    QFETCH(Lines, cops);
    QFETCH(QString, expected);
    if (!cops.isEmpty())
        m_sim->setReply("AT+COPS?", cops);

    StatusBarPlugin statusBar;
    QString name = QStringLiteral("preset");
    QString type = QStringLiteral("preset");
    const int nameCode = statusBar.IGetServiceName(&name);
    const int typeCode = statusBar.IGetNetworkType(&type);
    const bool lte = statusBar.IIsLTENetwork();
    // Puts both codes, both texts and the LTE flag into one string, so that a failure shows the
    // whole picture and not just the first difference.
    QCOMPARE(QStringLiteral("%1:%2|%3:%4|%5").arg(nameCode).arg(name).arg(typeCode).arg(type).arg(lte ? "true" : "false"),
             expected);
}

void tst_AtDevice::apnIsTheActiveContexts_data()
{
    QTest::addColumn<Lines>("active"); // the modem's +CGACT? reply; empty for the script's own
    QTest::addColumn<bool>("hostSettings"); // a host profile that names another APN is given
    QTest::addColumn<Lines>("contexts"); // its +CGDCONT? reply; empty for the script's own
    QTest::addColumn<QString>("expected"); // code:APN

    // The modem answers properly and calls both contexts inactive, unlike the row in which it
    // refuses the question.
    const Lines none{"+CGACT: 1,0", "+CGACT: 2,0", "OK"};
    // The host's profile must not show through the modem's own APN.
    QTest::newRow("internet context beside IMS") << Lines() << true << Lines() << "0:internet.nordwelle.example";
    QTest::newRow("IMS alone") << Lines{"+CGACT: 1,0", "+CGACT: 2,1", "OK"} << true << Lines() << "0:ims";
    // Without one, the host's setting where there is one, Unknown where there is none.
    QTest::newRow("none active, host setting") << none << true << Lines() << "0:profile.apn.example";
    QTest::newRow("none active, no host setting") << none << false << Lines() << "5:preset";
    // Gives 5 and not the refusal's 2: the modem's refusal leads on to the host's setting, and it
    // is that setting which is missing.
    QTest::newRow("modem refuses, no host setting") << Lines{"ERROR"} << false << Lines() << "5:preset";
    // The modem's text reaches the dialog without its escape or its direction override.
    QTest::newRow("controls and an override in the APN")
        << Lines() << true << Lines{"+CGDCONT: 1,\"IP\",\"inter\x1bnet\xe2\x80\xae.example\",\"0.0.0.0\",0,0", "OK"}
        << "0:inter net.example";
}

void tst_AtDevice::apnIsTheActiveContexts()
{
    QFETCH(Lines, active);
    QFETCH(bool, hostSettings);
    QFETCH(Lines, contexts);
    QFETCH(QString, expected);
    if (hostSettings)
        qputenv("DIAG_DEVICE_PROFILE", DIAG_TEST_DATA_DIR "/at/other-apn-host.json");
    else
        qunsetenv("DIAG_DEVICE_PROFILE");
    if (!active.isEmpty())
        m_sim->setReply("AT+CGACT?", active);
    // In the row with controls the escape byte becomes a space and the override U+202E disappears,
    // so "inter", ESC, "net", U+202E, ".example" must arrive as "inter net.example".
    if (!contexts.isEmpty())
        m_sim->setReply("AT+CGDCONT?", contexts);
    DialupProfile profile;
    // Preset so that a failed call can be seen to leave the field as it was.
    profile.strAPN = QStringLiteral("preset");
    const int code = NetConnectSettingPlugin().GetProfile(QStringLiteral("Nordwelle Internet"), &profile);
    QCOMPARE(QString::number(code) + QLatin1Char(':') + profile.strAPN, expected);
}

// The two lists differ in one line, the voltage, which gives 1 from this profile and 4 from a
// modem. Quotes inside a text argument are written with a backslash, so an argument's end stays
// recognisable.
void tst_AtDevice::traceLinesWhateverTheBackend_data()
{
    QTest::addColumn<bool>("modem");
    QTest::addColumn<QStringList>("expected");

    // Name, by-value arguments, return code: the same line shape from either backend; the registration's
    // line comes before what the event it starts makes the listener ask.
    const QString ip = QStringLiteral("NetSrv_GetIPAddress \"LT4G-M2\" \"Nordwelle \\\"Internet\\\"\" 64 -> 0");
    QTest::newRow("profile") << false
                             << QStringList{"DevSrv_RegisterDevMgrCallback -> 0", "DevSrv_GetDevStatus -> 0",
                                            "NetSrv_SetCSRegReport 2 -> 0", ip, "DevSrv_GetPinStatus 0 -> 0",
                                            "DevSrv_GetVoltage -> 1", "StatusBar.IIsLTENetwork -> true",
                                            "DevSrv_UnRegisterDevMgrCallback -> 0"};
    QTest::newRow("modem") << true
                           << QStringList{"DevSrv_RegisterDevMgrCallback -> 0", "DevSrv_GetDevStatus -> 0",
                                          "NetSrv_SetCSRegReport 2 -> 0", ip, "DevSrv_GetPinStatus 0 -> 0",
                                          "DevSrv_GetVoltage -> 4", "StatusBar.IIsLTENetwork -> true",
                                          "DevSrv_UnRegisterDevMgrCallback -> 0"};
}

void tst_AtDevice::traceLinesWhateverTheBackend()
{
    QFETCH(bool, modem);
    QFETCH(QStringList, expected);
    if (!modem) {
        qunsetenv("DIAG_MODEM_PORT");
        qputenv("DIAG_DEVICE_PROFILE", DIAG_TEST_DATA_DIR "/at/trace-profile.json");
    }
    // Lies in the test's own temporary folder, so no row finds lines of an earlier one and the
    // file goes away with the folder.
    const QString tracePath = m_folder->filePath(QStringLiteral("trace.txt"));
    qputenv("DIAG_SIM_TRACE", QFile::encodeName(tracePath));

    KORA_DevSrv_RegisterDevMgrCallback(askStatusOnEvent);
    // Lets the listener's status call reach the trace before the next call is made; without the
    // wait the order of the lines would depend on the threads.
    SimDevice_WaitIdle();
    KORA_NetSrv_SetCSRegReport(2);
    char address[64];
    // The return codes here and below are not looked at, because the trace lines contain them. The
    // inner quotes are there to test the escaping.
    KORA_NetSrv_GetIPAddress("LT4G-M2", "Nordwelle \"Internet\"", address, int(sizeof address));
    unsigned status = 0;
    unsigned char v1 = 0, v2 = 0, v3 = 0;
    KORA_DevSrv_GetPinStatus(0, &status, &v1, &v2, &v3);
    unsigned voltage = 0;
    KORA_DevSrv_GetVoltage(&voltage);
    StatusBarPlugin().IIsLTENetwork();
    // Unregistered here although cleanup() does it too, because the tracing ends before that one
    // and the line is expected in the file.
    KORA_DevSrv_UnRegisterDevMgrCallback(askStatusOnEvent);

    QCOMPARE(linesOf(tracePath), expected);
}

// Provides a core application without a window system, which is enough for the event processing
// that the waiting macros rely on.
QTEST_GUILESS_MAIN(tst_AtDevice)
#include "tst_atdevice.moc"
