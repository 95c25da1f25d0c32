// Tests of the simulated device library and its profile: answers and texts at buffer edges, report
// modes, re-reading an edited profile, profile validation, event delivery and the call trace.
#include "DeviceBuffer.h"
#include "DeviceProfile.h"
#include "ProfileSchema.h"
#include "SimDevice.h"
#include "host/kora_sdk.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

// Runs the library's C functions on memory preset to a known pattern and turns the result into
// text, so one comparison shows both the written bytes and those left alone. A table maps a name
// to such a call; the data-driven tests pick a device by writing a JSON profile, pointing
// DIAG_DEVICE_PROFILE at it and looking the call up by name. The event tests register callbacks
// that append to a mutex-guarded global list, and wait for the device to go idle before they read
// it. The list is emptied before a test, and afterwards the callbacks are unregistered and both
// environment variables are cleared, so the tests do not depend on one another.
const unsigned char kPreset = 0xAA;

// Out-memory handed to the library, preset to a pattern so that untouched bytes can be told apart.
class OutMemory
{
public:
    // The pattern is laid down once, for the whole block. Pieces handed out later are not reset,
    // so an instance serves a single library call.
    OutMemory() { m_bytes.fill(kPreset); }

    // Hands out consecutive pieces of the block and gives none back. No constructor runs, so the
    // caller sees raw pattern bytes, and the pointer is good only as long as this object lives.
    template <typename T>
    T* take(size_t count = 1)
    {
        // Rounds the offset up to a multiple of the type's alignment. After one unsigned int and
        // three bytes m_used is 7; for an int that gives (7 + 3) / 4 * 4 = 8.
        m_used = (m_used + alignof(T) - 1) / alignof(T) * alignof(T);
        T* place = reinterpret_cast<T*>(m_bytes.data() + m_used);
        m_used += sizeof(T) * count;
        // Q_ASSERT is compiled out where QT_NO_DEBUG is defined, so a new probe's pieces, gaps
        // included, have to add up to at most 4096 bytes by design.
        Q_ASSERT(m_used <= m_bytes.size());
        return place;
    }

    // Looks at the bytes up to m_used, alignment gaps included, so a write into a gap between two
    // pieces is noticed as well. A write of the value 0xAA itself cannot be told from no write.
    bool untouched() const
    {
        for (size_t i = 0; i < m_used; ++i) {
            if (m_bytes[i] != kPreset)
                return false;
        }
        return true;
    }

private:
    // The rounding in take() works on offsets, which yields aligned addresses only if the block
    // itself starts on a boundary at least as strict.
    alignas(8) std::array<unsigned char, 4096> m_bytes;
    size_t m_used = 0;
};

// An empty range counts as preset, since the loop finds no byte that differs.
bool isPreset(const void* memory, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(memory);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != kPreset)
            return false;
    }
    return true;
}

// "name=value", or "name=-" while the field still holds the preset pattern.
template <typename T>
QString field(const char* name, T value)
{
    // The value arrives as a copy, and its own bytes are compared with the pattern. The cast to
    // qlonglong prints an unsigned char as a number rather than a character and keeps 4294967295
    // apart from -1. A one-byte field that really holds 170 (0xAA) would read as "-".
    const QString shown = isPreset(&value, sizeof value) ? QStringLiteral("-") : QString::number(qlonglong(value));
    return QStringLiteral("%1=%2").arg(QLatin1String(name), shown);
}

