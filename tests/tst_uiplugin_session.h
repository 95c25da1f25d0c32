// Shared set-up of the plugin and network dialog suites: fixtures, a plugin with a host window,
// the device call trace and recorded message boxes.
#ifndef TST_UIPLUGIN_SESSION_H
#define TST_UIPLUGIN_SESSION_H

#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryFile>

#include "HostCore.h"
#include "SaveDialogDriver.h"

class DiagnosticsUIPlugin;
class ExtendDialog;
class QWidget;

namespace PluginFixture
{
QString dataPath(const QString& name);
// Selects tests/data/plugin/<name> (or the absolute folder name) as the folder holding
// plugins/DiagnosisPlugin/DiagnosisConfig.xml.
void useConfig(const QString& name);
// Selects tests/data/plugin/<name>.json (or the absolute file name) as the device profile.
void useProfile(const QString& name);
// Loads the suite's translation file (the keys mode of the host otherwise).
bool loadTranslations();
}

// A plugin after Init, with a host main window to parent its dialogs.
class PluginHarness
{
public:
    PluginHarness(const QString& config, const QString& profile);
    ~PluginHarness();

    DiagnosticsUIPlugin* plugin() const { return m_pPlugin; }
    QWidget* host() const { return m_pHost; }
    bool showWindow();
    // The newest network dialog frame below the host window, or null.
    ExtendDialog* frame() const;
    template <typename T> T find(const QString& objectName) const;

private:
    DiagnosticsUIPlugin* m_pPlugin;
    QWidget* m_pHost;
};

// Counts the device library and host plugin calls written to the DIAG_SIM_TRACE file. It gives the
// variable back as it found it when it dies: a call after that (a plugin's teardown) would otherwise
// create the removed file again and leave it behind.
class CallTrace
{
public:
    CallTrace();
    ~CallTrace();
    CallTrace(const CallTrace&) = delete;
    CallTrace& operator=(const CallTrace&) = delete;
    // Calls whose trace line starts with call (a function name without its prefix, or "StatusBar.IIsLTENetwork").
    int count(const QString& call) const;

private:
    QTemporaryFile m_file;
    bool m_hadVariable;
    QByteArray m_previous;
};

// Records CommonUtils::ShowMessage calls while it lives instead of showing boxes.
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    QList<HostMessageRecord> records;
};

template <typename T> T PluginHarness::find(const QString& objectName) const
{
    return m_pHost->findChild<T>(objectName);
}

#endif
