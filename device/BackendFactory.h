// Makes the backend a DIAG_MODEM_PORT setting names: empty for the device profile, "mm" or "mm:N" for a
// modem that ModemManager manages, anything else for the AT port at that path.
#ifndef BACKENDFACTORY_H
#define BACKENDFACTORY_H

#include <QByteArray>

#include <memory>

class DeviceBackend;

class BackendFactory
{
public:
    static std::unique_ptr<DeviceBackend> create(const QByteArray& setting);
    static bool isModemManager(const QByteArray& setting);
};

#endif
