// The device profile schema and its validation: one message naming the first member that is wrong.
#include "ProfileSchema.h"

#include "host/kora_sdk.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <climits>
#include <cmath>

namespace
{

using Kind = ProfileSchema::Kind;

// Validates a parsed profile against a table of device functions and a fixed set of host members,
// returning an empty text when it is sound or one message for the first problem met. validate()
// walks the top-level members and hands each to a host check or to checkFunction(), which descends
// through answers, out-values and cells. Each step extends a dotted path such as
// NetSrv_GetRadioCells.cells[2].nBand, and the text built here puts that path in front of the
// problem. The table is built once and also serves DeviceProfile, which asks it whether an entry
// may be keyed by selector.
QString quoted(const QString& path, const QString& problem)
{
    return QStringLiteral("member \"%1\": %2").arg(path, problem);
}

// Accepts a whole number within the span range() gives for the kind. For UChar that span is
// -128..255, so 300 fails the range test and 3.5 fails the whole-number test.
QString checkNumber(const QJsonValue& value, Kind kind, const QString& path)
{
    qint64 minimum = 0;
    qint64 maximum = 0;
    ProfileSchema::range(kind, &minimum, &maximum);
    const QString span = QStringLiteral("%1..%2").arg(minimum).arg(maximum);
    if (!value.isDouble())
        return quoted(path, QStringLiteral("expected a number in ") + span);
    // Comparing as doubles loses nothing, since the limits of range() fit a double exactly.
    const double number = value.toDouble();
    if (number < double(minimum) || number > double(maximum))
        return quoted(path, QStringLiteral("expected a number in ") + span);
    if (std::floor(number) != number)
        return quoted(path, QStringLiteral("expected a whole number in ") + span);
    return QString();
}

// Checks the {"hex": "..."} form of a text, which can express bytes that a JSON string cannot
// carry.
QString checkHex(const QJsonObject& text, Kind kind, const QString& path)
{
    // Stray members are reported first, so a misspelt "hex" is named as unknown instead of showing
    // up as a missing value.
    for (auto it = text.begin(); it != text.end(); ++it) {
        if (it.key() != QLatin1String("hex"))
            return quoted(path + QLatin1Char('.') + it.key(), QStringLiteral("unknown member name"));
    }
    // A missing member comes back as an undefined value, which fails the string test below.
    const QJsonValue hex = text.value(QLatin1String("hex"));
    const QString hexPath = path + QStringLiteral(".hex");
    // The group may repeat zero times, so an empty string is accepted as an empty text. "4E57"
    // matches, "4E5" does not. Being static, the expression is compiled once.
    static const QRegularExpression digits(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    if (!hex.isString() || !digits.match(hex.toString()).hasMatch())
        return quoted(hexPath, QStringLiteral("expected a string of hexadecimal digit pairs"));
    // A UTF-16 unit takes four digits: "4E57" is one unit, while "4E" passes the pair test but
    // leaves 2 over.
    if (kind == Kind::Utf16Text && hex.toString().size() % 4 != 0)
        return quoted(hexPath, QStringLiteral("expected whole UTF-16 code units (four hexadecimal digits each)"));
    return QString();
}

QString checkText(const QJsonValue& value, Kind kind, const QString& path)
{
    if (value.isString())
        return QString();
    if (value.isObject())
        return checkHex(value.toObject(), kind, path);
    return quoted(path, QStringLiteral("expected a text (a string or {\"hex\": \"...\"})"));
}

// Declared ahead because checkOutValue() calls it, while its definition further down needs
// checkMembers().
QString checkCells(const QJsonValue& value, const QString& path);

QString checkOutValue(const QJsonValue& value, Kind kind, const QString& path)
{
    if (kind == Kind::Text || kind == Kind::Utf16Text)
        return checkText(value, kind, path);
    if (kind == Kind::CellList)
        return checkCells(value, path);
    return checkNumber(value, kind, path);
}

// Gives a pointer into the function's own table row, or null when the function has no out-value of
// that name.
const ProfileSchema::OutValue* findOutValue(const ProfileSchema::Function& function, const QString& name)
{
    for (const ProfileSchema::OutValue& outValue : function.outValues) {
        if (name == QLatin1String(outValue.name))
            return &outValue;
    }
    return nullptr;
}

// Checks an object member by member; memberCheck(key, value, path) gives one member's problem or an
// empty text. The first problem found is the answer.
template <typename MemberCheck>
QString checkMembers(const QJsonValue& value, const QString& path, MemberCheck memberCheck)
{
    if (!value.isObject())
        return quoted(path, QStringLiteral("expected an object"));
    const QJsonObject object = value.toObject();
    // An empty object passes, so members are optional unless a caller asks for one afterwards.
    // QJsonObject iterates in key order, so the first problem reported need not be the first in
    // the file.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString problem = memberCheck(it.key(), it.value(), path + QLatin1Char('.') + it.key());
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// Pairs a reason's spelling in the profile with its numeric code; failureReason() searches the
// table of these.
struct ReasonName
{
    const char* name;
    int reason;
};

// The names a machine-readable report gives the same reasons.
const ReasonName kReasonNames[] = {
    {"no-answer", KORA_REASON_NO_ANSWER},
    {"not-authorised", KORA_REASON_NOT_AUTHORISED},
    {"other-technology", KORA_REASON_OTHER_TECHNOLOGY},
    {"modem-disabled", KORA_REASON_MODEM_DISABLED},
    {"not-over-at", KORA_REASON_NOT_OVER_AT},
};

QString checkReason(const QJsonValue& value, const QString& path)
{
    // A value that is not a string turns into an empty text here, matches no name and is refused
    // like a misspelt one.
    if (ProfileSchema::failureReason(value.toString()) != KORA_REASON_NONE)
        return QString();
    // The names are written out again here, so a row added to kReasonNames needs its name added to
    // this message too.
    return quoted(path, QStringLiteral("expected one of \"no-answer\", \"not-authorised\", \"other-technology\", "
                                       "\"modem-disabled\", \"not-over-at\""));
}

QString unknownMember(const QString& path)
{
    return quoted(path, QStringLiteral("unknown member name"));
}

// The fields of one RadioCellInfo, by their record names.
QString checkCell(const QJsonValue& value, const QString& path)
{
    // Being static, the array can be used in the lambda below without a capture.
    static const char* const numbers[] = {"nRole", "nAcT", "nBand", "nChannel", "nBandwidth",
                                          "nPCI",  "nRsrp", "nRsrq", "nSinr"};
    return checkMembers(value, path, [](const QString& key, const QJsonValue& member, const QString& memberPath) {
        if (key == QLatin1String("szCellID") || key == QLatin1String("szTAC"))
            return checkText(member, Kind::Text, memberPath);
        for (const char* number : numbers) {
            if (key == QLatin1String(number))
                return checkNumber(member, Kind::Int, memberPath);
        }
        return unknownMember(memberPath);
    });
}

QString checkCells(const QJsonValue& value, const QString& path)
{
    const QString expected = QStringLiteral("expected an array of at most %1 cells").arg(int(KORA_CELL_LIST_SIZE));
    // The limit is the capacity of the record's cell array, which ProfileBackend::radioCells()
    // fills from this list.
    if (!value.isArray() || value.toArray().size() > KORA_CELL_LIST_SIZE)
        return quoted(path, expected);
    const QJsonArray cells = value.toArray();
    for (int i = 0; i < cells.size(); ++i) {
        const QString problem = checkCell(cells.at(i), QStringLiteral("%1[%2]").arg(path).arg(i));
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// One answer of a function: "ret" and the out-values it names.
QString checkAnswer(const ProfileSchema::Function& function, const QJsonValue& value, const QString& path)
{
    // "ret" and "reason" are accepted for every function, even one whose table row lists no
    // out-values. Other names must be in that row. Capturing the function by reference is enough,
    // as the lambda is used up before this call returns.
    auto member = [&function](const QString& key, const QJsonValue& memberValue, const QString& memberPath) {
        if (key == QLatin1String("ret"))
            return checkNumber(memberValue, Kind::Int, memberPath);
        if (key == QLatin1String("reason"))
            return checkReason(memberValue, memberPath);
        if (const ProfileSchema::OutValue* outValue = findOutValue(function, key))
            return checkOutValue(memberValue, outValue->kind, memberPath);
        return unknownMember(memberPath);
    };
    return checkMembers(value, path, member);
}

// Accepts only the plain decimal spelling of an int, by converting it and back.
bool isSelectorKey(const QString& key)
{
    bool ok = false;
    const int selector = key.toInt(&ok);
    // "01" reads as 1 but prints as "1", so it is refused, while "-1" is accepted.
    // DeviceProfile::entry() looks a selector up by QString::number(), so another spelling would
    // never be found.
    return ok && key == QString::number(selector);
}

// Decides whether an entry is one answer or one answer per selector, and checks it accordingly.
QString checkFunction(const ProfileSchema::Function& function, const QJsonValue& value, const QString& path)
{
    // A value that is not an object goes to checkAnswer() too, which supplies the message for it.
    // A numeric key under a function that takes no selector is thus reported as an unknown member.
    if (!function.selectorKeyed || !value.isObject() || !ProfileSchema::isSelectorKeyed(value.toObject()))
        return checkAnswer(function, value, path);
    const QJsonObject keyed = value.toObject();
    for (auto it = keyed.begin(); it != keyed.end(); ++it) {
        const QString memberPath = path + QLatin1Char('.') + it.key();
        // One decimal key makes the entire entry keyed, so {"1": {"ret": 0}, "ret": 0} fails at
        // "ret" instead of silently ignoring it.
        if (!isSelectorKey(it.key()))
            return quoted(memberPath, QStringLiteral("expected a selector in decimal beside the other selectors"));
        const QString problem = checkAnswer(function, it.value(), memberPath);
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

QString checkBool(const QJsonValue& value, const QString& path)
{
    return value.isBool() ? QString() : quoted(path, QStringLiteral("expected true or false"));
}

QString checkString(const QJsonValue& value, const QString& path)
{
    return value.isString() ? QString() : quoted(path, QStringLiteral("expected a string"));
}

// {"ret": n, "<textName>": "..."}: a host plugin operation answering a code and one text.
QString checkHostAnswer(const QJsonValue& value, const QString& textName, const QString& path)
{
    auto member = [&textName](const QString& key, const QJsonValue& memberValue, const QString& memberPath) {
        if (key == QLatin1String("ret"))
            return checkNumber(memberValue, Kind::Int, memberPath);
        // Host texts must be plain strings; the hex form is for device functions only.
        if (key == textName)
            return checkString(memberValue, memberPath);
        return unknownMember(memberPath);
    };
    return checkMembers(value, path, member);
}

QString checkStatusBar(const QJsonValue& value, const QString& path)
{
    return checkMembers(value, path, [](const QString& key, const QJsonValue& member, const QString& memberPath) {
        if (key == QLatin1String("IGetServiceName") || key == QLatin1String("IGetNetworkType"))
            return checkHostAnswer(member, QStringLiteral("value"), memberPath);
        if (key == QLatin1String("IIsLTENetwork") || key == QLatin1String("implementsInterface"))
            return checkBool(member, memberPath);
        return unknownMember(memberPath);
    });
}

QString checkDialup(const QJsonValue& value, const QString& path)
{
    return checkMembers(value, path, [](const QString& key, const QJsonValue& member, const QString& memberPath) {
        return key == QLatin1String("GetCurrentProfileName") ? checkString(member, memberPath)
                                                             : unknownMember(memberPath);
    });
}

QString checkNetConnect(const QJsonValue& value, const QString& path)
{
    return checkMembers(value, path, [](const QString& key, const QJsonValue& member, const QString& memberPath) {
        return key == QLatin1String("GetProfile") ? checkHostAnswer(member, QStringLiteral("strAPN"), memberPath)
                                                  : unknownMember(memberPath);
    });
}

// The keys are free here; only the values are checked, so "version": "2.4.1" passes and "version":
// 2 does not.
QString checkSettings(const QJsonValue& value, const QString& path)
{
    return checkMembers(value, path, [](const QString&, const QJsonValue& member, const QString& memberPath) {
        return checkString(member, memberPath);
    });
}

// Stricter than checkNumber(), whose span runs from negative values up to 4294967295.
// profileEvents() reads the delay with toInt(0), so a delay too large for an int would quietly
// become 0.
QString checkDelay(const QJsonValue& value, const QString& path)
{
    // The default of -1 keeps a value that is not a number below the allowed span as well.
    const double delay = value.toDouble(-1);
    if (!value.isDouble() || delay < 0 || delay > INT_MAX)
        return quoted(path, QStringLiteral("expected a number in 0..%1").arg(INT_MAX));
    if (std::floor(delay) != delay)
        return quoted(path, QStringLiteral("expected a whole number in 0..%1").arg(INT_MAX));
    return QString();
}

QString checkEvent(const QJsonValue& value, const QString& path)
{
    const QString problem =
        checkMembers(value, path, [](const QString& key, const QJsonValue& member, const QString& memberPath) {
            if (key == QLatin1String("code"))
                return checkNumber(member, Kind::Int, memberPath);
            if (key == QLatin1String("after_ms"))
                return checkDelay(member, memberPath);
            return unknownMember(memberPath);
        });
    if (!problem.isEmpty())
        return problem;
    // Reached only for an object whose members are sound. A missing delay is allowed and read as
    // 0, but a missing code has no such default here.
    if (!value.toObject().contains(QLatin1String("code")))
        return quoted(path + QStringLiteral(".code"), QStringLiteral("missing: every event needs a code"));
    return QString();
}

QString checkEvents(const QJsonValue& value, const QString& path)
{
    if (!value.isArray())
        return quoted(path, QStringLiteral("expected an array"));
    const QJsonArray events = value.toArray();
    for (int i = 0; i < events.size(); ++i) {
        const QString problem = checkEvent(events.at(i), QStringLiteral("%1[%2]").arg(path).arg(i));
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

// Checks the members that are not device functions. An empty result means sound only while *known
// is true; the caller has to look at the flag before trusting the text.
QString checkHostMember(const QString& name, const QJsonValue& value, bool* known)
{
    *known = true;
    if (name == QLatin1String("description"))
        return checkString(value, name);
    if (name == QLatin1String("StatusBar"))
        return checkStatusBar(value, name);
    if (name == QLatin1String("DialupUIService"))
        return checkDialup(value, name);
    if (name == QLatin1String("NetConnectSetting"))
        return checkNetConnect(value, name);
    if (name == QLatin1String("Settings"))
        return checkSettings(value, name);
    if (name == QLatin1String("PluginContainer"))
        return checkBool(value, name);
    if (name == QLatin1String("events"))
        return checkEvents(value, name);
    *known = false;
    return QString();
}

// Builds one row per device function: its name, whether its entry may be keyed by selector, and
// its out-values with their kinds. The names must match those ProfileBackend passes to SimCall,
// since a profile member without a row here is refused as unknown.
std::vector<ProfileSchema::Function> buildFunctions()
{
    const Kind S = Kind::Short;
    const Kind I = Kind::Int;
    const Kind U = Kind::UInt;
    const Kind C = Kind::UChar;
    const Kind T = Kind::Text;
    return {
        {"DevSrv_RegisterDevMgrCallback", false, {}},
        {"DevSrv_RegisterDevInitEventCallback", false, {}},
        {"DevSrv_UnRegisterDevInitEventCallback", false, {}},
        {"DevSrv_UnRegisterDevMgrCallback", false, {}},
        {"DevSrv_GetDevStatus", false, {{"status", I}}},
        {"DevSrv_GetProductType", false, {{"type", I}}},
        {"DevSrv_GetCustomizeName", false, {{"name", T}}},
        {"DevSrv_GetSimStatus", false, {{"status", I}}},
        {"DevSrv_GetImsiInfo", false, {{"text", T}}},
        {"DevSrv_GetPinStatus", false, {{"status", U}, {"v1", C}, {"v2", C}, {"v3", C}}},
        {"DevSrv_GetUserNumMemAbility", false, {{"v1", I}, {"v2", I}, {"v3", I}, {"v4", I}, {"v5", I}}},
        {"DevSrv_ReadUserNumItem", true, {{"szAlpha", T}, {"nNumberType", I}, {"szNumber", T}}},
        {"DevSrv_GetFirmwareVersion", false, {{"szFirmwareVersion", T}, {"szHardwareVersion", T}}},
        {"DevSrv_GetImeiInfo", false, {{"text", T}}},
        {"DevSrv_GetSN", false, {{"text", T}}},
        {"DevSrv_GetPortInfo", true, {{"szPort", T}, {"nPortStatus", I}}},
        {"DevSrv_GetDeviceName", false, {{"text", T}}},
        {"DevSrv_GetNumberOfCarrier", false, {{"value", U}}},
        {"DevSrv_GetESN", false, {{"szEsn", T}, {"szMeid", T}}},
        {"DevSrv_GetVoltage", false, {{"value", U}}},
        {"NetSrv_GetCSRegState", false, {{"nReportMode", I}, {"nRegState", I}, {"szLAC", T}, {"szCellID", T}}},
        {"NetSrv_GetPSRegState", false, {{"nReportMode", I}, {"nRegState", I}, {"szLAC", T}, {"szCellID", T}}},
        {"NetSrv_SetCSRegReport", false, {}},
        {"NetSrv_SetPSRegReport", false, {}},
        {"NetSrv_GetPSState", false, {{"state", I}}},
        {"NetSrv_GetLteScInfo", false, {{"nPCI", I}, {"nEARFCN", I}, {"nBand", I}}},
        {"NetSrv_GetCurPlmn", false,
         {{"mode", I}, {"szLongName", T}, {"szShortName", T}, {"szNumeric", T}, {"ucRAT", C}}},
        {"NetSrv_GetRowRSSI", false, {{"sRSSI", S}, {"sQuality", S}}},
        {"NetSrv_GetSignalQuality", false, {{"sRSCP", S}, {"sEcIo", S}}},
        {"NetSrv_GetLteSignalQuality", false, {{"sRSRP", S}, {"sRSRQ", S}}},
        {"NetSrv_GetIPAddress", false, {{"text", T}}},
        {"NetSrv_GetDNS", false, {{"text", T}}},
        {"NetSrv_GetEFFile", true, {{"text", T}}},
        {"NetSrv_GetPrlVer", false, {{"text", T}}},
        {"SMSSrv_GetSMSCentreNumber", false, {{"value", I}, {"text", Kind::Utf16Text}}},
        {"SMSSrv_SMSRecordSetGetRecordCount", true, {{"count", I}}},
        {"SMSSrv_GetRecordInfo", true, {{"info1", I}, {"info2", I}}},
        {"PBSrv_PBGetMemAbility", false, {{"used", I}, {"total", I}}},
        {"PBSrv_GetSize", true, {{"value", I}}},
        {"PBSrv_GetCapacity", true, {{"value", I}}},
        {"NetSrv_GetAccessTechnology", false, {{"nAcT", I}}},
        {"NetSrv_GetRadioSignal", false, {{"nLteSinr", I}, {"nNrRsrp", I}, {"nNrRsrq", I}, {"nNrSinr", I}}},
        {"NetSrv_GetRadioCells", false, {{"cells", Kind::CellList}, {"nNeighboursListed", I}}},
    };
}

} // namespace

const std::vector<ProfileSchema::Function>& ProfileSchema::functions()
{
    // Built at first use, under the language's guarantee that only one thread initialises a local
    // static. The table is not changed afterwards, so the row pointers function() hands out stay
    // valid.
    static const std::vector<Function> table = buildFunctions();
    return table;
}

// Null means the name is no device function, which validate() reports and DeviceProfile::entry()
// treats as not keyed.
const ProfileSchema::Function* ProfileSchema::function(const QString& name)
{
    for (const Function& function : functions()) {
        if (name == QLatin1String(function.name))
            return &function;
    }
    return nullptr;
}

int ProfileSchema::failureReason(const QString& name)
{
    for (const ReasonName& known : kReasonNames) {
        if (name == QLatin1String(known.name))
            return known.reason;
    }
    // Doubles as the sign of an unknown name, which is how checkReason() recognises one.
    return KORA_REASON_NONE;
}

// A single decimal key is enough. An empty object is not keyed, so it counts as a plain answer for
// all selectors.
bool ProfileSchema::isSelectorKeyed(const QJsonObject& entry)
{
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (isSelectorKey(it.key()))
            return true;
    }
    return false;
}

// Joins the signed minimum to the unsigned maximum of each width, so a bit pattern may be written
// either way: for Short, -1 and 65535 both stand for the same 16 bits.
void ProfileSchema::range(Kind kind, qint64* minimum, qint64* maximum)
{
    switch (kind) {
    case Kind::Short:
        *minimum = SHRT_MIN;
        *maximum = USHRT_MAX;
        break;
    case Kind::UChar:
        *minimum = SCHAR_MIN;
        *maximum = UCHAR_MAX;
        break;
    // Int and UInt share this span, -2147483648..4294967295. The text and list kinds would land
    // here as well, but checkOutValue() sends them elsewhere first.
    default:
        *minimum = INT_MIN;
        *maximum = UINT_MAX;
        break;
    }
}

// Stops at the first problem. No member is required, so an empty object is sound.
QString ProfileSchema::validate(const QJsonObject& root)
{
    for (auto it = root.begin(); it != root.end(); ++it) {
        bool knownHostMember = false;
        QString problem = checkHostMember(it.key(), it.value(), &knownHostMember);
        // For an unknown host name the text from checkHostMember() is empty and says nothing yet;
        // the device table decides, and both branches replace it.
        if (!knownHostMember) {
            if (const Function* device = function(it.key()))
                problem = checkFunction(*device, it.value(), it.key());
            else
                problem = quoted(it.key(), QStringLiteral("unknown member name"));
        }
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}
