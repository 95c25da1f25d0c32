// Device service functions: answered by the modem on DIAG_MODEM_PORT when it is set, otherwise by the
// simulated device from its profile.
#include "host/kora_sdk.h"

#include "SimCall.h"
#include "SimEventQueue.h"
#include "at/AtBackend.h"
#include "at/AtModem.h"

#include <QJsonArray>

namespace
{

// Offers the device queries and event registration as plain C functions, each with two routes. If
// AtBackend::modem() returns a modem, that modem answers and the code passes through
// AtBackend::traced; otherwise a SimCall named after the function fills the outputs and its
// finish() supplies the return code. Event callbacks on the simulated route live in the shared
// SimEventQueue, and a successful registration also schedules the events listed in the profile.
// The route is chosen afresh on every call. On the simulated route, outputs are written before
// finish() is called.
std::vector<SimEventQueue::ScheduledEvent> profileEvents(const DeviceProfile& profile)
{
    std::vector<SimEventQueue::ScheduledEvent> events;
    // A missing or non-array entry yields an empty list, so nothing is scheduled.
    const QJsonArray list = profile.value(QStringLiteral("events")).toArray();
    for (const QJsonValue& item : list) {
        const QJsonObject event = item.toObject();
        // JSON numbers are doubles, and a code with its top bit set does not fit an int, so toInt
        // would return its default. Going through qint64 and quint32 keeps the 32 bits: 2147483649
        // becomes 0x80000001 and ends as the int -2147483647. A missing delay or code counts as 0.
        events.push_back({event.value(QLatin1String("after_ms")).toInt(0),
                          int(quint32(qint64(event.value(QLatin1String("code")).toDouble())))});
    }
    return events;
}

// Simulated route of both register functions; audience tells the queue which group of callbacks
// this one joins.
int registerCallback(const char* function, SimEventQueue::Audience audience, KORA_DevEventCallback callback)
{
    const SimCall call(function);
    // The trace line comes first so that it precedes whatever the first events cause.
    const int code = call.finish();
    // The order of the tests matters: the callback is added only after a zero answer and a null
    // check, and the profile's events are scheduled only if add returns true. The returned code is
    // the one from finish() in every case.
    if (code == 0 && callback && SimEventQueue::instance().add(audience, callback))
        SimEventQueue::instance().schedule(profileEvents(*call.profile()));
    return code;
}

// Counterpart of registerCallback. The audience and callback must be the pair used for
// registration, as both are handed to remove. Its outcome does not change the returned code.
int unregisterCallback(const char* function, SimEventQueue::Audience audience, KORA_DevEventCallback callback)
{
    const SimCall call(function);
    // Removed whatever the answer: a caller that is about to unload must never be called again.
    if (callback)
        SimEventQueue::instance().remove(audience, callback);
    return call.finish();
}

// Shared by the functions that return a single text under the key "text". The C interface passes
// bare pointers, so size has to be the capacity the caller's buffer is required to have; each
// caller passes the constant for its own kind of text.
int readText(const char* function, char* buffer, int size)
{
    const SimCall call(function);
    call.writeText("text", buffer, size);
    return call.finish();
}

// Shared by the functions with one int result; name is the key under which the value is looked up,
// such as "status" or "type", and must match the profile's spelling.
int readInt(const char* function, const char* name, int* out)
{
    const SimCall call(function);
    call.writeInt(name, out);
    return call.finish();
}

int readUInt(const char* function, const char* name, unsigned int* out)
{
    const SimCall call(function);
    call.writeUInt(name, out);
    return call.finish();
}

} // namespace

extern "C" {

// Registers for the DeviceManager audience; KORA_DevSrv_UnRegisterDevMgrCallback is the function
// that undoes it, not the init-event one.
int KORA_DevSrv_RegisterDevMgrCallback(KORA_DevEventCallback callback)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_RegisterDevMgrCallback", modem->registerCallback(SimEventQueue::Audience::DeviceManager, callback));
    return registerCallback("DevSrv_RegisterDevMgrCallback", SimEventQueue::Audience::DeviceManager, callback);
}

