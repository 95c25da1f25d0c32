// Stand-in of the host's dial-up service plugin: the profile in use, from the device library's
// backend (the host's settings in the device profile).
#ifndef DIALUPUISERVICEPLUGIN_H
#define DIALUPUISERVICEPLUGIN_H

#include "host/HostPluginInterfaces.h"

#include <QObject>

class DialupUIServicePlugin : public QObject, public IDialupUIService
{
    Q_OBJECT
    Q_INTERFACES(IDialupUIService)
public:
    explicit DialupUIServicePlugin(QObject* parent = nullptr);

    int GetCurrentProfileName(QString* pProfileName) override;
};

#endif
