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
const auto kLookEvery = std::chrono::milliseconds(100);
std::atomic<const char*> g_stage{"starting"};
// Counts calls rather than comparing stage texts, so setting the same stage twice still counts as
// progress.
std::atomic<unsigned long> g_stageChanges{0};
std::atomic<unsigned long (*)()> g_source{nullptr};
std::atomic<bool> g_armed{false};
std::atomic<bool> g_resting{false};

unsigned long progressNow()
{
    unsigned long (*source)() = g_source.load();
    // The watching thread calls the source itself, so the function must tolerate running beside
    // the main thread. Only a change of the sum matters, not its size.
    return g_stageChanges.load() + (source ? source() : 0);
}
}

void Watchdog::arm(int seconds)
{
    // The first call wins: a later one returns here and its seconds are ignored.
    if (g_armed.exchange(true))
        return;
    std::thread([seconds]() {
        using Clock = std::chrono::steady_clock;
        unsigned long seen = progressNow();
        Clock::time_point lastProgress = Clock::now();
        for (;;) {
            std::this_thread::sleep_for(kLookEvery);
            const unsigned long now = progressNow();
            // Resting keeps moving the last progress forward, so the full allowance starts afresh
            // when a stage ends the rest.
            if (now != seen || g_resting.load()) {
                seen = now;
                lastProgress = Clock::now();
            } else if (Clock::now() - lastProgress >= std::chrono::seconds(seconds)) {
                break;
            }
        }
        std::fprintf(stderr, "diagnostics-host: no progress within %d s while %s; giving up\n", seconds,
                     g_stage.load());
        std::fflush(stderr);
        // Skips exit handlers and static destructors, since the run may be stuck in one of them.
        std::_Exit(2);
    }).detach();
}

void Watchdog::setStage(const char* stage)
{
    g_resting.store(false);
    g_stage.store(stage);
    ++g_stageChanges;
}

void Watchdog::setProgressSource(unsigned long (*source)())
{
    g_source.store(source);
}

void Watchdog::rest()
{
    g_resting.store(true);
}
