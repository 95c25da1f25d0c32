// Stand-in of the host's dial-up service plugin: the profile in use, from the device library's
// backend (the host's settings in the device profile).
#include "DialupUIServicePlugin.h"

#include "DeviceProfile.h"
#include "HostAnswers.h"

DialupUIServicePlugin::DialupUIServicePlugin(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DialupUIServicePlugin"));
}

int DialupUIServicePlugin::GetCurrentProfileName(QString* pProfileName)
{
    const int ret = HostAnswers_CurrentProfileName(pProfileName);
    SimTrace::write(QStringLiteral("DialupUIService.GetCurrentProfileName -> %1").arg(ret));
    return ret;
}
