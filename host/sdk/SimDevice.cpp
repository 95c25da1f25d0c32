// Test hooks of the simulated device library: fire events, wait for their delivery, count callbacks.
#include "SimDevice.h"

#include "SimEventQueue.h"

extern "C" {

void SimDevice_FireEvent(int code)
{
    SimEventQueue::instance().fire(code);
}

void SimDevice_WaitIdle(void)
{
    SimEventQueue::instance().waitIdle();
}

int SimDevice_RegisteredCallbackCount(void)
{
    return SimEventQueue::instance().count();
}

} // extern "C"
