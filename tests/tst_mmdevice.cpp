// The device library on ModemManager: the real daemon on a private bus drives the simulated modem; the
// KORA_ functions must answer its values, say failure (not a stale or made-up value) while ModemManager
// is missing, keep answering while the daemon is frozen (no call waits on D-Bus), follow a change the
// modem reports, show no old signal or cell of a disabled modem, and give the device events 6000 and 6601 as the modem comes and goes.
#include "DeviceBuffer.h"
#include "EventLog.h"
#include "MmTestBed.h"
#include "host/kora_sdk.h"

#include <QtTest>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using Call = std::function<QByteArray()>;
Q_DECLARE_METATYPE(Call)

namespace
{

QByteArray result(int code, const QByteArray& value = QByteArray())
{
    return QByteArray::number(code) + ':' + value;
}

EventLog g_events;

int onEvent(int event, void*)
{
    g_events.add(event);
    return 0;
}

QString fixture(const char* name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/mm/") + QLatin1String(name);
}

// Each call gives "code:value", so a failure and a value are told apart in one comparison.
QByteArray deviceName()
{
    Buffer<KORA_DEVICE_NAME_SIZE> b;
    const int code = KORA_DevSrv_GetDeviceName(b.bytes);
    return result(code, code == 0 ? text(b.bytes, KORA_DEVICE_NAME_SIZE) : QByteArray());
}

QByteArray lacAndCell()
{
    RegStateInfo state;
    std::memset(&state, 0, sizeof state);
    const int code = KORA_NetSrv_GetCSRegState(&state);
    return result(code, QByteArray::number(state.nRegState) + '|' + text(state.szLAC, KORA_REG_TEXT_SIZE) + '|'
                            + text(state.szCellID, KORA_REG_TEXT_SIZE));
}

QByteArray lteSignal()
{
    LteSignalQualityInfo quality{0, 0};
    const int code = KORA_NetSrv_GetLteSignalQuality(&quality);
    return result(code, QByteArray::number(quality.sRSRP) + '|' + QByteArray::number(quality.sRSRQ));
}

QByteArray accessTechnology()
{
    int act = -1;
    const int code = KORA_NetSrv_GetAccessTechnology(&act);
    return result(code, QByteArray::number(act));
}

QList<QPair<QByteArray, Call>> valueCalls()
{
    QList<QPair<QByteArray, Call>> calls;
    auto add = [&](const char* name, Call call) { calls.append({QByteArray(name), call}); };
    add("device status", [] {
        int status = -1;
        const int code = KORA_DevSrv_GetDevStatus(&status);
        return result(code, QByteArray::number(status));
    });
    add("product type", [] {
        int type = -1;
        const int code = KORA_DevSrv_GetProductType(&type);
        return result(code, QByteArray::number(type));
    });
    add("device name", deviceName);
    add("firmware", [] {
        VersionInfo version;
        std::memset(&version, kUntouched, sizeof version);
        const int code = KORA_DevSrv_GetFirmwareVersion(&version);
        return result(code, text(version.szFirmwareVersion, KORA_VERSION_TEXT_SIZE));
    });
    add("IMEI", [] {
        Buffer<KORA_IMEI_SIZE> b;
        const int code = KORA_DevSrv_GetImeiInfo(b.bytes);
        return result(code, text(b.bytes, KORA_IMEI_SIZE));
    });
    add("serial number", [] {
        Buffer<KORA_SN_SIZE> b;
        const int code = KORA_DevSrv_GetSN(b.bytes);
        return result(code, text(b.bytes, KORA_SN_SIZE));
    });
    add("IMSI", [] {
        Buffer<KORA_IMSI_SIZE> b;
        const int code = KORA_DevSrv_GetImsiInfo(b.bytes);
        return result(code, text(b.bytes, KORA_IMSI_SIZE));
    });
    add("ICCID", [] {
        Buffer<KORA_EF_FILE_SIZE> b;
        const int code = KORA_NetSrv_GetEFFile(1, b.bytes);
        return result(code, text(b.bytes, KORA_EF_FILE_SIZE));
    });
    add("own number", [] {
        int v[5] = {0, 0, 0, 0, 0};
        int code = KORA_DevSrv_GetUserNumMemAbility(&v[0], &v[1], &v[2], &v[3], &v[4]);
        if (code != 0 || v[2] == 0)
            return result(code, "none");
        UserNumItem item;
        std::memset(&item, 0, sizeof item);
        code = KORA_DevSrv_ReadUserNumItem(v[1], &item);
        return result(code, text(item.szNumber, KORA_USER_NUMBER_SIZE) + '|' + QByteArray::number(item.nNumberType));
    });
    add("operator", [] {
        int mode = -1;
        PlmnInfo plmn;
        std::memset(&plmn, 0, sizeof plmn);
        const int code = KORA_NetSrv_GetCurPlmn(&mode, &plmn);
        return result(code, text(plmn.szLongName, int(sizeof plmn.szLongName)) + '|'
                                + text(plmn.szNumeric, int(sizeof plmn.szNumeric)) + '|' + QByteArray::number(plmn.ucRAT)
                                + '|' + QByteArray::number(mode));
    });
    add("PIN status", [] {
        unsigned status = 99;
        unsigned char v1 = 0, v2 = 0, v3 = 0;
        const int code = KORA_DevSrv_GetPinStatus(0, &status, &v1, &v2, &v3);
        return result(code, QByteArray::number(status));
    });
    add("CS registration", lacAndCell);
    add("PS registration", [] {
        RegStateInfo state;
        std::memset(&state, 0, sizeof state);
        const int code = KORA_NetSrv_GetPSRegState(&state);
        return result(code, QByteArray::number(state.nRegState) + '|' + text(state.szLAC, KORA_REG_TEXT_SIZE));
    });
    add("RSSI", [] {
        RowRssiInfo rssi{-1, -1};
        const int code = KORA_NetSrv_GetRowRSSI(&rssi);
        return result(code, QByteArray::number(rssi.sRSSI) + '|' + QByteArray::number(rssi.sQuality));
    });
    add("LTE signal", lteSignal);
    add("messages on the card", [] {
        int count = -1;
        const int code = KORA_SMSSrv_SMSRecordSetGetRecordCount(&count, 1);
        return result(code, QByteArray::number(count));
    });
    add("messages in the device", [] {
        int count = -1;
        const int code = KORA_SMSSrv_SMSRecordSetGetRecordCount(&count, 2);
        return result(code, QByteArray::number(count));
    });
    add("access technology", accessTechnology);
    add("port", [] {
        DevicePortInfo port;
        std::memset(&port, 0, sizeof port);
        const int code = KORA_DevSrv_GetPortInfo(2, &port);
        return result(code, QByteArray::number(port.nPortStatus));
    });
    return calls;
}

} // namespace

