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
// Grows with every modem answer that a caller waited for (DIAG_MODEM_PORT): progress of a run whose
// calls wait on a slow modem.
unsigned long SimDevice_ModemAnswers(void);
// 1 once the AT modem's reading (DIAG_MODEM_PORT) has completed a pass, so that calls answer from it;
// 0 before, and for any other backend.
int SimDevice_ModemReadingComplete(void);
// 0 when the modem port at path can be opened for this process alone; otherwise 1 with the reason in
// message (cut to size bytes, NUL-terminated).
int SimDevice_CheckModemPort(const char* path, char* message, int size);
// 1 when DIAG_MODEM_PORT asks ModemManager for modem number N and ModemManager has none such (the
// library has logged a warning naming the modems it has); 0 otherwise, also when it does not answer.
int SimDevice_CheckModemManagerModem(void);

#ifdef __cplusplus
}
#endif

#endif
