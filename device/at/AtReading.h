// The library's own reading of the modem: the replies that its monitor thread got on its passes over
// every command the dialog uses, so that a call from any other thread is answered without waiting.
#ifndef ATREADING_H
#define ATREADING_H

#include "AtReply.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <atomic>
#include <chrono>
#include <mutex>

class AtReading
{
public:
    using Clock = std::chrono::steady_clock;

    // A reply as the reading got it; during a pass the reply counts as read on that pass.
    void record(const QByteArray& key, const AtReply& reply);
    // The latest reply of key, whenever it was read.
    bool find(const QByteArray& key, AtReply* reply) const;
    // A reply read on the pass under way (so each pass asks each command once).
    bool findThisPass(const QByteArray& key, AtReply* reply) const;
    // What a command changes must be read again on this pass; the older replies stay for callers.
    void outdate(const QByteArray& prefix);

    // A caller asked for something never read: the next pass reads it.
    void want(const QByteArray& key);
    QList<QByteArray> takeWanted();

    void beginPass();
    // complete: the pass ran with the modem answering. From the first complete pass on, callers are
    // answered from the reading alone.
    void endPass(bool complete);
    bool complete() const { return m_complete.load(); }
    // Time since the latest pass began (a long time when none did).
    int msSincePass() const;

    // A call from a caller; the reading is kept while someone uses it.
    void noteUse();
    int msSinceUse() const;

    QByteArray characterSet() const;
    void setCharacterSet(const QByteArray& charset);

    // A new modem on the port: nothing of the old one stays.
    void clear();

private:
    struct Entry
    {
        AtReply reply;
        int pass = 0; // 0: read outside a pass, or outdated
    };

    static int msSince(const std::atomic<Clock::rep>& ticks);

    mutable std::mutex m_mutex;
    QHash<QByteArray, Entry> m_entries;
    QList<QByteArray> m_wanted;
    QByteArray m_charset = "IRA";
    int m_pass = 0;
    bool m_passRunning = false;
    std::atomic<bool> m_complete{false};
    std::atomic<Clock::rep> m_passStarted{0};
    std::atomic<Clock::rep> m_lastUse{0};
};

#endif
