// diag-bench-live: the longest time the GUI thread waits while the live dialog follows a changing
// device: the Network status page (the most rows), the Device page and the History page, the last with
// the history as read and filled to what ten minutes hold at the shipped and at the shortest period.
// The device is the example LTE profile, edited by a second thread at every half period, or the
// simulated modem on its AT port with a reply latency.
//   diag-bench-live [--modem-sim] [--latency MS] [--period MS] [--updates N]
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "DiagnosticsSignalPlot.h"
#include "GuiWaitProbe.h"
#include "HostCore.h"
#include "LiveSession.h"
#include "ModemSim.h"
#include "PluginSession.h"
#include "SimDevice.h"
#include "host/kora_sdk.h"

namespace
{
// Opens the plugin's live dialog in this process and times the GUI thread while samples arrive
// from a changing device. The levels come from a simulated modem or from a profile file that a
// second thread rewrites; environment variables point to either one, so main sets them before it
// creates the session. Each measurement brings one page to the front and counts updates by the
// newest sample in the plot's history. All measurements share that history, and the last two add
// made-up samples to it first. The dialog is closed before the editing thread is told to stop and
// joined.
struct Options
{
    bool modemSim = false;
    int latencyMs = 20;
    int periodMs = 500;
    int updates = 20;
};

bool parse(const QStringList& arguments, Options* options)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments.at(i);
        // A name that needs a value but stands last matches no branch and ends in the usage text,
        // so ++i below never reads past the list.
        const bool hasValue = i + 1 < arguments.size();
        bool ok = true;
        if (name == QLatin1String("--modem-sim"))
            options->modemSim = true;
        else if (name == QLatin1String("--latency") && hasValue)
            options->latencyMs = arguments.at(++i).toInt(&ok);
        else if (name == QLatin1String("--period") && hasValue)
            options->periodMs = arguments.at(++i).toInt(&ok);
        else if (name == QLatin1String("--updates") && hasValue)
            options->updates = arguments.at(++i).toInt(&ok);
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "usage: diag-bench-live [--modem-sim] [--latency MS] [--period MS] [--updates N]\n");
            return false;
        }
    }
    // Values out of range move to the nearest limit instead of being refused: --period 100 runs at
    // 250 ms. With these limits the time allowed in measure, at most 10005 * 10000 * 3 ms, still
    // fits an int.
    options->periodMs = qBound(250, options->periodMs, 10000);
    options->updates = qBound(2, options->updates, 10000);
    return true;
}

// A device whose levels wander as a moving modem's do.
void editDevice(const QString& path, int periodMs, const std::atomic<bool>& running)
{
    QJsonObject device = LiveSession::exampleDevice();
    std::mt19937 random(7);
    int level = 20;
    int rsrp = -95;
    while (running) {
        // The step is -2 to 2. The cast comes first because random() is unsigned and would pull
        // the sum into unsigned arithmetic. At a limit the level stays put: 30 with a step of 2 is
        // 30 again.
        level = qBound(3, level + int(random() % 5) - 2, 30);
        rsrp = qBound(-120, rsrp + int(random() % 7) - 3, -70);
        device.insert(QStringLiteral("NetSrv_GetRowRSSI"), QJsonObject{{"ret", 0}, {"sRSSI", level}, {"sQuality", 99}});
        device.insert(QStringLiteral("NetSrv_GetLteSignalQuality"),
                      QJsonObject{{"ret", 0}, {"sRSRP", rsrp}, {"sRSRQ", -9 - (level % 4)}});
        LiveSession::writeProfile(path, device);
        std::this_thread::sleep_for(std::chrono::milliseconds(periodMs / 2));
    }
}

// The history holding count samples, step apart, ending one step before now.
void fill(DiagnosticsSignalPlot* plot, int count, qint64 stepMs)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Counts down so that the oldest sample goes in first: with 300 samples 2000 ms apart the
    // first lies 600 s back and the last 2 s.
    for (int i = count; i > 0; --i) {
        DiagnosticsSignalHistory::Sample sample;
        sample.atMs = now - i * stepMs;
        sample.values[DiagnosticsSignalHistory::Rssi] = float(-70 - (i % 20));
        sample.values[DiagnosticsSignalHistory::Rsrp] = float(-95 - (i % 15));
        sample.values[DiagnosticsSignalHistory::Rsrq] = float(-9 - (i % 5));
        sample.technology = QStringLiteral("LTE");
        // Among 300 samples i is a multiple of 97 at 291, 194 and 97, so three single samples
        // carry the other cell and the cell changes six times.
        sample.cell = i % 97 == 0 ? QStringLiteral("01A2B3C5") : QStringLiteral("01A2B3C4");
        plot->append(sample);
    }
}

