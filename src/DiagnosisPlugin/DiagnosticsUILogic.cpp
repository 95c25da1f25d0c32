// The device information service: registers for device events, tells the device type and turns
// every diagnostic value read from the device library or the host plugins into display text.
#include "DiagnosticsUILogic.h"

#include "DiagnosticsCommon.h"
#include "DiagnosticsConfigParse.h"
#include "DiagnosticsLog.h"
#include "DiagnosticsRadioText.h"
#include "DiagnosticsRedaction.h"
#include "DiagnosticsReport.h"
#include "DiagnosticsSdkLookup.h"
#include "host/CommonUtils.h"
#include "host/HostPluginInterfaces.h"
#include "host/Startup.h"
#include "host/kora_sdk.h"

#include <QByteArray>

#include <cstring>

// Passed as the first argument of the log calls in this file. The formats start with %s fields
// that no call here supplies a value for, three for write and two for writeUntimed, so a new log
// line has to keep that prefix and add its own conversions after it.
static const char kSourcePath[] = "../../src/DiagnosisPlugin/DiagnosticsUILogic";

// The one service object, held as a plain pointer. GetInstance creates it, Destroy deletes it and
// sets this back to null, and OnDevEvents reads it because a library callback carries no object of
// its own. Neither this pointer nor the count is locked, so GetInstance and Destroy must not run
// in two threads at once.
static DiagnosticsUILogic* _Instance = nullptr; // NOLINT(bugprone-reserved-identifier): the name the design gives it

// Number of GetInstance calls not yet matched by a Destroy; the object lives while this is above
// zero.
int DiagnosticsUILogic::m_iInstanceCount = 0;

