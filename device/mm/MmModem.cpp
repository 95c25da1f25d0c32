// KORA_ operations over ModemManager's objects, read from the store's latest reading. No call here
// talks to D-Bus: only the very first one waits, once, for the store's first reading.
#include "MmModem.h"

#include "CallFailure.h"
#include "DeviceText.h"
#include "DeviceLog.h"
#include "MmCells.h"
#include "MmMapping.h"
#include "MmNames.h"
#include "MmObjectStore.h"

#include <QDebug>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

using namespace MmNames;
using namespace DeviceResult;

const int kDevStatusReady = 3;
const int kApplicationPort = 2;
const int kIccidFile = 1;
// The longest the constructor blocks its caller while waiting for the store.
const int kFirstReadingMs = 3000;
const short kBerNotKnown = 99;
const int kLocationKey3gpp = 1;
const int kStateEnabled = 6; // MMModemState: enabled, and searching, registered, connected ...
const int kStateDisabled = 3;
const int kStateDisabling = 4;
// The same bits as kUmtsAll in MmMapping.cpp; the two have to agree, or signalQuality would name
// the wrong reason.
const unsigned kAccessUmtsAll = (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9); // UMTS .. HSPA+
const unsigned kAccess5gnr = 1u << 15;
// A 5G tracking area has 24 bits, which is six hexadecimal digits.
const int kNrTacDigits = 6;

// What follows the first colon is appended to the path prefix, so a setting ending in ":2" names
// modem 2. Without a colon the path is empty, which lets View choose the modem.
QString modemPathOf(const QByteArray& setting)
{
    const int colon = setting.indexOf(':');
    return colon < 0 ? QString() : kModemPrefix + QString::fromLatin1(setting.mid(colon + 1));
}

// Only the exact word "session" selects the session bus; an unset or misspelt variable means the
// system bus.
QDBusConnection::BusType busFromEnvironment()
{
    return qgetenv("DIAG_MM_BUS") == "session" ? QDBusConnection::SessionBus : QDBusConnection::SystemBus;
}

// The prefix is cut off by its length and not compared, so callers that walk over all objects also
// check for the kModem interface. -1 means the rest is not a number.
int modemNumber(const QString& path)
{
    bool ok = false;
    const int number = path.mid(kModemPrefix.size()).toInt(&ok);
    return ok ? number : -1;
}

// "it has 0 (LT4G-M2, 356938035643809), 2 (...)": what a person may choose instead.
QString modemList(const MmObjectStore::Reading& reading)
{
    // Keyed by number, so the text lists modem 2 before modem 10.
    QMap<int, QString> modems;
    for (auto it = reading.objects.begin(); it != reading.objects.end(); ++it) {
        const int number = modemNumber(it.key());
        const QVariantMap modem = it.value().value(kModem);
        if (number >= 0 && !modem.isEmpty())
            modems.insert(number, QStringLiteral("%1 (%2, %3)")
                                      .arg(number)
                                      .arg(modem.value(QStringLiteral("Model")).toString(),
                                           modem.value(QStringLiteral("EquipmentIdentifier")).toString()));
    }
    if (modems.isEmpty())
        return QStringLiteral("it manages none");
    return QStringLiteral("it has ") + QStringList(modems.values()).join(QStringLiteral(", "));
}

// The code of a value that is not there, with the reason the caller may ask for.
int notKnownBecause(int reason)
{
    // The reason has to be recorded before the operation returns, since the return code alone only
    // says that the value is not known.
    CallFailure::explain(reason);
    return NotKnown;
}

// The library's text rule: cut to size bytes (never inside a character), NUL-terminated only when it fits.
void copyText(const QString& text, char* buffer, int size)
{
    // A null buffer or a size of 0 writes nothing, which lets the operations pass their callers'
    // pointers straight through.
    if (!buffer || size <= 0)
        return;
    const QByteArray bytes = text.toUtf8();
    const int length = DeviceText::fittingLength(bytes, size);
    std::memcpy(buffer, bytes.constData(), size_t(length));
    if (length < size)
        buffer[length] = '\0';
}

// False both for a missing value and for one that does not convert. In the second case *number has
// been overwritten, so callers must test the result before using it.
bool numberOf(const QVariant& value, double* number)
{
    if (!value.isValid())
        return false;
    bool ok = false;
    *number = value.toDouble(&ok);
    return ok;
}

} // namespace

// One modem's objects in one reading.
class MmModem::View
{
public:
    // The view keeps its own copy of the reading, so all values one operation takes from it belong
    // together even if the store gets a new reading meanwhile.
    View(MmObjectStore::Reading reading, const QString& wanted)
        : m_reading(std::move(reading))
    {
        // The wanted modem, or else the lowest-numbered one.
        int lowest = -1;
        // With a wanted path only that exact object matches. Otherwise lowest follows the smallest
        // number so far: modems 3, 1 and 2 in this order leave modem 1 chosen.
        for (auto it = m_reading.objects.begin(); it != m_reading.objects.end(); ++it) {
            // The reading also holds SIM, bearer and message objects, which lack this interface.
            if (!it.value().contains(kModem))
                continue;
            const int number = modemNumber(it.key());
            const bool chosen = wanted.isEmpty() ? number >= 0 && (lowest < 0 || number < lowest) : it.key() == wanted;
            if (chosen) {
                lowest = number;
                m_path = it.key();
            }
        }
    }

