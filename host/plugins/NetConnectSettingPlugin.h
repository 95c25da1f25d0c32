// Stand-in of the host's connection settings plugin: a dial-up profile's APN from the device
// library's backend (the host's settings in the device profile).
#ifndef NETCONNECTSETTINGPLUGIN_H
#define NETCONNECTSETTINGPLUGIN_H

#include "host/HostPluginInterfaces.h"

#include <QObject>

class NetConnectSettingPlugin : public QObject, public INetConnectSetting
{
    Q_OBJECT
    Q_INTERFACES(INetConnectSetting)
public:
    explicit NetConnectSettingPlugin(QObject* parent = nullptr);

    int GetProfile(QString profileName, DialupProfile* pProfile) override;
};

#endif
