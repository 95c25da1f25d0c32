// The one place that maps a DIAG_MODEM_PORT setting to a backend.
#include "BackendFactory.h"

#include "ProfileBackend.h"
#include "at/AtBackend.h"

#include <cstdio>

namespace
{

// Stands where the ModemManager backend goes: every call fails, and the reason is said once.
class MissingModemManager : public DeviceBackend
{
public:
    explicit MissingModemManager(const QByteArray& setting)
    {
        std::fprintf(stderr, "libsdk: DIAG_MODEM_PORT=%s: this library has no ModemManager backend\n",
                     setting.constData());
    }
};

} // namespace

bool BackendFactory::isModemManager(const QByteArray& setting)
{
    return setting == "mm" || setting.startsWith("mm:");
}

std::unique_ptr<DeviceBackend> BackendFactory::create(const QByteArray& setting)
{
    if (setting.isEmpty())
        return std::make_unique<ProfileBackend>();
    if (isModemManager(setting))
        return std::make_unique<MissingModemManager>(setting);
    return std::make_unique<AtBackend>(setting);
}
