// What every suite and benchmark that drives the plugin object does around it: a shown host window
// before, and after, the plugin gone, every singleton released and no window left.
#ifndef PLUGINLIFETIME_H
#define PLUGINLIFETIME_H

class DiagnosticsUIPlugin;
class QWidget;

namespace PluginLifetime
{
// Keys mode of the host (no translations) and a shown 800 x 600 host window to parent the dialogs.
QWidget* openHost();
// Releases every reference the plugin classes hold on their singletons, so that the next Init
// creates them afresh and reads the configuration selected then.
void releaseSingletons();
// Unregisters and deletes the plugin if a failed check left it, deletes the host window, releases
// the singletons, runs what they posted and checks that no top-level window outlives them.
void close(DiagnosticsUIPlugin*& plugin, QWidget*& host);
}

#endif
