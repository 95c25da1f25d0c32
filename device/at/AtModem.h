// The device library's functions answered by a modem on one AT port. One owner thread (the library's
// monitor thread) holds the port: it opens it, reads every value the dialog uses in passes of a few
// combined command lines, and publishes the replies in the reading. Every KORA_ call runs its steps
// against that reading and never waits on the port: a value already read is answered at once; a value
// never read is asked of the owner thread and waited for within its command's deadline; while the modem
// is known to be gone or silent, calls answer at once that there is no answer. A state change (a report
// mode) is a request to the owner thread as well. The device events 6000 and 6601 follow the modem.
#ifndef ATMODEM_H
#define ATMODEM_H

#include "AtChannel.h"
#include "AtReading.h"
#include "AtReplyParser.h"
#include "DeviceAvailability.h"
#include "DeviceEvents.h"
#include "DeviceResult.h"
#include "host/kora_sdk.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class AtModem
{
public:
    struct Settings
    {
        AtChannel::Timing timing;
        int reopenIntervalMs = 2000; // between attempts on a port that is missing or silent
        int timeoutsBeforeUnavailable = 10;
        // A pass over every value starts at most this often while the modem is used; 0: only the first
        // reading, on first use.
        int readingPeriodMs = 1000;
        int readingKeptMs = 10000; // how long after the last call the reading is kept fresh
    };

    AtModem(const QByteArray& path, const Settings& settings);
    QByteArray path() const { return m_path; }

    // What no standard AT command answers (customization name, carriers, voltage, PCI, PRL version).
    int notAvailable() const { return DeviceResult::NotAvailable; }

    // Callable from any thread, a device event callback included. A first listener waits for the port's
    // first opening, so that it hears at once whether the modem is there.
    int registerCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback);
    // Once it returns, the callback is neither running (unless on this very thread) nor called again.
    int unregisterCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback);

    // ---- the owner thread ----
    // Called with the function that wakes the owner thread when a caller asks something of it.
    void setWake(std::function<void()> wake);
    // One turn of the owner thread: requests served, the port looked after, a pass made when one is due.
    // True when more is waiting (the thread goes on at once).
    bool work();
    // The owner thread lets this modem go (another port took over): the port closes.
    void release();
    // Ends the pass under way after its current line (the library unloads).
    void stop();

    // A pass over every value completed with the modem answering.
    bool readingComplete() const { return m_reading.complete(); }
    // Answers that callers waited for, of every modem: a caller that waits on a slow modem still makes
    // progress while this grows.
    static unsigned long answersAwaited();

    int devStatus(int* pStatus);
    int productType(int* pType);
    int simStatus(int* pStatus);
    int imsi(char* szImsi);
    int pinStatus(unsigned char ucSelector, unsigned int* pStatus);
    int userNumMemAbility(int* pValue1, int* pValue2, int* pValue3);
    int readUserNumItem(int nIndex, UserNumItem* pItem);
    int firmwareVersion(VersionInfo* pVersion);
    int imei(char* szImei);
    int serialNumber(char* szSerialNumber);
    int portInfo(int nPortType, DevicePortInfo* pPort);
    int deviceName(char* szDeviceName);
    int esn(EsnInfo* pEsn);

    int csRegState(RegStateInfo* pState);
    int psRegState(RegStateInfo* pState);
    int setCsRegReport(int nMode);
    int setPsRegReport(int nMode);
    int psState(int* pState);
    int currentPlmn(int* pMode, PlmnInfo* pPlmn);
    int rowRssi(RowRssiInfo* pRssi);
    int signalQuality(SignalQualityInfo* pQuality);
    int lteSignalQuality(LteSignalQualityInfo* pQuality);
    // The library's own additions, from 27.007 alone: +COPS's access technology, +CESQ's NR fields,
    // and the serving cells that +CREG, +CEREG and +C5GREG name.
    int accessTechnology(int* pAcT);
    int radioSignal(RadioSignalInfo* pSignal);
    int radioCells(RadioCellList* pList);
    int ipAddress(char* szBuffer, int nSize);
    int dns(char* szBuffer, int nSize);
    int efFile(int nFile, char* szBuffer);
    // The APN of the context the modem has active (the one the IP address and DNS rows are of).
    int activeApn(QByteArray* apn);

    int smsCentre(int* pValue, unsigned short* szNumber);
    int messageCount(int* pCount, int nStorage);
    int messageInfo(int* pInfo1, int* pInfo2, int nStorage);
    int phonebookAbility(int* pUsed, int* pTotal);
    int phonebookSize(int nPhonebook, int* pSize);
    int phonebookCapacity(int nPhonebook, int* pCapacity);