    const MmObjectStore::Reading& reading() const { return m_reading; }
    // m_path stays empty when no modem matched. The lookups below then find nothing and give empty
    // values, so operations test this first to return NoAnswer.
    bool present() const { return !m_path.isEmpty(); }
    // The number mmcli -L shows.
    int listedNumber() const { return modemNumber(m_path); }
    // Tells a modem that lacks a feature (NotAvailable) from one whose value is just empty at the
    // moment (NotKnown).
    bool has(const QString& interface) const { return object(m_path).contains(interface); }
    // A missing object, interface or property gives an invalid QVariant at the end of the chain,
    // never an error. Through number() that reads as 0 and through text() as an empty string.
    QVariant get(const QString& interface, const QString& name) const
    {
        return object(m_path).value(interface).value(name);
    }
    QString text(const QString& interface, const QString& name) const { return get(interface, name).toString(); }
    unsigned number(const QString& interface, const QString& name) const { return get(interface, name).toUInt(); }

    // Uses the first SIM path only. Invalid without a SIM, and also when the SIM's own object is
    // not in the reading.
    QVariant sim(const QString& name) const
    {
        const QStringList paths = MmValue::paths(get(kModem, QStringLiteral("Sim")));
        return paths.isEmpty() ? QVariant() : object(paths.first()).value(kSim).value(name);
    }

    // The properties of the first connected bearer; empty when none is connected.
    QVariantMap connectedBearer() const
    {
        // Bearers that are listed but not connected are passed over, so their old settings are
        // never reported as current.
        for (const QString& path : MmValue::paths(get(kModem, QStringLiteral("Bearers")))) {
            const QVariantMap bearer = object(path).value(kBearer);
            if (bearer.value(QStringLiteral("Connected")).toBool())
                return bearer;
        }
        return QVariantMap();
    }

    // One entry for each listed path, in the same order. A message whose properties are not in the
    // reading gives an empty map, and messageCount depends on seeing it.
    QList<QVariantMap> messages() const
    {
        QList<QVariantMap> list;
        for (const QString& path : MmValue::paths(get(kMessaging, QStringLiteral("Messages"))))
            list.append(object(path).value(kSms));
        return list;
    }

    bool location(MmMapping::Location* out) const
    {
        // The location dictionary is keyed by source number, here in text form. Without a 3GPP
        // entry the text is empty, has fewer than four fields and makes MmMapping::location return
        // false.
        const QVariantMap sources = get(kLocation, QStringLiteral("Location")).toMap();
        return MmMapping::location(sources.value(QString::number(kLocationKey3gpp)).toString(), out);
    }

    // One technology's extended signal values (rssi, rscp, ecio, rsrp, rsrq ...), empty without them.
    QVariantMap signal(const QString& technology) const { return get(kSignal, technology).toMap(); }

    // Modem.GetCellInfo's last answer: false, and the error's name, where there is no list.
    bool cells(QVariantList* list, QString* error = nullptr) const
    {
        // The store keeps the cell list in the reading as if it were one more interface of the
        // modem, with "cells" or "error" as its properties.
        const QVariantMap answer = object(m_path).value(kCellInfo);
        if (error)
            *error = answer.value(QStringLiteral("error")).toString();
        // Tested by key and not by content: an empty list is still an answer and returns true.
        if (!answer.contains(QStringLiteral("cells")))
            return false;
        *list = answer.value(QStringLiteral("cells")).toList();
        return true;
    }

    bool isCdma() const { return MmMapping::isCdma(number(kModem, QStringLiteral("CurrentCapabilities"))); }

    // Whether what the modem last measured still holds: a modem that is not enabled keeps its old
    // signal and cell, and a quality not recent (after a restart, say) is not this moment's.
    // Why a signal value is not there, for the caller that asks (KORA_DevSrv_TakeFailureReason):
    // otherTechnology when the value belongs to a technology the modem is not on.
    int missingSignalBecause(bool otherTechnology) const
    {
        // The order matters. A disabled modem explains every missing value, so it comes first; a
        // different technology explains a gap better than a refusal or silence does.
        if (disabled())
            return KORA_REASON_MODEM_DISABLED;
        if (otherTechnology)
            return KORA_REASON_OTHER_TECHNOLOGY;
        return m_reading.refused.contains(kSignal) ? KORA_REASON_NOT_AUTHORISED : KORA_REASON_NO_ANSWER;
    }
    unsigned technologies() const { return number(kModem, QStringLiteral("AccessTechnologies")); }
    // Covers the step down to disabled as well. A missing state reads as 0 and does not count as
    // disabled.
    bool disabled() const
    {
        const int state = get(kModem, QStringLiteral("State")).toInt();
        return state == kStateDisabled || state == kStateDisabling;
    }

    // The quality is a pair of percentage and "recent" flag. State 8 with (70, true) is measuring;
    // (70, false) is not, nor is any state below 6. Signal, cell and area values are reported only
    // while this holds.
    bool measuring() const
    {
        const QVariantList quality = get(kModem, QStringLiteral("SignalQuality")).toList();
        return get(kModem, QStringLiteral("State")).toInt() >= kStateEnabled && quality.size() == 2
               && quality.at(1).toBool();
    }

private:
    // An empty result for an unknown path is what allows the chained lookups above.
    MmInterfaces object(const QString& path) const { return m_reading.objects.value(path); }

    MmObjectStore::Reading m_reading;
    QString m_path;
};