namespace
{

// Device events the library gives no names; all that is known of each is which way it goes.
const int kEventAvailable = 6000;
const int kEventAvailableOther = 6011;
const int kEventUnavailable = 6601;
const int kEventUnavailableOther = 6603;

// The library is allowed 64 bytes, which hold both addresses and their separator; the buffer is larger
// so that a library writing past the size it was given still writes into it.
const int kAddressBufferSize = 255;
const int kAddressSizeGiven = 64;

// Takes the array by reference so that N is deduced from its declared size and the bound cannot
// disagree with the buffer. A plain char pointer does not compile here, which is intended: its
// length would be unknown.
template <int N>
QString bufferText(const char (&buffer)[N])
{
    return DiagnosticsCommon::deviceText(DiagnosticsCommon::boundedText(buffer, N));
}

// The bytes a log line shows for a text: the converted, bounded text, never the raw buffer. Qt 6's local
// encoding is UTF-8 but marks an unpaired surrogate with U+FFFD. Its plain UTF-8 encoder writes '?', as
// Qt 5's local encoder does in a UTF-8 locale, which also leaves out a surrogate that ends the text (it
// waits for the pair's other half): so the log lines stay the same.
QByteArray logText(const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // The size is tested before back() is called, because back() may not be used on an empty
    // string. An empty text therefore counts as not unpaired and converts to an empty byte array.
    const qsizetype size = text.size();
    // True for a high surrogate at the very end, and for a low surrogate at the end without a high
    // one before it. A complete pair at the end is left alone: its last unit is low, but the unit
    // at size - 2 is high.
    const bool unpairedAtEnd = size > 0
                               && (text.back().isHighSurrogate()
                                   || (text.back().isLowSurrogate() && (size < 2 || !text.at(size - 2).isHighSurrogate())));
    // Drops just the last unit. A text of "A" plus a lone high surrogate is logged as "A", while
    // "A" plus a full pair keeps its three units and becomes five UTF-8 bytes.
    return (unpairedAtEnd ? text.chopped(1) : text).toUtf8();
#else
    return text.toLocal8Bit();
#endif
}

// Overload for raw library buffers. It goes through bufferText first, so the log shows the same
// bounded, converted text that the getters return.
template <int N>
QByteArray logText(const char (&buffer)[N])
{
    return logText(bufferText(buffer));
}

// An identifier's text in a log line: its hash while identifiers are hidden, the one the dialog and the
// reports show, so that a log shared beside a report gives away no more than the report.
template <int N>
QByteArray identifierLogText(const char (&buffer)[N], bool hidden)
{
    // The text is converted and bounded before it is hashed, so the hash is made from the string
    // the getter returns and not from whatever follows it in the buffer.
    const QString text = bufferText(buffer);
    // An empty text is not hashed. The line written before a library call would otherwise show a
    // hash where there is no identifier yet, and a device that gave nothing would look as if it
    // had answered.
    return logText(hidden && !text.isEmpty() ? DiagnosticsRedaction::hide(text) : text);
}

// Address texts are in the local 8-bit encoding; the same bound applies.
template <int N>
QString localBufferText(const char (&buffer)[N])
{
    // Differs from bufferText in the decoding: these bytes go through Qt's local 8-bit conversion
    // instead of deviceText.
    return QString::fromLocal8Bit(DiagnosticsCommon::boundedText(buffer, N));
}

// The SMS centre number is UTF-16; it ends at the first zero code unit or at the buffer's end.
template <int N>
QString utf16BufferText(const unsigned short (&buffer)[N])
{
    // Counts 16-bit code units, not bytes; N is the element count of the array, and fromUtf16
    // expects its length in the same unit.
    int length = 0;
    // The bound is tested before the element is read, so a buffer without a terminator stops at N
    // and nothing past its end is touched.
    while (length < N && buffer[length] != 0)
        ++length;
    // The char16_t form is the one Qt 5 and Qt 6 both keep.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length);
}

// Log arguments as the printf-style writer takes them: numbers by value, texts as C strings.
inline int logArg(int value)
{
    return value;
}

// Kept apart from the int overload so that an unsigned value reaches the variadic call as unsigned
// and matches %u, as in GetVoltage.
inline unsigned logArg(unsigned value)
{
    return value;
}

// The returned pointer borrows from the byte array and is valid only as long as that array lives.
// In tracedCall the array is a temporary that lasts until the end of the whole write statement,
// which is long enough; storing the pointer for a later statement would leave it dangling.
inline const char* logArg(const QByteArray& text)
{
    return text.constData();
}

// The lines that frame one library call; a null success line means the call writes none.
struct CallTrace
{
    // Written before the call with the shown value as its one argument, so it may hold at most one
    // conversion of its own, of the type that shown() yields.
    const char* before;
    // Written after the call, whether it succeeded or not, with the shown value and then the
    // return code as a long. The conversions have to follow that order, for instance %d and then
    // %li. A text may use fewer of them, since printf ignores surplus arguments, but not others.
    const char* after;
    // Written in addition to the after-line when the code is 0, with the same two arguments.
    const char* success;
};

// One library call framed by its trace lines. shown() gives the value the lines display, read
// afresh for each line so the after-line shows what the library left.
template <typename Call, typename Shown>
long tracedCall(const char* function, const CallTrace& trace, Call call, Shown shown)
{
    // The value is still the caller's preset at this point, which is why the getters initialise
    // their variables and buffers before they come here: the line reads them.
    DiagnosticsLog::write(kSourcePath, function, trace.before, logArg(shown()));
    // The library functions answer with an int; it is widened to long because the trace texts
    // print the code with %li, and a plain int passed there would not match.
    const long code = call();
    DiagnosticsLog::write(kSourcePath, function, trace.after, logArg(shown()), code);
    if (code == 0 && trace.success)
        DiagnosticsLog::write(kSourcePath, function, trace.success, logArg(shown()), code);
    // Tracing never alters the outcome: the caller gets the library's own code and decides itself
    // what a failure means.
    return code;
}

// Looks a host plugin up through the container and casts it to its interface; null at any missing step.
template <typename Interface>
Interface* lookUpPlugin(const char* function, const char* clsid, int code, QPointer<QObject>* found = nullptr)
{
    // Fetched afresh on each lookup, so nothing here keeps a pointer to the container between
    // calls.
    IPluginContainer* container = Startup::GetPluginContainer();
    if (!container)
        return nullptr;
    DiagnosticsLog::write(kSourcePath, function, "%s: %s: %s:Get plugin container succsess");
    QObject* plugin = container->GetPlugin(QString::fromLatin1(clsid), code);
    if (!plugin)
        return nullptr;
    DiagnosticsLog::write(kSourcePath, function, "%s: %s: %s:get plugin success");
    // Stored before the cast, so the caller can watch the plugin's lifetime through the QPointer,
    // which turns null when the object is deleted. When an earlier step fails, the caller's
    // pointer is left as it was.
    if (found)
        *found = plugin;
    // A plugin that exists but does not implement the interface gives null here as well, so
    // callers test a single result for each kind of failure. The object stays the host's; callers
    // use it and do not delete it.
    return qobject_cast<Interface*>(plugin);
}

// Both address queries share their shape; only the library function and its trace texts differ.
using AddressQuery = int (*)(const char*, const char*, char*, int);

// Shared body of GetIPAddress and GetDNSServer. It asks the library about one device and one
// dial-up profile and returns the text it wrote, or a null string when the call fails.
QString addressText(const char* function, AddressQuery query, const CallTrace& trace,
                    const QByteArray& device, const QString& profileName)
{
    QString result;
    // Declared larger than the size passed to the query; see the constants at the top for the
    // reason.
    char buffer[kAddressBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    // A null text becomes the empty C string: QByteArray's data is always NUL-terminated.
    const QByteArray profile = profileName.toLatin1();
    // Both lambdas capture by reference, so the second one sees what the first one left in the
    // buffer. The names are passed as constData() of byte arrays that outlive the call.
    const long code = tracedCall(
        function, trace, [&] { return query(device.constData(), profile.constData(), buffer, kAddressSizeGiven); },
        [&] { return logText(localBufferText(buffer)); });
    // The buffer is used only after a success code. Whatever a failed call left in it appears in
    // the trace but does not reach the caller.
    if (code == 0)
        result = localBufferText(buffer);
    return result;
}

// The CS registration text rows (location area code, cell identity): query, switch the modem to
// report mode 2 when it is not there yet, query again and take the field from the second answer.
using RegText = char (RegStateInfo::*)[KORA_REG_TEXT_SIZE];

// The field is a pointer to member, so one body serves both the area code and the cell identity:
// info.*field picks szLAC or szCellID. The function name comes from the caller so that the trace
// lines carry the getter's name.
QString csRegText(const char* function, RegText field)
{
    QString result;
    RegStateInfo info;
    // A zeroed record makes the report mode read 0 in the first trace line and leaves both texts
    // empty until the library fills them.
    std::memset(&info, 0, sizeof info);
    DiagnosticsLog::write(kSourcePath, function, "=======> %s: %s: %s: calling KORA_NetSrv_GetCSRegState(%d)",
                          info.nReportMode);
    long code = KORA_NetSrv_GetCSRegState(&info);
    DiagnosticsLog::write(kSourcePath, function,
                          "<======= %s: %s: %s: KORA_NetSrv_GetCSRegState(%d) returned %li:", info.nReportMode, code);
    // When the first query fails, the modem's report mode is not touched and the caller gets a
    // null string.
    if (code != 0)
        return result;
    // The result of the switch is not looked at; whether the text can be had is judged by the
    // second query. This changes a setting on the modem that stays in place afterwards, so later
    // calls normally find mode 2 and skip it.
    if (info.nReportMode != 2)
        KORA_NetSrv_SetCSRegReport(2);
    DiagnosticsLog::write(kSourcePath, function, "=======> %s: %s: %s: calling KORA_NetSrv_GetCSRegState(%s)",
                          logText(info.*field).constData());
    // Runs even when the mode was 2 from the start, unlike GetLTECellID, which then uses its first
    // answer. The record is not cleared in between, so a field the library does not write again
    // keeps the first answer's text.
    code = KORA_NetSrv_GetCSRegState(&info);
    if (code == 0) {
        result = bufferText(info.*field);
        DiagnosticsLog::write(kSourcePath, function,
                              "<======= %s: %s: %s: KORA_NetSrv_GetCSRegState(%s) returned %li:",
                              logText(result).constData(), code);
    }
    return result;
}

// The general scale: 2 dB per level from -113 dBm, capped at both ends.
QString tdScdmaLevelText(int level)
{
    // On this scale each level is one dB: levels 2 to 90 read as level - 116, so 50 gives -66dBm
    // and 90 gives -26dBm. The two ends, 0 and 91, stand for everything beyond them and carry a
    // comparison sign. Any other number, negative ones included, gives the unknown key.
    if (level == 0)
        return QStringLiteral("<= -116dBm");
    if (level == 1)
        return QStringLiteral("-115dBm");
    if (level >= 2 && level <= 90)
        return QString::number(level - 116, 10) + QStringLiteral("dBm");
    if (level == 91)
        return QStringLiteral(">=-25dBm");
    return QString::fromLatin1(DiagnosticsCommon::kUnknownKey);
}

// Maps the library's number to the key of a text, not to the text itself. Codes 1 and 8 share the
// ready key, and a number without a case of its own, such as 7, gives the unknown key.
QString pinStatusKey(unsigned status)
{
    switch (status) {
    case 0:
        return QStringLiteral("IDS_LANG_PIN_NOT_INITIALIZED");
    case 1:
    case 8:
        return QStringLiteral("IDS_LANG_READY");
    case 2:
        return QStringLiteral("IDS_LANG_PIN_REQUIRED");
    case 3:
        return QStringLiteral("IDS_LANG_PUK_REQUIRED");
    case 4:
        return QStringLiteral("IDS_LANG_PIN_BLOCKED");
    case 5:
        return QStringLiteral("IDS_LANG_PIN2_REQUIRED");
    case 6:
        return QStringLiteral("IDS_LANG_PUK2_REQUIRED");
    default:
        return QString::fromLatin1(DiagnosticsCommon::kUnknownKey);
    }
}

// The order of the arguments is the order shown: countPair(12, 250) gives "12/250". The callers
// pass the number in use first and the capacity second.
QString countPair(int first, int second)
{
    return QString::number(first, 10) + QLatin1Char('/') + QString::number(second, 10);
}

} // namespace

// ---- Singleton, construction, registration, events, device type ----

DiagnosticsUILogic* DiagnosticsUILogic::GetInstance()
{
    // Created at the first request, which also loads the configuration file through the
    // constructor. After a final Destroy the next request builds a new object with empty state.
    if (!_Instance)
        _Instance = new DiagnosticsUILogic();
    // Counted on each call, not just on creation, so each caller owes exactly one Destroy. With
    // two holders the count is 2; the first Destroy lowers it to 1 and keeps the object, the
    // second reaches 0 and deletes it.
    ++m_iInstanceCount;
    return _Instance;
}

void DiagnosticsUILogic::Destroy()
{
    // A Destroy without a living object does nothing, so a surplus release after the last one is
    // harmless and the count cannot fall below zero.
    if (!_Instance)
        return;
    // The last holder's release deletes the service (and with it its reference on the parser).
    if (m_iInstanceCount > 0)
        --m_iInstanceCount;
    if (m_iInstanceCount > 0)
        return;
    // Pointers that callers kept from GetInstance are invalid from here on.
    delete _Instance;
    // Without this the next GetInstance would hand out the deleted object, and a device event
    // arriving later would emit signals on it.
    _Instance = nullptr;
}

DiagnosticsUILogic::DiagnosticsUILogic()
    : QObject(nullptr), m_pConfigParse(nullptr), m_strDeviceName()
{
    DiagnosticsLog::write(kSourcePath, "DiagnosticsUILogic", "%s: %s: %s: called");
    // Takes one reference on the parser, which the destructor gives back. It has to come before
    // loadConfigFile, which uses the pointer without a test.
    m_pConfigParse = DiagnosticsConfigParse::GetInstance();
    loadConfigFile();
}

DiagnosticsUILogic::~DiagnosticsUILogic()
{
    // Releases the reference taken in the constructor through the parser's own DestroyInstance;
    // deleting the pointer directly would bypass its other users.
    if (m_pConfigParse) {
        DiagnosticsConfigParse::DestroyInstance();
        m_pConfigParse = nullptr;
    }
}

void DiagnosticsUILogic::loadConfigFile()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // 0 means loaded. A failure is only logged: the constructor goes on and the service works
    // without the file's content, so a caller cannot tell from here that it is missing.
    if (m_pConfigParse->LoadFile(QStringLiteral("DiagnosisConfig.xml")) == 0)
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s:Config File Loaded successfully");
    else
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s:Error in loading Config File");
}

// Hooks OnDevEvents into both event sources of the library. The constructor does not do this, so a
// holder that wants the device signals has to call it, and UnRegisterDevice is its counterpart.
void DiagnosticsUILogic::RegisterWithDevice()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Entered");
    // The two registrations are independent: when this one fails, the failure is logged and the
    // next is still tried, so events may arrive from one source only. The caller gets no result.
    if (KORA_DevSrv_RegisterDevMgrCallback(OnDevEvents) != 0)
        DiagnosticsLog::writeUntimed(kSourcePath, __func__, "%s: %s: KORA_DevSrv_RegisterDevMgrCallback failed");
    if (KORA_DevSrv_RegisterDevInitEventCallback(OnDevEvents) != 0)
        DiagnosticsLog::writeUntimed(kSourcePath, __func__,
                                     "%s: %s: KORA_DevSrv_RegisterDevInitEventCallback failed");
}

