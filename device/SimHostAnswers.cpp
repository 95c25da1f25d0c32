// The host stand-ins' questions passed to the backend DIAG_MODEM_PORT chooses.
#include "SimHostAnswers.h"

#include "DeviceBackend.h"

// The backend is looked up anew for each question, and its code and output pass straight to the
// caller; nothing is kept here between calls.
int SimDevice_ServiceName(QString* pName)
{
    return DeviceBackend::current().serviceName(pName);
}

int SimDevice_NetworkType(QString* pType)
{
    return DeviceBackend::current().networkType(pType);
}

int SimDevice_IsLteNetwork(void)
{
    // The backend's bool becomes a plain 1 or 0 for the C interface.
    return DeviceBackend::current().isLteNetwork() ? 1 : 0;
}

int SimDevice_CurrentProfileName(QString* pName)
{
    return DeviceBackend::current().currentProfileName(pName);
}

int SimDevice_ProfileApn(const QString* pProfileName, QString* pApn)
{
    return DeviceBackend::current().profileApn(pProfileName ? *pProfileName : QString(), pApn);
}
