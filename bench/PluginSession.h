// One plugin object driven as the host drives it (Init, ShowWindow on the host window, teardown),
// plus the event settling and closing every measurement shares.
#ifndef PLUGINSESSION_H
#define PLUGINSESSION_H

class DiagnosticsUIPlugin;
class QDialog;
class QWidget;

class PluginSession
{
public:
    // Creates the plugin and calls Init: the singletons are created and read the configuration
    // that DIAG_PLUGIN_LIBRARY_PATH points at now.
    explicit PluginSession(QWidget* host);
    // UnSDKRegisterEvent, OnDestroy and delete, as the host ends; then every singleton is released
    // (PluginLifetime::releaseSingletons).
    ~PluginSession();
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    bool showWindow();
    // The newest network dialog frame below the host window, or null.
    QDialog* frame() const;

    // Runs what show(), setText() and layout changes posted: layout, polish and the paint.
    static void settle();
    // Closes a frame and returns once it has been deleted; false if it outlived the close.
    static bool closeAndDelete(QDialog* frame);

private:
    QWidget* m_pHost;
    DiagnosticsUIPlugin* m_pPlugin;
};

#endif
