// Report modes per process, forgotten whenever a different profile is in force.
#include "SimRegReport.h"

#include <mutex>

namespace
{

struct Modes
{
    std::mutex mutex;
    std::shared_ptr<const DeviceProfile> profile;
    bool set[2] = {false, false};
    int mode[2] = {0, 0};

    // Caller holds the mutex.
    void follow(const std::shared_ptr<const DeviceProfile>& current)
    {
        // Compares identity, not content: an equal profile loaded anew still clears the modes.
        // Holding the shared_ptr keeps the old address from being reused, which would make a new
        // profile look unchanged.
        if (profile == current)
            return;
        profile = current;
        // The mode values stay behind, so they may be read only where set is true.
        set[0] = set[1] = false;
    }
};

Modes& modes()
{
    // The instance is never deleted, so it stays usable while other statics are destroyed at exit.
    static Modes* instance = new Modes;
    return *instance;
}

int slot(SimRegReport::Domain domain)
{
    return domain == SimRegReport::Domain::CircuitSwitched ? 0 : 1;
}

} // namespace

void SimRegReport::remember(Domain domain, const std::shared_ptr<const DeviceProfile>& profile, int mode)
{
    Modes& state = modes();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.follow(profile);
    state.set[slot(domain)] = true;
    state.mode[slot(domain)] = mode;
}

bool SimRegReport::recall(Domain domain, const std::shared_ptr<const DeviceProfile>& profile, int* mode)
{
    Modes& state = modes();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Asking also switches profiles: a recall under a new one forgets the old modes for good, even
    // if the old profile returns.
    state.follow(profile);
    if (!state.set[slot(domain)])
        return false;
    *mode = state.mode[slot(domain)];
    return true;
}
