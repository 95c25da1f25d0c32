// diag-bench-at: the Network status page of an LTE modem as the dialog reads it (the device library
// calls of each row, in row order), against the simulated modem with 20 ms reply latency, once on a
// modem that takes combined command lines and once on one that takes one command a line: the AT round
// trips and wall time of the first load (the first reading), the round trips of one later pass of the
// reading, and a later Refresh's wall time and slowest call, which wait on nothing. Then, with the
// shipped settings, the fault drill: the longest wait of any call after the first page was read, while
// the modem misbehaves in each way (and on a modem that refuses report mode 2, which the dialog asks for
// on every read of its page), and the first page's wall time at 300 ms a reply.
//   diag-bench-at [LATENCY_MS] [REPETITIONS]
#include "ModemDrill.h"
#include "ModemSim.h"
#include "SimDevice.h"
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

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times each device library call; the slowest is what the dialog waits for at most.
struct Timed
{
    double slowestMs = 0;
    template <typename F>
    int operator()(F call)
    {
        const auto start = Clock::now();
        const int code = call();
        slowestMs = std::max(slowestMs, msSince(start));
        return code;
    }
};

// The calls the Network status rows make on an LTE network, as a trace of the dialog shows them:
// signal strength, RSSI (and its scale), RSQUAL, RSCP, Ec/Io, cell ID (PS registration on LTE), RSRP,
// RSRQ, PCI, LAC, CS and PS registration, PS attachment, IP address, DNS server. Network name and type
// come from the status bar, Ec/No from nowhere.
void refreshNetworkStatus(Timed& timed)
{
    RowRssiInfo rssi{0, 0};
    SignalQualityInfo quality{0, 0};
    LteSignalQualityInfo lte{0, 0};
    LteScInfo cell{0, 0, 0};
    RegStateInfo state;
    int value = 0;
    char address[255];

    timed([&] { return KORA_NetSrv_GetRowRSSI(&rssi); });          // Signal strength
    timed([&] { return KORA_NetSrv_GetRowRSSI(&rssi); });          // RSSI
    timed([&] { return KORA_DevSrv_GetProductType(&value); });     //   and its scale
    timed([&] { return KORA_NetSrv_GetRowRSSI(&rssi); });          // RSQUAL (BER)
    timed([&] { return KORA_NetSrv_GetSignalQuality(&quality); }); // RSCP
    timed([&] { return KORA_NetSrv_GetSignalQuality(&quality); }); // Ec/Io
    std::memset(&state, 0, sizeof state);                          // Cell ID, from the PS registration on LTE
    if (timed([&] { return KORA_NetSrv_GetPSRegState(&state); }) == 0 && state.nReportMode != 2) {
        timed([&] { return KORA_NetSrv_SetPSRegReport(2); });
        timed([&] { return KORA_NetSrv_GetPSRegState(&state); });
    }
    timed([&] { return KORA_NetSrv_GetLteSignalQuality(&lte); }); // RSRP
    timed([&] { return KORA_NetSrv_GetLteSignalQuality(&lte); }); // RSRQ
    timed([&] { return KORA_NetSrv_GetLteScInfo(&cell); });       // PCI
    std::memset(&state, 0, sizeof state);                         // LAC
    if (timed([&] { return KORA_NetSrv_GetCSRegState(&state); }) == 0) {
        if (state.nReportMode != 2)
            timed([&] { return KORA_NetSrv_SetCSRegReport(2); });
        timed([&] { return KORA_NetSrv_GetCSRegState(&state); });
    }
    timed([&] { return KORA_NetSrv_GetCSRegState(&state); }); // CS network registration
    timed([&] { return KORA_NetSrv_GetPSRegState(&state); }); // PS network registration
    timed([&] { return KORA_NetSrv_GetPSState(&value); });    // PS attachment
    std::memset(address, 0, sizeof address);
    timed([&] { return KORA_NetSrv_GetIPAddress("LT4G-M2", "Nordwelle Internet", address, 64); });
    std::memset(address, 0, sizeof address);
    timed([&] { return KORA_NetSrv_GetDNS("LT4G-M2", "Nordwelle Internet", address, 64); });
}

