// The device library's functions answered by a modem on one AT port: every KORA_ operation as the
// standard commands give it, the answer reuse window, the reading kept fresh on the library's monitor
// thread, and the device events 6000 and 6601.
#ifndef ATMODEM_H
#define ATMODEM_H

#include "AtAnswerCache.h"
#include "AtChannel.h"
#include "AtReading.h"
#include "AtReplyParser.h"
#include "DeviceAvailability.h"
#include "DeviceResult.h"
#include "DeviceEvents.h"
#include "host/kora_sdk.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>

class AtModem
{
public:
    struct Settings
    {
        AtChannel::Timing timing;
        int reuseMs = 300;
        int reopenIntervalMs = 2000; // between attempts on a port that is missing or silent
        int timeoutsBeforeUnavailable = 10;
        // A pass over every value starts at most this often while the modem is used; 0: no reading of
        // its own, every call asks the modem.
        int readingPeriodMs = 1000;
        int readingKeptMs = 10000; // how long after the last call the reading is kept fresh
    };

    AtModem(const QByteArray& path, const Settings& settings);
    QByteArray path() const { return m_path; }

    // What no standard AT command answers (customization name, carriers, voltage, PCI, PRL version).
    int notAvailable() const { return DeviceResult::NotAvailable; }

    // Locks, always in this order: m_mutex (the modem), m_availability's, then the event queue's own. The
    // queue calls a callback with its lock released, and the callback may call back into this modem.
    // Callable from any thread, a device event callback included.
    int registerCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback);
    // Once it returns, the callback is neither running (unless on this very thread) nor called again.
    // It is removed before any lock is taken: removing waits for a running callback, which may itself
    // be waiting for m_mutex or m_availability's lock inside this modem.
    int unregisterCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback);
    // Called on the library's monitor thread: drops what arrives between commands, notices a port that
    // went away, reopens a port that came back while someone listens for events, and keeps the reading
    // fresh. Once a pass over every value completed, calls from other threads answer from it alone.
    void idle();
    // Ends the pass under way after its current command (the library unloads).
    void stop();
    // A pass over every value completed with the modem answering.
    bool readingComplete() const { return m_reading.complete(); }
    // Answers that callers waited for (their own, and the reading's while they wait for the modem),
    // of every modem: a caller that waits on a slow modem still makes progress while this grows.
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
    int ipAddress(char* szBuffer, int nSize);
    int dns(char* szBuffer, int nSize);
    int efFile(int nFile, char* szBuffer);

    int smsCentre(int* pValue, unsigned short* szNumber);
    int messageCount(int* pCount, int nStorage);
    int messageInfo(int* pInfo1, int* pInfo2, int nStorage);
    int phonebookAbility(int* pUsed, int* pTotal);
    int phonebookSize(int nPhonebook, int* pSize);
    int phonebookCapacity(int nPhonebook, int* pCapacity);

private:
    using Clock = std::chrono::steady_clock;

    // Held for a whole operation: the modem itself, or nothing when the operation answers from the
    // reading.
    std::unique_lock<std::mutex> access();
    AtReply ask(const QByteArray& command, int timeoutMs = 0);
    AtReply askModem(const QByteArray& command, int timeoutMs);
    AtReply askReading(const QByteArray& command) const;
    QByteArray readingKey(const QByteArray& command) const;
    bool readingDue() const;
    bool callersAsking() const;
    int timeoutsInARow();
    void readEverything();
    void readWanted();
    void readRegistration(int (AtModem::*get)(RegStateInfo*), int (AtModem::*set)(int));
    int operatorReply(AtOperator* op);
    AtReply send(const QByteArray& command, int timeoutMs);
    // now: try even if the last attempt was only a moment ago.
    bool ensureOpen(bool now = false);
    bool mayTry(Clock::time_point* last) const;
    void noteChannelState(const AtReply& reply);
    void setAvailable(bool available);
    static int failure(const AtReply& reply);

    int askIdentity(const QByteArray& command, const QByteArray& prefix, QByteArray* text);
    int registration(const QByteArray& command, const QByteArray& prefix, AtRegistration* out);
    int parseRegistration(const AtReply& reply, const QByteArray& prefix, AtRegistration* out) const;
    int psRegistration(AtRegistration* out);
    int extendedSignal(AtExtendedSignal* out);
    int contextOfProfile(int* cid);
    int messageStorage(int nStorage, AtStorage* out);
    int phonebookStorage(const QByteArray& memory, AtStorage* out);
    int ownNumbers(QList<AtOwnNumber>* out);
    int isCdma(bool* cdma);
    QString decode(const QByteArray& text) const;

    std::mutex m_mutex;      // the modem: held while commands are in flight
    const QByteArray m_path;
    const Settings m_settings;
    AtChannel m_channel;
    AtAnswerCache m_cache;
    AtReading m_reading;
    DeviceAvailability m_availability; // and its events; its lock is never held while waiting on the modem
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_operatorFormatSet{false};
    std::atomic<int> m_callersWaiting{0};
    std::atomic<Clock::rep> m_lastLiveCall{0}; // when a caller last took the modem itself
    bool m_silenceReported = false;
    bool m_openTried = false;
    Clock::time_point m_lastOpenAttempt;
    Clock::time_point m_lastSilentAttempt;
    QString m_lastOpenError;
};

#endif
