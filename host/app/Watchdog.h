// Ends a scripted run that stops making progress: a hung dialog, device thread or exit never blocks forever.
#ifndef WATCHDOG_H
#define WATCHDOG_H

class Watchdog
{
public:
    // Starts the clock once per process. After the given seconds the process writes one line naming
    // the last stage and exits with status 2, wherever the main thread is stuck (exit included).
    static void arm(int seconds);
    // What the run is doing now, for that line; a string literal.
    static void setStage(const char* stage);
};

#endif