struct Figures
{
    int roundTrips = 0;
    int distinct = 0;
    double wallMs = 0;
    double slowestMs = 0;
};

// Distinct commands among the lines sent (a combined line counts each of its commands).
int distinctCommands(QList<QByteArray> commands)
{
    std::sort(commands.begin(), commands.end());
    return int(std::unique(commands.begin(), commands.end()) - commands.begin());
}

Figures measure(ModemSim& modem)
{
    modem.clearReceived();
    Timed timed;
    const auto start = Clock::now();
    refreshNetworkStatus(timed);
    Figures figures;
    figures.wallMs = msSince(start);
    figures.slowestMs = timed.slowestMs;
    figures.roundTrips = modem.received().size();
    figures.distinct = distinctCommands(modem.receivedCommands());
    return figures;
}

bool beginsPass(const QByteArray& line)
{
    return line == "AT+GCAP" || line.startsWith("AT+GCAP;");
}

// The round trips of one whole pass of the reading: from one line with +GCAP first, with which a later
// pass begins, to the next.
Figures onePass(ModemSim& modem)
{
    modem.clearReceived();
    Figures figures;
    const auto start = Clock::now();
    QList<QByteArray> sent;
    QList<int> starts;
    while (starts.size() < 3 && msSince(start) < 120000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        sent = modem.received();
        starts.clear();
        for (int i = 0; i < sent.size(); ++i) {
            if (beginsPass(sent.at(i)))
                starts.append(i);
        }
    }
    if (starts.size() < 2)
        return figures;
    const QList<QByteArray> pass = sent.mid(starts.at(0), starts.at(1) - starts.at(0));
    figures.roundTrips = pass.size();
    QList<QByteArray> commands;
    for (const QByteArray& line : pass)
        commands += line.startsWith("AT+") ? QByteArray("AT" + line.mid(2)).split(';') : QList<QByteArray>{line};
    figures.distinct = distinctCommands(commands);
    return figures;
}

