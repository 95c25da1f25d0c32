// Stand-in of the host's status bar plugin: network name, type and the LTE decision from the device
// library's backend (the device profile's StatusBar object, or the modem's network).
#include "StatusBarPlugin.h"

#include "DeviceProfile.h"
#include "HostAnswers.h"

StatusBarPlugin::StatusBarPlugin(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("StatusBarPlugin"));
}

int StatusBarPlugin::IGetServiceName(QString* pServiceName)
{
    return traced(QStringLiteral("IGetServiceName"), HostAnswers_ServiceName(pServiceName));
}

int StatusBarPlugin::IGetNetworkType(QString* pNetworkType)
{
    return traced(QStringLiteral("IGetNetworkType"), HostAnswers_NetworkType(pNetworkType));
}

bool StatusBarPlugin::IIsLTENetwork()
{
    const bool lte = HostAnswers_IsLteNetwork() != 0;
    SimTrace::write(QStringLiteral("StatusBar.IIsLTENetwork -> %1").arg(lte ? "true" : "false"));
    return lte;
}

int StatusBarPlugin::traced(const QString& operation, int ret)
{
    SimTrace::write(QStringLiteral("StatusBar.%1 -> %2").arg(operation).arg(ret));
    return ret;
}
