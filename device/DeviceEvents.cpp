// Callback lists and the event thread of the device library: events are delivered in order on a
// thread of the library's own; unregistering waits for a callback that is running.
#include "DeviceEvents.h"

#include <algorithm>

namespace
{

// Queues device events and calls the registered callbacks from one thread, started with the first
// event. schedule() and fire() insert into m_pending, which enqueue() keeps sorted; run() takes
// the front entry once it is due and deliver() calls the audience. One mutex guards the lists, the
// queue and the flags, and is released while a callback runs. m_wake rouses the event thread,
// while m_changed rouses those waiting in remove(), waitIdle() and shutdown(). After shutdown()
// nothing more is queued.
const auto kJoinTimeout = std::chrono::seconds(2);

// Joins the event thread when the library is unloaded or the process exits.
struct ShutdownAtUnload
{
    ~ShutdownAtUnload() { DeviceEvents::instance().shutdown(); }
};
ShutdownAtUnload g_shutdownAtUnload;

} // namespace

DeviceEvents& DeviceEvents::instance()
{
    // Never destroyed: a host may unregister from its own static destructors after ours ran.
    static DeviceEvents* queue = new DeviceEvents;
    return *queue;
}

std::vector<KORA_DevEventCallback>& DeviceEvents::audienceList(Audience audience)
{
    return audience == Audience::InitEvent ? m_initEvent : m_deviceManager;
}

// Returns true only if both lists were empty before the call. A callback already in its list is
// not added twice, so one remove() is enough.
bool DeviceEvents::add(Audience audience, KORA_DevEventCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool first = m_deviceManager.empty() && m_initEvent.empty();
    std::vector<KORA_DevEventCallback>& list = audienceList(audience);
    if (std::find(list.begin(), list.end(), callback) == list.end())
        list.push_back(callback);
    return first;
}

void DeviceEvents::remove(Audience audience, KORA_DevEventCallback callback)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    std::vector<KORA_DevEventCallback>& list = audienceList(audience);
    list.erase(std::remove(list.begin(), list.end(), callback), list.end());
    if (m_deviceManager.empty() && m_initEvent.empty()) {
        // The profile's events belong to a registration; a new one schedules them afresh.
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [](const Pending& event) { return event.fromProfile; }),
                        m_pending.end());
        m_changed.notify_all();
    }
    // A callback that unregisters itself runs on the event thread and would wait for its own
    // return, so the wait is skipped there. Elsewhere callback must not be null, because
    // m_inFlight is null whenever no callback is running and the wait would not end.
    if (!onEventThread())
        m_changed.wait(lock, [&] { return m_inFlight != callback; });
}

int DeviceEvents::count()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_deviceManager.size() + m_initEvent.size());
}

void DeviceEvents::schedule(const std::vector<ScheduledEvent>& events)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Clock::time_point start = Clock::now();
    Clock::time_point previous = start;
    for (const ScheduledEvent& event : events) {
        // Delays count from the start of the call, but no event comes before the one listed ahead
        // of it: delays of 100, 50 and 200 ms fall due at 100, 100 and 200 ms.
        const Clock::time_point due = std::max(previous, start + std::chrono::milliseconds(event.afterMs));
        enqueue(due, event.code, true);
        previous = due;
    }
}

void DeviceEvents::fire(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Not marked as from the profile, so it stays queued when the last listener leaves.
    enqueue(Clock::now(), code, false);
}

// The caller must hold m_mutex.
void DeviceEvents::enqueue(Clock::time_point due, int code, bool fromProfile)
{
    if (m_stopping)
        return;
    const Pending event{due, m_nextSequence++, code, fromProfile};
    const auto position = std::upper_bound(m_pending.begin(), m_pending.end(), event,
                                           [](const Pending& a, const Pending& b) {
                                               // The sequence number breaks ties, so events due at
                                               // the same moment keep the order in which they were
                                               // queued.
                                               return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
                                           });
    m_pending.insert(position, event);
    startThread();
    m_wake.notify_all();
}

DeviceEvents::Hold::Hold()
{
    DeviceEvents::instance().hold();
}

DeviceEvents::Hold::~Hold()
{
    DeviceEvents::instance().release();
}

void DeviceEvents::hold()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A counter rather than a flag, so overlapping holds from several threads work; delivery
    // resumes when the last is released.
    ++m_holds;
}

void DeviceEvents::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_holds;
    m_wake.notify_all();
}

void DeviceEvents::startThread()
{
    if (m_thread.joinable())
        return;
    // The caller holds m_mutex, so run() blocks on its first lock until m_threadId has been set.
    m_thread = std::thread(&DeviceEvents::run, this);
    m_threadId = m_thread.get_id();
}

bool DeviceEvents::onEventThread() const
{
    return m_thread.joinable() && std::this_thread::get_id() == m_threadId;
}

bool DeviceEvents::isIdle() const
{
    return m_pending.empty() && !m_delivering;
}

void DeviceEvents::waitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (onEventThread())
        return;
    // Events that are not yet due or are held back count as pending, so this waits for them too.
    m_changed.wait(lock, [&] { return m_stopping || isIdle(); });
}

void DeviceEvents::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_pending.empty() || m_holds > 0) {
            m_wake.wait(lock);
            continue;
        }
        const Clock::time_point due = m_pending.front().due;
        if (Clock::now() < due) {
            m_wake.wait_until(lock, due);
            // Checks everything again after waking, since an earlier event, a hold or a shutdown
            // may have come meanwhile.
            continue;
        }
        const Pending event = m_pending.front();
        m_pending.erase(m_pending.begin());
        // The event has left m_pending but its callbacks have not run yet; this flag keeps
        // isIdle() false until they have.
        m_delivering = true;
        deliver(lock, event);
        m_delivering = false;
        m_changed.notify_all();
    }
    m_threadEnded = true;
    m_changed.notify_all();
}

void DeviceEvents::deliver(std::unique_lock<std::mutex>& lock, const Pending& event)
{
    const Audience audience =
        event.code == KORA_EVENT_DEV_DEVICE_INIT_FINISH ? Audience::InitEvent : Audience::DeviceManager;
    // A copy, because callbacks may register or unregister while the lock is released. Each target
    // is looked up again before its call, so if the first callback removes the second, the second
    // is not called.
    const std::vector<KORA_DevEventCallback> targets = audienceList(audience);
    for (KORA_DevEventCallback callback : targets) {
        const std::vector<KORA_DevEventCallback>& registered = audienceList(audience);
        if (m_stopping || std::find(registered.begin(), registered.end(), callback) == registered.end())
            continue;
        m_inFlight = callback;
        lock.unlock();
        callback(event.code, nullptr);
        lock.lock();
        m_inFlight = nullptr;
        m_changed.notify_all();
    }
}

void DeviceEvents::shutdown()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_pending.clear();
    m_wake.notify_all();
    m_changed.notify_all();
    if (!m_thread.joinable())
        return;
    // Moving the thread out leaves m_thread not joinable, so a second shutdown() returns early.
    std::thread thread = std::move(m_thread);
    if (std::this_thread::get_id() == thread.get_id()) {
        thread.detach(); // the process is exiting from inside a callback
        return;
    }
    // A callback that never returns must not keep the process from exiting.
    const bool ended = m_changed.wait_for(lock, kJoinTimeout, [&] { return m_threadEnded; });
    lock.unlock();
    // A detached thread can still use the queue, because instance() never destroys it.
    if (ended)
        thread.join();
    else
        thread.detach();
}