// "name=<written bytes>|<untouched bytes at the end>", a NUL shown as \0.
QString text(const char* name, const char* buffer, int size)
{
    // The untouched part is counted backwards from the end, so pattern bytes in the middle still
    // show up as \xAA. For a 24-byte buffer holding "imsi" and a NUL the count is 19, which gives
    // "imsi\0|19".
    int tail = 0;
    // Plain char may be signed, and then 0xAA would be -86 and would not compare equal to 170;
    // hence the cast.
    while (tail < size && static_cast<unsigned char>(buffer[size - 1 - tail]) == kPreset)
        ++tail;
    QString shown;
    for (int i = 0; i < size - tail; ++i) {
        // Unsigned again, so that bytes from 0x80 up fall through to the hex form: 0xC3 is shown
        // as \xC3.
        const unsigned char byte = static_cast<unsigned char>(buffer[i]);
        if (byte == 0)
            shown += QStringLiteral("\\0");
        else if (byte >= 0x20 && byte < 0x7f)
            shown += QChar(byte);
        else
            shown += QStringLiteral("\\x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return QStringLiteral("%1=%2|%3").arg(QLatin1String(name), shown).arg(tail);
}

QString utf16(const char* name, const unsigned short* buffer, int units)
{
    // Counts in 16-bit units, not bytes: two preset bytes side by side read as 0xAAAA. With room
    // for 50 units, "smsc" and its NUL leave 45.
    int tail = 0;
    while (tail < units && buffer[units - 1 - tail] == 0xAAAA)
        ++tail;
    QString shown;
    for (int i = 0; i < units - tail; ++i)
        shown += buffer[i] == 0 ? QStringLiteral("\\0") : QString(QChar(buffer[i]));
    return QStringLiteral("%1=%2|%3").arg(QLatin1String(name), shown).arg(tail);
}

// Stands in where a test needs a function to register but no events from it; it records nothing.
int onAnyEvent(int, void*)
{
    return 0;
}

// One call of a library function on preset out-memory; the text shows what it wrote.
using Probe = std::function<QString(OutMemory&, int*)>;

// Registers, reads the count and unregisters again whatever the outcome, so a probe leaves no
// callback behind. The result handed back in ret is the registration's; that of the unregister
// call is dropped.
QString registration(int (*registerFunction)(KORA_DevEventCallback), int (*unregisterFunction)(KORA_DevEventCallback),
                     int* ret)
{
    *ret = registerFunction(onAnyEvent);
    // The count has to be read before the unregister call. It covers both audiences together, so
    // "callbacks=1" also relies on nothing being registered on entry, which cleanup() checks after
    // the preceding test.
    const QString shown = QStringLiteral("callbacks=%1").arg(SimDevice_RegisteredCallbackCount());
    unregisterFunction(onAnyEvent);
    return shown;
}

// Circuit-switched and packet-switched state have the same signature and record, so the function
// to call is passed in.
QString regState(int (*function)(RegStateInfo*), OutMemory& memory, int* ret)
{
    RegStateInfo* state = memory.take<RegStateInfo>();
    *ret = function(state);
    return QStringList{field("nReportMode", state->nReportMode), field("nRegState", state->nRegState),
                       text("szLAC", state->szLAC, KORA_REG_TEXT_SIZE),
                       text("szCellID", state->szCellID, KORA_REG_TEXT_SIZE)}
        .join(QLatin1Char(' '));
}

// Takes a buffer of the size given and prints it to its last byte, so a text that fills it, or is
// cut at its edge, shows up as a count of 0 behind the bar.
QString textCall(int (*function)(char*), const char* name, int size, OutMemory& memory, int* ret)
{
    char* buffer = memory.take<char>(size_t(size));
    *ret = function(buffer);
    return text(name, buffer, size);
}

template <typename T>
QString numberCall(int (*function)(T*), const char* name, OutMemory& memory, int* ret)
{
    // T follows from the function passed in: int for the device status, unsigned int for the
    // voltage. This is why the same -1 in a profile reads back as 4294967295 from the voltage
    // call.
    T* value = memory.take<T>();
    *ret = function(value);
    return field(name, *value);
}

QString address(int (*function)(const char*, const char*, char*, int), int size, OutMemory& memory, int* ret)
{
    // The buffer has 64 bytes whatever size the library is told, so writing past the announced
    // size would be seen. With size 8 the text shows 8 written bytes and 56 untouched ones.
    char* buffer = memory.take<char>(64);
    *ret = function("dev", "prof", buffer, size);
    return text("text", buffer, 64);
}

// A key is the function's name without its KORA_ prefix, followed by a blank and the selector or
// size where the call is made with a particular one. The test rows refer to these keys as strings;
// a key that is not in the table yields an empty std::function, and calling that throws
// std::bad_function_call.
QMap<QString, Probe> buildProbes()
{
    QMap<QString, Probe> probes;
    probes["DevSrv_RegisterDevMgrCallback"] = [](OutMemory&, int* ret) {
        return registration(KORA_DevSrv_RegisterDevMgrCallback, KORA_DevSrv_UnRegisterDevMgrCallback, ret);
    };
    probes["DevSrv_RegisterDevInitEventCallback"] = [](OutMemory&, int* ret) {
        return registration(KORA_DevSrv_RegisterDevInitEventCallback, KORA_DevSrv_UnRegisterDevInitEventCallback,
                            ret);
    };
    // Nothing is registered beforehand, so this shows just the return code. There is no out-memory
    // to print, hence the empty text.
    probes["DevSrv_UnRegisterDevInitEventCallback"] = [](OutMemory&, int* ret) {
        *ret = KORA_DevSrv_UnRegisterDevInitEventCallback(onAnyEvent);
        return QString();
    };
    probes["DevSrv_UnRegisterDevMgrCallback"] = [](OutMemory&, int* ret) {
        *ret = KORA_DevSrv_UnRegisterDevMgrCallback(onAnyEvent);
        return QString();
    };
    probes["DevSrv_GetDevStatus"] = [](OutMemory& m, int* ret) {
        return numberCall(KORA_DevSrv_GetDevStatus, "status", m, ret);
    };
    probes["DevSrv_GetProductType"] = [](OutMemory& m, int* ret) {
        return numberCall(KORA_DevSrv_GetProductType, "type", m, ret);
    };
    probes["DevSrv_GetCustomizeName"] = [](OutMemory& m, int* ret) {
        return textCall(KORA_DevSrv_GetCustomizeName, "name", KORA_CUSTOMIZE_NAME_SIZE, m, ret);
    };
    probes["DevSrv_GetSimStatus"] = [](OutMemory& m, int* ret) {
        return numberCall(KORA_DevSrv_GetSimStatus, "status", m, ret);
    };
    probes["DevSrv_GetImsiInfo"] = [](OutMemory& m, int* ret) {
        return textCall(KORA_DevSrv_GetImsiInfo, "text", KORA_IMSI_SIZE, m, ret);
    };
    probes["DevSrv_GetPinStatus"] = [](OutMemory& m, int* ret) {
        unsigned int* status = m.take<unsigned int>();
        // The three bytes sit right behind the status, so a write wider than one byte through the
        // first or second pointer would spill into the next value and change the text.
        unsigned char* values = m.take<unsigned char>(3);
        *ret = KORA_DevSrv_GetPinStatus(0, status, &values[0], &values[1], &values[2]);
        return QStringList{field("status", *status), field("v1", values[0]), field("v2", values[1]),
                           field("v3", values[2])}
            .join(QLatin1Char(' '));
    };
    probes["DevSrv_GetUserNumMemAbility"] = [](OutMemory& m, int* ret) {
        // One array for five separate out-pointers: a value that lands in the wrong place shows up
        // under the wrong name.
        int* v = m.take<int>(5);
        *ret = KORA_DevSrv_GetUserNumMemAbility(&v[0], &v[1], &v[2], &v[3], &v[4]);
        return QStringList{field("v1", v[0]), field("v2", v[1]), field("v3", v[2]), field("v4", v[3]),
                           field("v5", v[4])}
            .join(QLatin1Char(' '));
    };
    probes["DevSrv_ReadUserNumItem 12"] = [](OutMemory& m, int* ret) {
        UserNumItem* item = m.take<UserNumItem>();
        *ret = KORA_DevSrv_ReadUserNumItem(12, item);
        return QStringList{text("szAlpha", item->szAlpha, int(sizeof item->szAlpha)),
                           field("nNumberType", item->nNumberType),
                           text("szNumber", item->szNumber, KORA_USER_NUMBER_SIZE)}
            .join(QLatin1Char(' '));
    };
    probes["DevSrv_GetFirmwareVersion"] = [](OutMemory& m, int* ret) {
        VersionInfo* version = m.take<VersionInfo>();
        *ret = KORA_DevSrv_GetFirmwareVersion(version);
        return text("szFirmwareVersion", version->szFirmwareVersion, KORA_VERSION_TEXT_SIZE) + QLatin1Char(' ')
               + text("szHardwareVersion", version->szHardwareVersion, KORA_VERSION_TEXT_SIZE);
    };
    probes["DevSrv_GetImeiInfo"] = [](OutMemory& m, int* ret) {
        return textCall(KORA_DevSrv_GetImeiInfo, "text", KORA_IMEI_SIZE, m, ret);
    };
    probes["DevSrv_GetSN"] = [](OutMemory& m, int* ret) {
        return textCall(KORA_DevSrv_GetSN, "text", KORA_SN_SIZE, m, ret);
    };
    probes["DevSrv_GetPortInfo 2"] = [](OutMemory& m, int* ret) {
        DevicePortInfo* port = m.take<DevicePortInfo>();
        *ret = KORA_DevSrv_GetPortInfo(2, port);
        return text("szPort", port->szPort, KORA_PORT_PATH_SIZE) + QLatin1Char(' ')
               + field("nPortStatus", port->nPortStatus);
    };
    probes["DevSrv_GetDeviceName"] = [](OutMemory& m, int* ret) {
        return textCall(KORA_DevSrv_GetDeviceName, "text", KORA_DEVICE_NAME_SIZE, m, ret);
    };
    probes["DevSrv_GetNumberOfCarrier"] = [](OutMemory& m, int* ret) {
        return numberCall(KORA_DevSrv_GetNumberOfCarrier, "value", m, ret);
    };
    probes["DevSrv_GetESN"] = [](OutMemory& m, int* ret) {
        EsnInfo* esn = m.take<EsnInfo>();
        *ret = KORA_DevSrv_GetESN(esn);
        return text("szEsn", esn->szEsn, KORA_ESN_TEXT_SIZE) + QLatin1Char(' ')
               + text("szMeid", esn->szMeid, KORA_ESN_TEXT_SIZE);
    };
    probes["DevSrv_GetVoltage"] = [](OutMemory& m, int* ret) {
        return numberCall(KORA_DevSrv_GetVoltage, "value", m, ret);
    };
    probes["NetSrv_GetCSRegState"] = [](OutMemory& m, int* ret) { return regState(KORA_NetSrv_GetCSRegState, m, ret); };
    probes["NetSrv_GetPSRegState"] = [](OutMemory& m, int* ret) { return regState(KORA_NetSrv_GetPSRegState, m, ret); };
    probes["NetSrv_SetCSRegReport 2"] = [](OutMemory&, int* ret) {
        *ret = KORA_NetSrv_SetCSRegReport(2);
        return QString();
    };
    probes["NetSrv_SetPSRegReport 2"] = [](OutMemory&, int* ret) {
        *ret = KORA_NetSrv_SetPSRegReport(2);
        return QString();
    };
    probes["NetSrv_GetPSState"] = [](OutMemory& m, int* ret) {
        return numberCall(KORA_NetSrv_GetPSState, "state", m, ret);
    };
    probes["NetSrv_GetLteScInfo"] = [](OutMemory& m, int* ret) {
        LteScInfo* info = m.take<LteScInfo>();
        *ret = KORA_NetSrv_GetLteScInfo(info);
        return QStringList{field("nPCI", info->nPCI), field("nEARFCN", info->nEARFCN), field("nBand", info->nBand)}
            .join(QLatin1Char(' '));
    };
    probes["NetSrv_GetCurPlmn"] = [](OutMemory& m, int* ret) {
        // The mode and the record are two separate out-pointers, taken one after the other and
        // printed as one text.
        int* mode = m.take<int>();
        PlmnInfo* plmn = m.take<PlmnInfo>();
        *ret = KORA_NetSrv_GetCurPlmn(mode, plmn);
        return QStringList{field("mode", *mode), text("szLongName", plmn->szLongName, int(sizeof plmn->szLongName)),
                           text("szShortName", plmn->szShortName, int(sizeof plmn->szShortName)),
                           text("szNumeric", plmn->szNumeric, int(sizeof plmn->szNumeric)),
                           field("ucRAT", plmn->ucRAT)}
            .join(QLatin1Char(' '));
    };
    probes["NetSrv_GetRowRSSI"] = [](OutMemory& m, int* ret) {
        RowRssiInfo* rssi = m.take<RowRssiInfo>();
        *ret = KORA_NetSrv_GetRowRSSI(rssi);
        return field("sRSSI", rssi->sRSSI) + QLatin1Char(' ') + field("sQuality", rssi->sQuality);
    };
    probes["NetSrv_GetSignalQuality"] = [](OutMemory& m, int* ret) {
        SignalQualityInfo* quality = m.take<SignalQualityInfo>();
        *ret = KORA_NetSrv_GetSignalQuality(quality);
        return field("sRSCP", quality->sRSCP) + QLatin1Char(' ') + field("sEcIo", quality->sEcIo);
    };
    probes["NetSrv_GetLteSignalQuality"] = [](OutMemory& m, int* ret) {
        LteSignalQualityInfo* quality = m.take<LteSignalQualityInfo>();
        *ret = KORA_NetSrv_GetLteSignalQuality(quality);
        return field("sRSRP", quality->sRSRP) + QLatin1Char(' ') + field("sRSRQ", quality->sRSRQ);
    };
    probes["NetSrv_GetIPAddress 64"] = [](OutMemory& m, int* ret) { return address(KORA_NetSrv_GetIPAddress, 64, m, ret); };
    // The same call with a size shorter than the address, to show where the cut falls.
    probes["NetSrv_GetIPAddress 8"] = [](OutMemory& m, int* ret) { return address(KORA_NetSrv_GetIPAddress, 8, m, ret); };
    probes["NetSrv_GetDNS 64"] = [](OutMemory& m, int* ret) { return address(KORA_NetSrv_GetDNS, 64, m, ret); };
    probes["NetSrv_GetDNS 0"] = [](OutMemory& m, int* ret) { return address(KORA_NetSrv_GetDNS, 0, m, ret); };
    // Three selectors let one profile show an answer, a failing answer and no answer at all.
    for (int file : {1, 2, 3}) {
        // The selector is captured by value, because the lambda is kept in the table long after
        // the loop variable is gone.
        probes[QStringLiteral("NetSrv_GetEFFile %1").arg(file)] = [file](OutMemory& m, int* ret) {
            char* buffer = m.take<char>(KORA_EF_FILE_SIZE);
            *ret = KORA_NetSrv_GetEFFile(file, buffer);
            return text("text", buffer, KORA_EF_FILE_SIZE);
        };
    }
    probes["NetSrv_GetPrlVer"] = [](OutMemory& m, int* ret) {
        return textCall(KORA_NetSrv_GetPrlVer, "text", KORA_PRL_VERSION_SIZE, m, ret);
    };
    probes["SMSSrv_GetSMSCentreNumber"] = [](OutMemory& m, int* ret) {
        int* value = m.take<int>();
        // KORA_SMSC_SIZE counts bytes, and a UTF-16 code unit takes two, so half of it is the
        // number of units: 50, as the texts expected for this probe add up to.
        unsigned short* number = m.take<unsigned short>(KORA_SMSC_SIZE / 2);
        *ret = KORA_SMSSrv_GetSMSCentreNumber(value, number, 0);
        return field("value", *value) + QLatin1Char(' ') + utf16("text", number, KORA_SMSC_SIZE / 2);
    };
    probes["SMSSrv_SMSRecordSetGetRecordCount 1"] = [](OutMemory& m, int* ret) {
        int* count = m.take<int>();
        *ret = KORA_SMSSrv_SMSRecordSetGetRecordCount(count, 1);
        return field("count", *count);
    };
    probes["SMSSrv_GetRecordInfo 1"] = [](OutMemory& m, int* ret) {
        int* info = m.take<int>(2);
        *ret = KORA_SMSSrv_GetRecordInfo(&info[0], &info[1], 1);
        return field("info1", info[0]) + QLatin1Char(' ') + field("info2", info[1]);
    };
    probes["PBSrv_PBGetMemAbility"] = [](OutMemory& m, int* ret) {
        int* values = m.take<int>(2);
        *ret = KORA_PBSrv_PBGetMemAbility(&values[0], &values[1]);
        return field("used", values[0]) + QLatin1Char(' ') + field("total", values[1]);
    };
    probes["PBSrv_GetSize 1"] = [](OutMemory& m, int* ret) {
        int* size = m.take<int>();
        *ret = KORA_PBSrv_GetSize(1, size);
        return field("value", *size);
    };
    probes["PBSrv_GetCapacity 1"] = [](OutMemory& m, int* ret) {
        int* capacity = m.take<int>();
        *ret = KORA_PBSrv_GetCapacity(1, capacity);
        return field("value", *capacity);
    };
    return probes;
}

const QMap<QString, Probe>& probes()
{
    // Built on the first call and then shared by the tests. Being const, it cannot gain entries by
    // a careless lookup with operator[].
    static const QMap<QString, Probe> table = buildProbes();
    return table;
}

// What the event callbacks saw, on which thread.
struct Delivery
{
    // The slow callback records itself as 'S' and the one that unregisters itself as 'U', so their
    // deliveries can be told from the ordinary ones in the same list.
    char audience; // 'M' device manager, 'I' init event
    int code;
    // Taken inside the callback, so a test can compare it with its own thread.
    std::thread::id thread;
};

// Guards g_deliveries, which the callbacks append to on the library's thread while the test thread
// reads or clears it. The flags below are atomic because they cross the same two threads without
// this lock.
std::mutex g_deliveryMutex;
std::vector<Delivery> g_deliveries;
// Stays at -1 until a status query made inside the init callback succeeds, so a failed query is
// distinct from a status.
std::atomic<int> g_statusSeenInCallback{-1};
// Tells the test thread that the slow callback is running; the partner flag below tells it that
// the callback is about to return. The test resets both before it registers.
std::atomic<bool> g_slowEntered{false};
std::atomic<bool> g_slowFinished{false};

void record(char audience, int code)
{
    std::lock_guard<std::mutex> lock(g_deliveryMutex);
    g_deliveries.push_back({audience, code, std::this_thread::get_id()});
}

// Returns a copy made under the lock, so the caller can walk through the list while further events
// are still being recorded.
std::vector<Delivery> deliveries()
{
    std::lock_guard<std::mutex> lock(g_deliveryMutex);
    return g_deliveries;
}

int onManagerEvent(int event, void*)
{
    record('M', event);
    return 1;
}

// Asks the device from inside the callback, as the plugin does for the init-finished event.
int onInitEvent(int event, void*)
{
    record('I', event);
    int status = -1;
    // This call goes back into the library on the thread that is delivering the event. It would
    // hang if delivery held a non-recursive lock that the query also needs.
    if (KORA_DevSrv_GetDevStatus(&status) == 0)
        g_statusSeenInCallback = status;
    return 1;
}

int onSlowEvent(int event, void*)
{
    g_slowEntered = true;
    // The pause keeps the callback running long enough for the test thread to notice the entry
    // flag and start to unregister it.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    record('S', event);
    // Set last, after the delivery is recorded: whoever sees this flag can also count on finding
    // the entry in the list.
    g_slowFinished = true;
    return 1;
}

int onEventUnregistersItself(int event, void*)
{
    record('U', event);
    // Called from within the callback that is being removed. An unregister call that waits for a
    // running callback has to make an exception here, or it would wait for itself.
    KORA_DevSrv_UnRegisterDevMgrCallback(onEventUnregistersItself);
    return 1;
}

// Gives the deliveries in order as audience letter and code, for example "M6601 I6014", or an
// empty text for no deliveries.
QString codes(const std::vector<Delivery>& list)
{
    QStringList shown;
    for (const Delivery& delivery : list)
        shown << QStringLiteral("%1%2").arg(QLatin1Char(delivery.audience)).arg(delivery.code);
    return shown.join(QLatin1Char(' '));
}

// How a profile file changes while its modification time stays what it was.
enum class SameTimeChange
{
    RewrittenInPlace, // the same file, now of another size
    ReplacedByRename  // another file of the same size, renamed over it as editors save
};

} // namespace

// Lets the enum be stored in a QVariant, which addColumn and QFETCH need. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace and before the first use of the
// type.
Q_DECLARE_METATYPE(SameTimeChange)

class tst_Sdk : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after a test function, once per data row, and
    // cleanup() also when the test has failed.
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the slot of the same name without it, and runs the
    // latter once for each row the former adds. Renaming one without the other breaks the pair.
    void missingFunctionFailsAndWritesNothing_data();
    void missingFunctionFailsAndWritesNothing();
    void everyOutValueReachesItsField_data();
    void everyOutValueReachesItsField();
    void answers_data();
    void answers();
    void reportModeIsRememberedAfterSetting();
    void failureReasonIsTheLatestOfThisThread();
    void editedProfileIsReadAgain();
    void changeKeepingTheTimeIsReadAgain_data();
    void changeKeepingTheTimeIsReadAgain();
    void malformedProfileFailsEveryFunction();
    void check_data();
    void check();
    void checkNamesAnUnreadableFile();
    void exampleProfiles_data();
    void exampleProfiles();

    void profileEventsArriveInOrderOnTheLibraryThread();
    void firedEventsReachTheirAudience();
    void unregisterWaitsForRunningCallback();
    void callbackMayUnregisterItself();
    void failedRegistrationRegistersNothing();

    void traceLines();
    void traceLinesFromManyThreadsStayWhole();

    void radioCells_data();
    void radioCells();

private:
    QString writeProfile(const QByteArray& json);
    void useProfile(const QByteArray& json);

    // One directory for the whole run, removed together with its contents when the test object is
    // destroyed. Files of earlier tests are therefore still there in later ones.
    QTemporaryDir m_dir;
    // Goes up by one per written profile and is not reset between tests, so the numbered paths do
    // not repeat.
    int m_profileCount = 0;
};

