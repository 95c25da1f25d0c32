// The reason is per thread: each caller asks about its own calls, and a call on another thread (the AT
// owner, the event delivery) cannot stand in for it.
#include "CallFailure.h"

#include "DeviceBackend.h"

namespace
{
thread_local int t_explained = KORA_REASON_NONE;
thread_local int t_latest = KORA_REASON_NONE;
}

void CallFailure::explain(int reason)
{
    t_explained = reason;
}

void CallFailure::finished(int code)
{
    if (code != 0)
        t_latest = t_explained != KORA_REASON_NONE ? t_explained : DeviceBackend::current().failureReason(code);
    else if (t_explained != KORA_REASON_NONE)
        t_latest = t_explained; // answered, but without a value its source never gives
    t_explained = KORA_REASON_NONE;
}

int CallFailure::take()
{
    const int reason = t_latest;
    t_latest = KORA_REASON_NONE;
    return reason;
}
