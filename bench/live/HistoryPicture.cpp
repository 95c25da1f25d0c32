// diag-history-picture: a picture of the History page as a person sees it after a while: the plugin's
// live dialog on the example LTE device, which a second thread walks through a changing signal, a cell
// change, a time on WCDMA, a level the device could not give, and back to LTE. With --nr the example
// 5G device instead, whose NR carrier (and its levels) goes away for a while: dual connectivity, LTE
// alone, dual connectivity again.
//   diag-history-picture FILE.png [--seconds N] [--lang en|ar|de] [--dark] [--nr]
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QPalette>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "DiagnosticsSignalPlot.h"
#include "GuiWaitProbe.h"
#include "HostCore.h"
#include "LiveSession.h"
#include "PluginSession.h"

namespace
{
// Plays a scripted signal to the live dialog in real time and saves a picture of the dialog at the
// end. A function of the share of the run gives the device's state for that moment. A walker
// thread writes this state to the profile file, pausing kPeriodMs between writes, which is also
// the dialog's live period, while the main thread runs the event loop so that the history can
// fill. The first state is written and the environment set before the dialog opens. The walker
// uses main's variables by reference, so main joins it before they go.
const int kPeriodMs = 250;

QJsonObject statusBar(const char* network, bool lte)
{
    return QJsonObject{{"IGetServiceName", QJsonObject{{"ret", 0}, {"value", "Nordwelle Mobil"}}},
                       {"IGetNetworkType", QJsonObject{{"ret", 0}, {"value", network}}},
                       {"IIsLTENetwork", lte}};
}

// share: how far through the run, 0 to 1.
QJsonObject deviceAt(QJsonObject device, double share)
{
    // Two sines of about 3 and 8.4 turns per run, together never beyond 4.5 either way. Nothing is
    // random or carried over from an earlier call, so the same share gives the same levels again.
    const double wave = std::sin(share * 19.0) * 3.0 + std::sin(share * 53.0) * 1.5;
    // In a 60 s run the WCDMA time lasts from 33 s to 46.8 s, and the level below is missing from
    // 12 s to 15.6 s.
    const bool wcdma = share > 0.55 && share < 0.78;
    const bool lost = share > 0.2 && share < 0.26;
    const int level = int(std::lround(22 - 8 * share + wave));
    // A lost level is a failed call with no sRSSI at all; the other readings go on.
    device.insert(QStringLiteral("NetSrv_GetRowRSSI"),
                  lost ? QJsonObject{{"ret", 1}} : QJsonObject{{"ret", 0}, {"sRSSI", level}, {"sQuality", 99}});
    device.insert(QStringLiteral("NetSrv_GetLteSignalQuality"),
                  QJsonObject{{"ret", 0}, {"sRSRP", int(std::lround(-92 - 14 * share + 2 * wave))},
                              {"sRSRQ", int(std::lround(-8 - 4 * share + wave / 2))}});
    device.insert(QStringLiteral("NetSrv_GetSignalQuality"),
                  QJsonObject{{"ret", 0}, {"sRSCP", int(std::lround(-84 + 2 * wave))}, {"sEcIo", -6}});
    // The second change, at 0.8, comes shortly after the return to LTE at 0.78, so the two stay
    // apart in the history.
    const char* cell = share < 0.35 ? "01A2B3C4" : share < 0.8 ? "01A2B3C9" : "01A2B7D2";
    device.insert(QStringLiteral("NetSrv_GetPSRegState"),
                  QJsonObject{{"ret", 0}, {"nReportMode", 2}, {"nRegState", 1}, {"szLAC", "A1F2"}, {"szCellID", cell}});
    device.insert(QStringLiteral("NetSrv_GetCSRegState"),
                  QJsonObject{{"ret", 0}, {"nReportMode", 2}, {"nRegState", 1}, {"szLAC", "A1F2"},
                              {"szCellID", wcdma ? "0C34D201" : "0C34D2FF"}});
    device.insert(QStringLiteral("StatusBar"), wcdma ? statusBar("WCDMA", false) : statusBar("LTE", true));
    return device;
}

// The 5G example: the LTE anchor's levels wander, the NR carrier's with them until it goes away.
QJsonObject nrDeviceAt(QJsonObject device, double share)
{
    const double wave = std::sin(share * 19.0) * 3.0 + std::sin(share * 53.0) * 1.5;
    const bool lteOnly = share > 0.5 && share < 0.72;
    device.insert(QStringLiteral("NetSrv_GetRowRSSI"),
                  QJsonObject{{"ret", 0}, {"sRSSI", int(std::lround(24 - 6 * share + wave))}, {"sQuality", 99}});
    device.insert(QStringLiteral("NetSrv_GetLteSignalQuality"),
                  QJsonObject{{"ret", 0}, {"sRSRP", int(std::lround(-90 - 12 * share + 2 * wave))},
                              {"sRSRQ", int(std::lround(-9 - 3 * share + wave / 2))}});
    // These levels are multiplied by ten before rounding, which keeps one decimal: at share 0 the
    // wave is 0 and 14 is written as 140.
    QJsonObject radio{{"ret", 0}, {"nLteSinr", int(std::lround(10 * (14 - 6 * share + wave)))}};
    // radio is built anew in each call, so during the LTE time the NR keys are absent, not zero.
    if (!lteOnly) {
        // The wave is subtracted here, so this level swings against the LTE ones while both drift
        // down over the run.
        radio.insert(QStringLiteral("nNrRsrp"), int(std::lround(10 * (-86 - 16 * share - 2 * wave))));
        radio.insert(QStringLiteral("nNrRsrq"), int(std::lround(10 * (-11 - 2 * share + wave / 2))));
        radio.insert(QStringLiteral("nNrSinr"), int(std::lround(10 * (18 - 8 * share + wave))));
    }
    device.insert(QStringLiteral("NetSrv_GetRadioSignal"), radio);
    device.insert(QStringLiteral("NetSrv_GetAccessTechnology"),
                  QJsonObject{{"ret", 0}, {"nAcT", lteOnly ? 7 : 13}});
    device.insert(QStringLiteral("StatusBar"), statusBar(lteOnly ? "LTE" : "5G NSA", true));
    return device;
}

QPalette darkPalette()
{
    // setColor without a group sets the active, inactive and disabled colours alike; roles not
    // named here keep the default palette's.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x30));
    palette.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x22));
    palette.setColor(QPalette::AlternateBase, QColor(0x2b, 0x2b, 0x30));
    palette.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x40));
    palette.setColor(QPalette::ButtonText, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Highlight, QColor(0x4a, 0x90, 0xd9));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DIAG_SIM_TRACE");
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    // The flags without a value are taken out first, wherever they stand. What is left should be
    // the picture's name and then pairs, which the loop below steps through from index 2.
    const bool dark = arguments.removeAll(QStringLiteral("--dark")) > 0;
    const bool nr = arguments.removeAll(QStringLiteral("--nr")) > 0;
    int seconds = 60;
    QString lang = QStringLiteral("en");
    for (int i = 2; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == QLatin1String("--seconds"))
            seconds = qBound(5, arguments.at(i + 1).toInt(), 600);
        else if (arguments.at(i) == QLatin1String("--lang"))
            lang = arguments.at(i + 1);
    }
    if (arguments.size() < 2 || !arguments.at(1).endsWith(QLatin1String(".png"))) {
        std::fprintf(stderr, "usage: diag-history-picture FILE.png [--seconds N] [--lang en|ar|de] [--dark] [--nr]\n");
        return 2;
    }
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    HostCore::loadTranslations(HostCore::translationsPath() + QStringLiteral("/DiagnosisPlugin_%1.qm").arg(lang));
    if (lang == QLatin1String("ar"))
        QApplication::setLayoutDirection(Qt::RightToLeft);
    if (dark) {
        // Fusion draws from the palette, where a native style may ignore parts of it.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
    }

    QTemporaryDir work;
    const QString problem = LiveSession::usePeriod(work.filePath(QStringLiteral("plugin")), kPeriodMs);
    const QString profile = work.filePath(QStringLiteral("device.json"));
    const QJsonObject device = LiveSession::exampleDevice(nr ? "nr" : "lte");
    const auto at = nr ? nrDeviceAt : deviceAt;
    if (!problem.isEmpty() || !LiveSession::writeProfile(profile, at(device, 0))) {
        std::fprintf(stderr, "diag-history-picture: %s\n", qPrintable(problem));
        return 1;
    }
    qputenv("DIAG_DEVICE_PROFILE", QFile::encodeName(profile));

    std::atomic<bool> running(true);
    std::thread walker([&]() {
        const auto start = std::chrono::steady_clock::now();
        while (running) {
            // 15 s into a 60 s run gives 0.25, which lies in the time without a level.
            const double share = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / seconds;
            // The walker starts before the dialog and runs on until after the picture, so the
            // share can pass 1; held there, the device keeps its final state.
            LiveSession::writeProfile(profile, at(device, std::min(share, 1.0)));
            std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodMs));
        }
    });

    QWidget host;
    host.resize(800, 600);
    host.show();
    int status = 1;
    {
        PluginSession session(&host);
        if (session.showWindow()) {
            QDialog* frame = session.frame();
            QTabWidget* tabs = LiveSession::tabs(frame);
            DiagnosticsSignalPlot* plot = LiveSession::plot(frame);
            if (tabs && plot) {
                tabs->setCurrentWidget(plot);
                // The condition is never true, so this runs for the full time. A plain sleep would
                // block the GUI thread, and the dialog could not update.
                GuiWaitProbe::runUntil([]() { return false; }, seconds * 1000);
                // The cursor on a sample a third of the way in, as under a resting pointer.
                plot->setCursorIndex(plot->history().samples().size() / 3);
                PluginSession::settle();
                // The .png ending demanded above lets save() pick the format from the name. Only a
                // saved picture turns status to 0.
                status = frame->grab().save(arguments.at(1)) ? 0 : 1;
            }
            PluginSession::closeAndDelete(frame);
        }
    }
    running = false;
    walker.join();
    return status;
}
