// Test hooks of the simulated device library, beside the device functions it implements.
#ifndef SIMDEVICE_H
#define SIMDEVICE_H

#ifdef __cplusplus
extern "C" {
#endif

// Queues a device event; it is delivered to the registered callbacks on the library's thread.
void SimDevice_FireEvent(int code);
// Returns once every event queued so far (profile events included) has been delivered.
void SimDevice_WaitIdle(void);
// Number of callbacks registered now (device manager and init-event ones together).
int SimDevice_RegisteredCallbackCount(void);

#ifdef __cplusplus
}
#endif

#endif