QString tst_Sdk::writeProfile(const QByteArray& json)
{
    // A new file per profile: rewriting one path within a clock tick could keep its time stamp.
    const QString path = m_dir.filePath(QStringLiteral("profile%1.json").arg(++m_profileCount));
    // Leaving the function closes the file and flushes what QFile still buffers, so the caller
    // gets a path whose content is complete.
    QFile file(path);
    // The QVERIFY family returns from a void function, which this is not, so a failed write ends
    // the whole run instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void tst_Sdk::useProfile(const QByteArray& json)
{
    // The variable is set while the process runs, so these tests depend on the library looking at
    // it on later calls and not just once at start-up.
    qputenv("DIAG_DEVICE_PROFILE", writeProfile(json).toLocal8Bit());
}

void tst_Sdk::init()
{
    QVERIFY(m_dir.isValid());
    // A trace path inherited from the calling shell would otherwise make the library write to a
    // file outside the temporary directory.
    qunsetenv("DIAG_SIM_TRACE");
    std::lock_guard<std::mutex> lock(g_deliveryMutex);
    g_deliveries.clear();
}

void tst_Sdk::cleanup()
{
    // Removes the callbacks from both audiences without asking which were registered, because a
    // test that failed halfway may have left some. The return codes are ignored: most of these
    // calls concern something that was not registered.
    for (KORA_DevEventCallback callback : {onManagerEvent, onInitEvent, onSlowEvent, onEventUnregistersItself, onAnyEvent}) {
        KORA_DevSrv_UnRegisterDevInitEventCallback(callback);
        KORA_DevSrv_UnRegisterDevMgrCallback(callback);
    }
    // After unregistering, wait until the device has nothing left to deliver, so that an event of
    // this test cannot turn up in the list of the next one.
    SimDevice_WaitIdle();
    // Checked while the test's profile is still set. A callback left over here would make the next
    // test's count wrong.
    QCOMPARE(SimDevice_RegisteredCallbackCount(), 0);
    qunsetenv("DIAG_DEVICE_PROFILE");
    qunsetenv("DIAG_SIM_TRACE");
}

void tst_Sdk::missingFunctionFailsAndWritesNothing_data()
{
    QTest::addColumn<QString>("probe");
    // Rows come straight from the table, so a newly added probe is tested here without further
    // work.
    for (const QString& name : probes().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void tst_Sdk::missingFunctionFailsAndWritesNothing()
{
    QFETCH(QString, probe);
    // A valid profile that answers no function, so the calls fail for want of an answer and not
    // because the file is refused.
    useProfile(R"({"description": "names no function"})");
    OutMemory memory;
    // Starts at the opposite of the expected result, so a probe that forgets to store its return
    // code is caught.
    int ret = 0;
    const QString shown = probes().value(probe)(memory, &ret);
    QCOMPARE(ret, 1);
    // On failure the text is printed, which names the field that was written.
    QVERIFY2(memory.untouched(), qPrintable(shown));
    // Matches the two registering probes and not the unregistering ones, whose names go on with
    // "UnRegister". Their text holds the number of callbacks, and a refused registration must
    // leave it at 0.
    if (probe.startsWith(QLatin1String("DevSrv_Register")))
        QCOMPARE(shown, QStringLiteral("callbacks=0"));
}

void tst_Sdk::everyOutValueReachesItsField_data()
{
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("expected");
    // Within a row the values differ from each other, so two swapped out-pointers would show. The
    // number behind the bar is what is left of the buffer: "custom" with its NUL takes 7 of 128
    // bytes and leaves 121. Probes with no out-value, and repeats with another selector or size,
    // are left to other tests.
    const QList<QPair<const char*, const char*>> rows = {
        {"DevSrv_RegisterDevMgrCallback", "callbacks=1"},
        {"DevSrv_RegisterDevInitEventCallback", "callbacks=1"},
        {"DevSrv_GetDevStatus", "status=3"},
        {"DevSrv_GetProductType", "type=2"},
        {"DevSrv_GetCustomizeName", "name=custom\\0|121"},
        {"DevSrv_GetSimStatus", "status=240"},
        {"DevSrv_GetImsiInfo", "text=imsi\\0|19"},
        {"DevSrv_GetPinStatus", "status=4 v1=51 v2=52 v3=53"},
        {"DevSrv_GetUserNumMemAbility", "v1=11 v2=12 v3=13 v4=14 v5=15"},
        {"DevSrv_ReadUserNumItem 12", "szAlpha=alpha\\0|250 nNumberType=145 szNumber=number\\0|121"},
        {"DevSrv_GetFirmwareVersion", "szFirmwareVersion=firmware\\0|31 szHardwareVersion=hardware\\0|31"},
        {"DevSrv_GetImeiInfo", "text=imei\\0|19"},
        {"DevSrv_GetSN", "text=sn\\0|21"},
        {"DevSrv_GetPortInfo 2", "szPort=/dev/port\\0|250 nPortStatus=9"},
        {"DevSrv_GetDeviceName", "text=device\\0|17"},
        {"DevSrv_GetNumberOfCarrier", "value=21"},
        {"DevSrv_GetESN", "szEsn=esn\\0|28 szMeid=meid\\0|27"},
        {"DevSrv_GetVoltage", "value=3700"},
        {"NetSrv_GetCSRegState", "nReportMode=31 nRegState=32 szLAC=cslac\\0|10 szCellID=cscell\\0|9"},
        {"NetSrv_GetPSRegState", "nReportMode=41 nRegState=42 szLAC=pslac\\0|10 szCellID=pscell\\0|9"},
        {"NetSrv_GetPSState", "state=1"},
        {"NetSrv_GetLteScInfo", "nPCI=301 nEARFCN=302 nBand=303"},
        {"NetSrv_GetCurPlmn", "mode=1 szLongName=long\\0|59 szShortName=short\\0|26 szNumeric=26201\\0|34 ucRAT=2"},
        {"NetSrv_GetRowRSSI", "sRSSI=21 sQuality=22"},
        {"NetSrv_GetSignalQuality", "sRSCP=-61 sEcIo=-62"},
        {"NetSrv_GetLteSignalQuality", "sRSRP=-71 sRSRQ=-72"},
        {"NetSrv_GetIPAddress 64", "text=ip\\0|61"},
        {"NetSrv_GetDNS 64", "text=dns\\0|60"},
        {"NetSrv_GetEFFile 1", "text=iccid\\0|250"},
        {"NetSrv_GetPrlVer", "text=prl\\0|60"},
        {"SMSSrv_GetSMSCentreNumber", "value=7 text=smsc\\0|45"},
        {"SMSSrv_SMSRecordSetGetRecordCount 1", "count=81"},
        {"SMSSrv_GetRecordInfo 1", "info1=82 info2=83"},
        {"PBSrv_PBGetMemAbility", "used=91 total=92"},
        {"PBSrv_GetSize 1", "value=93"},
        {"PBSrv_GetCapacity 1", "value=94"},
    };
    for (const auto& row : rows)
        QTest::newRow(row.first) << QString::fromLatin1(row.first) << QString::fromLatin1(row.second);
}

void tst_Sdk::everyOutValueReachesItsField()
{
    QFETCH(QString, probe);
    QFETCH(QString, expected);
    // A fixed file rather than a generated one, since the expected texts belong to its values as a
    // whole. The trace test uses it too.
    qputenv("DIAG_DEVICE_PROFILE", QByteArray(DIAG_TEST_DATA_DIR "/sdk/every-value.json"));
    OutMemory memory;
    // Starts at a value other than the expected 0, so success has to be stored by the probe.
    int ret = -1;
    QCOMPARE(probes().value(probe)(memory, &ret), expected);
    QCOMPARE(ret, 0);
}

void tst_Sdk::answers_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<int>("ret");
    QTest::addColumn<QString>("expected");

    QTest::newRow("failing answer still writes what it names")
        << QByteArray(R"({"NetSrv_GetRowRSSI": {"ret": 5, "sRSSI": 17}})") << "NetSrv_GetRowRSSI" << 5
        << "sRSSI=17 sQuality=-";
    // The answer names two of four fields. "1A" and its NUL take 3 of 16 bytes, leaving 13, while
    // the unnamed szCellID keeps all 16.
    QTest::newRow("unnamed out-values keep the caller's preset")
        << QByteArray(R"({"NetSrv_GetCSRegState": {"nRegState": 1, "szLAC": "1A"}})") << "NetSrv_GetCSRegState" << 0
        << "nReportMode=- nRegState=1 szLAC=1A\\0|13 szCellID=|16";
    // An empty object is an answer, with return code 0; a function absent from the profile returns
    // 1.
    QTest::newRow("empty answer succeeds and writes nothing")
        << QByteArray(R"({"DevSrv_GetDevStatus": {}})") << "DevSrv_GetDevStatus" << 0 << "status=-";
    // A number is stored in the field's own 16 bits: 65535 is 0xFFFF, which a signed short reads
    // as -1, whereas -32768 fits as it is.
    QTest::newRow("short fields wrap")
        << QByteArray(R"({"NetSrv_GetLteSignalQuality": {"sRSRP": 65535, "sRSRQ": -32768}})")
        << "NetSrv_GetLteSignalQuality" << 0 << "sRSRP=-1 sRSRQ=-32768";
    // The field is a signed int, so 4294967295 (0xFFFFFFFF) comes out as 4294967295 - 4294967296 =
    // -1.
    QTest::newRow("int field from the unsigned top")
        << QByteArray(R"({"DevSrv_GetDevStatus": {"status": 4294967295}})") << "DevSrv_GetDevStatus" << 0
        << "status=-1";
    // The other direction: the voltage is unsigned, so the bits of -1 read as 4294967295.
    QTest::newRow("unsigned field from a negative")
        << QByteArray(R"({"DevSrv_GetVoltage": {"value": -1}})") << "DevSrv_GetVoltage" << 0 << "value=4294967295";
    // Both -1 and 255 are the byte 0xFF and are read as 255; v3 is not named and keeps its preset.
    QTest::newRow("byte field wraps")
        << QByteArray(R"({"DevSrv_GetPinStatus": {"status": 1, "v1": -1, "v2": 255}})") << "DevSrv_GetPinStatus"
        << 0 << "status=1 v1=255 v2=255 v3=-";
    // The return code passes through the same conversion to int as an out-value does.
    QTest::newRow("return code wraps")
        << QByteArray(R"({"DevSrv_GetSimStatus": {"ret": 4294967295}})") << "DevSrv_GetSimStatus" << -1
        << "status=-";

    // The keys are the selector in decimal, and the probes ask for 1, 2 and 3. Selector 1 succeeds
    // with a text, 2 fails with its own code 3 and no text, and 3 has no entry and fails with 1,
    // like a missing function.
    const QByteArray keyed = R"({"NetSrv_GetEFFile": {"1": {"text": "8949"}, "2": {"ret": 3}}})";
    QTest::newRow("selector-keyed answer") << keyed << "NetSrv_GetEFFile 1" << 0 << "text=8949\\0|251";
    QTest::newRow("selector-keyed failing answer") << keyed << "NetSrv_GetEFFile 2" << 3 << "text=|256";
    QTest::newRow("selector without an answer") << keyed << "NetSrv_GetEFFile 3" << 1 << "text=|256";
    // With no selector keys the object itself is the answer, so a call with selector 3 gets it as
    // well.
    QTest::newRow("plain answer serves every selector")
        << QByteArray(R"({"NetSrv_GetEFFile": {"text": "89"}})") << "NetSrv_GetEFFile 3" << 0 << "text=89\\0|253";

    QTest::newRow("short text gets its NUL")
        << QByteArray(R"({"DevSrv_GetImsiInfo": {"text": "1234"}})") << "DevSrv_GetImsiInfo" << 0
        << "text=1234\\0|19";
    // The 24 letters take the whole 24-byte buffer, so no NUL follows. A reader of these texts has
    // to stop at the buffer size and cannot rely on a terminator.
    QTest::newRow("text filling the buffer has no NUL")
        << QByteArray(R"({"DevSrv_GetDeviceName": {"text": "ABCDEFGHIJKLMNOPQRSTUVWX"}})") << "DevSrv_GetDeviceName"
        << 0 << "text=ABCDEFGHIJKLMNOPQRSTUVWX|0";
    // 70 digits meet a 64-byte buffer, so the last one kept is the 64th, a 3, and again there is
    // no NUL.
    QTest::newRow("long text is cut at the buffer edge")
        << QByteArray(R"({"NetSrv_GetPrlVer": {"text": "0123456789012345678901234567890123456789012345678901234567890123456789"}})")
        << "NetSrv_GetPrlVer" << 0 << "text=0123456789012345678901234567890123456789012345678901234567890123|0";
    // The hex form stands for 26 bytes; the first 24 are written.
    QTest::newRow("hex text is cut and unterminated at the edge")
        << QByteArray(R"({"DevSrv_GetImeiInfo": {"text": {"hex": "3132333435363738393031323334353637383930313233343536"}}})")
        << "DevSrv_GetImeiInfo" << 0 << "text=123456789012345678901234|0";
    // Hex can express what a JSON string cannot: a NUL in the middle and bytes that are not valid
    // UTF-8. The six bytes still get a NUL behind them, which leaves 17 of 24.
    QTest::newRow("hex text gives exact bytes")
        << QByteArray(R"({"DevSrv_GetSN": {"text": {"hex": "4142004380ff"}}})") << "DevSrv_GetSN" << 0
        << "text=AB\\0C\\x80\\xFF\\0|17";
    // The last letter becomes two bytes, C3 A9, so five bytes and a NUL are written and 122 of 128
    // are left. Sizes count bytes, not characters.
    QTest::newRow("string text is written as UTF-8")
        << QByteArray(R"({"DevSrv_GetCustomizeName": {"name": "Caf\u00e9"}})") << "DevSrv_GetCustomizeName" << 0
        << "name=Caf\\xC3\\xA9\\0|122";
    // The text has 42 characters for a field of 40. The two x must not run on into
    // szHardwareVersion, which follows in the same record and here stays untouched.
    QTest::newRow("version halves stay in their fields")
        << QByteArray(R"({"DevSrv_GetFirmwareVersion": {"szFirmwareVersion": "0123456789012345678901234567890123456789xx"}})")
        << "DevSrv_GetFirmwareVersion" << 0
        << "szFirmwareVersion=0123456789012345678901234567890123456789|0 szHardwareVersion=|40";

    const QByteArray address = R"({"NetSrv_GetIPAddress": {"text": "192.168.100.200"}, "NetSrv_GetDNS": {"text": "10.0.0.1"}})";
    // The address has 15 characters; with the NUL that makes 16 of the 64 bytes.
    QTest::newRow("address within nSize") << address << "NetSrv_GetIPAddress 64" << 0 << "text=192.168.100.200\\0|48";
    // The size passed in is the limit, not the real size of the buffer: 8 bytes are written, none
    // of them a NUL.
    QTest::newRow("address cut at nSize") << address << "NetSrv_GetIPAddress 8" << 0 << "text=192.168.|56";
    QTest::newRow("address with nSize 0 writes nothing") << address << "NetSrv_GetDNS 0" << 0 << "text=|64";

    QTest::newRow("SMSC in UTF-16 with its NUL")
        << QByteArray(R"({"SMSSrv_GetSMSCentreNumber": {"value": 7, "text": "+4917"}})") << "SMSSrv_GetSMSCentreNumber"
        << 0 << "value=7 text=+4917\\0|44";
    // 52 digits are cut to the 50 code units of the buffer, with no room for a NUL. The unnamed
    // value stays preset.
    QTest::newRow("SMSC filling 50 code units has no NUL")
        << QByteArray(R"({"SMSSrv_GetSMSCentreNumber": {"text": "0123456789012345678901234567890123456789012345678901"}})")
        << "SMSSrv_GetSMSCentreNumber" << 0
        << "value=- text=01234567890123456789012345678901234567890123456789|0";
    // The bytes are in little-endian order: 2b 00 is the unit 0x002B, a plus sign, and 34 00 is
    // the digit 4.
    QTest::newRow("SMSC hex gives exact code units")
        << QByteArray(R"({"SMSSrv_GetSMSCentreNumber": {"text": {"hex": "2b003400"}}})") << "SMSSrv_GetSMSCentreNumber"
        << 0 << "value=- text=+4\\0|47";
}

void tst_Sdk::answers()
{
    QFETCH(QByteArray, profile);
    QFETCH(QString, probe);
    QFETCH(int, ret);
    QFETCH(QString, expected);
    // A profile that fails validation makes the functions return 1, which would look like a wrong
    // answer. Checking first makes a mistyped row fail with the validation message.
    QCOMPARE(DeviceProfile::check(writeProfile(profile)), QString());
    useProfile(profile);
    OutMemory memory;
    int actual = 0;
    // The text is compared before the return code, so a wrong out-value is the first thing
    // reported.
    QCOMPARE(probes().value(probe)(memory, &actual), expected);
    QCOMPARE(actual, ret);
}

void tst_Sdk::reportModeIsRememberedAfterSetting()
{
    const QByteArray profile = R"({
        "NetSrv_GetCSRegState": {"nReportMode": 0, "nRegState": 1},
        "NetSrv_GetPSRegState": {"nReportMode": 0, "nRegState": 1},
        "NetSrv_SetCSRegReport": {},
        "NetSrv_SetPSRegReport": {"ret": 4}})";
    useProfile(profile);
    RegStateInfo state{};
    // Reads the mode through either function. The -7 laid down beforehand shows up if the call
    // succeeds without writing the field, and -99 stands for a failed call.
    auto reportMode = [&](int (*function)(RegStateInfo*)) {
        state.nReportMode = -7;
        return function(&state) == 0 ? state.nReportMode : -99;
    };
    QCOMPARE(reportMode(KORA_NetSrv_GetCSRegState), 0);
    QCOMPARE(KORA_NetSrv_SetCSRegReport(2), 0);
    // The profile still says 0, so the 2 comes from what the library remembered. It is read twice
    // to show that reading does not use it up.
    QCOMPARE(reportMode(KORA_NetSrv_GetCSRegState), 2);
    QCOMPARE(reportMode(KORA_NetSrv_GetCSRegState), 2);
    // The packet-switched mode is kept apart from the circuit-switched one and still comes from
    // the profile.
    QCOMPARE(reportMode(KORA_NetSrv_GetPSRegState), 0);

    // A failed switch changes nothing.
    QCOMPARE(KORA_NetSrv_SetPSRegReport(2), 4);
    QCOMPARE(reportMode(KORA_NetSrv_GetPSRegState), 0);

    // Another profile is another modem: the mode it reports is its own again.
    useProfile(profile + ' ');
    // The added blank changes nothing in the JSON, but the profile is written to a new path. The
    // remembered 2 is gone and the profile's own 0 is back.
    QCOMPARE(reportMode(KORA_NetSrv_GetCSRegState), 0);
}

