// Message and phonebook service functions: each passed to the backend DIAG_MODEM_PORT chooses, and traced.
#include "host/kora_sdk.h"

#include "DeviceBackend.h"
#include "TracedCall.h"

namespace
{

// Each function builds a temporary TracedCall, adds its by-value inputs, asks the backend and ends
// in returns(), which hands the backend's code back unchanged. Output pointers go to the backend
// as given and do not show in the trace.
DeviceBackend& backend()
{
    return DeviceBackend::current();
}

} // namespace

extern "C" {

int KORA_SMSSrv_GetSMSCentreNumber(int* pValue, unsigned short* szNumber, int nValue)
{
    // The backend call is an argument of returns(), so it finishes before the line is written.
    return TracedCall("SMSSrv_GetSMSCentreNumber").arg(nValue).returns(backend().smsCentre(pValue, szNumber, nValue));
}

int KORA_SMSSrv_SMSRecordSetGetRecordCount(int* pCount, int nStorage)
{
    // The trace tells whether the count was got, not the count itself.
    return TracedCall("SMSSrv_SMSRecordSetGetRecordCount")
        .arg(nStorage)
        .returns(backend().messageCount(pCount, nStorage));
}

int KORA_SMSSrv_GetRecordInfo(int* pInfo1, int* pInfo2, int nStorage)
{
    return TracedCall("SMSSrv_GetRecordInfo").arg(nStorage).returns(backend().messageInfo(pInfo1, pInfo2, nStorage));
}

int KORA_PBSrv_PBGetMemAbility(int* pUsed, int* pTotal)
{
    return TracedCall("PBSrv_PBGetMemAbility").returns(backend().phonebookAbility(pUsed, pTotal));
}

int KORA_PBSrv_GetSize(int nPhonebook, int* pSize)
{
    return TracedCall("PBSrv_GetSize").arg(nPhonebook).returns(backend().phonebookSize(nPhonebook, pSize));
}

int KORA_PBSrv_GetCapacity(int nPhonebook, int* pCapacity)
{
    return TracedCall("PBSrv_GetCapacity").arg(nPhonebook).returns(backend().phonebookCapacity(nPhonebook, pCapacity));
}

} // extern "C"