MmModem::MmModem(const QByteArray& setting)
    : m_wantedPath(modemPathOf(setting))
    , m_bus(busFromEnvironment())
{
    // A host other than diagnostics-host (which refuses it) may pass a misspelt bus on.
    const QByteArray bus = qgetenv("DIAG_MM_BUS");
    // Nothing else can reach m_lastSaid yet, as the store does not exist, so this call needs no
    // lock.
    if (!bus.isEmpty() && bus != "session" && bus != "system")
        sayOnce(QStringLiteral("DIAG_MM_BUS=%1 is neither session nor system: asking on the system bus")
                    .arg(QString::fromLocal8Bit(bus)));
    // The callback captures this and uses m_store through view(). Creating and starting the store
    // are therefore two steps: m_store is already set when the first reading arrives.
    m_store = std::make_unique<MmObjectStore>(m_bus, m_wantedPath, [this] { onReadingChanged(); });
    m_store->start();
    const bool read = m_store->waitForFirstReading(kFirstReadingMs);
    // Locked only after the wait. onReadingChanged takes the same mutex and would be held up for
    // the whole wait otherwise.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!read)
        sayOnce(QStringLiteral("ModemManager does not answer on the %1").arg(QLatin1String(MmObjectStore::busName(m_bus))));
}

MmModem::~MmModem() = default;

// True only while the daemon runs and answers, so a stopped or silent daemon is not taken for a
// missing modem. Without a configured modem it is false.
bool MmModem::wantedModemMissing() const
{
    const View now = view();
    return !m_wantedPath.isEmpty() && now.reading().running && now.reading().answering && !now.present();
}

// Each call copies the store's latest reading. An operation should take one view and keep it,
// because two calls may see different readings.
MmModem::View MmModem::view() const
{
    return View(m_store->reading(), m_wantedPath);
}

// Remembers only the latest line: A, A, B, A is logged as A, B, A. m_lastSaid is shared with
// onReadingChanged, so callers hold m_mutex once the store has started.
void MmModem::sayOnce(const QString& line)
{
    if (line == m_lastSaid)
        return;
    m_lastSaid = line;
    qCWarning(lcDeviceMm, "device library: %s", qUtf8Printable(line));
}

void MmModem::sayRefusal(const QHash<QString, QString>& refused)
{
    // Values that stay Unknown for a reason a person can change: said once, naming what to allow.
    QStringList values;
    // refused maps an interface to the action that would allow it. Two interfaces may share one
    // action, which is then named once while both groups of values are listed.
    QStringList actions;
    if (refused.contains(kSignal)) {
        values << QStringLiteral("RSSI, signal strength, RSCP, Ec/Io, RSRP, RSRQ");
        actions << refused.value(kSignal);
    }
    if (refused.contains(kLocation)) {
        values << QStringLiteral("LAC, cell ID");
        if (!actions.contains(refused.value(kLocation)))
            actions << refused.value(kLocation);
    }
    if (refused.contains(kCellInfo)) {
        values << QStringLiteral("PCI, carriers, cells");
        if (!actions.contains(refused.value(kCellInfo)))
            actions << refused.value(kCellInfo);
    }
    if (values.isEmpty())
        return;
    // Everything goes into a single line on purpose. Separate lines would replace each other in
    // m_lastSaid and be logged again with every reading.
    sayOnce(QStringLiteral("ModemManager does not authorise this user for %1: %2 stay Unknown (an active desktop "
                           "session or a polkit rule allows it; see diagnostics-host(1))")
                .arg(actions.join(QStringLiteral(" and ")), values.join(QStringLiteral(", "))));
}

// Runs for each new reading: logs what keeps values away and passes the modem's presence on to the
// listeners.
void MmModem::onReadingChanged()
{
    const View now = view();
    std::lock_guard<std::mutex> lock(m_mutex);
    const QLatin1String bus(MmObjectStore::busName(m_bus));
    qCDebug(lcDeviceMm) << "reading of the" << bus << "connected" << now.reading().connected << "running"
                        << now.reading().running << "answering" << now.reading().answering << "modem present"
                        << now.present();
    // Goes from the most basic obstacle to the most specific, and each test assumes the ones
    // before it passed, so one reading logs at most one cause. When nothing is wrong the
    // remembered line is cleared, and the same trouble is reported again if it returns.
    if (!now.reading().connected)
        sayOnce(QStringLiteral("ModemManager: cannot connect to the %1").arg(bus));
    else if (!now.reading().running)
        sayOnce(QStringLiteral("ModemManager is not running on the %1").arg(bus));
    else if (!now.reading().answering)
        sayOnce(QStringLiteral("ModemManager does not answer on the %1").arg(bus));
    else if (!now.present())
        sayOnce(m_wantedPath.isEmpty() ? QStringLiteral("ModemManager manages no modem")
                                       : QStringLiteral("ModemManager has no modem %1; %2")
                                             .arg(m_wantedPath.mid(kModemPrefix.size()))
                                             .arg(modemList(now.reading())));
    else if (now.disabled())
        sayOnce(QStringLiteral("modem %1 (%2) is disabled: its network, signal and cell values stay Unknown until it "
                               "is enabled (mmcli -m %1 -e)")
                    .arg(now.listedNumber())
                    .arg(now.text(kModem, QStringLiteral("Model"))));
    else if (!now.reading().refused.isEmpty())
        sayRefusal(now.reading().refused);
    else
        m_lastSaid.clear();
    // Set on every reading, whichever branch ran above, and still under the lock, so that changes
    // are handed on in order.
    m_availability.set(now.present());
}

// ---- events ----

