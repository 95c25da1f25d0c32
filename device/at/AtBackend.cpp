// The AT backend: each device library function passed to the port's modem, the status bar's network
// from +COPS, and the monitor thread that owns the port of the latest modem. Settings come from the
// environment once per port: DIAG_AT_TIMEOUT_MS (command deadline, default 3000) and DIAG_AT_READING_MS
// (between passes of the reading while the modem is used, default 1000; 0: only the first reading).
#include "AtBackend.h"

#include "CallFailure.h"
#include "DeviceResult.h"
#include "DeviceText.h"

#include <QString>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace
{

const auto kIdlePeriod = std::chrono::milliseconds(200);
const unsigned char kNoRat = 0xff;

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

AtModem::Settings settingsFromEnvironment()
{
    AtModem::Settings settings;
    const int commandMs = environmentNumber("DIAG_AT_TIMEOUT_MS", 0);
    if (commandMs > 0) {
        settings.timing.commandMs = commandMs;
        settings.timing.simFileMs = commandMs * 3;
        settings.timing.resyncMs = commandMs;
        settings.timing.busyPauseMs = std::min(settings.timing.busyPauseMs, std::max(1, commandMs / 4));
        settings.reopenIntervalMs = std::min(settings.reopenIntervalMs, commandMs * 2);
    }
    settings.readingPeriodMs = environmentNumber("DIAG_AT_READING_MS", settings.readingPeriodMs);
    return settings;
}

// The status bar's words for the access technology of +COPS (as ucRAT gives it).
QString networkTypeName(unsigned char rat)
{
    switch (rat) {
    case 0: // GSM
    case 1: // GSM compact
        return QStringLiteral("GSM");
    case 2: // UTRAN, HSPA included
        return QStringLiteral("WCDMA");
    case 3:
        return QStringLiteral("EDGE");
    case 7:  // E-UTRAN
    case 10: // E-UTRAN on a 5G core
    case 13: // E-UTRAN with NR beside it
        return QStringLiteral("LTE");
    case 11: // NR on a 5G core
    case 12: // NG-RAN
        return QStringLiteral("NR");
    default:
        return QString();
    }
}

// The owner thread of the latest port's modem: the only thread that talks to a modem. A modem that an
// earlier port setting chose is let go (its port closed) when a newer one takes over.
struct Monitor
{
    std::mutex mutex;
    std::condition_variable wake;
    AtModem* current = nullptr;
    std::thread thread;
    bool stopping = false;
    bool woken = false;

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        AtModem* served = nullptr;
        bool more = false;
        while (!stopping) {
            if (!more)
                wake.wait_for(lock, kIdlePeriod, [this] { return stopping || woken; });
            woken = false;
            if (stopping || !current)
                continue;
            AtModem* modem = current;
            lock.unlock();
            if (served && served != modem)
                served->release();
            served = modem;
            more = modem->work();
            lock.lock();
        }
    }

    void poke()
    {
        std::lock_guard<std::mutex> lock(mutex);
        woken = true;
        wake.notify_all();
    }

    void watch(AtModem* modem)
    {
        std::lock_guard<std::mutex> lock(mutex);
        current = modem;
        if (!thread.joinable() && !stopping)
            thread = std::thread(&Monitor::run, this);
    }
};

Monitor& monitor()
{
    static Monitor* instance = new Monitor;
    return *instance;
}

struct StopAtUnload
{
    ~StopAtUnload() { AtBackend::shutdown(); }
};
StopAtUnload g_stopAtUnload;

} // namespace

AtBackend::AtBackend(const QByteArray& path)
    : m_modem(path, settingsFromEnvironment())
{
    m_modem.setWake([] { monitor().poke(); });
    monitor().watch(&m_modem);
}

void AtBackend::shutdown()
{
    Monitor& state = monitor();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.stopping = true;
    if (state.current)
        state.current->stop(); // a pass under way ends after its current command
    state.wake.notify_all();
    if (!state.thread.joinable())
        return;
    std::thread thread = std::move(state.thread);
    lock.unlock();
    thread.join();
}

int AtBackend::failureReason(int code) const
{
    // What the standard AT commands cannot ask for at all, as against a modem that did not answer.
    return code == DeviceResult::NotAvailable ? KORA_REASON_NOT_OVER_AT : KORA_REASON_NO_ANSWER;
}

