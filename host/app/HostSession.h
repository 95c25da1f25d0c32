// One run of diagnostics-host: load the plugin as the host does, show its dialog, drive it, tear down.
#ifndef HOSTSESSION_H
#define HOSTSESSION_H

#include "HostOptions.h"

#include <QPluginLoader>
#include <QByteArray>
#include <QPointer>
#include <QString>

#include <memory>

class IDiagnosticsReport;
class IUIPlugin;
class INotify;
class QMainWindow;
class QPushButton;
class QWidget;

class HostSession
{
public:
    // Exit statuses of a run.
    enum Status
    {
        StatusOk = 0,
        StatusActionFailed = 1,
        StatusBadInput = 2
    };

    // What must be settled before the QApplication exists: the device profile (checked here), the
    // plugin library path and the platform where no display exists. StatusOk or StatusBadInput.
    static int prepareProcess(const HostOptions& options);
    // Empty when setting is no ModemManager setting or a sound one ("mm", "mm:N", DIAG_MM_BUS session
    // or system); otherwise the one line that says what is wrong.
    static QString modemManagerProblem(const QByteArray& setting);

    explicit HostSession(const HostOptions& options);
    ~HostSession();

    // Runs everything the options ask for and returns the exit status.
    int run();

    // Writes one line, prefixed with the program name, to standard error and returns the status given.
    static int report(int status, const QString& message);

private:
    int load();
    int loadTranslation();
    int loadPlugin();
    int showDialog();
    // Fires the --event codes and waits until they (and, for scripted runs, the profile's) arrived.
    void deliverEvents(bool includeProfileEvents);
    void waitForPerson();
    int selectTab();
    int pressRefresh();
    int act();
    int exportTo(const QString& path);
    int screenshotTo(const QString& path);
    int serveMetrics();
    QString modemName() const;
    int runHeadless();
    void teardown();

    QPushButton* findButton(const char* name, const char* cdmaName) const;
    static void settle();

    const HostOptions& m_options;
    QPluginLoader m_loader;
    IUIPlugin* m_pUIPlugin = nullptr;
    INotify* m_pNotify = nullptr;
    IDiagnosticsReport* m_pReport = nullptr;
    std::unique_ptr<QMainWindow> m_pMainWindow;
    QPointer<QWidget> m_pDialogFrame;
    bool m_bTornDown = false;
    bool m_bStopRequested = false; // Ctrl-C or SIGTERM before the person's wait began
};

#endif
