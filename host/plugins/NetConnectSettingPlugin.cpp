// Stand-in of the host's connection settings plugin: a dial-up profile's APN from the device profile.
#include "NetConnectSettingPlugin.h"

#include "DeviceProfile.h"

#include <QJsonObject>

NetConnectSettingPlugin::NetConnectSettingPlugin(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("NetConnectSettingPlugin"));
}

int NetConnectSettingPlugin::GetProfile(QString profileName, DialupProfile* pProfile)
{
    const QJsonObject entry = DeviceProfile::current()->value(QStringLiteral("NetConnectSetting")).toObject();
    const QJsonValue answer = entry.value(QStringLiteral("GetProfile"));
    int ret = 1;
    if (answer.isObject()) {
        const QJsonObject fields = answer.toObject();
        ret = fields.value(QStringLiteral("ret")).toInt(0);
        // The APN is filled whatever the code: a plugin may fill the record and still fail.
        if (pProfile && fields.contains(QStringLiteral("strAPN")))
            pProfile->strAPN = fields.value(QStringLiteral("strAPN")).toString();
    }
    SimTrace::write(QStringLiteral("NetConnectSetting.GetProfile \"%1\" -> %2").arg(profileName).arg(ret));
    return ret;
}
