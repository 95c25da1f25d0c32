// Network service functions: each passed to the backend DIAG_MODEM_PORT chooses, and traced.
#include "host/kora_sdk.h"

#include "DeviceBackend.h"
#include "TracedCall.h"

namespace
{

// Each function asks the current backend inside the argument of TracedCall::returns(), so the
// backend has finished before its code is traced, passed to CallFailure::finished() and returned.
// Results travel through the caller's pointers, which go on as given; the trace holds inputs and
// the code alone.
DeviceBackend& backend()
{
    return DeviceBackend::current();
}

} // namespace

extern "C" {

int KORA_NetSrv_GetCSRegState(RegStateInfo* pState)
{
    return TracedCall("NetSrv_GetCSRegState").returns(backend().csRegState(pState));
}

int KORA_NetSrv_GetPSRegState(RegStateInfo* pState)
{
    return TracedCall("NetSrv_GetPSRegState").returns(backend().psRegState(pState));
}

int KORA_NetSrv_SetCSRegReport(int nMode)
{
    return TracedCall("NetSrv_SetCSRegReport").arg(nMode).returns(backend().setCsRegReport(nMode));
}

int KORA_NetSrv_SetPSRegReport(int nMode)
{
    // A modem that refuses mode 1 gives "NetSrv_SetPSRegReport 1 -> 2", 2 being
    // DeviceResult::Refused.
    return TracedCall("NetSrv_SetPSRegReport").arg(nMode).returns(backend().setPsRegReport(nMode));
}

int KORA_NetSrv_GetPSState(int* pState)
{
    return TracedCall("NetSrv_GetPSState").returns(backend().psState(pState));
}

int KORA_NetSrv_GetLteScInfo(LteScInfo* pInfo)
{
    return TracedCall("NetSrv_GetLteScInfo").returns(backend().lteScInfo(pInfo));
}

int KORA_NetSrv_GetCurPlmn(int* pMode, PlmnInfo* pPlmn)
{
    return TracedCall("NetSrv_GetCurPlmn").returns(backend().currentPlmn(pMode, pPlmn));
}

int KORA_NetSrv_GetRowRSSI(RowRssiInfo* pRssi)
{
    return TracedCall("NetSrv_GetRowRSSI").returns(backend().rowRssi(pRssi));
}

int KORA_NetSrv_GetSignalQuality(SignalQualityInfo* pQuality)
{
    // The AT backend may call CallFailure::explain() during this call; CallFailure::finished()
    // must come after it, as returns() ensures.
    return TracedCall("NetSrv_GetSignalQuality").returns(backend().signalQuality(pQuality));
}

int KORA_NetSrv_GetLteSignalQuality(LteSignalQualityInfo* pQuality)
{
    return TracedCall("NetSrv_GetLteSignalQuality").returns(backend().lteSignalQuality(pQuality));
}

int KORA_NetSrv_GetIPAddress(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize)
{
    // Names are traced quoted and numbers bare: "ppp0", a null profile and size 64 give
    // NetSrv_GetIPAddress "ppp0" NULL 64 -> 0 on success. The AT backend ignores both names.
    return TracedCall("NetSrv_GetIPAddress")
        .arg(szDeviceName)
        .arg(szProfileName)
        .arg(nSize)
        .returns(backend().ipAddress(szDeviceName, szProfileName, szBuffer, nSize));
}

int KORA_NetSrv_GetDNS(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize)
{
    return TracedCall("NetSrv_GetDNS")
        .arg(szDeviceName)
        .arg(szProfileName)
        .arg(nSize)
        .returns(backend().dns(szDeviceName, szProfileName, szBuffer, nSize));
}

int KORA_NetSrv_GetEFFile(int nFile, char* szBuffer)
{
    // No size goes with szBuffer, so the backend cannot learn from this call how much room the
    // caller has.
    return TracedCall("NetSrv_GetEFFile").arg(nFile).returns(backend().efFile(nFile, szBuffer));
}

int KORA_NetSrv_GetPrlVer(char* szPrlVersion)
{
    return TracedCall("NetSrv_GetPrlVer").returns(backend().prlVersion(szPrlVersion));
}

} // extern "C"
