// The host stand-ins' questions passed to the backend DIAG_MODEM_PORT chooses.
#include "HostAnswers.h"

#include "DeviceBackend.h"

// Looks up the current backend on each call and hands on the caller's output pointer and the
// backend's code as they are, with no TracedCall around it.
int HostAnswers_ServiceName(QString* pName)
{
    return DeviceBackend::current().serviceName(pName);
}

int HostAnswers_NetworkType(QString* pType)
{
    return DeviceBackend::current().networkType(pType);
}

int HostAnswers_IsLteNetwork(void)
{
    return DeviceBackend::current().isLteNetwork() ? 1 : 0;
}

int HostAnswers_CurrentProfileName(QString* pName)
{
    return DeviceBackend::current().currentProfileName(pName);
}

int HostAnswers_ProfileApn(const QString* pProfileName, QString* pApn)
{
    // A null name goes on as an empty QString.
    return DeviceBackend::current().profileApn(pProfileName ? *pProfileName : QString(), pApn);
}