class tst_MmDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void failsWithoutModemManager();
    void modemAppears();
    void values_data();
    void values();
    void whatModemManagerCannotAnswer_data();
    void whatModemManagerCannotAnswer();
    void whyAValueIsMissing_data();
    void whyAValueIsMissing();
    void answersWhileTheDaemonIsFrozen();
    void followsTheModemsReport();
    void lastListenerPutsTheRateBack();
    void disabledModemMeasuresNothing();
    void modemGoes();

private:
    // The signal refresh rate ModemManager has now, as mmcli shows it to every client.
    QByteArray refreshRate() const;

    std::unique_ptr<MmTestBed> m_bed;
    bool m_enabled = false;
};

void tst_MmDevice::initTestCase()
{
    const QString missing = MmTestBed::missingProgram();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (Debian: modemmanager, dbus, libglib2.0-bin)")));
    m_bed = std::make_unique<MmTestBed>();
    QString error;
    QVERIFY2(m_bed->startBus(&error), qPrintable(error));
    // The library reads these at its first call: ModemManager's test mode serves the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bed->busAddress().toLocal8Bit());
    qputenv("DIAG_MM_BUS", "session");
    qputenv("DIAG_MODEM_PORT", "mm");
}

void tst_MmDevice::cleanupTestCase()
{
    if (m_bed)
        KORA_DevSrv_UnRegisterDevMgrCallback(onEvent);
    m_bed.reset();
}

void tst_MmDevice::failsWithoutModemManager()
{
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(onEvent), 0);
    for (const auto& call : valueCalls())
        QVERIFY2(!call.second().startsWith("0:"), call.first.constData());
    QVERIFY(g_events.codes().empty());
}

void tst_MmDevice::modemAppears()
{
    QString error;
    QVERIFY2(m_bed->startModemManager(fixture("lte-modem.json"), &error), qPrintable(error));
    QTRY_VERIFY_WITH_TIMEOUT(g_events.codes() == std::vector<int>{6000}, 10000);
    QVERIFY(!g_events.cameOn(std::this_thread::get_id()));
    QCOMPARE(deviceName(), QByteArray("0:LT4G-M2"));
    QVERIFY2(m_bed->enableModem(&error), qPrintable(error));
    m_enabled = true;
}