// Removes the two registrations in the reverse order of RegisterWithDevice. The destructor does
// not call it, so it belongs before the last Destroy. A failure of the first removal does not
// prevent the second.
void DiagnosticsUILogic::UnRegisterDevice()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Entered");
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Calling KORA_DevSrv_UnRegisterDevInitEventCallback()");
    if (KORA_DevSrv_UnRegisterDevInitEventCallback(OnDevEvents) != 0)
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: KORA_DevSrv_UnRegisterDevInitEventCallback failed");
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Calling KORA_DevSrv_UnRegisterDevMgrCallback ()");
    if (KORA_DevSrv_UnRegisterDevMgrCallback(OnDevEvents) != 0)
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: KORA_DevSrv_UnRegisterDevMgrCallback   failed");
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Exited");
}

// Handler for both registrations, turning library events into Qt signals. It returns 1 for an
// event it knows and 0 for one it does not, or when there is no service. It runs in whatever
// thread the library calls from, and the signals are emitted from that thread, so receivers should
// not assume their own.
int DiagnosticsUILogic::OnDevEvents(int event, void* data)
{
    Q_UNUSED(data);
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s:  Entered");
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s:  Dev Evenet(%d)", event);
    // An event can arrive when no service exists, for instance after the last Destroy while the
    // registration is still in place; it is then dropped as not handled.
    if (!_Instance) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: _Instance is NULL ");
        return 0;
    }
    // Assumed handled, and taken back only in the default branch, so a new case needs no line of
    // its own for this.
    int handled = 1;
    switch (event) {
    case KORA_EVENT_DEV_DEVICE_INIT_FINISH: {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: KORA_EVENT_DEV_DEVICE_INIT_FINISH ");
        int status = 0;
        // A finished initialisation is not enough by itself: the device is announced only when the
        // status query succeeds and reports 3. In other cases no signal goes out, yet the event
        // still counts as handled.
        if (KORA_DevSrv_GetDevStatus(&status) == 0 && status == 3)
            emit _Instance->DeviceAvailable();
        break;
    }
    case kEventAvailable:
    case kEventAvailableOther:
        // These two events announce the device directly, without the status query made above.
        emit _Instance->DeviceAvailable();
        break;
    case kEventUnavailable:
    case kEventUnavailableOther:
        emit _Instance->DeviceUnavailable();
        break;
    default:
        handled = 0;
        break;
    }
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s:  Exit");
    return handled;
}

QString DiagnosticsUILogic::GetDeviceType()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    // The preset is a value with no case below, so a library that reports success without writing
    // the type ends in "UNKNOWN" and not in "WCDMA", which is what a preset of 0 would give.
    int type = 3;
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: Calling KORA_DevSrv_GetProductType: %d",
                                  "=======> %s: %s: %s: KORA_DevSrv_GetProductType(%d) returned %li:", nullptr},
                                 [&] { return KORA_DevSrv_GetProductType(&type); }, [&] { return type; });
    // A failed call gives a null string, which differs from "UNKNOWN": that one means the device
    // answered with a type not listed here.
    if (code != 0)
        return result;
    switch (type) {
    case 0:
        result = QStringLiteral("WCDMA");
        break;
    case 1:
        result = QStringLiteral("CDMA");
        break;
    case 2:
        // GetRSSI compares with exactly this text to choose its level scale, so changing the
        // spelling here means changing it there too.
        result = QStringLiteral("TD_SCDMA");
        break;
    default:
        result = QStringLiteral("UNKNOWN");
        break;
    }
    return result;
}

// ---- Network registration, operator and cell ----

void DiagnosticsUILogic::switchCase(int code, QString* out)
{
    // Shared by the CS and PS registration getters. It writes *out for each code, with the unknown
    // key for those not listed, such as 4, so the pointer must not be null. The results are text
    // keys, not display text.
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    switch (code) {
    case 0:
        *out = QStringLiteral("IDS_LANG_NOT_REGISTERED");
        break;
    case 1:
        *out = QStringLiteral("IDS_LANG_REGISTERED");
        break;
    case 2:
        *out = QStringLiteral("IDS_LANG_REGISTERING");
        break;
    case 3:
        *out = QStringLiteral("IDS_LANG_REG_DENIED");
        break;
    case 5:
        *out = QStringLiteral("IDS_LANG_ROAMING");
        break;
    default:
        *out = QString::fromLatin1(DiagnosticsCommon::kUnknownKey);
        break;
    }
}

QString DiagnosticsUILogic::GetCsRegister()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    RegStateInfo info;
    std::memset(&info, 0, sizeof info);
    // The trace shows the registration state. The record was zeroed, so the line before the call
    // prints 0.
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: Calling KORA_NetSrv_GetCSRegState(%d):",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetCSRegState(%d) returned %li:",
                                  "%s: %s: %s: KORA_NetSrv_GetCSRegState(%d) success %li:"},
                                 [&] { return KORA_NetSrv_GetCSRegState(&info); }, [&] { return info.nRegState; });
    // On failure switchCase is not called: the zeroed state would read as "not registered", which
    // the device never said. The caller gets a null string instead.
    if (code == 0)
        switchCase(info.nRegState, &result);
    return result;
}

QString DiagnosticsUILogic::GetPsRegister()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    RegStateInfo info;
    std::memset(&info, 0, sizeof info);
    // Same shape as GetCsRegister, but asks the packet-switched side, so the two rows can differ
    // on the same device.
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: calling KORA_NetSrv_GetPSRegState(%d):",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetPSRegState(%d) returned %li:",
                                  "%s: %s: %s: KORA_NetSrv_GetPSRegState(%d) success %li:"},
                                 [&] { return KORA_NetSrv_GetPSRegState(&info); }, [&] { return info.nRegState; });
    if (code == 0)
        switchCase(info.nRegState, &result);
    return result;
}

QString DiagnosticsUILogic::GetPsAttachment()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    // 255 marks "no answer": if the call succeeds without writing a state, the value is still 255
    // and the unknown key is returned.
    int state = 255;
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: calling KORA_NetSrv_GetPSState(%d):",
                                  "<======== %s: %s: %s: KORA_NetSrv_GetPSState(%d) returned %li:",
                                  "%s: %s: %s: KORA_NetSrv_GetPSState(%d) success %li:"},
                                 [&] { return KORA_NetSrv_GetPSState(&state); }, [&] { return state; });
    if (code != 0)
        return result;
    // Only 0, 1 and 255 have a text. Any other state, such as 2, leaves the result null, as a
    // failed call does.
    if (state == 1)
        result = QStringLiteral("IDS_LANG_ATTACHED");
    else if (state == 0)
        result = QStringLiteral("IDS_LANG_NOT_ATTACHED");
    else if (state == 255)
        result = QString::fromLatin1(DiagnosticsCommon::kUnknownKey);
    return result;
}

QString DiagnosticsUILogic::GetLACCode()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // Passes its own __func__ so that the trace lines written in csRegText name this getter.
    return csRegText(__func__, &RegStateInfo::szLAC);
}

QString DiagnosticsUILogic::GetCellID()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // On LTE the identity is taken from the packet-switched registration, otherwise from the
    // circuit-switched one. The question goes to the host's status bar each time; without that
    // plugin the answer is false and the circuit-switched path is used.
    if (isLTENetwork())
        return GetLTECellID();
    return csRegText(__func__, &RegStateInfo::szCellID);
}

QString DiagnosticsUILogic::GetLTECellID()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Enterd");
    QString result;
    RegStateInfo info;
    std::memset(&info, 0, sizeof info);
    // The first query serves two ends: it tells the report mode, and when that is already 2 its
    // text is the answer.
    long code = KORA_NetSrv_GetPSRegState(&info);
    DiagnosticsLog::write(kSourcePath, __func__, "<======= %s: %s: %s: KORA_NetSrv_GetPSRegState(%d) returned %li:",
                          info.nReportMode, code);
    if (code == 0) {
        // Mode 2 is the one in which the cell identity is taken as given. The first answer then
        // suffices and the modem is left alone.
        if (info.nReportMode == 2) {
            result = bufferText(info.szCellID);
        } else {
            // In another mode the modem is switched to mode 2 and asked again. The switch's own
            // result is not examined; if it did not work, the second query decides what is
            // returned.
            KORA_NetSrv_SetPSRegReport(2);
            DiagnosticsLog::write(kSourcePath, __func__, "=======> %s: %s: %s: calling KORA_NetSrv_SetPSRegReport(%s)",
                                  logText(info.szCellID).constData());
            // Reuses the record without clearing it, and its code replaces the first one. If this
            // query fails, the text of the first answer is not used in its place.
            code = KORA_NetSrv_GetPSRegState(&info);
            if (code == 0) {
                result = bufferText(info.szCellID);
                DiagnosticsLog::write(kSourcePath, __func__,
                                      "<======= %s: %s: %s: KORA_NetSrv_GetPSRegState(%s) returned %li:",
                                      logText(result).constData(), code);
            }
        }
    }
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Leaved");
    return result;
}

