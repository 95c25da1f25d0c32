// Host start-up services: the container through which plugins reach each other.
#include "host/Startup.h"

#include "DeviceProfile.h"
#include "PluginContainer.h"

IPluginContainer* Startup::GetPluginContainer()
{
    if (!DeviceProfile::current()->value(QStringLiteral("PluginContainer")).toBool(true))
        return nullptr;
    return PluginContainer::instance();
}
