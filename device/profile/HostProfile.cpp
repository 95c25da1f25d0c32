// Answers of the host plugin stand-ins read from the current device profile.
#include "HostProfile.h"

#include "DeviceProfile.h"

#include <QJsonObject>

namespace
{

// Looks up the host plugins' answers in the profile that DeviceProfile::current() returns at the
// moment of each call, so an edited profile file shows at the next call. A missing member becomes
// an empty object, from which the callers answer 1 or false.
QJsonObject hostObject(const char* name)
{
    // The temporary shared pointer lives until the whole expression ends, so a reload by another
    // thread cannot free the profile during the lookup.
    return DeviceProfile::current()->value(QLatin1String(name)).toObject();
}

} // namespace

int HostProfile::statusBarText(const QString& operation, QString* pText)
{
    const QJsonValue answer = hostObject("StatusBar").value(operation);
    if (!answer.isObject())
        return 1;
    const QJsonObject fields = answer.toObject();
    if (pText && fields.contains(QStringLiteral("value")))
        *pText = fields.value(QStringLiteral("value")).toString();
    // An answer without "ret" counts as code 0.
    return fields.value(QStringLiteral("ret")).toInt(0);
}

bool HostProfile::statusBarIsLte()
{
    return hostObject("StatusBar").value(QStringLiteral("IIsLTENetwork")).toBool(false);
}

int HostProfile::currentProfileName(QString* pName)
{
    const QJsonValue name = hostObject("DialupUIService").value(QStringLiteral("GetCurrentProfileName"));
    if (!name.isString())
        return 1;
    if (pName)
        *pName = name.toString();
    return 0;
}

bool HostProfile::given()
{
    // A variable set to nothing counts as not given, just as current() then takes the built-in
    // text.
    return !qEnvironmentVariableIsEmpty("DIAG_DEVICE_PROFILE");
}

int HostProfile::profileApn(QString* pApn)
{
    const QJsonValue answer = hostObject("NetConnectSetting").value(QStringLiteral("GetProfile"));
    if (!answer.isObject())
        return 1;
    const QJsonObject fields = answer.toObject();
    // The APN is filled whatever the code: a plugin may fill the record and still fail.
    if (pApn && fields.contains(QStringLiteral("strAPN")))
        *pApn = fields.value(QStringLiteral("strAPN")).toString();
    return fields.value(QStringLiteral("ret")).toInt(0);
}
