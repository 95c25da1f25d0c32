// Stand-in of the host's status bar plugin: network name, type and the LTE decision from the device
// library's backend.
#ifndef STATUSBARPLUGIN_H
#define STATUSBARPLUGIN_H

#include "host/HostPluginInterfaces.h"

#include <QObject>

class StatusBarPlugin : public QObject, public IStatusBarUI
{
    Q_OBJECT
    Q_INTERFACES(IStatusBarUI)
public:
    explicit StatusBarPlugin(QObject* parent = nullptr);

    int IGetServiceName(QString* pServiceName) override;
    int IGetNetworkType(QString* pNetworkType) override;
    bool IIsLTENetwork() override;

private:
    static int traced(const QString& operation, int ret);
};

#endif