int KORA_DevSrv_RegisterDevInitEventCallback(KORA_DevEventCallback callback)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_RegisterDevInitEventCallback", modem->registerCallback(SimEventQueue::Audience::InitEvent, callback));
    return registerCallback("DevSrv_RegisterDevInitEventCallback", SimEventQueue::Audience::InitEvent, callback);
}

// Must be given the same function pointer as the registration. A caller that is about to unload
// its code has to call this first, as the queue holds a raw pointer into it.
int KORA_DevSrv_UnRegisterDevInitEventCallback(KORA_DevEventCallback callback)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_UnRegisterDevInitEventCallback", modem->unregisterCallback(SimEventQueue::Audience::InitEvent, callback));
    return unregisterCallback("DevSrv_UnRegisterDevInitEventCallback", SimEventQueue::Audience::InitEvent,
                              callback);
}

int KORA_DevSrv_UnRegisterDevMgrCallback(KORA_DevEventCallback callback)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_UnRegisterDevMgrCallback", modem->unregisterCallback(SimEventQueue::Audience::DeviceManager, callback));
    return unregisterCallback("DevSrv_UnRegisterDevMgrCallback", SimEventQueue::Audience::DeviceManager,
                              callback);
}

int KORA_DevSrv_GetDevStatus(int* pStatus)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetDevStatus", modem->devStatus(pStatus));
    return readInt("DevSrv_GetDevStatus", "status", pStatus);
}

int KORA_DevSrv_GetProductType(int* pType)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetProductType", modem->productType(pType));
    return readInt("DevSrv_GetProductType", "type", pType);
}

// The modem route never receives szName, so the buffer keeps its former content there and callers
// must check the code before reading it.
int KORA_DevSrv_GetCustomizeName(char* szName)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetCustomizeName", modem->notAvailable());
    const SimCall call("DevSrv_GetCustomizeName");
    call.writeText("name", szName, KORA_CUSTOMIZE_NAME_SIZE);
    return call.finish();
}

int KORA_DevSrv_GetSimStatus(int* pStatus)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetSimStatus", modem->simStatus(pStatus));
    return readInt("DevSrv_GetSimStatus", "status", pStatus);
}

int KORA_DevSrv_GetImsiInfo(char* szImsi)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetImsiInfo", modem->imsi(szImsi));
    return readText("DevSrv_GetImsiInfo", szImsi, KORA_IMSI_SIZE);
}

// The modem route is given only the selector and pStatus; pValue1 to pValue3 are left untouched
// there, so callers should initialise them.
int KORA_DevSrv_GetPinStatus(unsigned char ucSelector, unsigned int* pStatus, unsigned char* pValue1,
                             unsigned char* pValue2, unsigned char* pValue3)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetPinStatus", modem->pinStatus(ucSelector, pStatus));
    SimCall call("DevSrv_GetPinStatus");
    // The selector is passed as an argument only. It does not go to select(), unlike the index in
    // KORA_DevSrv_ReadUserNumItem.
    call.arg(ucSelector);
    call.writeUInt("status", pStatus);
    call.writeUChar("v1", pValue1);
    call.writeUChar("v2", pValue2);
    call.writeUChar("v3", pValue3);
    return call.finish();
}

// The modem fills at most the first three values; pValue4 and pValue5 are written on the simulated
// route alone.
int KORA_DevSrv_GetUserNumMemAbility(int* pValue1, int* pValue2, int* pValue3, int* pValue4, int* pValue5)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetUserNumMemAbility", modem->userNumMemAbility(pValue1, pValue2, pValue3));
    const SimCall call("DevSrv_GetUserNumMemAbility");
    call.writeInt("v1", pValue1);
    call.writeInt("v2", pValue2);
    call.writeInt("v3", pValue3);
    call.writeInt("v4", pValue4);
    call.writeInt("v5", pValue5);
    return call.finish();
}

