// Ends a scripted run that stops making progress. The thread is detached and its state is never freed,
// so it keeps watching while static objects are destroyed and libraries unload at exit.
#include "Watchdog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{
std::atomic<const char*> g_stage{"starting"};
std::atomic<bool> g_armed{false};
}

void Watchdog::arm(int seconds)
{
    if (g_armed.exchange(true))
        return;
    std::thread([seconds]() {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        std::fprintf(stderr, "diagnostics-host: no progress within %d s while %s; giving up\n", seconds,
                     g_stage.load());
        std::fflush(stderr);
        std::_Exit(2);
    }).detach();
}

void Watchdog::setStage(const char* stage)
{
    g_stage.store(stage);
}