void tst_Sdk::failureReasonIsTheLatestOfThisThread()
{
    useProfile(R"({
        "DevSrv_GetImeiInfo": {"ret": 1, "reason": "not-authorised"},
        "DevSrv_GetSN": {"ret": 2},
        "DevSrv_GetVoltage": {"ret": 0, "value": 3700, "reason": "modem-disabled"}})");
    // Taking the reason also clears it, so a second call gives KORA_REASON_NONE. The -99 marks a
    // failure of this function itself, which none of the comparisons expects.
    auto take = []() {
        int reason = -1;
        return KORA_DevSrv_TakeFailureReason(&reason) == 0 ? reason : -99;
    };
    // One buffer serves three text functions. The profile names no text for them, so nothing is
    // written to it in this test.
    char text[KORA_IMEI_SIZE] = {};
    unsigned int millivolt = 0;
    take(); // what the calls before this test left
    QCOMPARE(take(), int(KORA_REASON_NONE));
    QVERIFY(KORA_DevSrv_GetImeiInfo(text) != 0);
    // A later call that answers does not hide why the earlier one gave nothing.
    QCOMPARE(KORA_DevSrv_GetVoltage(&millivolt), 0);
    QCOMPARE(take(), int(KORA_REASON_NOT_AUTHORISED));
    QCOMPARE(take(), int(KORA_REASON_NONE));
    // A failure without a reason of its own reads as no answer; the latest failure is the one told.
    QVERIFY(KORA_DevSrv_GetImeiInfo(text) != 0);
    // The serial number call fails with no reason named, so it replaces the more telling reason of
    // the IMEI call just before it.
    QVERIFY(KORA_DevSrv_GetSN(text) != 0);
    QCOMPARE(take(), int(KORA_REASON_NO_ANSWER));
    // A function missing from the profile gave no answer at all.
    QVERIFY(KORA_DevSrv_GetDeviceName(text) != 0);
    QCOMPARE(take(), int(KORA_REASON_NO_ANSWER));
    // Another thread's failure is that thread's to ask about.
    std::thread([&text]() { KORA_DevSrv_GetImeiInfo(text); }).join();
    // The other thread's call failed as not authorised. Since the reason is kept per thread, this
    // one sees none.
    QCOMPARE(take(), int(KORA_REASON_NONE));
}