QString DiagnosticsUILogic::GetLtePCI()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result = QStringLiteral("");
    LteScInfo info;
    std::memset(&info, 0, sizeof info);
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: calling KORA_NetSrv_GetLteScInfo(%d)",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetLteScInfo(%d) returned %li:", nullptr},
                                 [&] { return KORA_NetSrv_GetLteScInfo(&info); }, [&] { return info.nPCI; });
    // A cell identity of 0 is shown as "0" like any other number; only the return code separates a
    // value from a failure.
    if (code == 0)
        result = QString::number(info.nPCI, 10);
    return result;
}

QString DiagnosticsUILogic::GetNetworkType()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    if (IStatusBarUI* statusBar = getStatusBarInstance()) {
        QString type;
        // This text comes from the host's status bar plugin and not from the device library. A
        // missing plugin or a non-zero answer gives a null string. The signal history takes its
        // technology from here, so a change of this text is a change of technology there.
        if (statusBar->IGetNetworkType(&type) == 0)
            result = type;
    }
    return result;
}

QString DiagnosticsUILogic::GetSelectionMode()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    // -1 is neither of the two modes, so a call that fails or writes nothing leads to a null
    // result and not to "automatic", which is mode 0.
    int mode = -1;
    PlmnInfo plmn;
    std::memset(&plmn, 0, sizeof plmn);
    // Only traced: the mode decides, whatever the call returned.
    tracedCall(__func__,
               {"========> %s: %s: %s: calling KORA_NetSrv_GetCurPlmn(%d)",
                "<======= %s: %s: %s: KORA_NetSrv_GetCurPlmn(%d) returned %li:", nullptr},
               [&] { return KORA_NetSrv_GetCurPlmn(&mode, &plmn); }, [&] { return mode; });
    if (mode == 0)
        result = QStringLiteral("IDS_LANG_AUTOMATIC");
    else if (mode == 1)
        result = QStringLiteral("IDS_LANG_MANUAL");
    return result;
}

QString DiagnosticsUILogic::getNetwork()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    int mode = -1;
    PlmnInfo plmn;
    std::memset(&plmn, 0, sizeof plmn);
    DiagnosticsLog::write(kSourcePath, __func__, "========> %s: %s: %s: calling KORA_NetSrv_GetCurPlmn()");
    const long code = KORA_NetSrv_GetCurPlmn(&mode, &plmn);
    DiagnosticsLog::write(kSourcePath, __func__, "<======= %s: %s: %s: KORA_NetSrv_GetCurPlmn() returned %li:", code);
    // Only a ucRAT of 2 is named; each other value of a successful call gives "UNKNOWN". A failed
    // call gives a null string, so the two cases remain distinguishable.
    if (code == 0)
        result = plmn.ucRAT == 2 ? QStringLiteral("3G") : QStringLiteral("UNKNOWN");
    return result;
}

// ---- Signal measurements ----

QString DiagnosticsUILogic::returnString(int level)
{
    // Levels 2 to 30 convert as 2 * level - 113, so 20 gives -73dBm. The ends 0 and 31 are the
    // limits of the scale, -113 and -51, and carry a comparison sign because the true level may
    // lie beyond them. Anything else gives the unknown key. The signal history hands this text to
    // parseLevel, so its form matters beyond the display.
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (level == 0)
        return QStringLiteral("<= -113dBm");
    if (level == 1)
        return QStringLiteral("-111dBm");
    if (level >= 2 && level <= 30)
        return QString::number(2 * level - 113, 10) + QStringLiteral("dBm");
    if (level == 31)
        return QStringLiteral(">= -51dBm");
    return QString::fromLatin1(DiagnosticsCommon::kUnknownKey);
}

QString DiagnosticsUILogic::GetRSSI()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    RowRssiInfo info;
    info.sRSSI = 0;
    info.sQuality = 0;
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: Calling KORA_NetSrv_GetRowRSSI(%d):",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetRowRSSI(%d) returned %li:",
                                  "%s: %s: %s: KORA_NetSrv_GetRowRSSI(%d) success %li:"},
                                 [&] { return KORA_NetSrv_GetRowRSSI(&info); }, [&] { return int(info.sRSSI); });
    // Failure is answered with the unknown key here, while the neighbouring getters return a null
    // string.
    if (code != 0)
        return QString::fromLatin1(DiagnosticsCommon::kUnknownKey);
    const int level = info.sRSSI;
    // The same number means different levels on the two scales: 50 is -66dBm on TD-SCDMA and out
    // of range on the general one. The device type is asked from the library at each reading, and
    // if that query fails its null string does not match, so the general scale applies.
    if (GetDeviceType() == QLatin1String("TD_SCDMA"))
        return tdScdmaLevelText(level);
    return returnString(level);
}

QString DiagnosticsUILogic::GetSignalStrength()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    RowRssiInfo info;
    info.sRSSI = 0;
    info.sQuality = 0;
    DiagnosticsLog::write(kSourcePath, __func__, "=======> %s: %s: %s: calling KORA_NetSrv_GetRowRSSI(%d, %d)",
                          int(info.sRSSI), int(info.sQuality));
    const long code = KORA_NetSrv_GetRowRSSI(&info);
    DiagnosticsLog::write(kSourcePath, __func__, "<======= %s: %s: %s: KORA_NetSrv_GetRowRSSI(%d, %d) returned %li:",
                          int(info.sRSSI), int(info.sQuality), code);
    // Gives the two raw numbers of the library, for example "20, 3" for a level of 20 and a
    // quality of 3. The level is not converted to dBm as it is in GetRSSI.
    if (code == 0)
        result = QString::number(int(info.sRSSI), 10) + QStringLiteral(", ") + QString::number(int(info.sQuality), 10);
    return result;
}

QString DiagnosticsUILogic::GetRSQUAL()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    RowRssiInfo info;
    info.sRSSI = 0;
    info.sQuality = 0;
    // Uses the same library call as GetRSSI but traces and returns the other field, as a bare
    // number without a scale.
    const long code = tracedCall(__func__,
                                 {"========> %s: %s: %s: calling KORA_NetSrv_GetRowRSSI(%d)",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetRowRSSI(%d) returned %li:",
                                  "%s: %s: %s: KORA_NetSrv_GetRowRSSI(%d) success %li:"},
                                 [&] { return KORA_NetSrv_GetRowRSSI(&info); }, [&] { return int(info.sQuality); });
    if (code == 0)
        result = QString::number(int(info.sQuality), 10);
    return result;
}

QString DiagnosticsUILogic::GetRSCP()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    SignalQualityInfo info;
    info.sRSCP = 0;
    info.sEcIo = 0;
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: calling KORA_NetSrv_GetSignalQuality(%d)",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetSignalQuality(%d) returned %li:",
                                  "%s: %s: %s: KORA_NetSrv_GetSignalQuality(%d) success %li:"},
                                 [&] { return KORA_NetSrv_GetSignalQuality(&info); }, [&] { return int(info.sRSCP); });
    // A bare number without a unit. A failed call leaves the string null, so it cannot be mistaken
    // for a measured 0.
    if (code == 0)
        result = QString::number(int(info.sRSCP), 10);
    return result;
}

QString DiagnosticsUILogic::GetECIO()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    SignalQualityInfo info;
    info.sRSCP = 0;
    info.sEcIo = 0;
    // Asks the same function as GetRSCP and reads the other field. Each getter makes its own call,
    // so the two values may stem from different moments.
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: calling KORA_NetSrv_GetSignalQuality(%d)",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetSignalQuality(%d) returned %li:", nullptr},
                                 [&] { return KORA_NetSrv_GetSignalQuality(&info); }, [&] { return int(info.sEcIo); });
    if (code == 0)
        result = QString::number(int(info.sEcIo), 10);
    return result;
}

QString DiagnosticsUILogic::GetECNO()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return QStringLiteral("not implement");
}

