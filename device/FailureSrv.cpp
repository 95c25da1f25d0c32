// The library's own addition beyond the host's device functions: why the calls before gave no value.
// Apart from DevSrv.cpp so that a library of the host's functions alone can be built without it.
#include "host/kora_sdk.h"

#include "CallFailure.h"
#include "DeviceResult.h"
#include "TracedCall.h"

extern "C" {

int KORA_DevSrv_TakeFailureReason(int* pReason)
{
    const int reason = CallFailure::take();
    if (!pReason)
        return TracedCall("DevSrv_TakeFailureReason").returns(DeviceResult::NoAnswer);
    *pReason = reason;
    return TracedCall("DevSrv_TakeFailureReason").returns(DeviceResult::Success);
}

} // extern "C"
