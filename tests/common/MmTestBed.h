// A real ModemManager for tests: a private D-Bus bus in a temporary folder, ModemManager in its test
// mode on that bus, and the simulated modem on a Unix socket handed to it through the Test interface.
// The bus is a session bus, or a system bus with polkitd deciding who may do what, as on a desktop.
// Every process it starts is stopped by its process id, on failure too.
#ifndef MMTESTBED_H
#define MMTESTBED_H

#include "ModemSim.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class MmTestBed
{
public:
    enum class Bus
    {
        Session,        // ModemManager's --test-session: every caller may do everything
        SystemWithPolkit // the system bus configuration, polkitd on it, ModemManager as root
    };

    explicit MmTestBed(Bus bus = Bus::Session);
    ~MmTestBed();
    MmTestBed(const MmTestBed&) = delete;
    MmTestBed& operator=(const MmTestBed&) = delete;

    // The first program the test bed needs that this machine lacks, or empty.
    static QString missingProgram(Bus bus = Bus::Session);

    // The bus alone; its address is busAddress().
    bool startBus(QString* error);
    // ModemManager on the bus, then the simulated modem (script) given to it; returns once mmcli
    // reports the modem as disabled.
    bool startModemManager(const QString& script, QString* error);
    // Enables the modem and returns once it is registered.
    bool enableModem(QString* error);
    // Stops ModemManager (the bus and the modem stay).
    void stopModemManager();
    // Freezes ModemManager (SIGSTOP) or lets it go on (SIGCONT).
    void pauseModemManager(bool paused);

    QString busAddress() const;
    QString folder() const;
    ModemSim& modem();
    // The environment for a child that talks to this ModemManager.
    QProcessEnvironment environment() const;
    // The same for diagnostics-host reading its modem from this ModemManager alone: no device profile,
    // library path, call trace or modem port of the caller's, offscreen, HOME (and its .config) in home.
    QProcessEnvironment hostEnvironment(const QString& home) const;
    // "session" or "system": what DIAG_MM_BUS must say.
    QString busSetting() const;
    // mmcli with these arguments on the bus; its standard output.
    QByteArray mmcli(const QStringList& arguments, int* exitCode = nullptr) const;
    // A folder of the bed that any account may write in.
    QString sharedFolder() const;

private:
    bool waitForState(const QByteArray& state, int timeoutMs);
    bool writeSystemBusConfiguration(QString* error);
    bool startPolkit(QString* error);
    bool nameOnBus(const QString& name) const;
    QStringList gdbusBus() const;
    void stopBus();
    static void stop(QProcess* process);

    const Bus m_busKind;
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_polkit;
    std::unique_ptr<QProcess> m_modemManager;
    std::unique_ptr<ModemSim> m_modem;
};

#endif