QString DiagnosticsUILogic::GetRSRP()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result = QStringLiteral("");
    LteSignalQualityInfo info;
    info.sRSRP = 0;
    info.sRSRQ = 0;
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: calling KORA_NetSrv_GetLteSignalQuality(%d)",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetLteSignalQuality(%d) returned %li:", nullptr},
                                 [&] { return KORA_NetSrv_GetLteSignalQuality(&info); },
                                 [&] { return int(info.sRSRP); });
    // The number is passed on as the library gives it. The signal history asks for this value and
    // for RSRQ only when its caller says the network is LTE.
    if (code == 0)
        result = QString::number(int(info.sRSRP), 10);
    return result;
}

QString DiagnosticsUILogic::GetRSRQ()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result = QStringLiteral("");
    LteSignalQualityInfo info;
    info.sRSRP = 0;
    info.sRSRQ = 0;
    // A query of its own, separate from that of GetRSRP, although one record carries both values.
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: calling KORA_NetSrv_GetLteSignalQuality(%d)",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetLteSignalQuality(%d) returned %li:", nullptr},
                                 [&] { return KORA_NetSrv_GetLteSignalQuality(&info); },
                                 [&] { return int(info.sRSRQ); });
    if (code == 0)
        result = QString::number(int(info.sRSRQ), 10);
    return result;
}

// ---- Connection settings through host plugins ----

IStatusBarUI* DiagnosticsUILogic::getStatusBarInstance(QPointer<QObject>* plugin)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The optional pointer receives the plugin object itself, so a caller that keeps the interface
    // can notice when the host deletes it. A caller that passes nothing should use the interface
    // at once and not store it.
    return lookUpPlugin<IStatusBarUI>(__func__, STATUSBAR_PLUGIN_CLSID, STATUSBAR_PLUGIN_CODE, plugin);
}

QString DiagnosticsUILogic::getProfileName()
{
    QString result;
    // The result stays null when the service is missing or does not set it, and GetAPN relies on
    // telling that apart from an empty name. The address getters pass it on either way.
    if (IDialupUIService* dialup =
            lookUpPlugin<IDialupUIService>(__func__, DIALUP_SERVICE_PLUGIN_CLSID, DIALUP_SERVICE_PLUGIN_CODE))
        dialup->GetCurrentProfileName(&result);
    return result;
}

bool DiagnosticsUILogic::isLTENetwork()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Enterd");
    IStatusBarUI* statusBar = getStatusBarInstance();
    // Without the status bar there is nobody to ask, and the network counts as not LTE; GetCellID
    // then takes its other path.
    if (!statusBar)
        return false;
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Leaved");
    return statusBar->IIsLTENetwork();
}

// Variant for a caller that asks several times in a row: the plugin is looked up once and kept in
// the caller's StatusBarLookup, but the LTE question itself is put to it anew each time.
bool DiagnosticsUILogic::isLTENetwork(StatusBarLookup* lookup)
{
    // Without a lookup record to fill, this behaves like the plain form and searches the plugin
    // again.
    if (!lookup)
        return isLTENetwork();
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Enterd");
    if (!lookup->bDone) {
        lookup->pStatusBar = getStatusBarInstance(&lookup->pPlugin);
        // Set even when nothing was found, so a missing plugin is searched for once and not at
        // each question. To search again, the caller needs a fresh record.
        lookup->bDone = true;
    }
    // A plugin the host has deleted since counts as missing.
    IStatusBarUI* statusBar = lookup->pPlugin ? lookup->pStatusBar : nullptr;
    if (!statusBar)
        return false;
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Leaved");
    return statusBar->IIsLTENetwork();
}

QString DiagnosticsUILogic::GetNetworkName()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: calling getStatusBarInstance():");
    if (IStatusBarUI* statusBar = getStatusBarInstance()) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: calling IGetServiceName:");
        QString name;
        // The name is copied to the result only on a 0 answer; otherwise the caller gets a null
        // string, whatever the plugin left in the local variable.
        if (statusBar->IGetServiceName(&name) == 0) {
            DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: IGetServiceName success:");
            result = name;
        }
    }
    return result;
}

QString DiagnosticsUILogic::GetAPN()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    // Two host plugins are involved: the dial-up service names the current profile, and the
    // connection settings then look the profile up by that name.
    const QString profileName = getProfileName();
    // Only a missing name stops here: an empty one is still asked for.
    if (profileName.isNull())
        return result;
    INetConnectSetting* settings =
        lookUpPlugin<INetConnectSetting>(__func__, NETCONNECT_SETTING_PLUGIN_CLSID, NETCONNECT_SETTING_PLUGIN_CODE);
    if (!settings)
        return result;
    DialupProfile profile;
    // The access point name is taken only when the profile was found. A missing settings plugin or
    // an unknown profile gives a null string.
    if (settings->GetProfile(profileName, &profile) == 0)
        result = profile.strAPN;
    return result;
}

QString DiagnosticsUILogic::GetIPAddress()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The query needs the device name that GetDeviceName stores in m_deviceNameBytes, so
    // GetDeviceName must have succeeded once before. Until then the library receives an empty
    // name.
    return addressText(__func__, KORA_NetSrv_GetIPAddress,
                       {"=======> %s: %s: %s: calling KORA_NetSrv_GetIPAddress(%s)",
                        "<======= %s: %s: %s: KORA_NetSrv_GetIPAddress(%s) returned %li:",
                        "%s: %s: %s: KORA_NetSrv_GetIPAddress(%s) success %li:"},
                       m_deviceNameBytes, getProfileName());
}

QString DiagnosticsUILogic::GetDNSServer()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // Depends on an earlier successful GetDeviceName in the same way as GetIPAddress; only the
    // library function and the trace texts differ.
    return addressText(__func__, KORA_NetSrv_GetDNS,
                       {"=======> %s: %s: %s: calling KORA_NetSrv_GetDNS(%s)",
                        "<======= %s: %s: %s: KORA_NetSrv_GetDNS(%s) returned %li:",
                        "%s: %s: %s: KORA_NetSrv_GetDNS(%s) success %li:"},
                       m_deviceNameBytes, getProfileName());
}

// ---- SIM, messaging and phonebook ----

QString DiagnosticsUILogic::GetSimStatus()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The preset falls under "Unknown" below, so success without a written status does not claim
    // roaming.
    int status = 255;
    const long code = tracedCall(__func__,
                                 {"========> %s: %s: %s: calling KORA_DevSrv_GetSimStatus(%d)",
                                  "========> %s: %s: %s: KORA_DevSrv_GetSimStatus(%d) returned",
                                  "========> %s: %s: %s: KORA_DevSrv_GetSimStatus(%d) success"},
                                 [&] { return KORA_DevSrv_GetSimStatus(&status); }, [&] { return status; });
    if (code != 0)
        return QString();
    // Of the statuses, 240 alone has a text of its own. A failed call was already answered with a
    // null string above.
    return status == 240 ? QStringLiteral("Roaming") : QStringLiteral("Unknown");
}

QString DiagnosticsUILogic::GetIMSINumber()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    char buffer[KORA_IMSI_SIZE];
    std::memset(buffer, 0, sizeof buffer);
    // Hiding affects the log alone: the shown value is hashed when m_bLogHidesIdentifiers is set,
    // while the function returns the full number. Whoever displays or exports it has to hide it
    // there.
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: calling KORA_DevSrv_GetImsiInfo(%s)",
                                  "<======= %s: %s: %s: KORA_DevSrv_GetImsiInfo(%s) returned %li:", nullptr},
                                 [&] { return KORA_DevSrv_GetImsiInfo(buffer); },
                                 [&] { return identifierLogText(buffer, m_bLogHidesIdentifiers); });
    if (code == 0)
        result = bufferText(buffer);
    return result;
}

QString DiagnosticsUILogic::GetICCID()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    // Tells the library which file to read, and is also printed in the first trace line.
    const int file = 1;
    char buffer[KORA_EF_FILE_SIZE];
    std::memset(buffer, 0, sizeof buffer);
    DiagnosticsLog::write(kSourcePath, __func__, "========> %s: %s: %s: calling KORA_NetSrv_GetEFFile(%d, %s)", file,
                          identifierLogText(buffer, m_bLogHidesIdentifiers).constData());
    // Traced by hand because the line before the call prints two values, the file number and the
    // buffer, while tracedCall passes one. The buffer goes through identifierLogText in both
    // lines, so the hiding rule holds here too.
    const long code = KORA_NetSrv_GetEFFile(file, buffer);
    DiagnosticsLog::write(kSourcePath, __func__,
                          "<======= %s: %s: %s: KORA_NetSrv_GetEFFile() returned value: %s, KORA_ERROR= %li :",
                          identifierLogText(buffer, m_bLogHidesIdentifiers).constData(), code);
    if (code == 0)
        result = bufferText(buffer);
    return result;
}