void tst_MmDevice::values_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("expected");
    const QHash<QByteArray, QByteArray> expected{
        {"device status", "0:3"},
        {"product type", "0:0"},
        {"device name", "0:LT4G-M2"},
        {"firmware", "0:22.315.01.00.00"},
        {"IMEI", "0:356938035643809"},
        {"serial number", "0:356938035643809"},
        {"IMSI", "0:262019876543210"},
        {"ICCID", "0:89490200001234567894"},
        {"own number", "0:+4915112345678|145"},
        // The selection mode is not among ModemManager's properties: left as preset.
        {"operator", "0:Nordwelle Mobil|26201|7|-1"},
        {"PIN status", "0:1"},
        // On LTE ModemManager reports no LAC: the tracking area from +CREG stands in. The cell in 8
        // digits as the modem writes it, though ModemManager's text drops the leading zero.
        {"CS registration", "0:1|A1F2|0C34D201"},
        {"PS registration", "0:1|A1F2"},
        // +CESQ on LTE measures no RSSI; the 77 % ModemManager derives from +CSQ is no measurement
        // of it, so the level is not known rather than made up.
        {"RSSI", "5:-1|-1"},
        // +CESQ indexes 47 and 22, as ModemManager polls them.
        {"LTE signal", "0:-94|-9"},
        {"messages on the card", "0:1"},
        {"messages in the device", "0:0"},
        {"port", "0:1"},
        {"access technology", "0:7"},
    };
    for (const auto& call : valueCalls())
        QTest::newRow(call.first.constData()) << call.second << expected.value(call.first);
}

void tst_MmDevice::values()
{
    QVERIFY(m_enabled);
    QFETCH(Call, call);
    QFETCH(QByteArray, expected);
    // The location and the extended signal values arrive a poll after the registration.
    QTRY_COMPARE_WITH_TIMEOUT(call(), expected, 10000);
}

void tst_MmDevice::whatModemManagerCannotAnswer_data()
{
    // Each gives whether the call failed and whether it left the caller's values alone.
    QTest::addColumn<Call>("call");
    auto outcome = [](int code, bool untouched) {
        return QByteArray(code != 0 ? "failed" : "answered") + (untouched ? "|untouched" : "|written");
    };
    QTest::addRow("SMSC") << Call([outcome] {
        int value = -1;
        unsigned short number[KORA_SMSC_SIZE / 2] = {0};
        const int code = KORA_SMSSrv_GetSMSCentreNumber(&value, number, 0);
        return outcome(code, value == -1 && number[0] == 0);
    });
    QTest::addRow("phonebook") << Call([outcome] {
        int used = -1, total = -1;
        const int code = KORA_PBSrv_PBGetMemAbility(&used, &total);
        return outcome(code, used == -1 && total == -1);
    });
    QTest::addRow("message store capacity") << Call([outcome] {
        int total = -1, used = -1;
        const int code = KORA_SMSSrv_GetRecordInfo(&total, &used, 1);
        return outcome(code, total == -1 && used == -1);
    });
    QTest::addRow("RSCP and Ec/Io on LTE") << Call([outcome] {
        SignalQualityInfo quality{7, 7};
        const int code = KORA_NetSrv_GetSignalQuality(&quality);
        return outcome(code, quality.sRSCP == 7 && quality.sEcIo == 7);
    });
    QTest::addRow("ESN of a 3GPP modem") << Call([outcome] {
        EsnInfo esn;
        std::memset(&esn, kUntouched, sizeof esn);
        const int code = KORA_DevSrv_GetESN(&esn);
        return outcome(code, esn.szEsn[0] == kUntouched && esn.szMeid[0] == kUntouched);
    });
    // The generic AT plugin has no cell list: no PCI, carriers, NR or LTE SINR values.
    QTest::addRow("PCI") << Call([outcome] {
        LteScInfo info{7, 7, 7};
        const int code = KORA_NetSrv_GetLteScInfo(&info);
        return outcome(code, info.nPCI == 7 && info.nEARFCN == 7);
    });
    QTest::addRow("carriers") << Call([outcome] {
        unsigned count = 7;
        const int code = KORA_DevSrv_GetNumberOfCarrier(&count);
        return outcome(code, count == 7);
    });
    QTest::addRow("cells") << Call([outcome] {
        RadioCellList list;
        std::memset(&list, kUntouched, sizeof list);
        const int code = KORA_NetSrv_GetRadioCells(&list);
        return outcome(code, list.cells[0].szCellID[0] == kUntouched);
    });
    QTest::addRow("NR signal") << Call([outcome] {
        RadioSignalInfo signal{7, 7, 7, 7};
        const int code = KORA_NetSrv_GetRadioSignal(&signal);
        return outcome(code, signal.nNrRsrp == 7 && signal.nLteSinr == 7);
    });
    QTest::addRow("PIN2 status") << Call([outcome] {
        unsigned status = 99;
        unsigned char v1 = 0, v2 = 0, v3 = 0;
        const int code = KORA_DevSrv_GetPinStatus(1, &status, &v1, &v2, &v3);
        return outcome(code, status == 99);
    });
}

