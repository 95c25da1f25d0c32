// The device events a callback received (see the header).
#include "EventLog.h"

#include <algorithm>

// Keeps codes and thread ids in two vectors under one mutex; add and clear change both inside a
// single lock, so equal indexes belong to the same event.
void EventLog::add(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_codes.push_back(code);
    m_threads.push_back(std::this_thread::get_id());
}

void EventLog::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_codes.clear();
    m_threads.clear();
}

std::vector<int> EventLog::codes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy is made while the lock is held, so callers can walk it as events arrive.
    return m_codes;
}

QByteArray EventLog::joined() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QByteArray text;
    for (const int code : m_codes)
        text += (text.isEmpty() ? "" : " ") + QByteArray::number(code);
    return text;
}

bool EventLog::cameOn(std::thread::id thread) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_threads.begin(), m_threads.end(), thread) != m_threads.end();
}
