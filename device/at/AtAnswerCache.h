// Answers of recent AT queries, reused so that one Refresh asks each question once: an answer holds
// until the callers have asked nothing for the window's length, so a burst of calls on a slow modem
// still asks each question once. A command that changes modem state throws away the answers it changes.
#ifndef ATANSWERCACHE_H
#define ATANSWERCACHE_H

#include "AtReply.h"

#include <QByteArray>
#include <QHash>

#include <chrono>

class AtAnswerCache
{
public:
    using Clock = std::chrono::steady_clock;

    // windowMs 0 keeps nothing.
    explicit AtAnswerCache(int windowMs);

    // A caller asks: the burst goes on, or a new one begins after a pause.
    void noteQuestion();
    // An answer came: its wait was part of the burst.
    void noteAnswer();
    bool find(const QByteArray& command, AtReply* reply) const;
    void store(const QByteArray& command, const AtReply& reply);
    void clear();
    // Forgets what command changes: the answers of its own kind ("AT+CREG=2": "AT+CREG?"), or all of
    // them for commands that change how every answer reads (echo, error mode, character set, reset).
    void dropChangedBy(const QByteArray& command);
    int windowMs() const { return m_windowMs; }
    // The kind of answers command changes; empty when it changes all of them.
    static QByteArray changedKind(const QByteArray& command);

    // Set commands change the modem ("AT+CREG=2", "AT+CPBS=..."), except the few that only read with
    // an argument (+CGPADDR=, +CGCONTRDP=, +CRSM=, +CGSN=) and tests ("=?").
    static bool changesState(const QByteArray& command);

private:
    struct Entry
    {
        AtReply reply;
        Clock::time_point stored;
    };

    int m_windowMs;
    Clock::time_point m_lastQuestion;
    Clock::time_point m_burstStart; // answers of an earlier burst are not kept alive by this one
    QHash<QByteArray, Entry> m_entries;
};

#endif