int MmModem::registerCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    // A null callback is accepted and ignored: it adds no listener and does not wake the store.
    if (!callback)
        return Success;
    // Has to be read before add(), after which the count is no longer 0. The first listener
    // resumes the store, the counterpart of restore() in unregisterCallback.
    const bool first = DeviceEvents::instance().count() == 0;
    DeviceEvents::instance().add(audience, callback);
    m_availability.listenerAdded(); // a new listener is told at once that the modem is there
    if (first)
        m_store->resume(); // what the last listener's going put back is needed again
    return Success;
}

int MmModem::unregisterCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    if (callback)
        DeviceEvents::instance().remove(audience, callback);
    m_availability.listenerRemoved();
    // The last user gone: what the store changed in ModemManager is put back now, not at exit.
    if (DeviceEvents::instance().count() == 0)
        m_store->restore();
    return Success;
}

// ---- device service ----

int MmModem::devStatus(int* pStatus)
{
    // Absence of the modem is NoAnswer here and in the operations below. Output pointers may be
    // null, in which case the call only tells whether the value exists.
    if (!view().present())
        return NoAnswer;
    if (pStatus)
        *pStatus = kDevStatusReady;
    return Success;
}

// Writes 1 for a CDMA product and 0 for any other, judged by the modem's current capabilities.
int MmModem::productType(int* pType)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (pType)
        *pType = modem.isCdma() ? 1 : 0;
    return Success;
}

// A SIM path is enough. The card's own properties are not consulted, so a card still waiting for
// its PIN counts as present.
int MmModem::simStatus(int* pStatus)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (MmValue::paths(modem.get(kModem, QStringLiteral("Sim"))).isEmpty())
        return NotKnown; // no card, or not read yet
    if (pStatus)
        *pStatus = 1;
    return Success;
}

// Needs the SIM's own object in the reading, not just its path; until then the text is empty and
// szImsi stays untouched.
int MmModem::imsi(char* szImsi)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    const QString text = modem.sim(QStringLiteral("Imsi")).toString();
    if (text.isEmpty())
        return NotKnown;
    copyText(text, szImsi, KORA_IMSI_SIZE);
    return Success;
}

// Only selector 0 is served. The three unnamed outputs are left as the caller set them.
int MmModem::pinStatus(unsigned char ucSelector, unsigned int* pStatus, unsigned char*, unsigned char*, unsigned char*)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (ucSelector != 0)
        return NotAvailable;
    // A missing UnlockRequired reads as 0, which is "unknown" and so ends in NotKnown. A PUK lock,
    // 4, is reported as 3.
    unsigned status = 0;
    if (!MmMapping::pinStatus(modem.number(kModem, QStringLiteral("UnlockRequired")), &status))
        return NotKnown;
    if (pStatus)
        *pStatus = status;
    return Success;
}

int MmModem::userNumMemAbility(int* pValue1, int* pValue2, int* pValue3, int*, int*)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    // A modem without own numbers is a success with the values 0, 1 and 0, not an error. The two
    // unnamed outputs are not written.
    const int count = modem.get(kModem, QStringLiteral("OwnNumbers")).toStringList().size();
    // Entries, the index of the first one, entries to read.
    if (pValue1)
        *pValue1 = count;
    if (pValue2)
        *pValue2 = 1;
    if (pValue3)
        *pValue3 = count;
    return Success;
}

// nIndex counts from 1, as userNumMemAbility announces it.
int MmModem::readUserNumItem(int nIndex, UserNumItem* pItem)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    const QStringList numbers = modem.get(kModem, QStringLiteral("OwnNumbers")).toStringList();
    // The bounds must hold before at() below, which requires a valid index. With an empty list
    // every index is refused.
    if (nIndex < 1 || nIndex > numbers.size())
        return NotKnown;
    if (pItem) {
        const QString number = numbers.at(nIndex - 1);
        // The daemon gives no name for a number, so the field is set to an empty text and not left
        // with old content.
        copyText(QString(), pItem->szAlpha, int(sizeof pItem->szAlpha));
        pItem->nNumberType = number.startsWith(QLatin1Char('+')) ? 145 : 129; // international or not
        copyText(number, pItem->szNumber, KORA_USER_NUMBER_SIZE);
    }
    return Success;
}

// The firmware revision is required and the hardware revision optional: without it
// szHardwareVersion keeps what the caller put there.
int MmModem::firmwareVersion(VersionInfo* pVersion)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    const QString revision = modem.text(kModem, QStringLiteral("Revision"));
    if (revision.isEmpty())
        return NotKnown;
    if (pVersion) {
        copyText(revision, pVersion->szFirmwareVersion, KORA_VERSION_TEXT_SIZE);
        const QString hardware = modem.text(kModem, QStringLiteral("HardwareRevision"));
        if (!hardware.isEmpty())
            copyText(hardware, pVersion->szHardwareVersion, KORA_VERSION_TEXT_SIZE);
    }
    return Success;
}

int MmModem::imei(char* szImei)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    // An empty IMEI has two meanings. With the 3GPP interface it is not known yet; without the
    // interface this modem has none to give.
    const QString text = modem.text(k3gpp, QStringLiteral("Imei"));
    if (text.isEmpty())
        return modem.has(k3gpp) ? NotKnown : NotAvailable;
    copyText(text, szImei, KORA_IMEI_SIZE);
    return Success;
}

