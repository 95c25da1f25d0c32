// diag-modemsim: runs the test modem on a pseudo-terminal for a person, e.g.
//   diag-modemsim tests/data/at/lte-modem.json & diagnostics-host --modem /dev/pts/N
// or, with --socket PATH, on a Unix socket that ModemManager's test profile connects to.
#include "ModemSim.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const char* socketPath = nullptr;
    if (argc >= 3 && std::string(argv[1]) == "--socket") {
        socketPath = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: diag-modemsim [--socket PATH] SCRIPT.json [LATENCY_MS]\n");
        return 2;
    }
    ModemSim modem;
    QString error;
    if (!modem.loadScript(QString::fromLocal8Bit(argv[1]), &error)
        || !(socketPath ? modem.startUnix(socketPath, &error) : modem.start(&error))) {
        std::fprintf(stderr, "diag-modemsim: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    if (argc == 3)
        modem.setLatencyMs(std::atoi(argv[2]));
    std::printf("%s\n", modem.portPath().constData());
    std::fflush(stdout);
    // Runs until standard input closes (Ctrl-D) or the process is stopped.
    char byte = 0;
    while (::read(0, &byte, 1) > 0) {
    }
    return 0;
}
