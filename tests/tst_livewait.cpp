// The longest GUI wait while a live dialog follows the device, on each backend of the device library:
// the device profile, a modem's AT port (the simulated modem) and ModemManager (the real daemon on a
// private bus). The library chooses its backend once per process, so each case runs in a process of
// its own (see plugin.cmake). The figure to quote comes from diag-bench; the bound here only catches
// an update that waits on the device, with room for a loaded machine.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "DiagnosticsSignalPlot.h"
#include "GuiWaitProbe.h"
#include "MmTestBed.h"
#include "ModemSim.h"
#include "QuietLog.h"
#include "SimDevice.h"
#include "host/kora_sdk.h"
#include "tst_uiplugin_session.h"

namespace
{
const int kPeriodMs = 400;
const int kUpdates = 6;
// The goal is 50 ms; the bound leaves room for a machine running every other suite beside this one.
const double kBoundMs = 250;

QString testData(const char* name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/") + QLatin1String(name);
}
}

class tst_LiveWait : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void profileBackend();
    void atBackend();
    void modemManagerBackend();

private:
    // Opens the live dialog on the Network status page (the most rows, the LTE question for each) and
    // returns the longest GUI wait over kUpdates live updates. measuredRow: a row the device measures.
    void measure(const QString& hostProfile, const QString& measuredRow = QStringLiteral("RSSI"));
};

void tst_LiveWait::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_LiveWait::measure(const QString& hostProfile, const QString& measuredRow)
{
    const QuietLog quiet;
    PluginHarness harness(QStringLiteral("config-live"), hostProfile);
    QVERIFY(harness.showWindow());
    auto* tabs = harness.find<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"));
    auto* plot = harness.find<DiagnosticsSignalPlot*>(QStringLiteral("DiagnosticsUIPlugin_signalHistory"));
    QVERIFY(tabs && plot);
    tabs->setCurrentIndex(1);
    QLabel* rssi = harness.find<QLabel*>(QStringLiteral("DiagnosticsUIPlugin_label%1Value").arg(measuredRow));
    QVERIFY(rssi);
    QTest::qWait(50);

    const int before = plot->history().samples().size();
    GuiWaitProbe probe;
    probe.start();
    const bool updated = GuiWaitProbe::runUntil(
        [plot, before]() { return plot->history().samples().size() >= before + kUpdates; }, 4 * kUpdates * kPeriodMs);
    probe.stop();
    QVERIFY(updated);
    qInfo("longest GUI wait over %d live updates: %.1f ms (%d turns of the event loop); %s %s",
          int(plot->history().samples().size() - before), probe.longestWaitMs(), probe.turns(),
          qPrintable(measuredRow), qPrintable(rssi->text()));
    QVERIFY2(probe.longestWaitMs() < kBoundMs, qPrintable(QString::number(probe.longestWaitMs())));
    // The updates read the device: the value is a measurement, not the Unknown text.
    QVERIFY2(!rssi->text().isEmpty() && rssi->text() != QLatin1String("IDS_MAINFRM_UNKNOWN"), qPrintable(rssi->text()));
}

void tst_LiveWait::profileBackend()
{
    measure(testData("plugin/lte.json"));
}

void tst_LiveWait::atBackend()
{
    ModemSim modem;
    QString error;
    QVERIFY2(modem.loadScript(testData("at/lte-modem.json"), &error), qPrintable(error));
    QVERIFY2(modem.start(&error), qPrintable(error));
    // A modem that takes its time: every answer 20 ms late.
    modem.setLatencyMs(20);
    qputenv("DIAG_MODEM_PORT", modem.portPath());
    // The dialog opens once the library's reading has completed a pass, as a person opens it
    // after plugging the modem in.
    int status = 0;
    KORA_DevSrv_GetDevStatus(&status);
    QTRY_VERIFY_WITH_TIMEOUT(SimDevice_ModemReadingComplete() == 1, 30000);
    measure(testData("at/host.json"));
    qunsetenv("DIAG_MODEM_PORT");
}

void tst_LiveWait::modemManagerBackend()
{
    const QString missing = MmTestBed::missingProgram();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (Debian: modemmanager, dbus, libglib2.0-bin)")));
    MmTestBed bed;
    QString error;
    QVERIFY2(bed.startBus(&error), qPrintable(error));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bed.busAddress().toLocal8Bit());
    qputenv("DIAG_MM_BUS", "session");
    qputenv("DIAG_MODEM_PORT", "mm");
    QVERIFY2(bed.startModemManager(testData("mm/lte-modem.json"), &error), qPrintable(error));
    QVERIFY2(bed.enableModem(&error), qPrintable(error));
    // On LTE ModemManager measures RSRP, not RSSI.
    measure(testData("mm/host.json"), QStringLiteral("RSRP"));
    qunsetenv("DIAG_MODEM_PORT");
}

QTEST_MAIN(tst_LiveWait)
#include "tst_livewait.moc"