int AtBackend::registerCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    return m_modem.registerCallback(audience, callback);
}

int AtBackend::unregisterCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    return m_modem.unregisterCallback(audience, callback);
}

int AtBackend::devStatus(int* pStatus)
{
    return m_modem.devStatus(pStatus);
}

int AtBackend::productType(int* pType)
{
    return m_modem.productType(pType);
}

int AtBackend::customizeName(char*)
{
    return m_modem.notAvailable();
}

int AtBackend::simStatus(int* pStatus)
{
    return m_modem.simStatus(pStatus);
}

int AtBackend::imsi(char* szImsi)
{
    return m_modem.imsi(szImsi);
}

int AtBackend::pinStatus(unsigned char ucSelector, unsigned int* pStatus, unsigned char*, unsigned char*,
                         unsigned char*)
{
    return m_modem.pinStatus(ucSelector, pStatus);
}

int AtBackend::userNumMemAbility(int* pValue1, int* pValue2, int* pValue3, int*, int*)
{
    return m_modem.userNumMemAbility(pValue1, pValue2, pValue3);
}

int AtBackend::readUserNumItem(int nIndex, UserNumItem* pItem)
{
    return m_modem.readUserNumItem(nIndex, pItem);
}

int AtBackend::firmwareVersion(VersionInfo* pVersion)
{
    const int code = m_modem.firmwareVersion(pVersion);
    // No standard command tells the hardware version, which the answer leaves out.
    if (code == DeviceResult::Success)
        CallFailure::explain(KORA_REASON_NOT_OVER_AT);
    return code;
}

int AtBackend::imei(char* szImei)
{
    return m_modem.imei(szImei);
}

int AtBackend::serialNumber(char* szSerialNumber)
{
    return m_modem.serialNumber(szSerialNumber);
}

int AtBackend::portInfo(int nPortType, DevicePortInfo* pPort)
{
    return m_modem.portInfo(nPortType, pPort);
}

int AtBackend::deviceName(char* szDeviceName)
{
    return m_modem.deviceName(szDeviceName);
}

int AtBackend::numberOfCarrier(unsigned int*)
{
    return m_modem.notAvailable();
}

int AtBackend::esn(EsnInfo* pEsn)
{
    return m_modem.esn(pEsn);
}

int AtBackend::voltage(unsigned int*)
{
    return m_modem.notAvailable();
}

int AtBackend::csRegState(RegStateInfo* pState)
{
    return m_modem.csRegState(pState);
}

int AtBackend::psRegState(RegStateInfo* pState)
{
    return m_modem.psRegState(pState);
}

int AtBackend::setCsRegReport(int nMode)
{
    return m_modem.setCsRegReport(nMode);
}

int AtBackend::setPsRegReport(int nMode)
{
    return m_modem.setPsRegReport(nMode);
}

int AtBackend::psState(int* pState)
{
    return m_modem.psState(pState);
}

int AtBackend::lteScInfo(LteScInfo*)
{
    return m_modem.notAvailable();
}

int AtBackend::currentPlmn(int* pMode, PlmnInfo* pPlmn)
{
    return m_modem.currentPlmn(pMode, pPlmn);
}

int AtBackend::rowRssi(RowRssiInfo* pRssi)
{
    return m_modem.rowRssi(pRssi);
}

// +CESQ leaves the levels of every radio but the one in use unknown: the other radio's levels, read
// from the same reply, tell that a value is missing because the modem is on another technology.
int AtBackend::signalQuality(SignalQualityInfo* pQuality)
{
    const int code = m_modem.signalQuality(pQuality);
    LteSignalQualityInfo lte;
    if (code == DeviceResult::NotKnown && m_modem.lteSignalQuality(&lte) == DeviceResult::Success)
        CallFailure::explain(KORA_REASON_OTHER_TECHNOLOGY);
    return code;
}

int AtBackend::lteSignalQuality(LteSignalQualityInfo* pQuality)
{
    const int code = m_modem.lteSignalQuality(pQuality);
    SignalQualityInfo umts;
    if (code == DeviceResult::NotKnown && m_modem.signalQuality(&umts) == DeviceResult::Success)
        CallFailure::explain(KORA_REASON_OTHER_TECHNOLOGY);
    return code;
}