int KORA_DevSrv_ReadUserNumItem(int nIndex, UserNumItem* pItem)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_ReadUserNumItem", modem->readUserNumItem(nIndex, pItem));
    SimCall call("DevSrv_ReadUserNumItem");
    // The index serves twice: arg() takes it as a call argument and select() as the choice of the
    // entry to answer from. Both come before the writes that depend on the choice.
    call.arg(nIndex).select(nIndex);
    // The check is needed because member addresses are formed below. With a null item the call
    // still runs to finish() and returns its code.
    if (pItem) {
        // sizeof gives the capacity only while szAlpha is an array member; if it became a pointer,
        // this would pass the pointer's size instead.
        call.writeText("szAlpha", pItem->szAlpha, int(sizeof pItem->szAlpha));
        call.writeInt("nNumberType", &pItem->nNumberType);
        call.writeText("szNumber", pItem->szNumber, KORA_USER_NUMBER_SIZE);
    }
    return call.finish();
}

int KORA_DevSrv_GetFirmwareVersion(VersionInfo* pVersion)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetFirmwareVersion", modem->firmwareVersion(pVersion));
    const SimCall call("DevSrv_GetFirmwareVersion");
    // Both texts are optional as a pair: a null pVersion skips them but not the answer code.
    if (pVersion) {
        call.writeText("szFirmwareVersion", pVersion->szFirmwareVersion, KORA_VERSION_TEXT_SIZE);
        call.writeText("szHardwareVersion", pVersion->szHardwareVersion, KORA_VERSION_TEXT_SIZE);
    }
    return call.finish();
}

int KORA_DevSrv_GetImeiInfo(char* szImei)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetImeiInfo", modem->imei(szImei));
    return readText("DevSrv_GetImeiInfo", szImei, KORA_IMEI_SIZE);
}

int KORA_DevSrv_GetSN(char* szSerialNumber)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetSN", modem->serialNumber(szSerialNumber));
    return readText("DevSrv_GetSN", szSerialNumber, KORA_SN_SIZE);
}

// nPortType picks the port entry on the simulated route, so each port type can have its own path
// and status.
int KORA_DevSrv_GetPortInfo(int nPortType, DevicePortInfo* pPort)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetPortInfo", modem->portInfo(nPortType, pPort));
    SimCall call("DevSrv_GetPortInfo");
    call.arg(nPortType).select(nPortType);
    if (pPort) {
        call.writeText("szPort", pPort->szPort, KORA_PORT_PATH_SIZE);
        call.writeInt("nPortStatus", &pPort->nPortStatus);
    }
    return call.finish();
}

int KORA_DevSrv_GetDeviceName(char* szDeviceName)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetDeviceName", modem->deviceName(szDeviceName));
    return readText("DevSrv_GetDeviceName", szDeviceName, KORA_DEVICE_NAME_SIZE);
}

// With a modem in use the count is not available and pCount is not written.
int KORA_DevSrv_GetNumberOfCarrier(unsigned int* pCount)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetNumberOfCarrier", modem->notAvailable());
    return readUInt("DevSrv_GetNumberOfCarrier", "value", pCount);
}

int KORA_DevSrv_GetESN(EsnInfo* pEsn)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetESN", modem->esn(pEsn));
    const SimCall call("DevSrv_GetESN");
    // Both identifiers share one size constant, so the two members of EsnInfo must stay at least
    // that large.
    if (pEsn) {
        call.writeText("szEsn", pEsn->szEsn, KORA_ESN_TEXT_SIZE);
        call.writeText("szMeid", pEsn->szMeid, KORA_ESN_TEXT_SIZE);
    }
    return call.finish();
}

// As with the carrier count, the modem route leaves the output unwritten.
int KORA_DevSrv_GetVoltage(unsigned int* pMillivolt)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("DevSrv_GetVoltage", modem->notAvailable());
    return readUInt("DevSrv_GetVoltage", "value", pMillivolt);
}

} // extern "C"