// The dialog listens for device events while it is open; so does the benchmark while the reading runs.
int ignoreEvent(int, void*)
{
    return 1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printRow(const char* lines, const char* what, const Figures& figures, bool timesToo)
{
    if (timesToo)
        std::printf("%-8s  %-13s  %11d  %8d  %12.1f  %15.2f\n", lines, what, figures.roundTrips, figures.distinct,
                    figures.wallMs, figures.slowestMs);
    else
        std::printf("%-8s  %-13s  %11d  %8d  %12s  %15s\n", lines, what, figures.roundTrips, figures.distinct, "-", "-");
}

// One modem (a fresh port name, so the library starts afresh) that takes combined command lines or not.
bool run(bool combined, int latencyMs, int repetitions)
{
    ModemSim modem;
    QString error;
    if (!modem.loadScript(QStringLiteral(DIAG_AT_DATA_DIR "/lte-modem.json"), &error) || !modem.start(&error)) {
        std::fprintf(stderr, "diag-bench-at: %s\n", error.toLocal8Bit().constData());
        return false;
    }
    modem.setLatencyMs(latencyMs);
    modem.setCombinedLines(combined);
    QTemporaryDir folder;
    const QString port = folder.filePath(QStringLiteral("ttyUSB2"));
    QFile::link(QString::fromLocal8Bit(modem.portPath()), port);
    qputenv("DIAG_MODEM_PORT", port.toLocal8Bit());

    KORA_DevSrv_RegisterDevMgrCallback(ignoreEvent); // opens and initialises the modem, outside the figures
    const char* label = combined ? "combined" : "single";
    // The first load waits for the first reading, its values never read before.
    printRow(label, "first load", measure(modem), true);
    while (!SimDevice_ModemReadingComplete())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    printRow(label, "one pass", onePass(modem), false);
    std::vector<double> walls;
    std::vector<double> slowest;
    Figures later;
    for (int i = 0; i < repetitions; ++i) {
        // A person presses Refresh again some seconds later.
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        later = measure(modem);
        walls.push_back(later.wallMs);
        slowest.push_back(later.slowestMs);
    }
    // Round trips during the Refresh are the reading's own, made meanwhile: the calls made none.
    later.roundTrips = 0;
    later.distinct = 0;
    later.wallMs = median(walls);
    later.slowestMs = *std::max_element(slowest.begin(), slowest.end());
    printRow(label, "later Refresh", later, true);
    KORA_DevSrv_UnRegisterDevMgrCallback(ignoreEvent);
    return true;
}

// One fresh modem per fault: its first page read as the dialog opens, then the fault and the recovery.
bool drill()
{
    qunsetenv("DIAG_AT_READING_MS");
    const QString script = QStringLiteral(DIAG_AT_DATA_DIR "/lte-modem.json");
    std::printf("\nFault drill, shipped settings, 20 ms reply latency: 2 s of the fault, 2 s after it, every page "
                "read each 50 ms\n");
    std::printf("%-26s  %16s  %6s  %s\n", "fault", "longest wait ms", "pages", "call");
    const ModemDrill::Fault faults[] = {ModemDrill::Fault::None,      ModemDrill::Fault::Garbage,
                                        ModemDrill::Fault::StalledLine, ModemDrill::Fault::HangUp,
                                        ModemDrill::Fault::Flood,     ModemDrill::Fault::Reconnect,
                                        ModemDrill::Fault::SlowReplies};
    QString error;
    // Then a modem that refuses report mode 2, which the dialog asks for on every read of its page.
    // Last, faults that begin as soon as the first page is shown, not once the first reading is known to
    // be in: a value of another page the reading had not read by then would wait for the line in flight
    // to be answered or its deadline to pass.
    struct Row
    {
        ModemDrill::Fault fault;
        bool refusesMode2;
        bool early;
    };
    std::vector<Row> rows;
    for (ModemDrill::Fault fault : faults)
        rows.push_back({fault, false, false});
    rows.push_back({ModemDrill::Fault::StalledLine, true, false});
    rows.push_back({ModemDrill::Fault::SlowReplies, true, false});
    for (ModemDrill::Fault fault : faults) {
        if (fault != ModemDrill::Fault::None)
            rows.push_back({fault, false, true});
    }
    for (const Row& row : rows) {
        ModemDrill run(script);
        if (!run.start(20, &error)) {
            std::fprintf(stderr, "diag-bench-at: %s\n", error.toLocal8Bit().constData());
            return false;
        }
        if (row.refusesMode2) {
            for (const char* command : {"AT+CREG=2", "AT+CGREG=2", "AT+CEREG=2"})
                run.modem().setReply(command, {"ERROR"});
        }
        run.firstPage(!row.early);
        const ModemDrill::Figures figures = run.drive(row.fault, 2000, 2000);
        const QByteArray name = QByteArray(row.refusesMode2 ? "no mode 2, " : row.early ? "early, " : "")
                                + ModemDrill::name(row.fault);
        std::printf("%-26s  %16.1f  %6d  %s\n", name.constData(), figures.longestMs, figures.pages,
                    figures.longestCall.constData());
    }
    ModemDrill slow(script);
    if (!slow.start(300, &error)) {
        std::fprintf(stderr, "diag-bench-at: %s\n", error.toLocal8Bit().constData());
        return false;
    }
    std::printf("first page at 300 ms a reply: %.0f ms\n", slow.firstPage());
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const int latencyMs = argc > 1 ? std::atoi(argv[1]) : 20;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    qputenv("DIAG_DEVICE_PROFILE", DIAG_AT_DATA_DIR "/host.json");
    std::printf("Network status of an LTE modem, %d ms reply latency, %d later Refreshes (wall: median, "
                "slowest call: worst)\n",
                latencyMs, repetitions);
    std::printf("%-8s  %-13s  %11s  %8s  %12s  %15s\n", "lines", "what", "round trips", "distinct", "wall ms",
                "slowest call ms");
    if (!run(true, latencyMs, repetitions) || !run(false, latencyMs, repetitions) || !drill())
        return 1;
    return 0;
}
