// Why the latest failed device library call of a thread gave no value, kept until the caller asks
// (KORA_DevSrv_TakeFailureReason). A backend that knows more than its result code says so while the call
// runs; otherwise the backend's reading of the code stands. A call that answers but leaves out a field
// its source never gives (the hardware version over AT) says why too.
#ifndef CALLFAILURE_H
#define CALLFAILURE_H

class CallFailure
{
public:
    // Inside a call that is about to fail, or to answer without one of its values: the KORA_REASON_.
    static void explain(int reason);
    // At the end of every call, with its result code.
    static void finished(int code);
    // The reason kept (KORA_REASON_NONE when no call failed since the last take), and forgets it.
    static int take();
};

#endif
