// The library's own network functions beyond the host's (5G NR, carriers, cells): each passed to the
// backend DIAG_MODEM_PORT chooses, and traced like the others.
#include "host/kora_sdk.h"

#include "DeviceBackend.h"
#include "TracedCall.h"

extern "C" {

int KORA_NetSrv_GetAccessTechnology(int* pAcT)
{
    return TracedCall("NetSrv_GetAccessTechnology").returns(DeviceBackend::current().accessTechnology(pAcT));
}

int KORA_NetSrv_GetRadioSignal(RadioSignalInfo* pSignal)
{
    return TracedCall("NetSrv_GetRadioSignal").returns(DeviceBackend::current().radioSignal(pSignal));
}

int KORA_NetSrv_GetRadioCells(RadioCellList* pList)
{
    return TracedCall("NetSrv_GetRadioCells").returns(DeviceBackend::current().radioCells(pList));
}

} // extern "C"
