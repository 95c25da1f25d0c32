// Ends a scripted run that stops making progress: a hung dialog, device thread or exit never blocks forever.
#ifndef WATCHDOG_H
#define WATCHDOG_H

class Watchdog
{
public:
    // Starts watching once per process. When the given seconds pass without progress (a new stage,
    // or a change of the progress source) the process writes one line naming the last stage and exits
    // with status 2, wherever the main thread is stuck (exit included).
    static void arm(int seconds);
    // What the run is doing now, for that line; a string literal. Counts as progress.
    static void setStage(const char* stage);
    // The run now waits for others by design (a server between requests): no watch until the next stage.
    static void rest();
    // A counter that grows while the run advances inside one stage (answers of a slow modem).
    static void setProgressSource(unsigned long (*source)());
};

#endif
