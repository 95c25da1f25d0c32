// Host start-up services: the container through which plugins reach each other.
#ifndef HOST_STARTUP_H
#define HOST_STARTUP_H

#include <QString>

class QObject;

class IPluginContainer
{
public:
    virtual ~IPluginContainer() {}
    // The plugin registered under clsid, or null.
    virtual QObject* GetPlugin(const QString& clsid, int code) = 0;
};

class Startup
{
public:
    // The host's plugin container, or null.
    static IPluginContainer* GetPluginContainer();
};

#endif
