// Message and phonebook service functions of the simulated device library.
#include "host/kora_sdk.h"

#include "SimCall.h"

namespace
{

int phonebookValue(const char* function, int nPhonebook, int* pValue)
{
    SimCall call(function);
    call.arg(nPhonebook).select(nPhonebook);
    call.writeInt("value", pValue);
    return call.finish();
}

} // namespace

extern "C" {

int KORA_SMSSrv_GetSMSCentreNumber(int* pValue, unsigned short* szNumber, int nValue)
{
    SimCall call("SMSSrv_GetSMSCentreNumber");
    call.arg(nValue);
    call.writeInt("value", pValue);
    call.writeUtf16("text", szNumber, KORA_SMSC_SIZE / 2);
    return call.finish();
}

int KORA_SMSSrv_SMSRecordSetGetRecordCount(int* pCount, int nStorage)
{
    SimCall call("SMSSrv_SMSRecordSetGetRecordCount");
    call.arg(nStorage).select(nStorage);
    call.writeInt("count", pCount);
    return call.finish();
}

int KORA_SMSSrv_GetRecordInfo(int* pInfo1, int* pInfo2, int nStorage)
{
    SimCall call("SMSSrv_GetRecordInfo");
    call.arg(nStorage).select(nStorage);
    call.writeInt("info1", pInfo1);
    call.writeInt("info2", pInfo2);
    return call.finish();
}

int KORA_PBSrv_PBGetMemAbility(int* pUsed, int* pTotal)
{
    const SimCall call("PBSrv_PBGetMemAbility");
    call.writeInt("used", pUsed);
    call.writeInt("total", pTotal);
    return call.finish();
}

int KORA_PBSrv_GetSize(int nPhonebook, int* pSize)
{
    return phonebookValue("PBSrv_GetSize", nPhonebook, pSize);
}

int KORA_PBSrv_GetCapacity(int nPhonebook, int* pCapacity)
{
    return phonebookValue("PBSrv_GetCapacity", nPhonebook, pCapacity);
}

} // extern "C"