int MmModem::serialNumber(char* szSerialNumber)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    // The equipment identifier: IMEI, ESN or MEID, whichever identifies this modem.
    const QString text = modem.text(kModem, QStringLiteral("EquipmentIdentifier"));
    if (text.isEmpty())
        return NotKnown;
    copyText(text, szSerialNumber, KORA_SN_SIZE);
    return Success;
}

// Only the application port type is answered, with the modem's primary port. The port status is a
// fixed 1, written whenever a modem is present.
int MmModem::portInfo(int nPortType, DevicePortInfo* pPort)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (nPortType != kApplicationPort)
        return NotAvailable;
    if (pPort) {
        copyText(modem.text(kModem, QStringLiteral("PrimaryPort")), pPort->szPort, KORA_PORT_PATH_SIZE);
        pPort->nPortStatus = 1;
    }
    return Success;
}

// The name is the modem's model text as the daemon gives it.
int MmModem::deviceName(char* szDeviceName)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    const QString model = modem.text(kModem, QStringLiteral("Model"));
    if (model.isEmpty())
        return NotKnown;
    copyText(model, szDeviceName, KORA_DEVICE_NAME_SIZE);
    return Success;
}

// Needs the CDMA interface. One of the two identities is enough for success, and the other is then
// written as an empty text.
int MmModem::esn(EsnInfo* pEsn)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (!modem.has(kCdma))
        return NotAvailable;
    const QString esn = modem.text(kCdma, QStringLiteral("Esn"));
    const QString meid = modem.text(kCdma, QStringLiteral("Meid"));
    if (esn.isEmpty() && meid.isEmpty())
        return NotKnown;
    if (pEsn) {
        copyText(esn, pEsn->szEsn, KORA_ESN_TEXT_SIZE);
        copyText(meid, pEsn->szMeid, KORA_ESN_TEXT_SIZE);
    }
    return Success;
}

// Counts the serving cells of the last cell list. No list at all is NotAvailable; a list without a
// serving cell is NotKnown, so a success never reports 0.
int MmModem::numberOfCarrier(unsigned int* pCount)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    QVariantList cells;
    if (!modem.cells(&cells))
        return NotAvailable;
    const int count = MmCells::servingCount(cells);
    if (count == 0)
        return NotKnown;
    if (pCount)
        *pCount = unsigned(count);
    return Success;
}

// ---- network service ----

int MmModem::csRegState(RegStateInfo* pState)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    // Starts from zero and replaces the caller's whole record at the end. If the modem is not
    // measuring, the state is still reported, with report mode 0 and empty area and cell texts.
    RegStateInfo state{};
    if (modem.has(k3gpp)) {
        state.nRegState = MmMapping::registrationState(modem.number(k3gpp, QStringLiteral("RegistrationState")));
        MmMapping::Location location;
        if (modem.measuring() && modem.location(&location)) {
            // ModemManager keeps the area and cell itself: that is what report mode 2 gives.
            state.nReportMode = 2;
            // On LTE the LAC is usually 0, and area() then gives the tracking area in its place.
            copyText(QString::fromLatin1(location.area()), state.szLAC, KORA_REG_TEXT_SIZE);
            copyText(QString::fromLatin1(location.cell), state.szCellID, KORA_REG_TEXT_SIZE);
        }
    } else if (modem.has(kCdma)) {
        // A CDMA network's area is its system and network identity.
        state.nRegState = MmMapping::cdmaRegistrationState(modem.number(kCdma, QStringLiteral("Cdma1xRegistrationState")));
        state.nReportMode = 2;
        copyText(QString::number(modem.number(kCdma, QStringLiteral("Sid"))), state.szLAC, KORA_REG_TEXT_SIZE);
        copyText(QString::number(modem.number(kCdma, QStringLiteral("Nid"))), state.szCellID, KORA_REG_TEXT_SIZE);
    } else {
        return NotAvailable;
    }
    if (pState)
        *pState = state;
    return Success;
}

int MmModem::psRegState(RegStateInfo* pState)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    // Without the 3GPP interface the EV-DO state answers for packet data. It carries no area or
    // cell, and the report mode stays 0.
    if (!modem.has(k3gpp)) {
        if (!modem.has(kCdma))
            return NotAvailable;
        RegStateInfo state{};
        state.nRegState = MmMapping::cdmaRegistrationState(modem.number(kCdma, QStringLiteral("EvdoRegistrationState")));
        if (pState)
            *pState = state;
        return Success;
    }
    RegStateInfo state{};
    // One registration state covers every domain; on LTE the packet domain's area is the tracking area.
    state.nRegState = MmMapping::registrationState(modem.number(k3gpp, QStringLiteral("RegistrationState")));
    MmMapping::Location location;
    // Both conditions are needed: a modem that no longer measures may still hold the location of a
    // cell it has left.
    if (modem.measuring() && modem.location(&location)) {
        const unsigned technologies = modem.number(kModem, QStringLiteral("AccessTechnologies"));
        const bool lte = MmMapping::isLte(technologies);
        state.nReportMode = 2;
        // On LTE the tracking area is preferred even if a LAC is set, which is the difference from
        // csRegState. A tracking area of 0 falls back to area().
        QByteArray area = lte && MmMapping::isSet(location.tac) ? location.tac : location.area();
        if ((technologies & kAccess5gnr) && area == location.tac)
            area = area.rightJustified(kNrTacDigits, '0');
        copyText(QString::fromLatin1(area), state.szLAC, KORA_REG_TEXT_SIZE);
        copyText(QString::fromLatin1(location.cell), state.szCellID, KORA_REG_TEXT_SIZE);
    }
    if (pState)
        *pState = state;
    return Success;
}