int AtBackend::accessTechnology(int* pAcT)
{
    return m_modem.accessTechnology(pAcT);
}

int AtBackend::radioSignal(RadioSignalInfo* pSignal)
{
    return m_modem.radioSignal(pSignal);
}

int AtBackend::radioCells(RadioCellList* pList)
{
    const int code = m_modem.radioCells(pList);
    // The standard commands name the serving cell alone: the neighbours are never listed.
    if (code == DeviceResult::Success)
        CallFailure::explain(KORA_REASON_NOT_OVER_AT);
    return code;
}

int AtBackend::ipAddress(const char*, const char*, char* szBuffer, int nSize)
{
    return m_modem.ipAddress(szBuffer, nSize);
}

int AtBackend::dns(const char*, const char*, char* szBuffer, int nSize)
{
    return m_modem.dns(szBuffer, nSize);
}

int AtBackend::efFile(int nFile, char* szBuffer)
{
    return m_modem.efFile(nFile, szBuffer);
}

int AtBackend::prlVersion(char*)
{
    return m_modem.notAvailable();
}

int AtBackend::smsCentre(int* pValue, unsigned short* szNumber, int)
{
    return m_modem.smsCentre(pValue, szNumber);
}

int AtBackend::messageCount(int* pCount, int nStorage)
{
    return m_modem.messageCount(pCount, nStorage);
}

int AtBackend::messageInfo(int* pInfo1, int* pInfo2, int nStorage)
{
    return m_modem.messageInfo(pInfo1, pInfo2, nStorage);
}

int AtBackend::phonebookAbility(int* pUsed, int* pTotal)
{
    return m_modem.phonebookAbility(pUsed, pTotal);
}

int AtBackend::phonebookSize(int nPhonebook, int* pSize)
{
    return m_modem.phonebookSize(nPhonebook, pSize);
}

int AtBackend::phonebookCapacity(int nPhonebook, int* pCapacity)
{
    return m_modem.phonebookCapacity(nPhonebook, pCapacity);
}

int AtBackend::network(PlmnInfo* pPlmn)
{
    std::memset(pPlmn, 0, sizeof *pPlmn);
    pPlmn->ucRAT = kNoRat;
    int mode = -1;
    return m_modem.currentPlmn(&mode, pPlmn);
}

int AtBackend::serviceName(QString* pName)
{
    PlmnInfo plmn;
    const int code = network(&plmn);
    if (code != DeviceResult::Success)
        return code;
    // The modem names the operator in one format: long, short or numeric, whichever +COPS gave.
    const char* names[] = {plmn.szLongName, plmn.szShortName, plmn.szNumeric};
    const int sizes[] = {int(sizeof plmn.szLongName), int(sizeof plmn.szShortName), int(sizeof plmn.szNumeric)};
    for (int i = 0; i < 3; ++i) {
        const QByteArray name(names[i], int(strnlen(names[i], size_t(sizes[i]))));
        if (!name.isEmpty()) {
            if (pName)
                *pName = QString::fromUtf8(name);
            return DeviceResult::Success;
        }
    }
    return DeviceResult::NotKnown; // registered nowhere
}

int AtBackend::networkType(QString* pType)
{
    PlmnInfo plmn;
    const int code = network(&plmn);
    if (code != DeviceResult::Success)
        return code;
    const QString type = networkTypeName(plmn.ucRAT);
    if (type.isEmpty())
        return DeviceResult::NotKnown;
    if (pType)
        *pType = type;
    return DeviceResult::Success;
}

int AtBackend::profileApn(const QString& profileName, QString* pApn)
{
    // The modem's own: the APN of the context it has active, whatever the host calls it; else the
    // host's setting, where one was given.
    QByteArray apn;
    if (m_modem.activeApn(&apn) != DeviceResult::Success)
        return DeviceBackend::profileApn(profileName, pApn);
    // A text of the modem's like any other: no control character or direction override reaches the dialog.
    if (pApn)
        *pApn = QString::fromUtf8(DeviceText::clean(apn));
    return DeviceResult::Success;
}

bool AtBackend::isLteNetwork()
{
    PlmnInfo plmn;
    return network(&plmn) == DeviceResult::Success && networkTypeName(plmn.ucRAT) == QLatin1String("LTE");
}
