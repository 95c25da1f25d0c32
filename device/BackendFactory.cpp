// The one place that maps a DIAG_MODEM_PORT setting to a backend.
#include "BackendFactory.h"

#include "ProfileBackend.h"
#include "at/AtBackend.h"
#include "mm/MmModem.h"

bool BackendFactory::isModemManager(const QByteArray& setting)
{
    return setting == "mm" || setting.startsWith("mm:");
}

std::unique_ptr<DeviceBackend> BackendFactory::create(const QByteArray& setting)
{
    if (setting.isEmpty())
        return std::make_unique<ProfileBackend>();
    if (isModemManager(setting))
        return std::make_unique<MmModem>(setting);
    return std::make_unique<AtBackend>(setting);
}