// Nothing is sent to the modem. Modes 0 to 2 are accepted so that callers which set a mode first
// can go on; others are NotAvailable.
int MmModem::setCsRegReport(int nMode)
{
    // ModemManager chooses the modem's report mode itself; what mode 2 adds comes from its location.
    if (!view().present())
        return NoAnswer;
    return nMode >= 0 && nMode <= 2 ? Success : NotAvailable;
}

int MmModem::setPsRegReport(int nMode)
{
    return setCsRegReport(nMode);
}

int MmModem::psState(int* pState)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    // An invalid value means the property is not there at all, be it for want of the interface or
    // of the property; an unknown state is a value and gives NotKnown below.
    const QVariant state = modem.get(k3gpp, QStringLiteral("PacketServiceState"));
    if (!state.isValid())
        return NotAvailable;
    int attached = 0;
    if (!MmMapping::attachment(state.toUInt(), &attached))
        return NotKnown;
    if (pState)
        *pState = attached;
    return Success;
}

int MmModem::currentPlmn(int*, PlmnInfo* pPlmn)
{
    // The selection mode is not among ModemManager's properties: the mode is left as the caller set it.
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (!modem.has(k3gpp))
        return NotAvailable;
    const QString name = modem.text(k3gpp, QStringLiteral("OperatorName"));
    const QString code = modem.text(k3gpp, QStringLiteral("OperatorCode"));
    // Either the name or the code is enough. The one that is missing is written as an empty text.
    if (name.isEmpty() && code.isEmpty())
        return NotKnown;
    if (pPlmn) {
        copyText(name, pPlmn->szLongName, int(sizeof pPlmn->szLongName));
        copyText(code, pPlmn->szNumeric, int(sizeof pPlmn->szNumeric));
        // Without a recognised technology ucRAT keeps the caller's value, because 0 would mean
        // GSM.
        unsigned char rat = 0;
        if (MmMapping::ratByte(modem.number(kModem, QStringLiteral("AccessTechnologies")), &rat))
            pPlmn->ucRAT = rat;
    }
    return Success;
}

// Takes the RSSI from the extended signal values and converts it to the +CSQ level. For example,
// -85.5 dBm gives level 13.
int MmModem::rowRssi(RowRssiInfo* pRssi)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (!modem.measuring())
        return notKnownBecause(modem.missingSignalBecause(false));
    // Only a measured RSSI: the quality percent may come from another indicator altogether and gives
    // no level.
    short level = -1;
    // The first technology in this order with an RSSI in the measurable range wins; one that is
    // absent or out of range passes the turn to the next. The rounded value serves only for that
    // check.
    for (const char* technology : {"Lte", "Umts", "Gsm", "Cdma", "Evdo"}) {
        double dbm = 0;
        short whole = 0;
        if (numberOf(modem.signal(QLatin1String(technology)).value(QStringLiteral("rssi")), &dbm)
            && MmMapping::measured(MmMapping::Measure::Rssi, dbm, &whole)) {
            level = MmMapping::levelFromDbm(dbm);
            break;
        }
    }
    // levelFromDbm never goes below 0, so -1 can only mean that no technology gave a usable value.
    if (level < 0)
        return notKnownBecause(modem.missingSignalBecause(false));
    // Only GSM's error rate is a bit error rate; the others' are block or frame error rates.
    short ber = kBerNotKnown;
    double percent = 0;
    // Independent of the RSSI above. Without a GSM error rate, or with one that is no percentage,
    // ber stays at 99.
    if (numberOf(modem.signal(QStringLiteral("Gsm")).value(QStringLiteral("error-rate")), &percent))
        MmMapping::berLevel(percent, &ber);
    if (pRssi) {
        pRssi->sRSSI = level;
        pRssi->sQuality = ber;
    }
    return Success;
}

// Shared by signalQuality and lteSignalQuality: reads two values of one technology and writes
// either both or none. otherTechnology only affects the reason given for a missing value.
int MmModem::levelPair(const View& modem, const char* technology, bool otherTechnology, Level first, Level second)
{
    if (!modem.present())
        return NoAnswer;
    // Tested before measuring(), so a modem without extended signal values gets NotAvailable even
    // while it is disabled.
    if (!modem.has(kSignal))
        return NotAvailable;
    if (!modem.measuring())
        return notKnownBecause(modem.missingSignalBecause(otherTechnology));
    const QVariantMap signal = modem.signal(QLatin1String(technology));
    double firstValue = 0;
    double secondValue = 0;
    short firstWhole = 0;
    short secondWhole = 0;
    // Each value must be present, convert to a number and lie in its range. With an RSRP of -97.4
    // and an RSRQ of -11.2 the results are -98 and -12; if the RSRQ is missing, the RSRP is not
    // reported either.
    if (!numberOf(signal.value(QLatin1String(first.key)), &firstValue)
        || !numberOf(signal.value(QLatin1String(second.key)), &secondValue)
        || !MmMapping::measured(first.measure, firstValue, &firstWhole)
        || !MmMapping::measured(second.measure, secondValue, &secondWhole))
        return notKnownBecause(modem.missingSignalBecause(otherTechnology));
    // Both pointers are null when the caller passed no record; the result code is still valid
    // then.
    if (first.out && second.out) {
        *first.out = firstWhole;
        *second.out = secondWhole;
    }
    return Success;
}