void tst_Sdk::editedProfileIsReadAgain()
{
    // Unlike the other tests, this one keeps writing to the same path, because the point is that
    // the library notices the change.
    const QString path = writeProfile(R"({"DevSrv_GetVoltage": {"value": 3700}})");
    qputenv("DIAG_DEVICE_PROFILE", path.toLocal8Bit());
    unsigned int voltage = 0;
    QCOMPARE(KORA_DevSrv_GetVoltage(&voltage), 0);
    QCOMPARE(voltage, 3700u);

    // Rewrites the profile and, if asked, sets its time into the future, further with each step,
    // so the difference does not depend on how fine the file system's clock is. A failed check in
    // here leaves just the lambda, but the test still counts as failed.
    auto rewrite = [&](const QByteArray& json, int secondsLater) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(json), qint64(json.size()));
        if (secondsLater) {
            // QFile sets a file time on an open file, so this has to happen before the object goes
            // out of scope.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(secondsLater),
                                     QFileDevice::FileModificationTime));
        }
    };

    // 42 has two digits fewer than 3700, so the size alone gives the change away even if both
    // writes fall into the same clock tick.
    rewrite(R"({"DevSrv_GetVoltage": {"value": 42}})", 0); // another size
    QCOMPARE(KORA_DevSrv_GetVoltage(&voltage), 0);
    QCOMPARE(voltage, 42u);

    // 43 is as long as 42, so the size says nothing here and the modification time has to.
    rewrite(R"({"DevSrv_GetVoltage": {"value": 43}})", 5); // same size, another time
    QCOMPARE(KORA_DevSrv_GetVoltage(&voltage), 0);
    QCOMPARE(voltage, 43u);

    rewrite(R"({"DevSrv_GetVoltage": {"value": 44},)", 10); // half-saved: refused until fixed
    // Set to 0 because it still holds 43. After the refused call it must be neither the old answer
    // nor the 44 of the broken file.
    voltage = 0;
    QCOMPARE(KORA_DevSrv_GetVoltage(&voltage), 1);
    QCOMPARE(voltage, 0u);

    // The refusal is not remembered: the next readable version of the file is taken up on the
    // following call.
    rewrite(R"({"DevSrv_GetVoltage": {"value": 45}})", 15);
    QCOMPARE(KORA_DevSrv_GetVoltage(&voltage), 0);
    QCOMPARE(voltage, 45u);

    // With no profile named, the library falls back to its built-in one, whose voltage of 3900
    // differs from the values used above.
    qunsetenv("DIAG_DEVICE_PROFILE"); // the built-in device
    QCOMPARE(KORA_DevSrv_GetVoltage(&voltage), 0);
    QCOMPARE(voltage, 3900u);
}

void tst_Sdk::changeKeepingTheTimeIsReadAgain_data()
{
    QTest::addColumn<SameTimeChange>("change");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<unsigned int>("expected");

    // The text is shorter by two digits, so the size differs although the time does not.
    QTest::newRow("another size") << SameTimeChange::RewrittenInPlace
                                  << QByteArray(R"({"DevSrv_GetVoltage": {"value": 42}})") << 42u;
    // 4100 has as many digits as 3700, so size and modification time both match. What differs is
    // that another file now lies under the path.
    QTest::newRow("another file") << SameTimeChange::ReplacedByRename
                                  << QByteArray(R"({"DevSrv_GetVoltage": {"value": 4100}})") << 4100u;
}

void tst_Sdk::changeKeepingTheTimeIsReadAgain()
{
    QFETCH(SameTimeChange, change);
    QFETCH(QByteArray, json);
    QFETCH(unsigned int, expected);
    // A coarse file system clock, or a tool that keeps times, leaves the time as it was.
    const QString path = writeProfile(R"({"DevSrv_GetVoltage": {"value": 3700}})");
    qputenv("DIAG_DEVICE_PROFILE", path.toLocal8Bit());
    unsigned int voltage = 0;
    QCOMPARE(KORA_DevSrv_GetVoltage(&voltage), 0);
    QCOMPARE(voltage, 3700u);
    // Taken after the library has read the profile, so these are the times the library saw.
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    // The replacement is written beside the original. On the same file system, rename() puts it in
    // place in one step.
    const QString written = change == SameTimeChange::RewrittenInPlace ? path : path + QStringLiteral(".new");
    {
        // The inner block closes the file before the times are set. Otherwise the buffered write
        // would be flushed on closing and would renew the modification time.
        QFile file(written);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(json), qint64(json.size()));
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    // Sets both times to the nanosecond. For the renamed case this is done beforehand, since a
    // file takes its times along when it is renamed.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(written).constData(), times, 0), 0);
    if (change == SameTimeChange::ReplacedByRename)
        QCOMPARE(::rename(QFile::encodeName(written).constData(), QFile::encodeName(path).constData()), 0);

    struct stat after;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    // Confirms what the test rests on. If the time had changed, the library could notice the edit
    // by time alone and the result would prove nothing.
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(KORA_DevSrv_GetVoltage(&voltage), 0);
    QCOMPARE(voltage, expected);
}