QString DiagnosticsUILogic::GetPinStatus()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    const unsigned char selector = 0;
    unsigned int status = 0;
    unsigned char value1 = 0x30;
    unsigned char value2 = 0x30;
    unsigned char value3 = 0x31;
    // The status and the three further values are passed by address, so the library may overwrite
    // them; only the status is read afterwards.
    const long code =
        tracedCall(__func__,
                   {"=======> %s: %s: %s: CallingKORA_DevSrv_GetPinStatus(%d)",
                    "<======= %s: %s: %s: KORA_DevSrv_GetPinStatus(%d)returned %li:", nullptr},
                   [&] { return KORA_DevSrv_GetPinStatus(selector, &status, &value1, &value2, &value3); },
                   [&] { return int(status); });
    // Checked before the mapping, because the preset status 0 has a text of its own and a failed
    // call would otherwise be shown as "not initialized".
    if (code != 0)
        return QString();
    return pinStatusKey(status);
}

QString DiagnosticsUILogic::GetSMSC()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    int value = 0;
    int third = 0;
    // KORA_SMSC_SIZE is treated as a size in bytes, so half as many 16-bit units make a buffer of
    // that size.
    unsigned short buffer[KORA_SMSC_SIZE / 2];
    std::memset(buffer, 0, sizeof buffer);
    DiagnosticsLog::write(kSourcePath, __func__,
                          "=======> %s: %s: %s: Calling KORA_SMSSrv_GetSMSCentreNumber(%d,%d)", value, third);
    // The number is fetched in two calls. This first one serves to obtain the value that the
    // second call needs; if it fails there is nothing to pass on and the result stays null.
    if (KORA_SMSSrv_GetSMSCentreNumber(&value, buffer, third) != 0)
        return result;
    // The library wants back, as the third argument, what it stored in the in/out value.
    third = value;
    const long code = KORA_SMSSrv_GetSMSCentreNumber(&value, buffer, third);
    // Converted before the code is checked, so that the trace shows what the library left even
    // after a failure. Only a 0 code lets it become the result.
    const QString number = utf16BufferText(buffer);
    DiagnosticsLog::write(kSourcePath, __func__,
                          "<======= %s: %s: %s: KORA_SMSSrv_GetSMSCentreNumber()returned VALUE: %s, KORA_ERROR = %li:",
                          logText(number).constData(), code);
    if (code == 0)
        result = number;
    return result;
}

QString DiagnosticsUILogic::GetContactCountinSim()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    int used = 0;
    int total = 0;
    DiagnosticsLog::write(kSourcePath, __func__, "=======> %s: %s: %s: Calling KORA_PBSrv_PBGetMemAbility(%d, %d)",
                          used, total);
    const long code = KORA_PBSrv_PBGetMemAbility(&used, &total);
    DiagnosticsLog::write(kSourcePath, __func__,
                          "=======> %s: %s: %s: KORA_PBSrv_PBGetMemAbility(%d, %d) return: %li", used, total, code);
    // Used entries first, then the capacity: 12 used of 250 is shown as "12/250".
    if (code == 0)
        result = countPair(used, total);
    return result;
}

QString DiagnosticsUILogic::GetContactCountinDevice()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    const int phonebook = 1;
    int size = 0;
    int capacity = 0;
    // Size and capacity come from two separate calls, each with its own code, and both are traced
    // even when the first fails.
    const long sizeCode = tracedCall(__func__,
                                     {"=======> %s: %s: %s: Calling KORA_PBSrv_GetSize(%d)",
                                      "<======= %s: %s: %s: KORA_PBSrv_GetSize(%d)returned %li:", nullptr},
                                     [&] { return KORA_PBSrv_GetSize(phonebook, &size); }, [&] { return size; });
    // Asked whatever the size call returned.
    const long capacityCode =
        tracedCall(__func__,
                   {"=======> %s: %s: %s: Calling KORA_PBSrv_GetCapacity(%d)",
                    "<======= %s: %s: %s: KORA_PBSrv_GetCapacity(%d)returned %li:", nullptr},
                   [&] { return KORA_PBSrv_GetCapacity(phonebook, &capacity); }, [&] { return capacity; });
    // Half a pair would mislead, so one failed call is enough to return a null string.
    if (sizeCode != 0 || capacityCode != 0)
        return QString();
    return countPair(size, capacity);
}

// The storage number is handed to the library as it is, so its valid values are the library's. The
// result is the number of messages and the first value of the record information, as in "3/50".
QString DiagnosticsUILogic::GetMessageCount(int storage)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    int count = 0;
    int info1 = 0;
    int info2 = 0;
    DiagnosticsLog::write(kSourcePath, __func__,
                          "========> %s: %s: %s: calling KORA_SMSSrv_SMSRecordSetGetRecordCount(%d, %d):", storage,
                          count);
    const long countCode = KORA_SMSSrv_SMSRecordSetGetRecordCount(&count, storage);
    DiagnosticsLog::write(kSourcePath, __func__,
                          "<======= %s: %s: %s: KORA_SMSSrv_SMSRecordSetGetRecordCount(%d) returned %li:", count,
                          countCode);
    DiagnosticsLog::write(kSourcePath, __func__, "=======> %s: %s: %s: calling KORA_SMSSrv_GetRecordInfo(%d, %d):",
                          storage, info1);
    // Asked even after a failed count, so the log holds both codes. The call fills two values; the
    // second one is not used.
    const long infoCode = KORA_SMSSrv_GetRecordInfo(&info1, &info2, storage);
    DiagnosticsLog::write(kSourcePath, __func__, "<======= %s: %s: %s: KORA_SMSSrv_GetRecordInfo(%d) returned %li:",
                          info1, infoCode);
    // The two success lines below are written only once both codes are 0, and the pair is returned
    // only then.
    if (countCode != 0 || infoCode != 0)
        return QString();
    DiagnosticsLog::write(kSourcePath, __func__,
                          "%s: %s: %s: KORA_SMSSrv_SMSRecordSetGetRecordCount(%d) success %li:", count, countCode);
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: KORA_SMSSrv_GetRecordInfo(%d) returned %li:", info1,
                          infoCode);
    return countPair(count, info1);
}

QString DiagnosticsUILogic::GetOwnNumber()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    // The five values are filled by one call. Two of them are used: values[2] tells whether there
    // is a number to read, and values[1] is the index to read it from.
    int values[5] = {0, 0, 0, 0, 0};
    DiagnosticsLog::write(kSourcePath, __func__,
                          "<======= %s: %s: %s: Calling KORA_DevSrv_GetUserNumMemAbility(%d, %d):", values[1],
                          values[2]);
    const long abilityCode =
        KORA_DevSrv_GetUserNumMemAbility(&values[0], &values[1], &values[2], &values[3], &values[4]);
    DiagnosticsLog::write(kSourcePath, __func__,
                          "<======= %s: %s: %s: Calling KORA_DevSrv_GetUserNumMemAbility(%d, %d) returnes %li:",
                          values[1], values[2], abilityCode);
    // A third value of 0 means there is no number to read.
    if (abilityCode != 0 || values[2] == 0)
        return result;
    const int index = values[1];
    UserNumItem item;
    // Only the text that the trace reads before the call is cleared; other fields of the item are
    // not initialised and must not be read unless the library has set them.
    std::memset(item.szNumber, 0, sizeof item.szNumber);
    DiagnosticsLog::write(kSourcePath, __func__, "<======= %s: %s: %s: Calling KORA_DevSrv_ReadUserNumItem(%d, %s):",
                          index, identifierLogText(item.szNumber, m_bLogHidesIdentifiers).constData());
    // Reads the one entry at the index from above, so a device with several own numbers shows just
    // that one.
    const long code = KORA_DevSrv_ReadUserNumItem(index, &item);
    DiagnosticsLog::write(kSourcePath, __func__,
                          "<======= %s: %s: %s: KORA_DevSrv_ReadUserNumItem(%d, %s) returned %li:", index,
                          identifierLogText(item.szNumber, m_bLogHidesIdentifiers).constData(), code);
    if (code == 0)
        result = bufferText(item.szNumber);
    return result;
}

// ---- Device identity ----

QString DiagnosticsUILogic::GetSoftwareVersion()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    DiagnosticsLog::write(kSourcePath, __func__, "=======> %s: %s: %s: Calling CommonUtils GetSettings():");
    // Comes from the host's settings and not from the device, so it is available without one.
    const QString version = CommonUtils::GetSettings(QStringLiteral("version"), QStringLiteral("version"));
    DiagnosticsLog::write(kSourcePath, __func__, "=======> %s: %s: %s: CommonUtils GetSettings() returned %s",
                          logText(version).constData());
    return version;
}

