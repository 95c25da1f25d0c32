// A real ModemManager for tests: a private D-Bus session bus in a temporary folder, ModemManager in its
// test mode on that bus, and the simulated modem on a Unix socket handed to it through the Test
// interface. Every process it starts is stopped by its process id, on failure too.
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
    MmTestBed();
    ~MmTestBed();
    MmTestBed(const MmTestBed&) = delete;
    MmTestBed& operator=(const MmTestBed&) = delete;

    // The first program the test bed needs that this machine lacks, or empty.
    static QString missingProgram();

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
    // mmcli --test-session with these arguments on the bus; its standard output.
    QByteArray mmcli(const QStringList& arguments, int* exitCode = nullptr) const;

private:
    bool waitForState(const QByteArray& state, int timeoutMs);
    void stopBus();
    static void stop(QProcess* process);

    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_modemManager;
    std::unique_ptr<ModemSim> m_modem;
};

#endif