void tst_Sdk::malformedProfileFailsEveryFunction()
{
    // The voltage entry is sound; the mistake is in another function's entry, a string where a
    // number belongs. It still makes the whole profile unusable.
    const QString path = writeProfile(R"({"DevSrv_GetVoltage": {"value": 3700}, "NetSrv_GetRowRSSI": {"sRSSI": "21"}})");
    qputenv("DIAG_DEVICE_PROFILE", path.toLocal8Bit());
    unsigned int voltage = 7;
    QCOMPARE(KORA_DevSrv_GetVoltage(&voltage), 1);
    QCOMPARE(voltage, 7u);
    // Registration is answered by the profile like any other function, so it is refused too, and
    // no callback may be counted.
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(onManagerEvent), 1);
    QCOMPARE(SimDevice_RegisteredCallbackCount(), 0);

    QString error;
    const std::shared_ptr<const DeviceProfile> profile = DeviceProfile::current(&error);
    // A refused profile gives an object with an empty root rather than a null pointer. The reason
    // is handed out separately and is the same text as check() returns for that path.
    QVERIFY(profile);
    QVERIFY(profile->root().isEmpty());
    QCOMPARE(error, DeviceProfile::check(path));
    QCOMPARE(error, path + QStringLiteral(": member \"NetSrv_GetRowRSSI.sRSSI\": expected a number in -32768..65535"));
}

void tst_Sdk::check_data()
{
    // The message column holds the part after the path, because the path is known only once the
    // row's file is written. An empty message means that the profile is valid.
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QString>("message");

    QTest::newRow("sound") << QByteArray(R"({"description": "x", "NetSrv_GetRowRSSI": {"ret": 0, "sRSSI": 21}})")
                           << QString();
    // The wording is that of Qt's JSON parser, so this row depends on it. The first 36 bytes end
    // with the brace that follows the comma.
    QTest::newRow("syntax error") << QByteArray("{\"NetSrv_GetRowRSSI\": {\"sRSSI\": 21,}}")
                                  << "not valid JSON at offset 36: object is missing after a comma";
    QTest::newRow("not an object") << QByteArray("[1]") << "expected a JSON object at the top level";

    // The range runs from the lowest signed to the highest unsigned 16-bit value, so a profile may
    // give the same bits either way: 65535 or -1. The int range below is made the same way for 32
    // bits.
    const char* shortRange = "expected a number in -32768..65535";
    const char* intRange = "expected a number in -2147483648..4294967295";
    QTest::newRow("text for a number") << QByteArray(R"({"NetSrv_GetRowRSSI": {"sRSSI": "21"}})")
                                       << QStringLiteral("member \"NetSrv_GetRowRSSI.sRSSI\": ") + shortRange;
    QTest::newRow("short lowest") << QByteArray(R"({"NetSrv_GetRowRSSI": {"sRSSI": -32768}})") << QString();
    QTest::newRow("short highest") << QByteArray(R"({"NetSrv_GetRowRSSI": {"sRSSI": 65535}})") << QString();
    QTest::newRow("short below") << QByteArray(R"({"NetSrv_GetRowRSSI": {"sRSSI": -32769}})")
                                 << QStringLiteral("member \"NetSrv_GetRowRSSI.sRSSI\": ") + shortRange;
    QTest::newRow("short above") << QByteArray(R"({"NetSrv_GetRowRSSI": {"sQuality": 65536}})")
                                 << QStringLiteral("member \"NetSrv_GetRowRSSI.sQuality\": ") + shortRange;
    // 1.5 lies within the range, so it gets a message of its own instead of the one about the
    // range.
    QTest::newRow("fraction") << QByteArray(R"({"NetSrv_GetRowRSSI": {"sRSSI": 1.5}})")
                              << "member \"NetSrv_GetRowRSSI.sRSSI\": expected a whole number in -32768..65535";
    // One-byte fields follow the same rule, from -128 to 255, although ucRAT is read as unsigned.
    QTest::newRow("byte lowest") << QByteArray(R"({"NetSrv_GetCurPlmn": {"ucRAT": -128}})") << QString();
    QTest::newRow("byte above") << QByteArray(R"({"NetSrv_GetCurPlmn": {"ucRAT": 256}})")
                                << "member \"NetSrv_GetCurPlmn.ucRAT\": expected a number in -128..255";
    QTest::newRow("int extremes") << QByteArray(R"({"PBSrv_PBGetMemAbility": {"used": -2147483648, "total": 4294967295}})")
                                  << QString();
    QTest::newRow("int above") << QByteArray(R"({"DevSrv_GetDevStatus": {"status": 4294967296}})")
                               << QStringLiteral("member \"DevSrv_GetDevStatus.status\": ") + intRange;
    // Reasons are written as words from a fixed list; the next row shows that the list itself is
    // part of the message.
    QTest::newRow("a reason") << QByteArray(R"({"DevSrv_GetSN": {"ret": 1, "reason": "modem-disabled"}})") << QString();
    QTest::newRow("a reason not known") << QByteArray(R"({"DevSrv_GetSN": {"ret": 1, "reason": "broken"}})")
                                        << "member \"DevSrv_GetSN.reason\": expected one of \"no-answer\", \"not-authorised\", "
                                           "\"other-technology\", \"modem-disabled\", \"not-over-at\"";
    QTest::newRow("ret not a number") << QByteArray(R"({"DevSrv_GetSN": {"ret": true}})")
                                      << QStringLiteral("member \"DevSrv_GetSN.ret\": ") + intRange;
    // Names are compared with regard to case: one small letter at the end makes the function
    // unknown.
    QTest::newRow("unknown function") << QByteArray(R"({"NetSrv_GetRowRSSi": {}})")
                                      << "member \"NetSrv_GetRowRSSi\": unknown member name";
    QTest::newRow("unknown out-value") << QByteArray(R"({"NetSrv_GetRowRSSI": {"sRSSi": 1}})")
                                       << "member \"NetSrv_GetRowRSSI.sRSSi\": unknown member name";
    // "value" is a known name for the voltage call but not for this one. Names are checked per
    // function, not against one common list.
    QTest::newRow("out-value of another function") << QByteArray(R"({"DevSrv_GetSN": {"value": 1}})")
                                                   << "member \"DevSrv_GetSN.value\": unknown member name";
    QTest::newRow("answer not an object") << QByteArray(R"({"DevSrv_GetSN": 5})")
                                          << "member \"DevSrv_GetSN\": expected an object";
    QTest::newRow("number for a text") << QByteArray(R"({"DevSrv_GetSN": {"text": 5}})")
                                       << "member \"DevSrv_GetSN.text\": expected a text (a string or {\"hex\": \"...\"})";
    QTest::newRow("hex not hexadecimal") << QByteArray(R"({"DevSrv_GetSN": {"text": {"hex": "4G"}}})")
                                         << "member \"DevSrv_GetSN.text.hex\": expected a string of hexadecimal digit pairs";
    // Three digits make one and a half bytes. The message is the same as for a character that is
    // not hexadecimal.
    QTest::newRow("hex half a byte") << QByteArray(R"({"DevSrv_GetSN": {"text": {"hex": "414"}}})")
                                     << "member \"DevSrv_GetSN.text.hex\": expected a string of hexadecimal digit pairs";
    QTest::newRow("hex beside another member") << QByteArray(R"({"DevSrv_GetSN": {"text": {"hex": "41", "pad": 1}}})")
                                               << "member \"DevSrv_GetSN.text.pad\": unknown member name";
    // Three whole bytes are valid for a byte text, but a UTF-16 text needs an even number of them.
    QTest::newRow("UTF-16 hex half a code unit")
        << QByteArray(R"({"SMSSrv_GetSMSCentreNumber": {"text": {"hex": "2b0034"}}})")
        << "member \"SMSSrv_GetSMSCentreNumber.text.hex\": expected whole UTF-16 code units (four hexadecimal digits each)";
    // The decimal key marks the object as a set of selectors, so the other key is judged as a
    // selector as well and not as an out-value.
    QTest::newRow("word beside selectors") << QByteArray(R"({"NetSrv_GetEFFile": {"1": {}, "one": {}}})")
                                           << "member \"NetSrv_GetEFFile.one\": expected a selector in decimal beside the other selectors";
    // The path in the message leads through the selector, so the user can tell which of several
    // answers is wrong.
    QTest::newRow("answer under a selector") << QByteArray(R"({"NetSrv_GetEFFile": {"1": {"txt": "x"}}})")
                                             << "member \"NetSrv_GetEFFile.1.txt\": unknown member name";
    QTest::newRow("selector on a function without one") << QByteArray(R"({"DevSrv_GetSN": {"1": {}}})")
                                                        << "member \"DevSrv_GetSN.1\": unknown member name";

    // A cell may leave out its fields altogether, and a text within a cell may be given in hex
    // like any other text.
    QTest::newRow("cells sound") << QByteArray(R"({"NetSrv_GetRadioCells": {"cells": [
        {"nRole": 0, "nAcT": 7, "nRsrp": -950, "szCellID": "01A2", "szTAC": {"hex": "41"}}, {}]}})")
                                 << QString();
    QTest::newRow("cells not a list") << QByteArray(R"({"NetSrv_GetRadioCells": {"cells": {"nRole": 0}}})")
                                      << "member \"NetSrv_GetRadioCells.cells\": expected an array of at most 16 cells";
    // One empty cell and sixteen more make 17, one above the limit.
    QTest::newRow("more cells than the record holds")
        << QByteArray("{\"NetSrv_GetRadioCells\": {\"cells\": [{}" + QByteArray(",{}").repeated(16) + "]}}")
        << "member \"NetSrv_GetRadioCells.cells\": expected an array of at most 16 cells";
    // Cells are numbered from 0 in the message, so the second one is [1].
    QTest::newRow("cell field misspelt") << QByteArray(R"({"NetSrv_GetRadioCells": {"cells": [{}, {"nPci": 1}]}})")
                                         << "member \"NetSrv_GetRadioCells.cells[1].nPci\": unknown member name";
    QTest::newRow("cell identity a number") << QByteArray(R"({"NetSrv_GetRadioCells": {"cells": [{"szCellID": 5}]}})")
                                            << "member \"NetSrv_GetRadioCells.cells[0].szCellID\": expected a text (a string or {\"hex\": \"...\"})";

    // The parts that do not belong to library functions are checked too. "Settings" takes freely
    // chosen names, and an event may leave out its delay.
    QTest::newRow("host parts sound") << QByteArray(R"({
        "StatusBar": {"IGetServiceName": {"ret": 0, "value": "n"}, "IGetNetworkType": {"value": "LTE"},
                      "IIsLTENetwork": true, "implementsInterface": false},
        "DialupUIService": {"GetCurrentProfileName": "p"},
        "NetConnectSetting": {"GetProfile": {"ret": 1, "strAPN": "a"}},
        "Settings": {"version": "1", "other": "2"},
        "PluginContainer": false,
        "events": [{"after_ms": 0, "code": 6014}, {"code": 6601}]})")
                                      << QString();
    QTest::newRow("status bar flag not a bool") << QByteArray(R"({"StatusBar": {"IIsLTENetwork": "yes"}})")
                                                << "member \"StatusBar.IIsLTENetwork\": expected true or false";
    QTest::newRow("status bar misspelt") << QByteArray(R"({"StatusBar": {"IIsLteNetwork": true}})")
                                         << "member \"StatusBar.IIsLteNetwork\": unknown member name";
    QTest::newRow("service name not a string")
        << QByteArray(R"({"StatusBar": {"IGetServiceName": {"value": 5}}})")
        << "member \"StatusBar.IGetServiceName.value\": expected a string";
    QTest::newRow("profile answer misspelt") << QByteArray(R"({"NetConnectSetting": {"GetProfile": {"APN": "a"}}})")
                                             << "member \"NetConnectSetting.GetProfile.APN\": unknown member name";
    QTest::newRow("profile name not a string") << QByteArray(R"({"DialupUIService": {"GetCurrentProfileName": 1}})")
                                               << "member \"DialupUIService.GetCurrentProfileName\": expected a string";
    QTest::newRow("setting not a string") << QByteArray(R"({"Settings": {"version": 2}})")
                                          << "member \"Settings.version\": expected a string";
    QTest::newRow("container flag not a bool") << QByteArray(R"({"PluginContainer": "false"})")
                                               << "member \"PluginContainer\": expected true or false";
    QTest::newRow("events not a list") << QByteArray(R"({"events": {"code": 6014}})")
                                       << "member \"events\": expected an array";
    // A delay is limited to what a non-negative int can hold. The sound event before it shows that
    // the index in the message is the failing one's.
    QTest::newRow("negative delay") << QByteArray(R"({"events": [{"code": 6014}, {"after_ms": -5, "code": 6000}]})")
                                    << "member \"events[1].after_ms\": expected a number in 0..2147483647";
    QTest::newRow("event without code") << QByteArray(R"({"events": [{"after_ms": 5}]})")
                                        << "member \"events[0].code\": missing: every event needs a code";
    QTest::newRow("event misspelt") << QByteArray(R"({"events": [{"delay": 5, "code": 1}]})")
                                    << "member \"events[0].delay\": unknown member name";
    QTest::newRow("description not a string") << QByteArray(R"({"description": 1})")
                                              << "member \"description\": expected a string";
}

