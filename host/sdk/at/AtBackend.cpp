// Backend choice and the monitor thread. Settings come from the environment once per port:
// DIAG_AT_TIMEOUT_MS (command deadline, default 3000) and DIAG_AT_REUSE_MS (answer reuse window,
// default 300; 0 turns it off).
#include "AtBackend.h"

#include "AtModem.h"
#include "DeviceProfile.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

// Hands out the modem object for the port named in the environment and lets one background thread
// call idle() on the current one about every 200 ms. One process-wide record holds both, guarded
// by its mutex. modem() builds an object when the port name differs from the latest one and starts
// the thread when none runs; shutdown() ends the thread for good, after which modem() still hands
// out modems.
const auto kIdlePeriod = std::chrono::milliseconds(200);

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    // Unset, non-numeric and negative values give the fallback, but 0 is kept, since 0 is how
    // DIAG_AT_REUSE_MS turns reuse off.
    return ok && value >= 0 ? value : fallback;
}

AtModem::Settings settingsFromEnvironment()
{
    AtModem::Settings settings;
    const int commandMs = environmentNumber("DIAG_AT_TIMEOUT_MS", 0);
    // An unset or zero deadline leaves the built-in timings alone. With 1000, a SIM file gets 3000
    // ms, the busy pause is at most 250 ms and the reopen interval at most 2000 ms.
    if (commandMs > 0) {
        settings.timing.commandMs = commandMs;
        settings.timing.simFileMs = commandMs * 3;
        settings.timing.resyncMs = commandMs;
        // Below 4 ms the division gives 0; max() keeps the pause at 1 ms or more.
        settings.timing.busyPauseMs = std::min(settings.timing.busyPauseMs, std::max(1, commandMs / 4));
        settings.reopenIntervalMs = std::min(settings.reopenIntervalMs, commandMs * 2);
    }
    settings.reuseMs = environmentNumber("DIAG_AT_REUSE_MS", settings.reuseMs);
    return settings;
}

struct Backend
{
    std::mutex mutex;
    std::condition_variable wake;
    QByteArray path;
    AtModem* current = nullptr;
    // Modems of ports named earlier stay: another thread may still be inside one of them.
    std::vector<std::unique_ptr<AtModem>> modems;
    std::thread monitor;
    bool stopping = false;

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            wake.wait_for(lock, kIdlePeriod);
            if (stopping || !current)
                continue;
            AtModem* modem = current;
            // idle() runs unlocked so that modem() callers need not wait for it. The pointer stays
            // valid because entries of modems are never removed.
            lock.unlock();
            modem->idle();
            lock.lock();
        }
    }
};

Backend& backend()
{
    // Never deleted, so the mutex and the modems outlive static destruction.
    static Backend* instance = new Backend;
    return *instance;
}

struct StopAtUnload
{
    ~StopAtUnload() { AtBackend::shutdown(); }
};
StopAtUnload g_stopAtUnload;

} // namespace

AtModem* AtBackend::modem()
{
    const QByteArray path = qgetenv("DIAG_MODEM_PORT");
    if (path.isEmpty())
        return nullptr;
    Backend& state = backend();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.current && state.path == path)
        return state.current;
    state.modems.push_back(std::make_unique<AtModem>(path, settingsFromEnvironment()));
    state.current = state.modems.back().get();
    state.path = path;
    // After shutdown() the thread is no longer joinable, so stopping is what prevents a new one.
    if (!state.monitor.joinable() && !state.stopping)
        state.monitor = std::thread(&Backend::run, &state);
    return state.current;
}

int AtBackend::traced(const char* function, int code)
{
    SimTrace::write(QStringLiteral("%1 -> %2").arg(QLatin1String(function)).arg(code));
    return code;
}

void AtBackend::shutdown()
{
    Backend& state = backend();
    std::unique_lock<std::mutex> lock(state.mutex);
    state.stopping = true;
    state.wake.notify_all();
    if (!state.monitor.joinable())
        return;
    // Moved out under the lock so that a second shutdown() finds nothing to join. The lock must go
    // before join(): run() needs the mutex to leave its wait, and holding it here would deadlock.
    std::thread monitor = std::move(state.monitor);
    lock.unlock();
    monitor.join();
}