void tst_MmDevice::whatModemManagerCannotAnswer()
{
    QVERIFY(m_enabled);
    QFETCH(Call, call);
    QCOMPARE(call(), QByteArray("failed|untouched"));
}

void tst_MmDevice::whyAValueIsMissing_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<int>("reason");
    QTest::addRow("RSCP and Ec/Io on LTE") << Call([] {
        SignalQualityInfo quality{0, 0};
        return result(KORA_NetSrv_GetSignalQuality(&quality));
    }) << int(KORA_REASON_OTHER_TECHNOLOGY);
    // ModemManager measures no RSSI on LTE; that is no question of authorisation or technology.
    QTest::addRow("RSSI on LTE") << Call([] {
        RowRssiInfo rssi{0, 0};
        return result(KORA_NetSrv_GetRowRSSI(&rssi));
    }) << int(KORA_REASON_NO_ANSWER);
}

void tst_MmDevice::whyAValueIsMissing()
{
    QVERIFY(m_enabled);
    QFETCH(Call, call);
    QFETCH(int, reason);
    QCOMPARE(call(), QByteArray("5:"));
    int given = -1;
    QCOMPARE(KORA_DevSrv_TakeFailureReason(&given), 0);
    QCOMPARE(given, reason);
}

void tst_MmDevice::answersWhileTheDaemonIsFrozen()
{
    QVERIFY(m_enabled);
    QHash<QByteArray, QByteArray> before;
    for (const auto& call : valueCalls())
        before.insert(call.first, call.second());
    // A call that went to the daemon now would wait out the D-Bus timeout and then fail.
    m_bed->pauseModemManager(true);
    for (const auto& call : valueCalls())
        QCOMPARE(call.second(), before.value(call.first));
    m_bed->pauseModemManager(false);
}

void tst_MmDevice::followsTheModemsReport()
{
    QVERIFY(m_enabled);
    // The modem moves to another cell and says so unsolicited, in the report mode ModemManager set.
    m_bed->modem().sendRaw("\r\n+CREG: 1,\"B2C3\",\"0D45E302\",7\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(lacAndCell(), QByteArray("0:1|B2C3|0D45E302"), 10000);
}

QByteArray tst_MmDevice::refreshRate() const
{
    static const QRegularExpression rate(QStringLiteral("refresh rate: (\\d+) seconds"));
    const QString shown = QString::fromUtf8(m_bed->mmcli({QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("--signal-get")}));
    return rate.match(shown).captured(1).toLatin1();
}

void tst_MmDevice::lastListenerPutsTheRateBack()
{
    QVERIFY(m_enabled);
    // The library set the rate it needs; with no listener left it needs none.
    QTRY_COMPARE_WITH_TIMEOUT(refreshRate(), QByteArray("2"), 10000);
    QCOMPARE(KORA_DevSrv_UnRegisterDevMgrCallback(onEvent), 0);
    QTRY_COMPARE_WITH_TIMEOUT(refreshRate(), QByteArray("0"), 10000);
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(onEvent), 0);
    QTRY_COMPARE_WITH_TIMEOUT(refreshRate(), QByteArray("2"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(lteSignal().startsWith("0:"), 10000);
    // The listener that came back heard 6000 again.
    QTRY_VERIFY_WITH_TIMEOUT(g_events.codes() == (std::vector<int>{6000, 6000}), 10000);
    g_events.clear();
    g_events.add(6000);
}

void tst_MmDevice::disabledModemMeasuresNothing()
{
    QVERIFY(m_enabled);
    QTRY_VERIFY_WITH_TIMEOUT(lteSignal().startsWith("0:"), 10000);
    int code = 0;
    m_bed->mmcli({QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("-d")}, &code);
    QCOMPARE(code, 0);
    // ModemManager keeps the last signal and cell of a disabled modem: they are not this moment's.
    QTRY_COMPARE_WITH_TIMEOUT(lteSignal(), QByteArray("5:0|0"), 10000);
    int reason = KORA_REASON_NONE;
    QCOMPARE(KORA_DevSrv_TakeFailureReason(&reason), 0);
    QCOMPARE(reason, int(KORA_REASON_MODEM_DISABLED));
    const QByteArray registration = lacAndCell();
    QVERIFY2(registration.endsWith("||"), registration.constData());
}

void tst_MmDevice::modemGoes()
{
    QVERIFY(m_enabled);
    QCOMPARE(deviceName(), QByteArray("0:LT4G-M2"));
    m_bed->stopModemManager();
    QTRY_VERIFY_WITH_TIMEOUT(g_events.codes() == (std::vector<int>{6000, 6601}), 10000);
    for (const auto& call : valueCalls())
        QVERIFY2(!call.second().startsWith("0:"), call.first.constData());
}

QTEST_GUILESS_MAIN(tst_MmDevice)
#include "tst_mmdevice.moc"