private:
    using Clock = std::chrono::steady_clock;

    // Where one run of an operation's steps takes its replies from, and what it found missing.
    struct Asking
    {
        enum class From
        {
            Reading, // a caller: the reading alone
            Pass     // the owner thread's pass: this pass's replies; what is missing is gathered
        };
        explicit Asking(From from)
            : from(from)
        {
        }
        From from;
        // Memory selections made by this run: what a read answers depends on them.
        QHash<QByteArray, QByteArray> selections;
        // Reading: the first command never read. Pass: the commands to send on the next line(s).
        QByteArray missing;
        struct Wanted
        {
            QByteArray command;
            QByteArray key;
        };
        QList<Wanted>* wanted = nullptr;
    };
    using Steps = std::function<int(Asking&)>;

    // A state change for the owner thread: commands sent one by one, their replies handed back.
    struct Request
    {
        QList<QByteArray> commands;
        QList<AtReply> replies;
        bool done = false;
    };

    // ---- callers ----
    int answer(const Steps& steps);
    int request(const QList<QByteArray>& commands, QList<AtReply>* replies);
    bool waitForReading(const QByteArray& key, int timeoutMs);
    bool waitForOpen();
    bool knownGone() const;
    // Lines in a row went unanswered: a caller does not wait for a value never read until one is.
    bool knownSilent() const;
    // Asks the owner thread to try the port again, without waiting.
    void poke();
    int reportModeNow(const QByteArray& command, const QByteArray& prefix) const;
    // The modem refused this switch of a report mode since the port was opened (its answer in *reply).
    bool switchRefused(const QByteArray& command, AtReply* reply = nullptr) const;

    // ---- the owner thread ----
    bool ensureOpen(bool now);
    bool mayTry(Clock::time_point* last) const;
    bool readingDue() const;
    void serveRequests();
    void readEverything();
    void runSteps(QList<Asking::Wanted>* wanted);
    void sendLines(const QList<Asking::Wanted>& wanted);
    int nextLine(const QList<QList<Asking::Wanted>>& lines) const;
    bool waitsForLaterRound(const QList<QList<Asking::Wanted>>& lines) const;
    // True when the line's replies are recorded; false when its commands are to go one by one.
    bool sendCombined(const QList<Asking::Wanted>& line);
    void noteAlone(const Asking::Wanted& item, const AtReply& reply);
    void takeOneCommandALine();
    AtReply sendAndRecord(const QByteArray& command, const QByteArray& key);
    AtReply send(const QByteArray& command, int timeoutMs);
    void recordReply(const QByteArray& command, const QByteArray& key, const AtReply& reply);
    int timeoutFor(const QByteArray& command) const;
    void noteChannelState(const AtReply& reply);
    void setAvailable(bool available);
    void notifyCallers();

    // ---- the steps of each operation, against either source ----
    AtReply ask(Asking& asking, const QByteArray& command);
    QByteArray keyOf(const Asking& asking, const QByteArray& command) const;
    static int failure(const AtReply& reply);
    int askIdentity(Asking& asking, const QByteArray& command, const QByteArray& prefix, QByteArray* text);
    int isCdma(Asking& asking, bool* cdma);
    int pinState(Asking& asking, QByteArray* state);
    int ownNumbers(Asking& asking, QList<AtOwnNumber>* out);
    int registration(Asking& asking, const QByteArray& command, const QByteArray& prefix, AtRegistration* out);
    int parseRegistration(const AtReply& reply, const QByteArray& prefix, AtRegistration* out) const;
    int psRegistration(Asking& asking, AtRegistration* out);
    int attachState(Asking& asking, int* state);
    int operatorReply(Asking& asking, AtOperator* op);
    int signal(Asking& asking, AtSignal* out);
    int extendedSignal(Asking& asking, AtExtendedSignal* out);
    int activeContext(Asking& asking, AtContext* context);
    int addresses(Asking& asking, QList<QByteArray>* out);
    int dnsServers(Asking& asking, QList<QByteArray>* out);
    int iccid(Asking& asking, QByteArray* out);
    int serviceCentre(Asking& asking, QByteArray* address, int* type);
    int messageStorage(Asking& asking, int nStorage, AtStorage* out);
    int phonebookStorage(Asking& asking, const QByteArray& memory, AtStorage* out);
    int esnReply(Asking& asking, QByteArray* esn, QByteArray* meid);
    QString decode(const QByteArray& text) const;

    const QByteArray m_path;
    const Settings m_settings;
    AtReading m_reading;
    DeviceAvailability m_availability; // and its events; its lock is never held while waiting on the modem

    // The owner thread's alone.
    AtChannel m_channel;
    bool m_silenceReported = false;
    bool m_modesSet = false;          // report modes 2 and the long operator name, once per opening
    bool m_modesChosen = false;       // a caller set a report mode: the reading leaves them alone
    bool m_singleCommands = false;    // this modem takes one command a line
    QSet<QByteArray> m_alone;         // commands this modem refused on a combined line: sent alone
    int m_combinedFailures = 0;
    QSet<QByteArray> m_unsure;        // the commands of a refused line, not yet sent alone
    bool m_unsureRefused = false;     // one of them was refused alone
    Clock::time_point m_lastOpenAttempt;
    Clock::time_point m_lastSilentAttempt;
    QString m_lastOpenError;

    // Shared with callers under m_mutex (never held while the port is in use).
    mutable std::mutex m_mutex;
    std::condition_variable m_changed; // the reading, the port's state or a request changed
    std::function<void()> m_wake;
    QList<std::shared_ptr<Request>> m_requests;
    bool m_readingWanted = false; // a caller waits for a value never read
    QList<QByteArray> m_awaited;  // the keys callers wait for
    bool m_openWanted = false;    // a caller waits for the port's first opening
    std::atomic<bool> m_openTried{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_callersWaiting{0};
    std::atomic<unsigned long> m_timeouts{0}; // lines the modem left unanswered
    std::atomic<int> m_unansweredInARow{0};   // since the modem last answered
};

#endif