int MmModem::signalQuality(SignalQualityInfo* pQuality)
{
    const View modem = view();
    // Technologies of 0 mean that none is known, which is no proof of another technology, so the
    // second test keeps that case out. An absent modem also reads as 0 and is dealt with in
    // levelPair.
    const bool otherTechnology = (modem.technologies() & kAccessUmtsAll) == 0 && modem.technologies() != 0;
    return levelPair(modem, "Umts", otherTechnology,
                     {"rscp", MmMapping::Measure::Rscp, pQuality ? &pQuality->sRSCP : nullptr},
                     {"ecio", MmMapping::Measure::EcIo, pQuality ? &pQuality->sEcIo : nullptr});
}

int MmModem::lteSignalQuality(LteSignalQualityInfo* pQuality)
{
    const View modem = view();
    // The same rule for LTE: a modem on UMTS only is on another technology, one that reports none
    // is not. LTE together with NR still counts as LTE.
    const bool otherTechnology = !MmMapping::isLte(modem.technologies()) && modem.technologies() != 0;
    return levelPair(modem, "Lte", otherTechnology,
                     {"rsrp", MmMapping::Measure::Rsrp, pQuality ? &pQuality->sRSRP : nullptr},
                     {"rsrq", MmMapping::Measure::Rsrq, pQuality ? &pQuality->sRSRQ : nullptr});
}

int MmModem::lteScInfo(LteScInfo* pInfo)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    // The cell list may outlast the connection it was read on, so an old cell is not reported once
    // the modem stops measuring.
    if (!modem.measuring())
        return notKnownBecause(modem.missingSignalBecause(false));
    QVariantList cells;
    if (!modem.cells(&cells))
        return NotAvailable;
    // lteServing leaves earfcn at 0 when the cell gives no channel; the caller's nEARFCN is then
    // kept. The cell id is always set when it returns true.
    int pci = 0;
    int earfcn = 0;
    if (!MmCells::lteServing(cells, &pci, &earfcn))
        return NotKnown;
    if (pInfo) {
        pInfo->nPCI = pci;
        if (earfcn != 0)
            pInfo->nEARFCN = earfcn;
    }
    return Success;
}

// Gives the IPv4 address of the first connected bearer. The first two arguments are not used,
// since the bearer alone decides. Without a connected bearer the lookups end in an empty text.
int MmModem::ipAddress(const char*, const char*, char* szBuffer, int nSize)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    const QString address = modem.connectedBearer().value(QStringLiteral("Ip4Config")).toMap().value(QStringLiteral("address")).toString();
    if (address.isEmpty())
        return NotKnown;
    copyText(address, szBuffer, nSize);
    return Success;
}

int MmModem::dns(const char*, const char*, char* szBuffer, int nSize)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    const QVariantMap config = modem.connectedBearer().value(QStringLiteral("Ip4Config")).toMap();
    QStringList servers;
    // Keeps the daemon's order and skips empty entries, so two servers under dns1 and dns3 are
    // joined without a gap.
    for (const char* key : {"dns1", "dns2", "dns3"}) {
        const QString server = config.value(QLatin1String(key)).toString();
        if (!server.isEmpty())
            servers.append(server);
    }
    if (servers.isEmpty())
        return NotKnown;
    copyText(servers.join(QStringLiteral(", ")), szBuffer, nSize);
    return Success;
}

// The only card file served is the ICCID, taken from the SIM object's identifier and not read from
// the card here.
int MmModem::efFile(int nFile, char* szBuffer)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (nFile != kIccidFile)
        return NotAvailable;
    const QString iccid = modem.sim(QStringLiteral("SimIdentifier")).toString();
    if (iccid.isEmpty())
        return NotKnown;
    copyText(iccid, szBuffer, KORA_EF_FILE_SIZE);
    return Success;
}

// ---- messages and phonebook ----

int MmModem::smsCentre(int*, unsigned short*, int)
{
    return view().present() ? NotAvailable : NoAnswer;
}

// Counts the messages whose storage equals nStorage. An empty message list is a success with 0.
int MmModem::messageCount(int* pCount, int nStorage)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (!modem.has(kMessaging))
        return NotAvailable;
    // The library's stores 1 (card) and 2 (device) are MMSmsStorage's SM and ME.
    if (nStorage != 1 && nStorage != 2)
        return NotAvailable;
    int count = 0;
    for (const QVariantMap& message : modem.messages()) {
        // Not read (yet, or beyond what the library reads of a long list): the count would be a guess.
        if (message.isEmpty())
            return NotKnown;
        // A single unread message makes the whole count unknown, even if it may belong to the
        // other store, so this line is reached only with properties present.
        count += message.value(QStringLiteral("Storage")).toInt() == nStorage ? 1 : 0;
    }
    if (pCount)
        *pCount = count;
    return Success;
}

int MmModem::messageInfo(int*, int*, int)
{
    // ModemManager lists the stored messages but not how many a store can hold.
    return view().present() ? NotAvailable : NoAnswer;
}

int MmModem::phonebookAbility(int*, int*)
{
    return view().present() ? NotAvailable : NoAnswer;
}

int MmModem::phonebookSize(int, int*)
{
    return view().present() ? NotAvailable : NoAnswer;
}

int MmModem::phonebookCapacity(int, int*)
{
    return view().present() ? NotAvailable : NoAnswer;
}

// ---- host plugin stand-ins ----

