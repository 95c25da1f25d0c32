// The device library's registered callbacks and the thread of its own that delivers device events (the
// simulated device's, a modem's arrival and departure).
#ifndef DEVICEEVENTS_H
#define DEVICEEVENTS_H

#include "host/kora_sdk.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class DeviceEvents
{
public:
    enum class Audience
    {
        DeviceManager,
        InitEvent
    };

    struct ScheduledEvent
    {
        int afterMs;
        int code;
    };

    // While one lives, no event is delivered (they stay queued): a call can finish what must come
    // before the events it starts.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    // The one queue of the process; it outlives static destruction so late calls stay safe.
    static DeviceEvents& instance();

    // Returns true when this made the first registration (nothing was registered before).
    bool add(Audience audience, KORA_DevEventCallback callback);
    // Once it returns, the callback is neither running (unless on this very thread) nor called again.
    void remove(Audience audience, KORA_DevEventCallback callback);
    int count();

    // Events are delivered in order: each after its delay from now, never before the one before it.
    void schedule(const std::vector<ScheduledEvent>& events);
    void fire(int code);
    void waitIdle();

    // Stops and joins the thread; queued events are dropped and later ones never delivered.
    void shutdown();

private:
    using Clock = std::chrono::steady_clock;

    struct Pending
    {
        Clock::time_point due;
        std::uint64_t sequence;
        int code;
        bool fromProfile;
    };

    DeviceEvents() = default;
    void enqueue(Clock::time_point due, int code, bool fromProfile);
    void hold();
    void release();
    void startThread();
    void run();
    void deliver(std::unique_lock<std::mutex>& lock, const Pending& event);
    std::vector<KORA_DevEventCallback>& audienceList(Audience audience);
    bool isIdle() const;
    bool onEventThread() const;

    std::mutex m_mutex;
    std::condition_variable m_wake;    // the thread: new event or stop
    std::condition_variable m_changed; // waiters: delivery done, callback returned, thread ended
    std::vector<KORA_DevEventCallback> m_deviceManager;
    std::vector<KORA_DevEventCallback> m_initEvent;
    std::vector<Pending> m_pending; // sorted by (due, sequence)
    std::uint64_t m_nextSequence = 0;
    Clock::time_point m_lastProfileDue;
    bool m_delivering = false;
    int m_holds = 0;
    KORA_DevEventCallback m_inFlight = nullptr;
    bool m_stopping = false;
    bool m_threadEnded = false;
    std::thread m_thread;
    std::thread::id m_threadId;
};

#endif
