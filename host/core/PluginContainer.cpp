// The stand-in host's plugin container: serves the status bar, dial-up and connection settings
// plugins that the device profile describes.
#include "PluginContainer.h"

#include "DeviceProfile.h"
#include "DialupUIServicePlugin.h"
#include "host/HostPluginInterfaces.h"
#include "NetConnectSettingPlugin.h"
#include "StatusBarPlugin.h"

#include <QJsonObject>

// Builds its plugin objects once and lends them out by class id and code, while the device profile
// decides at each request whether a plugin is present. A request enters at GetPlugin, is resolved
// by findPlugin and, for the status bar, by statusBar, and the outcome is traced before it is
// returned. The container keeps ownership, so callers must not delete what they get.
PluginContainer::PluginContainer()
    : m_pStatusBar(new StatusBarPlugin)
    , m_pDialupService(new DialupUIServicePlugin)
    , m_pNetConnectSetting(new NetConnectSettingPlugin)
    , m_pPlainStatusBar(new QObject)
{
    m_pPlainStatusBar->setObjectName(QStringLiteral("PlainStatusBar"));
}

PluginContainer::~PluginContainer()
{
    delete m_pPlainStatusBar;
    delete m_pNetConnectSetting;
    delete m_pDialupService;
    delete m_pStatusBar;
}

PluginContainer* PluginContainer::instance()
{
    // Built on the first call and destroyed at process exit; C++ makes this initialisation
    // thread-safe.
    static PluginContainer container;
    return &container;
}

QObject* PluginContainer::GetPlugin(const QString& clsid, int code)
{
    QObject* plugin = findPlugin(clsid, code);
    SimTrace::write(QStringLiteral("PluginContainer.GetPlugin \"%1\" %2 -> %3")
                        .arg(clsid)
                        .arg(code)
                        .arg(plugin ? QStringLiteral("found") : QStringLiteral("null")));
    return plugin;
}

QObject* PluginContainer::findPlugin(const QString& clsid, int code) const
{
    // The profile may change between calls: ask it afresh every time.
    const auto profile = DeviceProfile::current();
    // Id and code must both match. A known plugin missing from the profile gives null, just like
    // an unknown id.
    if (clsid == QLatin1String(STATUSBAR_PLUGIN_CLSID) && code == STATUSBAR_PLUGIN_CODE)
        return profile->has(QStringLiteral("StatusBar")) ? statusBar() : nullptr;
    if (clsid == QLatin1String(DIALUP_SERVICE_PLUGIN_CLSID) && code == DIALUP_SERVICE_PLUGIN_CODE)
        return profile->has(QStringLiteral("DialupUIService")) ? m_pDialupService : nullptr;
    if (clsid == QLatin1String(NETCONNECT_SETTING_PLUGIN_CLSID) && code == NETCONNECT_SETTING_PLUGIN_CODE)
        return profile->has(QStringLiteral("NetConnectSetting")) ? m_pNetConnectSetting : nullptr;
    return nullptr;
}

QObject* PluginContainer::statusBar() const
{
    const QJsonObject entry = DeviceProfile::current()->value(QStringLiteral("StatusBar")).toObject();
    // Without the key the answer is true, so only an explicit false selects the plain QObject, on
    // which a cast to IStatusBarUI fails.
    const bool implementsInterface = entry.value(QStringLiteral("implementsInterface")).toBool(true);
    return implementsInterface ? static_cast<QObject*>(m_pStatusBar) : m_pPlainStatusBar;
}
