// A modem on a pseudo-terminal for tests: answers AT commands from a script of command -> reply lines,
// keeps the state a modem keeps (echo, +CMEE mode, +CSCS, registration report modes, phonebook and
// message memories), and has fault hooks: a URC inside a reply, no reply, a late reply, replies
// written byte by byte, "+CME ERROR: 14" once, other line endings, a hang-up, no +CMEE at all, and a
// stray final result after a reply.
#ifndef MODEMSIM_H
#define MODEMSIM_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class ModemSim
{
public:
    ModemSim();
    ~ModemSim();
    ModemSim(const ModemSim&) = delete;
    ModemSim& operator=(const ModemSim&) = delete;

    // Opens the pseudo-terminal and starts answering; false with *error set when that fails.
    bool start(QString* error);
    // Listens on a Unix socket instead, for a client that connects to a path (ModemManager's test
    // profiles do); one client at a time, a new one takes over from the last.
    bool startUnix(const QByteArray& socketPath, QString* error);
    // The path the device library opens (the pseudo-terminal's slave side, or the socket).
    QByteArray portPath() const;

    // A JSON script (see tests/data/at/*.json); false with *error set when it is malformed.
    bool loadScript(const QString& path, QString* error);
    // lines: the reply, final result included ("+CSQ: 24,99", "OK"); it overrides the modem state's own
    // answer to that command. Commands match without regard to case.
    void setReply(const QByteArray& command, const QList<QByteArray>& lines);
    void setLatencyMs(int ms);

    // Fault hooks; each applies to the next reply to command only, unless it says otherwise.
    void injectUrcInside(const QByteArray& command, const QByteArray& urc);
    void dropReply(const QByteArray& command, int times = 1);
    void delayReply(const QByteArray& command, int delayMs);
    void busyOnce(const QByteArray& command);
    // Every +CMEE command is refused with ERROR, so errors stay plain and no "+CMEE:" line ever comes.
    void setRefuseCmee(bool on);
    // The next reply to command is followed, gapMs after it, by one more OK of its own.
    void strayResultAfter(const QByteArray& command, int gapMs);
    void setByteByByte(bool on);
    // Line framing of replies (default "\r\n" before and after each line) and NUL bytes between lines.
    void setFraming(const QByteArray& before, const QByteArray& after);
    void setNulBetweenLines(bool on);
    // Answers nothing at all until turned off.
    void setSilent(bool on);
    // Writes bytes to the port at once, outside any reply (an unsolicited line, noise).
    void sendRaw(const QByteArray& bytes);
    // Closes the pseudo-terminal as an unplugged modem would.
    void hangUp();

    // Command lines received, in order, as sent (trimmed): one for each round trip.
    QList<QByteArray> received() const;
    // The commands of those lines one by one ("AT+CSQ;+CREG?" gives AT+CSQ and AT+CREG?).
    QList<QByteArray> receivedCommands() const;
    // How often command came, alone or on a line with others.
    int receivedCount(const QByteArray& command) const;
    // Several commands on one line (V.250), as most modems take them; off, such a line gets ERROR.
    void setCombinedLines(bool on);
    // Runs only the first command of a combined line and answers for it alone, as a modem that reads no
    // further than its first command does: the rest of the line is dropped without a word.
    void setFirstCommandOnly(bool on);
    void clearReceived();
    // Returns once every reply due so far has been written (or the deadline passed).
    bool waitForQuiet(int timeoutMs);

    bool echo() const;
    int cmeeMode() const;
    int reportMode(const QByteArray& prefix) const; // "+CREG", "+CGREG", "+CEREG"
    QByteArray phonebookMemory() const;
    QList<QByteArray> messageMemories() const;

private:
    using Clock = std::chrono::steady_clock;

    struct Registration
    {
        int mode = 0;
        int state = 0;
        QByteArray area;
        QByteArray cell;
        int accessTechnology = -1;
    };

    struct Storage
    {
        int used = 0;
        int total = 0;
    };

    struct Outgoing
    {
        Clock::time_point due;
        QByteArray bytes;
    };

    void run();
    void readCommands();
    void writeDue();
    void handle(const QByteArray& command);
    QList<QByteArray> answer(const QByteArray& command);
    bool answerBuiltIn(const QByteArray& upper, const QByteArray& command, QList<QByteArray>* lines);
    bool answerRegistration(const QByteArray& upper, QList<QByteArray>* lines);
    bool answerPhonebook(const QByteArray& upper, const QByteArray& command, QList<QByteArray>* lines);
    bool answerMessages(const QByteArray& upper, const QByteArray& command, QList<QByteArray>* lines);
    bool answerOperator(const QByteArray& upper, const QByteArray& command, QList<QByteArray>* lines);
    QByteArray errorLine(int code) const;
    QList<QByteArray> withErrorMode(const QList<QByteArray>& lines) const;
    QByteArray frame(const QList<QByteArray>& lines) const;
    void writeBytes(const QByteArray& bytes);
    void acceptClient();
    void dropClient();
    void closeAll();

    mutable std::mutex m_mutex;
    std::condition_variable m_quiet;
    std::thread m_thread;
    bool m_stop = false;
    int m_master = -1;
    int m_slave = -1; // open only while the pseudo-terminal is set up
    int m_listen = -1; // the Unix socket; m_master is then its current client
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    QByteArray m_portPath;
    QByteArray m_input;
    QList<Outgoing> m_outgoing;
    Clock::time_point m_lastDue;

    QHash<QByteArray, QList<QByteArray>> m_replies; // upper-case command -> lines
    QMap<QByteArray, Registration> m_registrations;
    QMap<QByteArray, Storage> m_phonebooks;
    QByteArray m_phonebook = "SM";
    QMap<QByteArray, Storage> m_messageStores;
    QList<QByteArray> m_messageMemories{"SM", "SM", "SM"};
    // The script's "operator": names by +COPS format (0 long, 1 short, 2 numeric), set with AT+COPS=3,N.
    QMap<int, QByteArray> m_operatorNames;
    int m_operatorFormat = 0;
    int m_operatorAct = -1;
    bool m_echo = true;
    int m_cmee = 0;
    QByteArray m_charset = "IRA";
    int m_latencyMs = 0;

    QHash<QByteArray, QByteArray> m_urcInside;
    QHash<QByteArray, int> m_drop;
    QHash<QByteArray, int> m_delay;
    QHash<QByteArray, bool> m_busy;
    QHash<QByteArray, int> m_strayGap;
    bool m_refuseCmee = false;
    bool m_byteByByte = false;
    QByteArray m_before = "\r\n";
    QByteArray m_after = "\r\n";
    bool m_nul = false;
    bool m_silent = false;
    bool m_combined = true;
    bool m_firstCommandOnly = false;
    QList<QByteArray> m_received;
};

#endif
