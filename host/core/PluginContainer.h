// The stand-in host's plugin container: serves the status bar, dial-up and connection settings
// plugins that the device profile describes.
#ifndef PLUGINCONTAINER_H
#define PLUGINCONTAINER_H

#include "host/Startup.h"

#include <QObject>

class DialupUIServicePlugin;
class NetConnectSettingPlugin;
class StatusBarPlugin;

class PluginContainer : public IPluginContainer
{
public:
    PluginContainer();
    ~PluginContainer() override;
    // It owns the plugin objects: a copy would delete them twice.
    Q_DISABLE_COPY(PluginContainer)

    static PluginContainer* instance();

    QObject* GetPlugin(const QString& clsid, int code) override;

private:
    QObject* findPlugin(const QString& clsid, int code) const;
    QObject* statusBar() const;

    StatusBarPlugin* m_pStatusBar;
    DialupUIServicePlugin* m_pDialupService;
    NetConnectSettingPlugin* m_pNetConnectSetting;
    // Stands under the status bar id when the profile says the object lacks the interface.
    QObject* m_pPlainStatusBar;
};

#endif
