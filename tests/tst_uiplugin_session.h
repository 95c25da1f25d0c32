// Shared set-up of the plugin and network dialog suites: fixtures, a plugin with a host window,
// the device call trace, recorded message boxes and a scripted save dialog.
#ifndef TST_UIPLUGIN_SESSION_H
#define TST_UIPLUGIN_SESSION_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QTimer>

#include "HostCore.h"

class DiagnosticsUIPlugin;
class ExtendDialog;
class QWidget;

namespace PluginFixture
{
QString dataPath(const QString& name);
// Selects tests/data/plugin/<name> as the folder holding plugins/DiagnosisPlugin/DiagnosisConfig.xml.
void useConfig(const QString& name);
// Selects tests/data/plugin/<name>.json as the device profile.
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

// Counts the device library and host plugin calls written to the DIAG_SIM_TRACE file.
class CallTrace
{
public:
    CallTrace();
    // Calls whose trace line starts with call (a function name without its prefix, or "StatusBar.IIsLTENetwork").
    int count(const QString& call) const;

private:
    QTemporaryFile m_file;
};

// Records CommonUtils::ShowMessage calls while it lives instead of showing boxes.
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    QList<HostMessageRecord> records;
};

// Answers the next save file dialog: chooses a path (confirming an overwrite) or cancels.
class SaveDialogDriver : public QObject
{
    Q_OBJECT
public:
    explicit SaveDialogDriver(const QString& path);
    static SaveDialogDriver* cancelling();

    bool answered() const { return m_bAnswered; }
    QWidget* seenParent() const { return m_pSeenParent; }
    QString seenDirectory() const { return m_strSeenDirectory; }
    QStringList seenFilters() const { return m_seenFilters; }
    bool overwriteConfirmed() const { return m_bOverwriteConfirmed; }

private slots:
    void answerFileDialog();
    void answerOverwrite();

private:
    QString m_strPath;
    bool m_bCancel = false;
    bool m_bAnswered = false;
    bool m_bOverwriteConfirmed = false;
    QWidget* m_pSeenParent = nullptr;
    QString m_strSeenDirectory;
    QStringList m_seenFilters;
    // Two timers: a timer does not fire again inside its own slot, and the overwrite question
    // runs its event loop inside the file dialog's accept().
    QTimer m_fileDialogTimer;
    QTimer m_overwriteTimer;
};

template <typename T> T PluginHarness::find(const QString& objectName) const
{
    return m_pHost->findChild<T>(objectName);
}

#endif
