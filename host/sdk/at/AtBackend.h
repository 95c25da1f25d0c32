// Chooses where the device library's answers come from: the modem on the serial port DIAG_MODEM_PORT
// names, or (without it) the device profile. Also runs the library's monitor thread for that modem.
#ifndef ATBACKEND_H
#define ATBACKEND_H

class AtModem;

class AtBackend
{
public:
    // The modem on DIAG_MODEM_PORT, or null when the variable is unset or empty. Asked on every call,
    // so a changed variable takes effect at the next call.
    static AtModem* modem();
    // Writes the call's line to the call trace (DIAG_SIM_TRACE) and returns code.
    static int traced(const char* function, int code);
    // Stops the monitor thread; the modems stay (a late call from another thread stays safe).
    static void shutdown();
};

#endif