// The longest GUI wait over this many live updates of the page in front.
bool measure(QDialog* frame, int tab, int updates, int periodMs, const char* what)
{
    QTabWidget* tabs = LiveSession::tabs(frame);
    DiagnosticsSignalPlot* plot = LiveSession::plot(frame);
    if (!tabs || !plot)
        return false;
    tabs->setCurrentIndex(tab);
    // Done before the probe starts, so that the work of switching pages stays out of the longest
    // wait.
    PluginSession::settle();
    int seen = 0;
    qint64 lastMs = plot->history().samples().isEmpty() ? 0 : plot->history().samples().constLast().atMs;
    GuiWaitProbe probe(1);
    probe.start();
    // The limit is three times the nominal time for five updates more than asked: 20 updates at
    // 500 ms may take 25 * 500 * 3 = 37500 ms.
    const bool done = GuiWaitProbe::runUntil(
        [&]() {
            const qint64 newest = plot->history().samples().isEmpty() ? 0 : plot->history().samples().constLast().atMs;
            // An update is a new time on the newest sample, not a larger count, so it is seen even
            // where the history's size stays the same. Two samples added between two checks count
            // once.
            if (newest != lastMs) {
                lastMs = newest;
                ++seen;
            }
            return seen >= updates;
        },
        (updates + 5) * periodMs * 3);
    probe.stop();
    std::printf("%-44s  %7d  %8d  %16.2f\n", what, seen, int(plot->history().samples().size()), probe.longestWaitMs());
    std::fflush(stdout);
    return done;
}
}

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so this has to come before it; a
    // platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DIAG_SIM_TRACE");
    QApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), &options))
        return 2;
    HostCore::loadTranslations(HostCore::translationsPath() + QStringLiteral("/DiagnosisPlugin_en.qm"));
    // The plugin's lines are formatted as usual but not written: a terminal would be measured too.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });

    QTemporaryDir work;
    const QString problem = LiveSession::usePeriod(work.filePath(QStringLiteral("plugin")), options.periodMs);
    if (!work.isValid() || !problem.isEmpty()) {
        std::fprintf(stderr, "diag-bench-live: %s\n", qPrintable(problem));
        return 1;
    }

    ModemSim modem;
    std::atomic<bool> editing(true);
    std::thread editor;
    const QString profile = work.filePath(QStringLiteral("device.json"));
    if (options.modemSim) {
        QString error;
        if (!modem.loadScript(QStringLiteral(DIAG_LIVE_AT_DATA "/lte-modem.json"), &error) || !modem.start(&error)) {
            std::fprintf(stderr, "diag-bench-live: %s\n", qPrintable(error));
            return 1;
        }
        modem.setLatencyMs(options.latencyMs);
        qputenv("DIAG_MODEM_PORT", modem.portPath());
        qputenv("DIAG_DEVICE_PROFILE", DIAG_LIVE_AT_DATA "/host.json");
        int status = 0;
        KORA_DevSrv_GetDevStatus(&status);
        // Allows up to 60 s for the reading over the AT port, spent before the dialog opens to
        // keep it out of the figures.
        GuiWaitProbe::runUntil([]() { return SimDevice_ModemReadingComplete() == 1; }, 60000);
    } else {
        if (!LiveSession::writeProfile(profile, LiveSession::exampleDevice()))
            return 1;
        qputenv("DIAG_DEVICE_PROFILE", QFile::encodeName(profile));
        // std::cref hands over main's own flag, since std::thread copies its arguments and an
        // atomic cannot be copied. From here on main must not return before the join: destroying a
        // joinable std::thread ends the process.
        editor = std::thread(editDevice, profile, options.periodMs, std::cref(editing));
    }

    std::printf("diag-bench-live: Qt %s, %s, live period %d ms\n", qVersion(),
                options.modemSim ? qPrintable(QStringLiteral("simulated AT modem, %1 ms reply latency, the library's reading on")
                                                  .arg(options.latencyMs))
                                 : "example LTE profile, edited at every half period",
                options.periodMs);
    std::printf("%-44s  %7s  %8s  %16s\n", "page in front", "updates", "samples", "longest wait ms");
    QWidget host;
    host.resize(800, 600);
    host.show();
    int status = 0;
    {
        PluginSession session(&host);
        if (!session.showWindow())
            status = 1;
        PluginSession::settle();
        QDialog* frame = session.frame();
        DiagnosticsSignalPlot* plot = LiveSession::plot(frame);
        if (status == 0 && plot) {
            // The tab indexes 3, 0 and 4 must match the dialog's page order. The && chain stops at
            // the first page that misses its updates, and the rows after it are not printed.
            const bool measured = measure(frame, 3, options.updates, options.periodMs, "Network status (18 rows)")
                                  && measure(frame, 0, options.updates, options.periodMs, "Device (7 rows)")
                                  && measure(frame, 4, options.updates, options.periodMs, "History, as read");
            fill(plot, 300, 2000);
            const bool full = measured
                              && measure(frame, 4, options.updates, options.periodMs,
                                         "History, 300 samples (10 min at 2 s)");
            // At 250 ms apart, 2401 samples span ten minutes: 2400 gaps of 250 ms are 600 s.
            fill(plot, DiagnosticsSignalHistory::kMaxSamples, 250);
            status = full && measure(frame, 4, options.updates, options.periodMs,
                                     "History, 2401 samples (10 min at 250 ms)")
                         ? 0
                         : 1;
        } else {
            status = 1;
        }
        PluginSession::closeAndDelete(frame);
    }
    editing = false;
    if (editor.joinable())
        editor.join();
    return status;
}
