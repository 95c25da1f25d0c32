// One AT command at a time over the serial port: writes it, collects its reply up to the final result,
// the deadline or the reply's size limit, takes echo and unsolicited lines out, resynchronises after a
// timeout and retries a busy card.
#ifndef ATCHANNEL_H
#define ATCHANNEL_H

#include "AtLineSplitter.h"
#include "AtReply.h"
#include "AtSerialPort.h"

#include <QByteArray>
#include <QString>

// Deadlines and retries of the channel; tests shorten them.
struct AtTiming
{
    int commandMs = 3000;  // deadline of an ordinary command
    int simFileMs = 10000; // deadline of a command that reads the card's files
    int busyRetries = 3;   // further tries after "+CME ERROR: 14" (SIM busy)
    int busyPauseMs = 300;
    int resyncMs = 1000;   // deadline of the resynchronisation after a timeout
};

class AtChannel
{
public:
    using Timing = AtTiming;

    // The most a reply may bring, information lines counted as they are kept: a modem that floods them
    // would otherwise fill memory until the deadline. Past either, the command fails as a timeout does.
    static const int kMaxReplyLines = 256;
    static const int kMaxReplyBytes = 64 * 1024;

    explicit AtChannel(const AtTiming& timing = AtTiming());

    bool open(const QByteArray& path, QString* error);
    void close();
    bool isOpen() const { return m_port.isOpen(); }
    // True once the port reported a hang-up or an I/O error; cleared by open().
    bool isGone() const { return m_gone; }

    // ATE0, ATV1, AT+CMEE=1 and AT+CSCS?; true when the modem answered.
    bool initialise();
    // The character set +CSCS reported ("IRA" when it could not be read).
    QByteArray characterSet() const { return m_charset; }

    // timeoutMs 0: the ordinary command deadline.
    AtReply command(const QByteArray& command, int timeoutMs = 0);

    // Reads and drops what arrived while no command was in flight; false when the port went away.
    bool drainIdle();

    int consecutiveTimeouts() const { return m_consecutiveTimeouts; }
    // Commands written to the modem, resynchronisation probes included.
    int commandsWritten() const { return m_commandsWritten; }
    const Timing& timing() const { return m_timing; }
    int descriptor() const { return m_port.descriptor(); }

private:
    AtReply exchange(const QByteArray& command, int timeoutMs);
    bool resynchronise();
    // The probe whose answer can be told from a late reply to the command that timed out: its own
    // information line marks it. Empty marker: only a bare AT is left.
    void chooseProbe(QByteArray* probe, QByteArray* marker) const;
    bool send(const QByteArray& command, AtSerialPort::Clock::time_point deadline, AtReply* reply);
    void noteEnd(const AtReply& reply);
    void markGone();

    Timing m_timing;
    AtSerialPort m_port;
    AtLineSplitter m_splitter;
    QByteArray m_charset = "IRA";
    bool m_errorsAsCodes = false;
    bool m_charsetAnswered = false;
    QByteArray m_timedOut; // the command whose reply may still come
    bool m_needsResync = false;
    bool m_gone = false;
    int m_consecutiveTimeouts = 0;
    int m_commandsWritten = 0;
};

#endif