void tst_Sdk::check()
{
    QFETCH(QByteArray, profile);
    QFETCH(QString, message);
    const QString path = writeProfile(profile);
    // A message starts with the path of the file, and a valid profile gives an empty string
    // without it.
    QCOMPARE(DeviceProfile::check(path), message.isEmpty() ? QString() : path + QStringLiteral(": ") + message);
}

void tst_Sdk::checkNamesAnUnreadableFile()
{
    const QString path = m_dir.filePath(QStringLiteral("absent.json"));
    const QString message = DeviceProfile::check(path);
    // The rest of the message is the system's own wording, so just the beginning is compared.
    QVERIFY2(message.startsWith(path + QStringLiteral(": cannot be read: ")), qPrintable(message));
}

void tst_Sdk::exampleProfiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("failing");
    // A name here stands for a file in the examples directory. A new example is not covered until
    // its name is added.
    for (const char* name : {"wcdma", "lte", "tdscdma", "cdma", "cdma-pesn", "nr"})
        QTest::newRow(name) << QStringLiteral(DIAG_SOURCE_DIR "/examples/devices/%1.json").arg(QLatin1String(name))
                            << false;
    QTest::newRow("failing") << QStringLiteral(DIAG_SOURCE_DIR "/examples/devices/failing.json") << true;
    // The built-in profile is text within the library. Writing it to a file lets it go through the
    // same check as the examples.
    QTest::newRow("built-in") << writeProfile(DeviceProfile::defaultProfileJson()) << false;
}

void tst_Sdk::exampleProfiles()
{
    QFETCH(QString, path);
    QFETCH(bool, failing);
    QCOMPARE(DeviceProfile::check(path), QString());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // Goes by the library's own list of functions, so a function added there has to be added to
    // the example profiles as well, or this test fails.
    for (const ProfileSchema::Function& function : ProfileSchema::functions()) {
        const QJsonValue entry = root.value(QLatin1String(function.name));
        QVERIFY2(entry.isObject(), function.name);
        // toInt() gives 0 for a missing member, so an entry that forgets its return code fails
        // here instead of passing as a failure.
        if (failing)
            QVERIFY2(entry.toObject().value(QLatin1String("ret")).toInt() != 0, function.name);
    }
    if (failing) {
        // The failing device must not describe these host parts at all.
        for (const char* host : {"StatusBar", "DialupUIService", "NetConnectSetting"})
            QVERIFY2(!root.contains(QLatin1String(host)), host);
    }
}

void tst_Sdk::profileEventsArriveInOrderOnTheLibraryThread()
{
    useProfile(R"({
        "DevSrv_RegisterDevMgrCallback": {}, "DevSrv_RegisterDevInitEventCallback": {},
        "DevSrv_UnRegisterDevMgrCallback": {}, "DevSrv_UnRegisterDevInitEventCallback": {},
        "DevSrv_GetDevStatus": {"status": 3},
        "events": [{"after_ms": 40, "code": 6601}, {"after_ms": 0, "code": 6014}, {"after_ms": 10, "code": 6000}]})");
    // Left over from another test, the value could hide a failed query, and init() does not reset
    // it.
    g_statusSeenInCallback = -1;
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(onManagerEvent), 0);
    QCOMPARE(KORA_DevSrv_RegisterDevInitEventCallback(onInitEvent), 0);
    QCOMPARE(SimDevice_RegisteredCallbackCount(), 2);
    // Returns when the device has delivered what it had to, including the delayed events; read
    // earlier, the list could be incomplete.
    SimDevice_WaitIdle();

    const std::vector<Delivery> seen = deliveries();
    // The order is that of the list, not of the delays: 6601 with its 40 ms comes ahead of 6014
    // with 0 ms. 6014 reaches the init callback, the other two the manager callback.
    QCOMPARE(codes(seen), QStringLiteral("M6601 I6014 M6000"));
    for (const Delivery& delivery : seen)
        QVERIFY(delivery.thread != std::this_thread::get_id());
    QCOMPARE(g_statusSeenInCallback.load(), 3); // the callback could ask the device
}

void tst_Sdk::firedEventsReachTheirAudience()
{
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(onManagerEvent), 0); // the built-in device
    QCOMPARE(KORA_DevSrv_RegisterDevInitEventCallback(onInitEvent), 0);
    // Mixes the init event 6014 in among manager codes, so both the split and the common order can
    // be checked.
    for (int code : {6000, 6014, 6011, 6603, 6001})
        SimDevice_FireEvent(code);
    SimDevice_WaitIdle();
    // Each code appears once, which shows that an event goes to one audience and is not offered to
    // the other.
    QCOMPARE(codes(deliveries()), QStringLiteral("M6000 I6014 M6011 M6603 M6001"));

    QCOMPARE(KORA_DevSrv_UnRegisterDevInitEventCallback(onInitEvent), 0);
    SimDevice_FireEvent(6014);
    SimDevice_FireEvent(6601);
    SimDevice_WaitIdle();
    // The second 6014 has no receiver and is dropped rather than passed to the manager callback.
    // The 6601 fired after it arrives, so delivery goes on past the dropped event.
    QCOMPARE(codes(deliveries()), QStringLiteral("M6000 I6014 M6011 M6603 M6001 M6601"));
}

void tst_Sdk::unregisterWaitsForRunningCallback()
{
    g_slowEntered = false;
    g_slowFinished = false;
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(onSlowEvent), 0);
    SimDevice_FireEvent(6000);
    // Polls until the callback has been entered. Unregistering before that could remove the
    // callback ahead of its event, and there would be nothing to wait for.
    QTRY_VERIFY(g_slowEntered.load());
    QCOMPARE(KORA_DevSrv_UnRegisterDevMgrCallback(onSlowEvent), 0);
    // Checked at once, without a retry: when the unregister call returns, the callback must have
    // run to its end. Code that frees what a callback uses relies on this.
    QVERIFY(g_slowFinished.load());

    SimDevice_FireEvent(6000);
    SimDevice_WaitIdle();
    // The second event was fired after the callback was gone, so there is a single entry.
    QCOMPARE(codes(deliveries()), QStringLiteral("S6000"));
}

void tst_Sdk::callbackMayUnregisterItself()
{
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(onEventUnregistersItself), 0);
    SimDevice_FireEvent(6000);
    // May already be waiting when the first delivery removes the callback. It must be dropped
    // then, so the receiver is looked up when an event is delivered, not when it is fired.
    SimDevice_FireEvent(6011);
    SimDevice_WaitIdle();
    QCOMPARE(codes(deliveries()), QStringLiteral("U6000"));
    QCOMPARE(SimDevice_RegisteredCallbackCount(), 0);
}

