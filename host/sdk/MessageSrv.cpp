// Message and phonebook service functions: answered by the modem on DIAG_MODEM_PORT when it is set,
// otherwise by the simulated device from its profile.
#include "host/kora_sdk.h"

#include "SimCall.h"
#include "at/AtBackend.h"
#include "at/AtModem.h"

namespace
{

// Answers message store and phonebook queries, from the modem if AtBackend::modem() returns one
// and otherwise from a SimCall. On the simulated route, functions that take a storage or phonebook
// number pass it to select() before writing any output, so the number decides which entry answers.
// Size and capacity share phonebookValue and differ only in the function name they pass.
int phonebookValue(const char* function, int nPhonebook, int* pValue)
{
    SimCall call(function);
    call.arg(nPhonebook).select(nPhonebook);
    call.writeInt("value", pValue);
    return call.finish();
}

} // namespace

extern "C" {

// nValue reaches the simulated call only; the modem route does not use it.
int KORA_SMSSrv_GetSMSCentreNumber(int* pValue, unsigned short* szNumber, int nValue)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("SMSSrv_GetSMSCentreNumber", modem->smsCentre(pValue, szNumber));
    SimCall call("SMSSrv_GetSMSCentreNumber");
    call.arg(nValue);
    call.writeInt("value", pValue);
    // The buffer holds 16-bit units, two bytes each, so the size constant is halved to give a
    // limit in units.
    call.writeUtf16("text", szNumber, KORA_SMSC_SIZE / 2);
    return call.finish();
}

int KORA_SMSSrv_SMSRecordSetGetRecordCount(int* pCount, int nStorage)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("SMSSrv_SMSRecordSetGetRecordCount", modem->messageCount(pCount, nStorage));
    SimCall call("SMSSrv_SMSRecordSetGetRecordCount");
    call.arg(nStorage).select(nStorage);
    call.writeInt("count", pCount);
    return call.finish();
}

int KORA_SMSSrv_GetRecordInfo(int* pInfo1, int* pInfo2, int nStorage)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("SMSSrv_GetRecordInfo", modem->messageInfo(pInfo1, pInfo2, nStorage));
    SimCall call("SMSSrv_GetRecordInfo");
    call.arg(nStorage).select(nStorage);
    call.writeInt("info1", pInfo1);
    call.writeInt("info2", pInfo2);
    return call.finish();
}

// Takes no phonebook number, so there is no select() step and one pair of figures answers.
int KORA_PBSrv_PBGetMemAbility(int* pUsed, int* pTotal)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("PBSrv_PBGetMemAbility", modem->phonebookAbility(pUsed, pTotal));
    const SimCall call("PBSrv_PBGetMemAbility");
    call.writeInt("used", pUsed);
    call.writeInt("total", pTotal);
    return call.finish();
}

int KORA_PBSrv_GetSize(int nPhonebook, int* pSize)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("PBSrv_GetSize", modem->phonebookSize(nPhonebook, pSize));
    return phonebookValue("PBSrv_GetSize", nPhonebook, pSize);
}

int KORA_PBSrv_GetCapacity(int nPhonebook, int* pCapacity)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("PBSrv_GetCapacity", modem->phonebookCapacity(nPhonebook, pCapacity));
    return phonebookValue("PBSrv_GetCapacity", nPhonebook, pCapacity);
}

} // extern "C"
