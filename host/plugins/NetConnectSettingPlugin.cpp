// Stand-in of the host's connection settings plugin: a dial-up profile's APN from the device library's
// backend (the host's settings in the device profile).
#include "NetConnectSettingPlugin.h"

#include "DeviceProfile.h"
#include "HostAnswers.h"

NetConnectSettingPlugin::NetConnectSettingPlugin(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("NetConnectSettingPlugin"));
}

int NetConnectSettingPlugin::GetProfile(QString profileName, DialupProfile* pProfile)
{
    const int ret = HostAnswers_ProfileApn(&profileName, pProfile ? &pProfile->strAPN : nullptr);
    SimTrace::write(QStringLiteral("NetConnectSetting.GetProfile \"%1\" -> %2").arg(profileName).arg(ret));
    return ret;
}
