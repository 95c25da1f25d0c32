// Answers of recent AT queries, reused for a short window so that one Refresh asks each question once;
// a command that changes modem state throws them all away.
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

    bool find(const QByteArray& command, AtReply* reply) const;
    void store(const QByteArray& command, const AtReply& reply);
    void clear();
    int windowMs() const { return m_windowMs; }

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
    QHash<QByteArray, Entry> m_entries;
};

#endif
