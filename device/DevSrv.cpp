// Device service functions: each passed to the backend DIAG_MODEM_PORT chooses, and traced.
#include "host/kora_sdk.h"

#include "DeviceBackend.h"
#include "DeviceResult.h"
#include "TracedCall.h"

namespace
{

// Exports the device service functions with C linkage. Each one hands its arguments unchanged to
// the matching method of the current backend and returns the result code by way of
// TracedCall::returns(). No backend is kept here: DeviceBackend::current() is asked on every call,
// so a changed DIAG_MODEM_PORT is seen by the next one. The two Register functions share
// registration(), which holds back event delivery until the call has been traced.
DeviceBackend& backend()
{
    return DeviceBackend::current();
}

// While hold exists, DeviceEvents::run() starts no new delivery, though events can still be
// queued. The TracedCall temporary ends with the return expression and hold is destroyed after it,
// so events queued by the backend go out only then.
int registration(const char* function, DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    // The trace line comes first so that it precedes whatever the first events cause.
    const DeviceEvents::Hold hold;
    return TracedCall(function).returns(backend().registerCallback(audience, callback));
}

} // namespace

extern "C" {

// This audience gets every event code except KORA_EVENT_DEV_DEVICE_INIT_FINISH, which goes to the
// init event audience alone.
int KORA_DevSrv_RegisterDevMgrCallback(KORA_DevEventCallback callback)
{
    return registration("DevSrv_RegisterDevMgrCallback", DeviceEvents::Audience::DeviceManager, callback);
}

int KORA_DevSrv_RegisterDevInitEventCallback(KORA_DevEventCallback callback)
{
    return registration("DevSrv_RegisterDevInitEventCallback", DeviceEvents::Audience::InitEvent, callback);
}

// The base backend's removal waits for this callback if it is running on the event thread, so the
// caller must not hold a lock that the callback needs.
int KORA_DevSrv_UnRegisterDevInitEventCallback(KORA_DevEventCallback callback)
{
    return TracedCall("DevSrv_UnRegisterDevInitEventCallback")
        .returns(backend().unregisterCallback(DeviceEvents::Audience::InitEvent, callback));
}

// Clears the device manager list only; the same callback registered for the init event stays
// registered there.
int KORA_DevSrv_UnRegisterDevMgrCallback(KORA_DevEventCallback callback)
{
    return TracedCall("DevSrv_UnRegisterDevMgrCallback")
        .returns(backend().unregisterCallback(DeviceEvents::Audience::DeviceManager, callback));
}

// A backend that does not override the method returns DeviceResult::NoAnswer and leaves *pStatus
// as it was, so the caller must check the code first.
int KORA_DevSrv_GetDevStatus(int* pStatus)
{
    return TracedCall("DevSrv_GetDevStatus").returns(backend().devStatus(pStatus));
}

int KORA_DevSrv_GetProductType(int* pType)
{
    return TracedCall("DevSrv_GetProductType").returns(backend().productType(pType));
}

int KORA_DevSrv_GetCustomizeName(char* szName)
{
    return TracedCall("DevSrv_GetCustomizeName").returns(backend().customizeName(szName));
}

int KORA_DevSrv_GetSimStatus(int* pStatus)
{
    return TracedCall("DevSrv_GetSimStatus").returns(backend().simStatus(pStatus));
}

int KORA_DevSrv_GetImsiInfo(char* szImsi)
{
    return TracedCall("DevSrv_GetImsiInfo").returns(backend().imsi(szImsi));
}

// Only the selector is given to the trace as an argument; the output pointers are not.
int KORA_DevSrv_GetPinStatus(unsigned char ucSelector, unsigned int* pStatus, unsigned char* pValue1,
                             unsigned char* pValue2, unsigned char* pValue3)
{
    return TracedCall("DevSrv_GetPinStatus")
        .arg(ucSelector)
        .returns(backend().pinStatus(ucSelector, pStatus, pValue1, pValue2, pValue3));
}

int KORA_DevSrv_GetUserNumMemAbility(int* pValue1, int* pValue2, int* pValue3, int* pValue4, int* pValue5)
{
    return TracedCall("DevSrv_GetUserNumMemAbility")
        .returns(backend().userNumMemAbility(pValue1, pValue2, pValue3, pValue4, pValue5));
}

int KORA_DevSrv_ReadUserNumItem(int nIndex, UserNumItem* pItem)
{
    return TracedCall("DevSrv_ReadUserNumItem").arg(nIndex).returns(backend().readUserNumItem(nIndex, pItem));
}

int KORA_DevSrv_GetFirmwareVersion(VersionInfo* pVersion)
{
    return TracedCall("DevSrv_GetFirmwareVersion").returns(backend().firmwareVersion(pVersion));
}

int KORA_DevSrv_GetImeiInfo(char* szImei)
{
    return TracedCall("DevSrv_GetImeiInfo").returns(backend().imei(szImei));
}

int KORA_DevSrv_GetSN(char* szSerialNumber)
{
    return TracedCall("DevSrv_GetSN").returns(backend().serialNumber(szSerialNumber));
}

int KORA_DevSrv_GetPortInfo(int nPortType, DevicePortInfo* pPort)
{
    return TracedCall("DevSrv_GetPortInfo").arg(nPortType).returns(backend().portInfo(nPortType, pPort));
}

int KORA_DevSrv_GetDeviceName(char* szDeviceName)
{
    return TracedCall("DevSrv_GetDeviceName").returns(backend().deviceName(szDeviceName));
}

int KORA_DevSrv_GetNumberOfCarrier(unsigned int* pCount)
{
    return TracedCall("DevSrv_GetNumberOfCarrier").returns(backend().numberOfCarrier(pCount));
}

int KORA_DevSrv_GetESN(EsnInfo* pEsn)
{
    return TracedCall("DevSrv_GetESN").returns(backend().esn(pEsn));
}

int KORA_DevSrv_GetVoltage(unsigned int* pMillivolt)
{
    return TracedCall("DevSrv_GetVoltage").returns(backend().voltage(pMillivolt));
}

} // extern "C"
