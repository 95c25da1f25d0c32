// Stand-in of the host's status bar plugin: network name, type and the LTE decision from the profile.
#include "StatusBarPlugin.h"

#include "DeviceProfile.h"

#include <QJsonObject>

namespace
{

QJsonObject statusBarEntry()
{
    return DeviceProfile::current()->value(QStringLiteral("StatusBar")).toObject();
}

} // namespace

StatusBarPlugin::StatusBarPlugin(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("StatusBarPlugin"));
}

int StatusBarPlugin::IGetServiceName(QString* pServiceName)
{
    return answerText(QStringLiteral("IGetServiceName"), pServiceName);
}

int StatusBarPlugin::IGetNetworkType(QString* pNetworkType)
{
    return answerText(QStringLiteral("IGetNetworkType"), pNetworkType);
}

bool StatusBarPlugin::IIsLTENetwork()
{
    const bool lte = statusBarEntry().value(QStringLiteral("IIsLTENetwork")).toBool(false);
    SimTrace::write(QStringLiteral("StatusBar.IIsLTENetwork -> %1").arg(lte ? "true" : "false"));
    return lte;
}

int StatusBarPlugin::answerText(const QString& operation, QString* pText)
{
    const QJsonValue answer = statusBarEntry().value(operation);
    int ret = 1;
    if (answer.isObject()) {
        const QJsonObject fields = answer.toObject();
        ret = fields.value(QStringLiteral("ret")).toInt(0);
        // A named value is written whatever the code, as a faulty plugin may do.
        if (pText && fields.contains(QStringLiteral("value")))
            *pText = fields.value(QStringLiteral("value")).toString();
    }
    SimTrace::write(QStringLiteral("StatusBar.%1 -> %2").arg(operation).arg(ret));
    return ret;
}