QString DiagnosticsUILogic::GetFirmwareVersion()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    VersionInfo info;
    // Clears only the text this getter reads. The hardware text in the same record stays
    // uninitialised, so it must not be used here without clearing it as well.
    std::memset(info.szFirmwareVersion, 0, sizeof info.szFirmwareVersion);
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: Calling KORA_DevSrv_GetFirmwareVersion: %s",
                                  "<======= %s: %s: %s: KORA_DevSrv_GetFirmwareVersion returned: %s, %li:",
                                  "%s: %s: %s: KORA_DevSrv_GetFirmwareVersion success: %s, %li:"},
                                 [&] { return KORA_DevSrv_GetFirmwareVersion(&info); },
                                 [&] { return logText(info.szFirmwareVersion); });
    if (code == 0)
        result = bufferText(info.szFirmwareVersion);
    return result;
}

QString DiagnosticsUILogic::GetHardwareVersion()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    VersionInfo info;
    std::memset(info.szHardwareVersion, 0, sizeof info.szHardwareVersion);
    // One library call fills both versions, which is why the trace texts name the firmware
    // function here too. The shown and returned field is the hardware text.
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: Calling KORA_DevSrv_GetFirmwareVersion: %s",
                                  "<======= %s: %s: %s: KORA_DevSrv_GetFirmwareVersion returned: %s, %li:",
                                  "%s: %s: %s: KORA_DevSrv_GetFirmwareVersion success: %s, %li:"},
                                 [&] { return KORA_DevSrv_GetFirmwareVersion(&info); },
                                 [&] { return logText(info.szHardwareVersion); });
    if (code == 0)
        result = bufferText(info.szHardwareVersion);
    return result;
}

QString DiagnosticsUILogic::GetIMEI()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    char buffer[KORA_IMEI_SIZE];
    std::memset(buffer, 0, sizeof buffer);
    // As with the IMSI, the log shows the hash while identifiers are hidden and the caller gets
    // the full number.
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: CallingKORA_DevSrv_GetImeiInfo: %s",
                                  "<======= %s: %s: %s: KORA_DevSrv_GetImeiInfo returned: %s, %li:",
                                  "%s: %s: %s: Calling KORA_DevSrv_GetImeiInfo success: %s, %li:"},
                                 [&] { return KORA_DevSrv_GetImeiInfo(buffer); },
                                 [&] { return identifierLogText(buffer, m_bLogHidesIdentifiers); });
    if (code == 0)
        result = bufferText(buffer);
    return result;
}

QString DiagnosticsUILogic::GetSerialNumber()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    char buffer[KORA_SN_SIZE];
    std::memset(buffer, 0, sizeof buffer);
    // The serial number is treated as an identifier as well, so its trace goes through
    // identifierLogText and not logText.
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: KORA_DevSrv_GetSN()calling: %s",
                                  "<======= %s: %s: %s: Calling KORA_DevSrv_GetSN returned: %s, %li:",
                                  "%s: %s: %s: Calling KORA_DevSrv_GetSN success: %s, %li:"},
                                 [&] { return KORA_DevSrv_GetSN(buffer); },
                                 [&] { return identifierLogText(buffer, m_bLogHidesIdentifiers); });
    if (code == 0)
        result = bufferText(buffer);
    return result;
}

QString DiagnosticsUILogic::GetApplicationPort()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    const int portType = 2;
    DevicePortInfo stDevicePort;
    std::memset(stDevicePort.szPort, 0, sizeof stDevicePort.szPort);
    stDevicePort.nPortStatus = 0;
    DiagnosticsLog::write(kSourcePath, __func__, "=======> %s: %s: %s: Calling KORA_DevSrv_GetPortInfo");
    if (KORA_DevSrv_GetPortInfo(portType, &stDevicePort) == 0) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Calling KORA_DevSrv_GetDevicePort success ");
        // The converted text is shortened, not the buffer. On failure this block is skipped and
        // the closing trace line prints an empty text.
        result = bufferText(stDevicePort.szPort);
        // The row shows the port's name, not its device path.
        const int slash = result.lastIndexOf(QLatin1Char('/'));
        // For "/dev/ttyUSB2" the last slash is at 4 and the text from 5 on is "ttyUSB2". A name
        // without a slash gives -1 and stays whole.
        if (slash >= 0)
            result = result.mid(slash + 1);
    }
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Exit,stDevicePort.szPort is %s",
                          logText(result).constData());
    return result;
}

// Besides returning the name, this stores it for GetIPAddress and GetDNSServer, so it is not a
// plain read and has to run before them.
QString DiagnosticsUILogic::GetDeviceName()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    char buffer[KORA_DEVICE_NAME_SIZE];
    std::memset(buffer, 0, sizeof buffer);
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: Calling KORA_DevSrv_GetDeviceName: %s",
                                  "<======= %s: %s: %s: KORA_DevSrv_GetDeviceName(%s)returned %li",
                                  "%s: %s: %s: KORA_DevSrv_GetDeviceName(%s)returned success %li"},
                                 [&] { return KORA_DevSrv_GetDeviceName(buffer); }, [&] { return logText(buffer); });
    // The stored name is replaced only on success; after a failed call the address queries
    // continue with the last name that was read.
    if (code == 0) {
        result = bufferText(buffer);
        // The address queries hand this name back to the library.
        m_strDeviceName = result;
        // Kept as the library's own bytes next to the converted text. Converting the QString back
        // could yield other bytes than the library gave, and the library would then not recognise
        // its device.
        m_deviceNameBytes = DiagnosticsCommon::boundedText(buffer, KORA_DEVICE_NAME_SIZE);
    }
    return result;
}

// ---- CDMA identity and status ----

QString DiagnosticsUILogic::GetMulticarrier()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result = QStringLiteral("");
    // Preset so that a device answering success without a count reads as 0, not stack garbage.
    unsigned int count = 0;
    // These trace texts have no conversion for the count or the code; tracedCall passes them all
    // the same and they are ignored.
    const long code = tracedCall(__func__,
                                 {"========> %s: %s: %s: calling KORA_DevSrv_GetNumberOfCarrier()",
                                  "========> %s: %s: %s: KORA_DevSrv_GetNumberOfCarrier  returned",
                                  "========> %s: %s: %s: KORA_DevSrv_GetNumberOfCarrier success"},
                                 [&] { return KORA_DevSrv_GetNumberOfCarrier(&count); }, [&] { return count; });
    if (code == 0)
        result = QString::number(count, 10);
    return result;
}

namespace
{
// The ESN record answers both identities; each caller zeroes and reads only its own field.
using EsnText = char (EsnInfo::*)[KORA_ESN_TEXT_SIZE];

// The member pointer chooses between the ESN and the MEID, and the function name and the hiding
// flag come from the getter because a free function cannot reach them. The info pointer must not
// be null.
long queryEsn(const char* function, EsnInfo* info, EsnText field, bool hidden)
{
    // The trace reads this field before the call, so it has to be a valid empty text by then. The
    // other field is left uninitialised and may not be read by the caller.
    std::memset(info->*field, 0, sizeof(info->*field));
    return tracedCall(function,
                      {"========> %s: %s: %s: calling KORA_DevSrv_GetESN(%s)",
                       "========> %s: %s: %s: KORA_DevSrv_GetESN(%s) returning %li",
                       "========> %s: %s: %s: KORA_DevSrv_GetESN(%s) success"},
                      [&] { return KORA_DevSrv_GetESN(info); },
                      [&] { return identifierLogText(info->*field, hidden); });
}
} // namespace

QString DiagnosticsUILogic::GetEsn()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    EsnInfo info;
    // The record lives in this function and queryEsn only fills it, so the text has to be
    // converted before returning; bufferText does so by building a new string.
    if (queryEsn(__func__, &info, &EsnInfo::szEsn, m_bLogHidesIdentifiers) != 0)
        return QString();
    return bufferText(info.szEsn);
}

bool DiagnosticsUILogic::IsPesn()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    EsnInfo info;
    // A failed query answers false, the same as an ordinary ESN, so false does not prove that the
    // device has a real one.
    if (queryEsn(__func__, &info, &EsnInfo::szEsn, m_bLogHidesIdentifiers) != 0)
        return false;
    // Pseudo-ESNs carry the manufacturer code 0x80.
    return bufferText(info.szEsn).startsWith(QLatin1String("80"));
}

QString DiagnosticsUILogic::GetMeid()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    EsnInfo info;
    // Same record and same library call as GetEsn, but with the MEID as the field that is cleared,
    // traced and returned.
    if (queryEsn(__func__, &info, &EsnInfo::szMeid, m_bLogHidesIdentifiers) != 0)
        return QString();
    return bufferText(info.szMeid);
}

