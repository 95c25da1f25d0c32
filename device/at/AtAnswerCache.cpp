// The answer reuse window of the AT backend.
#include "AtAnswerCache.h"

#include "AtUrcFilter.h"

namespace
{

// An answer is reused while it is younger than the window, or while its burst of questions goes
// on, up to the longest burst. noteQuestion() and noteAnswer() move the times find() judges by,
// and dropChangedBy() removes what a command made stale.
const char* const kReadingSetCommands[] = {"AT+CGPADDR=", "AT+CGCONTRDP=", "AT+CRSM=", "AT+CGSN="};
// However long a burst of calls goes on, an answer is not reused after this.
const auto kLongestBurst = std::chrono::seconds(30);

} // namespace

AtAnswerCache::AtAnswerCache(int windowMs)
    : m_windowMs(windowMs)
{
}

bool AtAnswerCache::changesState(const QByteArray& command)
{
    const QByteArray upper = command.trimmed().toUpper();
    // Must come before the test for '=', which "AT+CREG=?" would also meet.
    if (upper.endsWith("=?"))
        return false;
    if (!upper.contains('='))
        return upper.startsWith("ATE") || upper.startsWith("ATV") || upper.startsWith("ATZ")
               || upper.startsWith("AT&F");
    for (const char* reading : kReadingSetCommands) {
        if (upper.startsWith(reading))
            return false;
    }
    return true;
}

bool AtAnswerCache::find(const QByteArray& command, AtReply* reply) const
{
    if (m_windowMs <= 0)
        return false;
    const auto it = m_entries.constFind(command);
    if (it == m_entries.constEnd())
        return false;
    const Clock::time_point now = Clock::now();
    const auto window = std::chrono::milliseconds(m_windowMs);
    // With a 1000 ms window and questions every 800 ms, an answer stored in this burst still
    // serves at 5 s; one stored before m_burstStart has only its own window.
    const bool inBurst = it->stored >= m_burstStart && now - m_lastQuestion <= window
                         && now - it->stored <= kLongestBurst;
    if (now - it->stored > window && !inBurst)
        return false;
    *reply = it->reply;
    return true;
}

void AtAnswerCache::noteQuestion()
{
    const Clock::time_point now = Clock::now();
    // A pause of exactly the window still continues the burst.
    if (now - m_lastQuestion > std::chrono::milliseconds(m_windowMs))
        m_burstStart = now;
    m_lastQuestion = now;
}

void AtAnswerCache::noteAnswer()
{
    // Without this, a wait longer than the window would look like a pause and end the burst.
    m_lastQuestion = Clock::now();
}

void AtAnswerCache::store(const QByteArray& command, const AtReply& reply)
{
    // An unanswered command is not kept, so the next call asks the modem again.
    if (m_windowMs <= 0 || !reply.answered())
        return;
    m_entries.insert(command, Entry{reply, Clock::now()});
}

void AtAnswerCache::clear()
{
    m_entries.clear();
}

QByteArray AtAnswerCache::changedKind(const QByteArray& command)
{
    const QByteArray prefix = AtUrcFilter::commandPrefix(command);
    // These alter how other answers read, so the empty kind stands for all of them.
    if (prefix == "+CMEE" || prefix == "+CSCS")
        return QByteArray();
    return prefix;
}

void AtAnswerCache::dropChangedBy(const QByteArray& command)
{
    const QByteArray kind = changedKind(command);
    if (kind.isEmpty()) {
        clear();
        return;
    }
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (AtUrcFilter::commandPrefix(it.key()) == kind)
            it = m_entries.erase(it);
        else
            ++it;
    }
}