void tst_Sdk::failedRegistrationRegistersNothing()
{
    useProfile(R"({"DevSrv_RegisterDevMgrCallback": {"ret": 2}, "events": [{"code": 6000}]})");
    QCOMPARE(KORA_DevSrv_RegisterDevMgrCallback(onManagerEvent), 2);
    // Two ways to fail: the manager registration has an answer with code 2, while the init
    // registration is missing from the profile and fails with 1.
    QCOMPARE(KORA_DevSrv_RegisterDevInitEventCallback(onInitEvent), 1);
    QCOMPARE(SimDevice_RegisteredCallbackCount(), 0);
    SimDevice_FireEvent(6014);
    SimDevice_WaitIdle();
    // Covers the event listed in the profile as well as the fired one: with no callback accepted,
    // neither is delivered.
    QCOMPARE(codes(deliveries()), QString());
}

void tst_Sdk::traceLines()
{
    const QString tracePath = m_dir.filePath(QStringLiteral("trace.txt"));
    QFile::remove(tracePath);
    qputenv("DIAG_SIM_TRACE", tracePath.toLocal8Bit());
    qputenv("DIAG_DEVICE_PROFILE", QByteArray(DIAG_TEST_DATA_DIR "/sdk/every-value.json"));

    RegStateInfo state{};
    int value = 0;
    unsigned short number[KORA_SMSC_SIZE / 2] = {};
    // The largest of the text buffers used here, because the address, DNS, file and serial number
    // calls share it.
    char buffer[KORA_EF_FILE_SIZE] = {};
    unsigned int status = 0;
    unsigned char pins[3] = {};
    UserNumItem item{};
    KORA_NetSrv_SetCSRegReport(2);
    KORA_NetSrv_GetCSRegState(&state);
    KORA_SMSSrv_GetSMSCentreNumber(&value, number, 7);
    KORA_NetSrv_GetIPAddress("ttyUSB", "", buffer, 64);
    // Covers the quoting: a quotation mark and a backslash get a backslash in front, and a null
    // pointer is written as NULL without quotes, unlike the empty string in the call before.
    KORA_NetSrv_GetDNS("a\"b\\", nullptr, buffer, 16);
    // The profile has no answer for this selector, so the call returns 1. Failed calls are traced
    // like the others.
    KORA_NetSrv_GetEFFile(5, buffer);
    KORA_DevSrv_GetPinStatus(0, &status, &pins[0], &pins[1], &pins[2]);
    KORA_PBSrv_GetSize(1, &value);
    KORA_DevSrv_ReadUserNumItem(12, &item);
    KORA_DevSrv_RegisterDevMgrCallback(onManagerEvent);
    KORA_DevSrv_UnRegisterDevMgrCallback(onManagerEvent);
    // Tracing stops at the next call, so the variable is looked at again while the process runs.
    qunsetenv("DIAG_SIM_TRACE");
    KORA_DevSrv_GetSN(buffer); // not traced any more

    QFile trace(tracePath);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    // A line holds the name without its KORA_ prefix, the arguments passed in and the return code.
    // Out-pointers and callbacks are left out, which is why the pin status call shows just its 0.
    const QStringList expected = {
        "NetSrv_SetCSRegReport 2 -> 0",
        "NetSrv_GetCSRegState -> 0",
        "SMSSrv_GetSMSCentreNumber 7 -> 0",
        "NetSrv_GetIPAddress \"ttyUSB\" \"\" 64 -> 0",
        "NetSrv_GetDNS \"a\\\"b\\\\\" NULL 16 -> 0",
        "NetSrv_GetEFFile 5 -> 1",
        "DevSrv_GetPinStatus 0 -> 0",
        "PBSrv_GetSize 1 -> 0",
        "DevSrv_ReadUserNumItem 12 -> 0",
        "DevSrv_RegisterDevMgrCallback -> 0",
        "DevSrv_UnRegisterDevMgrCallback -> 0",
    };
    // Compares the file as a whole, so a missing, extra or misplaced line fails, as does a missing
    // newline at the end.
    QCOMPARE(QString::fromUtf8(trace.readAll()), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void tst_Sdk::traceLinesFromManyThreadsStayWhole()
{
    const QString tracePath = m_dir.filePath(QStringLiteral("threads.txt"));
    QFile::remove(tracePath);
    qputenv("DIAG_SIM_TRACE", tracePath.toLocal8Bit());
    const int threadCount = 4;
    // A const int with a constant initial value can be used inside the lambda below without being
    // captured.
    const int linesPerThread = 300;
    // Makes the lines long, so that a line written in several pieces is more likely to be broken
    // up by another thread.
    const QString padding(200, QLatin1Char('x'));
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The thread number is copied because the loop goes on changing it. The padding can be
        // shared by reference, as it is only read and outlives the joins below.
        threads.emplace_back([t, &padding] {
            for (int i = 0; i < linesPerThread; ++i)
                SimTrace::write(QStringLiteral("thread%1 line%2 %3").arg(t).arg(i).arg(padding));
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    QFile trace(tracePath);
    QVERIFY(trace.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = trace.readAll().split('\n');
    // Four threads with 300 lines give 1200 lines, and splitting at the final newline adds an
    // empty piece, so 1201.
    QCOMPARE(lines.size(), threadCount * linesPerThread + 1); // the last line ends with a newline
    QVERIFY(lines.last().isEmpty());
    // Holds the line number expected next from each thread. The threads may mix in any order, but
    // one thread's lines must come in the order it wrote them.
    QVector<int> next(threadCount, 0);
    for (int i = 0; i < lines.size() - 1; ++i) {
        const QList<QByteArray> parts = lines.at(i).split(' ');
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(2), padding.toLatin1());
        // Skips the six letters of "thread", so "thread3" gives 3.
        const int t = parts.at(0).mid(6).toInt();
        QCOMPARE(parts.at(1), QByteArray("line") + QByteArray::number(next[t]++)); // each thread's own order
    }
}

// A cell list as text: the count, then each written cell's fields that are not "not given".
QString describeCells(const RadioCellList& list)
{
    // The count is printed as it stands, even when it is negative, so an untouched list can be
    // told from an empty one.
    QStringList cells{QString::number(list.nCount)};
    // The count is held between 0 and the size of the array before it is used as a limit: -1 gives
    // no cells, and a count that is too large cannot lead past the end.
    for (int i = 0; i < std::min(std::max(list.nCount, 0), int(KORA_CELL_LIST_SIZE)); ++i) {
        const RadioCellInfo& cell = list.cells[i];
        QStringList fields;
        const QList<QPair<const char*, int>> numbers = {
            {"role", cell.nRole}, {"act", cell.nAcT},   {"band", cell.nBand}, {"channel", cell.nChannel},
            {"bw", cell.nBandwidth}, {"pci", cell.nPCI}, {"rsrp", cell.nRsrp}, {"rsrq", cell.nRsrq},
            {"sinr", cell.nSinr}};
        for (const auto& number : numbers) {
            // Fields that the answer did not name hold KORA_NO_VALUE and are skipped, which keeps
            // the expected texts down to what was written.
            if (number.second != KORA_NO_VALUE)
                fields << QStringLiteral("%1=%2").arg(QLatin1String(number.first)).arg(number.second);
        }
        // An identity that fills its field has no NUL, so the search for one stops at the size of
        // the field. The 19 characters in one of the rows arrive as the first 16.
        const QByteArray id(cell.szCellID, int(strnlen(cell.szCellID, sizeof cell.szCellID)));
        const QByteArray tac(cell.szTAC, int(strnlen(cell.szTAC, sizeof cell.szTAC)));
        if (!id.isEmpty())
            fields << QStringLiteral("id=") + QString::fromLatin1(id);
        if (!tac.isEmpty())
            fields << QStringLiteral("tac=") + QString::fromLatin1(tac);
        cells << fields.join(QLatin1Char(' '));
    }
    return cells.join(QLatin1Char('|'));
}

void tst_Sdk::radioCells_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("ret");
    QTest::addColumn<QString>("cells");
    // The second cell names three fields, and the text must show just these, so nothing may carry
    // over from the first cell.
    QTest::newRow("two cells") << QByteArray(R"({"NetSrv_GetRadioCells": {"cells": [
        {"nRole": 0, "nAcT": 7, "nBand": 3, "nChannel": 1300, "nBandwidth": 20000, "nPCI": 101, "nRsrp": -920,
         "nRsrq": -100, "nSinr": 135, "szCellID": "01A2B3C4", "szTAC": "A1F2"},
        {"nRole": 2, "nAcT": 11, "nPCI": 61}]}})")
                               << 0
                               << "2|role=0 act=7 band=3 channel=1300 bw=20000 pci=101 rsrp=-920 rsrq=-100 sinr=135 "
                                  "id=01A2B3C4 tac=A1F2|role=2 act=11 pci=61";
    // An identity as long as its buffer arrives without a NUL, as any text does.
    QTest::newRow("identity fills its buffer") << QByteArray(R"({"NetSrv_GetRadioCells": {"cells": [
        {"szCellID": "0123456789ABCDEFXYZ"}]}})") << 0 << "1|id=0123456789ABCDEF";
    // An empty list is still a list and sets the count to 0; the row after it names none and
    // leaves -1.
    QTest::newRow("no cells") << QByteArray(R"({"NetSrv_GetRadioCells": {"cells": []}})") << 0 << "0";
    // No list named: the count stays as the caller preset it.
    QTest::newRow("answer without a list") << QByteArray(R"({"NetSrv_GetRadioCells": {"ret": 0}})") << 0 << "-1";
    // As with the other functions, a return code other than 0 does not keep the named values from
    // being written.
    QTest::newRow("failure still writes") << QByteArray(R"({"NetSrv_GetRadioCells": {"ret": 3, "cells": [{"nPCI": 5}]}})")
                                          << 3 << "1|pci=5";
    QTest::newRow("not in the profile") << QByteArray(R"({})") << 1 << "-1";
}

void tst_Sdk::radioCells()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, ret);
    QFETCH(QString, cells);
    useProfile(profile);
    // Starts from a list whose count is -1 and whose fields are marked as not given, which is what
    // the rows without a written list expect to find again.
    RadioCellList list = blankCellList();
    QCOMPARE(KORA_NetSrv_GetRadioCells(&list), ret);
    QCOMPARE(describeCells(list), cells);
}

// Runs the tests with a QCoreApplication, so no display is needed. The include below brings in
// moc's output, which a Q_OBJECT class defined in a source file needs in order to link.
QTEST_GUILESS_MAIN(tst_Sdk)
#include "tst_sdk.moc"
