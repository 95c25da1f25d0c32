// Test hooks of the simulated device library: fire events, wait for their delivery, count callbacks.
#include "SimDevice.h"

#include "BackendFactory.h"
#include "DeviceBackend.h"
#include "DeviceEvents.h"
#include "at/AtBackend.h"
#include "at/AtModem.h"
#include "at/AtSerialPort.h"
#include "mm/MmModem.h"

#include <cstring>

extern "C" {

void SimDevice_FireEvent(int code)
{
    DeviceEvents::instance().fire(code);
}

void SimDevice_WaitIdle(void)
{
    DeviceEvents::instance().waitIdle();
}

int SimDevice_RegisteredCallbackCount(void)
{
    return DeviceEvents::instance().count();
}

unsigned long SimDevice_ModemAnswers(void)
{
    return AtModem::answersAwaited();
}

int SimDevice_ModemReadingComplete(void)
{
    AtBackend* backend = dynamic_cast<AtBackend*>(&DeviceBackend::current());
    return backend && backend->modem().readingComplete() ? 1 : 0;
}

int SimDevice_CheckModemPort(const char* path, char* message, int size)
{
    AtSerialPort port;
    QString error;
    if (port.open(QByteArray(path), &error))
        return 0;
    if (message && size > 0) {
        const QByteArray text = error.toLocal8Bit().left(size - 1);
        std::memcpy(message, text.constData(), size_t(text.size()));
        message[text.size()] = '\0';
    }
    return 1;
}

int SimDevice_CheckModemManagerModem(void)
{
    // Any other backend is left to be made at the first device call, as before.
    if (!BackendFactory::isModemManager(qgetenv("DIAG_MODEM_PORT")))
        return 0;
    const MmModem* modem = dynamic_cast<const MmModem*>(&DeviceBackend::current());
    return modem && modem->wantedModemMissing() ? 1 : 0;
}

} // extern "C"
