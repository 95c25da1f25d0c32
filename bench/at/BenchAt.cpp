// diag-bench-at: one Network status Refresh of an LTE modem as the dialog makes it (the device library
// calls of each row, in row order), against the simulated modem with 20 ms reply latency. Reports the AT
// round trips and the wall time with the answer reuse window (300 ms) and without it.
//   diag-bench-at [LATENCY_MS] [REPETITIONS]
#include "ModemSim.h"
#include "host/kora_sdk.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

// The calls the Network status rows make on an LTE network (the two registration rows are not shown
// there): signal strength, RSSI, RSQUAL, RSCP, Ec/Io, cell ID, RSRP, RSRQ, PCI, LAC, PS attachment,
// IP address, DNS server. Network name and type come from the status bar, Ec/No from nowhere.
void refreshNetworkStatus()
{
    RowRssiInfo rssi{0, 0};
    SignalQualityInfo quality{0, 0};
    LteSignalQualityInfo lte{0, 0};
    LteScInfo cell{0, 0, 0};
    RegStateInfo state;
    int value = 0;
    char address[255];

    KORA_NetSrv_GetRowRSSI(&rssi);        // Signal strength
    KORA_NetSrv_GetRowRSSI(&rssi);        // RSSI
    KORA_DevSrv_GetProductType(&value);   //   and its scale
    KORA_NetSrv_GetRowRSSI(&rssi);        // RSQUAL (BER)
    KORA_NetSrv_GetSignalQuality(&quality); // RSCP
    KORA_NetSrv_GetSignalQuality(&quality); // Ec/Io
    std::memset(&state, 0, sizeof state);   // Cell ID, from the PS registration on LTE
    if (KORA_NetSrv_GetPSRegState(&state) == 0 && state.nReportMode != 2) {
        KORA_NetSrv_SetPSRegReport(2);
        KORA_NetSrv_GetPSRegState(&state);
    }
    KORA_NetSrv_GetLteSignalQuality(&lte); // RSRP
    KORA_NetSrv_GetLteSignalQuality(&lte); // RSRQ
    KORA_NetSrv_GetLteScInfo(&cell);       // PCI
    std::memset(&state, 0, sizeof state);  // LAC
    if (KORA_NetSrv_GetCSRegState(&state) == 0) {
        if (state.nReportMode != 2)
            KORA_NetSrv_SetCSRegReport(2);
        KORA_NetSrv_GetCSRegState(&state);
    }
    KORA_NetSrv_GetPSState(&value); // PS attachment
    std::memset(address, 0, sizeof address);
    KORA_NetSrv_GetIPAddress("LT4G-M2", "Nordwelle Internet", address, 64);
    std::memset(address, 0, sizeof address);
    KORA_NetSrv_GetDNS("LT4G-M2", "Nordwelle Internet", address, 64);
}

struct Figures
{
    int roundTrips = 0;
    double wallMs = 0;
};

Figures measure(ModemSim& modem)
{
    modem.clearReceived();
    const auto start = std::chrono::steady_clock::now();
    refreshNetworkStatus();
    const auto end = std::chrono::steady_clock::now();
    Figures figures;
    figures.roundTrips = modem.received().size();
    figures.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One modem (a fresh port name, so the library starts afresh) and one window setting.
bool run(const char* label, int windowMs, int latencyMs, int repetitions)
{
    ModemSim modem;
    QString error;
    if (!modem.loadScript(QStringLiteral(DIAG_AT_DATA_DIR "/lte-modem.json"), &error) || !modem.start(&error)) {
        std::fprintf(stderr, "diag-bench-at: %s\n", error.toLocal8Bit().constData());
        return false;
    }
    modem.setLatencyMs(latencyMs);
    QTemporaryDir folder;
    const QString port = folder.filePath(QStringLiteral("ttyUSB2"));
    QFile::link(QString::fromLocal8Bit(modem.portPath()), port);
    qputenv("DIAG_MODEM_PORT", port.toLocal8Bit());
    qputenv("DIAG_AT_REUSE_MS", QByteArray::number(windowMs));

    int status = 0;
    KORA_DevSrv_GetDevStatus(&status); // opens and initialises the modem, outside the figures
    const Figures first = measure(modem);
    std::vector<double> walls;
    int roundTrips = 0;
    for (int i = 0; i < repetitions; ++i) {
        // A person presses Refresh again some seconds later: nothing left in the window.
        std::this_thread::sleep_for(std::chrono::milliseconds(windowMs + 50));
        const Figures later = measure(modem);
        walls.push_back(later.wallMs);
        roundTrips = later.roundTrips;
    }
    std::printf("%-8s  %-20s  %11d  %12.0f\n", label, "first (modes set)", first.roundTrips, first.wallMs);
    std::printf("%-8s  %-20s  %11d  %12.0f\n", label, "later (median)", roundTrips, median(walls));
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const int latencyMs = argc > 1 ? std::atoi(argv[1]) : 20;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    qputenv("DIAG_DEVICE_PROFILE", DIAG_AT_DATA_DIR "/host.json");
    std::printf("Network status Refresh of an LTE modem, %d ms reply latency, %d later refreshes\n", latencyMs,
                repetitions);
    std::printf("%-8s  %-20s  %11s  %12s\n", "window", "refresh", "round trips", "wall time ms");
    if (!run("300 ms", 300, latencyMs, repetitions) || !run("off", 0, latencyMs, repetitions))
        return 1;
    return 0;
}