int MmModem::serviceName(QString* pName)
{
    // The operator's name is preferred and its numeric code is the substitute, so a network
    // without a name still shows something.
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    QString name = modem.text(k3gpp, QStringLiteral("OperatorName"));
    if (name.isEmpty())
        name = modem.text(k3gpp, QStringLiteral("OperatorCode"));
    if (name.isEmpty())
        return NotKnown;
    if (pName)
        *pName = name;
    return Success;
}

int MmModem::networkType(QString* pType)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    // An empty name stands for "no technology recognised" and is turned into NotKnown; *pType is
    // not cleared.
    const QString type = MmMapping::networkTypeName(modem.number(kModem, QStringLiteral("AccessTechnologies")));
    if (type.isEmpty())
        return NotKnown;
    if (pType)
        *pType = type;
    return Success;
}

// Tests the LTE bit alone, so LTE with an NR carrier is true and standalone NR is false. Without a
// modem the answer is false.
bool MmModem::isLteNetwork()
{
    const View modem = view();
    return modem.present() && MmMapping::isLte(modem.number(kModem, QStringLiteral("AccessTechnologies")));
}

int MmModem::profileApn(const QString& profileName, QString* pApn)
{
    // The modem's own: the connected bearer's, else what it attaches to LTE with; else the host's
    // setting, where one was given.
    const View modem = view();
    // There is no check for a present modem here: without one both lookups give an empty text, and
    // the base class can still answer from the host's setting.
    QString apn = modem.connectedBearer().value(QStringLiteral("Properties")).toMap().value(QStringLiteral("apn")).toString();
    if (apn.isEmpty())
        apn = modem.get(k3gpp, QStringLiteral("InitialEpsBearerSettings")).toMap().value(QStringLiteral("apn")).toString();
    // Only this fallback uses profileName; an APN that comes from the modem is returned whatever
    // profile was asked for.
    if (apn.isEmpty())
        return DeviceBackend::profileApn(profileName, pApn);
    if (pApn)
        *pApn = apn;
    return Success;
}

// ---- radio values beyond the host library's ----

int MmModem::accessTechnology(int* pAcT)
{
    // Finer than the ucRAT byte of currentPlmn: LTE with NR is 13 here and 11 there, and HSPA is 6
    // instead of 2.
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    int act = 0;
    if (!MmMapping::accessTechnology(modem.number(kModem, QStringLiteral("AccessTechnologies")), &act))
        return NotKnown;
    if (pAcT)
        *pAcT = act;
    return Success;
}

// Reads up to four LTE and NR levels in tenths. One usable value is enough for success, unlike
// levelPair, which needs both of its values.
int MmModem::radioSignal(RadioSignalInfo* pSignal)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (!modem.measuring())
        return notKnownBecause(modem.missingSignalBecause(false));
    if (!modem.has(kSignal))
        return NotAvailable;
    const QVariantMap lte = modem.signal(QStringLiteral("Lte"));
    const QVariantMap nr = modem.signal(QStringLiteral("Nr5g"));
    // Collected in a local record first, so the caller's record is not touched unless the call
    // succeeds.
    RadioSignalInfo read{KORA_NO_VALUE, KORA_NO_VALUE, KORA_NO_VALUE, KORA_NO_VALUE};
    // The daemon's "snr" is the signal to noise ratio its modem measures on the reference signals.
    const struct
    {
        // A reference into lte or nr above, and field points into read, so these locals have to be
        // declared before the table and outlive it.
        const QVariantMap& source;
        const char* key;
        double minimum;
        double maximum;
        int* field;
    } levels[] = {{lte, "snr", -50.0, 80.0, &read.nLteSinr},
                  {nr, "rsrp", -200.0, 0.0, &read.nNrRsrp},
                  {nr, "rsrq", -50.0, 50.0, &read.nNrRsrq},
                  {nr, "snr", -50.0, 80.0, &read.nNrSinr}};
    bool any = false;
    for (const auto& level : levels) {
        double value = 0;
        // tenths() stands before "|| any" so that it runs for every level; the other way round,
        // the first success would skip all later values. An NR RSRP of -95.4 is stored as -954.
        if (numberOf(level.source.value(QLatin1String(level.key)), &value))
            any = MmMapping::tenths(value, level.minimum, level.maximum, level.field) || any;
    }
    if (!any)
        return notKnownBecause(modem.missingSignalBecause(false));
    if (pSignal) {
        // Copies only the fields that were read, so the others keep the caller's presets.
        for (int RadioSignalInfo::*field :
             {&RadioSignalInfo::nLteSinr, &RadioSignalInfo::nNrRsrp, &RadioSignalInfo::nNrRsrq, &RadioSignalInfo::nNrSinr}) {
            if (read.*field != KORA_NO_VALUE)
                pSignal->*field = read.*field;
        }
    }
    return Success;
}

int MmModem::radioCells(RadioCellList* pList)
{
    const View modem = view();
    if (!modem.present())
        return NoAnswer;
    if (!modem.measuring())
        return notKnownBecause(modem.missingSignalBecause(false));
    QVariantList cells;
    QString error;
    // No list has three causes. A refusal is also recorded as the reason; any error name gives
    // NotAvailable, and no error name means there is no answer yet, hence NotKnown.
    if (!modem.cells(&cells, &error)) {
        if (modem.reading().refused.contains(kCellInfo))
            CallFailure::explain(KORA_REASON_NOT_AUTHORISED);
        return error.isEmpty() ? NotKnown : NotAvailable;
    }
    // toList writes only what the cells give, so the records have to be preset by the caller. An
    // empty list is a success with a count of 0.
    if (pList)
        MmCells::toList(cells, pList);
    return Success;
}
