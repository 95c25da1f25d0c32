// Keeps the plugin's debug log off the terminal during a run while still counting its lines;
// Qt's own warnings still reach standard error.
#ifndef BENCHLOG_H
#define BENCHLOG_H

class BenchLog
{
public:
    static void install();
    // Debug lines written since the program started.
    static long lines();
};

#endif
