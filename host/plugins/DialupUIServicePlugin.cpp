// Stand-in of the host's dial-up service plugin: the profile in use, from the device profile.
#include "DialupUIServicePlugin.h"

#include "DeviceProfile.h"

#include <QJsonObject>

DialupUIServicePlugin::DialupUIServicePlugin(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DialupUIServicePlugin"));
}

int DialupUIServicePlugin::GetCurrentProfileName(QString* pProfileName)
{
    const QJsonObject entry = DeviceProfile::current()->value(QStringLiteral("DialupUIService")).toObject();
    const QJsonValue name = entry.value(QStringLiteral("GetCurrentProfileName"));
    int ret = 1;
    if (name.isString()) {
        ret = 0;
        if (pProfileName)
            *pProfileName = name.toString();
    }
    SimTrace::write(QStringLiteral("DialupUIService.GetCurrentProfileName -> %1").arg(ret));
    return ret;
}