QString DiagnosticsUILogic::GetVoltage()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    unsigned int voltage = 0;
    // The value is unsigned, which selects the logArg overload that matches the %u in these texts.
    // It is returned as a bare number without a unit.
    const long code = tracedCall(__func__,
                                 {"========> %s: %s: %s: calling KORA_DevSrv_GetVoltage(%u)",
                                  "========> %s: %s: %s: calling KORA_DevSrv_GetVoltage(%u) returned %li",
                                  "========> %s: %s: %s: calling KORA_DevSrv_GetVoltage(%u) success"},
                                 [&] { return KORA_DevSrv_GetVoltage(&voltage); }, [&] { return voltage; });
    if (code == 0)
        result = QString::number(voltage, 10);
    return result;
}

QString DiagnosticsUILogic::GetPrlVersion()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QString result;
    char buffer[KORA_PRL_VERSION_SIZE];
    std::memset(buffer, 0, sizeof buffer);
    const long code = tracedCall(__func__,
                                 {"========> %s: %s: %s: calling KORA_NetSrv_GetPrlVer(%s)",
                                  "========> %s: %s: %s: KORA_NetSrv_GetPrlVer(%s) returned %li",
                                  "========> %s: %s: %s: KORA_NetSrv_GetPrlVer(%s) success"},
                                 [&] { return KORA_NetSrv_GetPrlVer(buffer); }, [&] { return logText(buffer); });
    // The version is handled as text, so whatever the library writes, leading zeros included, is
    // shown unchanged.
    if (code == 0)
        result = bufferText(buffer);
    return result;
}

// Translates the library's reason for a missing value into the report's own codes. The call passes
// nothing that says which value is meant, and each path returns a code, with ReasonNoAnswer where
// nothing better is known.
int DiagnosticsUILogic::takeUnknownReason()
{
    // The library stays loaded as long as the plugin: its function, if it has one, is found once.
    using TakeFailureReason = int (*)(int*);
    // A static local is initialised on the first call only, so a library found to lack the
    // function is not searched again either; the pointer then stays null.
    static const TakeFailureReason take = DiagnosticsSdkLookup::find<TakeFailureReason>("KORA_DevSrv_TakeFailureReason");
    // Preset to "none", which has no case below, so success without a written reason ends as
    // ReasonNoAnswer.
    int reason = KORA_REASON_NONE;
    if (!take || take(&reason) != 0)
        return DiagnosticsReport::ReasonNoAnswer;
    switch (reason) {
    case KORA_REASON_NOT_AUTHORISED:
        return DiagnosticsReport::ReasonNotAuthorised;
    case KORA_REASON_OTHER_TECHNOLOGY:
        return DiagnosticsReport::ReasonOtherTechnology;
    case KORA_REASON_MODEM_DISABLED:
        return DiagnosticsReport::ReasonModemDisabled;
    case KORA_REASON_NOT_OVER_AT:
        return DiagnosticsReport::ReasonNotOverAt;
    default:
        // No call failed (the value came back empty or out of range), or a reason this plugin does not know.
        return DiagnosticsReport::ReasonNoAnswer;
    }
}

// ---- Radio values of the device library's optional functions ----

QString DiagnosticsUILogic::GetAccessTechnology()
{
    // A host library without the function leaves no trace at all, not even this getter's line.
    auto* query = DiagnosticsSdkLookup::find<decltype(KORA_NetSrv_GetAccessTechnology)*>(
        "KORA_NetSrv_GetAccessTechnology");
    // Without the function the row simply has no value, just as when the device gives none. The
    // pointer's type comes from decltype, which does not refer to the function itself, so the
    // plugin can load with a library that lacks it.
    if (!query)
        return QString();
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // Starts as "not given", so a library that succeeds without writing passes KORA_NO_VALUE on to
    // the text function and not a technology that happens to have the number 0.
    int act = KORA_NO_VALUE;
    const long code = tracedCall(__func__,
                                 {"=======> %s: %s: %s: calling KORA_NetSrv_GetAccessTechnology(%d)",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetAccessTechnology(%d) returned %li:", nullptr},
                                 [&] { return query(&act); }, [&] { return act; });
    return code == 0 ? DiagnosticsRadioText::accessTechnologyKey(act) : QString();
}

// Common body of the four level getters: the member pointer picks one number from the record, and
// the unit is added by DiagnosticsRadioText::level. Each getter makes its own library call for its
// one value.
QString DiagnosticsUILogic::radioLevel(const char* function, int RadioSignalInfo::*field, const char* unit)
{
    auto* query = DiagnosticsSdkLookup::find<decltype(KORA_NetSrv_GetRadioSignal)*>("KORA_NetSrv_GetRadioSignal");
    if (!query)
        return QString();
    DiagnosticsLog::write(kSourcePath, function, "%s: %s: %s: called");
    RadioSignalInfo signal;
    // All four fields are preset although one is returned: the library fills what its device
    // reported, and a level of 0 is a real measurement that must stay distinct from "not given".
    signal.nLteSinr = signal.nNrRsrp = signal.nNrRsrq = signal.nNrSinr = KORA_NO_VALUE;
    const long code = tracedCall(function,
                                 {"=======> %s: %s: %s: calling KORA_NetSrv_GetRadioSignal(%d)",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetRadioSignal(%d) returned %li:", nullptr},
                                 [&] { return query(&signal); }, [&] { return signal.*field; });
    // A level the device did not give arrives at the text function as KORA_NO_VALUE with a success
    // code; a failed call ends here with a null string.
    return code == 0 ? DiagnosticsRadioText::level(signal.*field, unit) : QString();
}

QString DiagnosticsUILogic::GetLteSinr()
{
    // __func__ has to be taken here and passed along: inside radioLevel it would name the helper,
    // and the trace lines of the four getters could not be told apart.
    return radioLevel(__func__, &RadioSignalInfo::nLteSinr, "dB");
}

QString DiagnosticsUILogic::GetNrRsrp()
{
    // The unit is dBm because this is a power; the quality and the ratio next to it are relative
    // values in dB.
    return radioLevel(__func__, &RadioSignalInfo::nNrRsrp, "dBm");
}

QString DiagnosticsUILogic::GetNrRsrq()
{
    return radioLevel(__func__, &RadioSignalInfo::nNrRsrq, "dB");
}

QString DiagnosticsUILogic::GetNrSinr()
{
    return radioLevel(__func__, &RadioSignalInfo::nNrSinr, "dB");
}

// One library call lists serving and neighbour cells together; the flag only tells the text
// function which of them to put in the table.
QString DiagnosticsUILogic::cellTable(const char* function, bool serving)
{
    auto* query = DiagnosticsSdkLookup::find<decltype(KORA_NetSrv_GetRadioCells)*>("KORA_NetSrv_GetRadioCells");
    if (!query)
        return QString();
    DiagnosticsLog::write(kSourcePath, function, "%s: %s: %s: called");
    // Every number starts as "not given": a library writes only what its device reported.
    RadioCellList list;
    // The clearing comes first and the presets after it, since the reverse order would wipe them.
    // What remains zero is the rest of the record, among it nCount, so success without an entry
    // means no cells.
    std::memset(&list, 0, sizeof list);
    list.nNeighboursListed = KORA_NO_VALUE;
    // Goes by reference, because a copy would leave the list itself at zero. Zeros would pass for
    // data: a cell identity of 0 or a level of 0 is a possible reading.
    for (RadioCellInfo& cell : list.cells) {
        cell.nRole = cell.nAcT = cell.nBand = cell.nChannel = cell.nBandwidth = KORA_NO_VALUE;
        cell.nPCI = cell.nRsrp = cell.nRsrq = cell.nSinr = KORA_NO_VALUE;
    }
    const long code = tracedCall(function,
                                 {"=======> %s: %s: %s: calling KORA_NetSrv_GetRadioCells(%d)",
                                  "<======= %s: %s: %s: KORA_NetSrv_GetRadioCells(%d) returned %li:", nullptr},
                                 [&] { return query(&list); }, [&] { return list.nCount; });
    // The whole list is handed over, including entries that nCount does not cover; those still
    // hold the "not given" presets.
    return code == 0 ? DiagnosticsRadioText::cellTable(list, serving) : QString();
}

QString DiagnosticsUILogic::GetCarriers()
{
    // The serving cells. This and GetNeighbourCells each query the library, so after a change of
    // cell between the two calls their tables may describe different moments.
    return cellTable(__func__, true);
}

QString DiagnosticsUILogic::GetNeighbourCells()
{
    return cellTable(__func__, false);
}
