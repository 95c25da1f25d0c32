// The published reading of the modem: the replies its owner thread got, one per command (a read after a
// memory selection is a command of its own), under a short lock. Every caller answers from it; only the
// owner thread writes it. What a modem answered before it went away is dropped, but which commands were
// read stays known, so that a caller does not wait for them again when the modem comes back.
#ifndef ATREADING_H
#define ATREADING_H

#include "AtReply.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <atomic>
#include <chrono>
#include <mutex>

class AtReading
{
public:
    using Clock = std::chrono::steady_clock;

    // A reply the modem gave; during a pass it counts as read on that pass. A reply that did not come
    // in time tells nothing about the modem's values: the previous one stays.
    void record(const QByteArray& key, const AtReply& reply);
    // The latest reply of key, whenever it was read.
    bool find(const QByteArray& key, AtReply* reply) const;
    // A reply read on the pass under way (so each pass asks each command once).
    bool findThisPass(const QByteArray& key, AtReply* reply) const;
    // Read while an earlier modem (or the same one, before it went away) was on the port.
    bool readBefore(const QByteArray& key) const;
    // What a command changes must be read again on this pass; the older replies stay for callers.
    void outdate(const QByteArray& kind);

    void beginPass();
    // complete: the pass ran with the modem answering.
    void endPass(bool complete);
    // A pass over every value completed with the modem answering, since the port was opened.
    bool complete() const { return m_complete.load(); }
    bool passRunning() const;
    // Grows as passes end: a caller waiting for a value sees the pass that could give it end.
    int passesEnded() const;
    // Time since the latest pass began (a long time when none did).
    int msSincePass() const;

    // A call from a caller; the reading is kept fresh while someone uses it.
    void noteUse();
    int msSinceUse() const;

    QByteArray characterSet() const;
    void setCharacterSet(const QByteArray& charset);

    // A new modem on the port: none of the old one's replies stay.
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
    QSet<QByteArray> m_readBefore;
    QByteArray m_charset = "IRA";
    int m_pass = 0;
    int m_passesEnded = 0;
    bool m_passRunning = false;
    std::atomic<bool> m_complete{false};
    std::atomic<Clock::rep> m_passStarted{0};
    std::atomic<Clock::rep> m_lastUse{0};
};

#endif
