// The reading of the modem kept by its owner thread.
#include "AtReading.h"

#include "AtUrcFilter.h"

namespace
{

// Keys kept known across reconnects: the dialog's commands are a few dozen; a bound keeps a modem that
// answers every selection differently from growing the set.
const int kMaxKeysKnown = 256;

} // namespace

void AtReading::record(const QByteArray& key, const AtReply& reply)
{
    // A timeout or lost port returns before the insert, so an older reply under this key survives.
    if (!reply.answered())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Outside a pass the entry is stamped 0, which callers can still find but findThisPass does
    // not match.
    m_entries.insert(key, Entry{reply, m_passRunning ? m_pass : 0});
}

bool AtReading::find(const QByteArray& key, AtReply* reply) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return false;
    *reply = it->reply;
    return true;
}

bool AtReading::findThisPass(const QByteArray& key, AtReply* reply) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_entries.constFind(key);
    // The stamp alone is not enough: m_pass keeps its number after endPass, so m_passRunning must
    // be checked too.
    if (it == m_entries.constEnd() || !m_passRunning || it->pass != m_pass)
        return false;
    *reply = it->reply;
    return true;
}

bool AtReading::readBefore(const QByteArray& key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_readBefore.contains(key);
}

void AtReading::outdate(const QByteArray& kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // A key may carry a prefix ending in a newline; the command is what follows the last one.
        // Without a newline lastIndexOf gives -1, so mid(0) takes the whole key.
        const QByteArray command = it.key().mid(it.key().lastIndexOf('\n') + 1);
        // An empty kind outdates every entry.
        if (kind.isEmpty() || AtUrcFilter::commandPrefix(command) == kind)
            it->pass = 0;
    }
}

void AtReading::beginPass()
{
    m_passStarted.store(Clock::now().time_since_epoch().count());
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counting up before the pass starts makes the first pass 1, so 0 stays free as the outdated
    // mark, and entries of earlier passes stop matching without being touched.
    ++m_pass;
    m_passRunning = true;
}

void AtReading::endPass(bool complete)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_passRunning = false;
        // Incomplete passes count too, so a waiter also sees a failed pass end.
        ++m_passesEnded;
    }
    // An incomplete pass leaves an earlier true in place; clear() resets it.
    if (complete)
        m_complete.store(true);
}

bool AtReading::passRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_passRunning;
}

int AtReading::passesEnded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_passesEnded;
}

int AtReading::msSince(const std::atomic<Clock::rep>& ticks)
{
    const Clock::rep then = ticks.load();
    // Zero ticks mean it never happened; 1 << 30 ms is about 12 days.
    if (then == 0)
        return 1 << 30;
    const auto elapsed = Clock::now().time_since_epoch() - Clock::duration(then);
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

int AtReading::msSincePass() const
{
    return msSince(m_passStarted);
}

void AtReading::noteUse()
{
    m_lastUse.store(Clock::now().time_since_epoch().count());
}

int AtReading::msSinceUse() const
{
    return msSince(m_lastUse);
}

QByteArray AtReading::characterSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_charset;
}

void AtReading::setCharacterSet(const QByteArray& charset)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_charset = charset;
}

void AtReading::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Keys must be copied before the entries are dropped.
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd() && m_readBefore.size() < kMaxKeysKnown; ++it)
        m_readBefore.insert(it.key());
    m_entries.clear();
    // Zero makes msSincePass report the long time again; m_pass and m_charset are kept.
    m_passStarted.store(0);
    m_complete.store(false);
}
