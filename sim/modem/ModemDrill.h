// Drives the faults a modem shows on its line (garbage, a stalled line, a hang-up, a flood of unsolicited
// lines, a reconnect, 300 ms replies) through the simulated modem while it makes the dialog's device
// library calls the way a person switching tabs does, and times each call: the longest is what the
// dialog's thread waited for at most.
#ifndef MODEMDRILL_H
#define MODEMDRILL_H

#include "ModemSim.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class ModemDrill
{
public:
    enum class Fault
    {
        None,
        Garbage,     // noise instead of answers, as on a line at the wrong speed
        StalledLine, // no answer at all

        HangUp,      // unplugged for good
        Flood,       // unsolicited lines and noise between the answers
        Reconnect,   // unplugged, then the modem comes back on the same port
        SlowReplies  // every answer takes 300 ms
    };

    struct Figures
    {
        double longestMs = 0;
        QByteArray longestCall; // the call that waited longest
        int pages = 0;
        int longWaits = 0; // calls that waited kLongWaitMs or more: on the port, not on the reading
    };
    static constexpr double kLongWaitMs = 250;

    // script: the modem's script; the port is a link in a folder of its own, so that a reconnect can
    // point it at a new modem and the library starts afresh with every drill.
    explicit ModemDrill(const QString& script);
    ~ModemDrill();

    bool start(int latencyMs, QString* error);
    // The dialog opens: it listens for events, asks the device's state, reads its first page (every
    // call of the Network status rows). The wall time until that page is read; it returns once the
    // first reading is complete, or at once when wholeReading is false (a fault may then begin as the
    // page is shown, whatever the reading has still to read).
    double firstPage(bool wholeReading = true);
    // The fault for faultMs while the dialog's pages are read over and over, then recoveryMs more of
    // them with the line well again.
    Figures drive(Fault fault, int faultMs, int recoveryMs);
    // Every call of every page, once; the slowest call's wait.
    Figures readPages();

    ModemSim& modem() { return *m_modem; }
    static const char* name(Fault fault);

private:
    bool startModem(QString* error);
    void faultStep(Fault fault);

    QString m_script;
    int m_latencyMs = 0;
    QTemporaryDir m_folder;
    QByteArray m_port;
    std::unique_ptr<ModemSim> m_modem;
};

#endif
