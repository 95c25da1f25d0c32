// The device library's radio values from ModemManager, where the real daemon gives them only with QMI
// or MBIM modems (Signal.Nr5g, Signal.Lte snr, Gsm error-rate, Modem.GetCellInfo): a stand-in daemon
// built with python3-dbusmock (tests/data/mm/modemmanager-nr.py) on a private bus. The KORA_ functions
// and diagnostics-host's report must carry its values, and a refused cell list must be said once.
#include "DeviceBuffer.h"
#include "HostExport.h"
#include "MmTestBed.h"
#include "host/kora_sdk.h"

#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <cstring>
#include <functional>

using Call = std::function<QByteArray()>;
// Compares the KORA_ radio getters and a full host export with what a mocked ModemManager
// publishes on a private D-Bus. initTestCase starts the bus and the mock, then points this
// process's environment at them before the first KORA_ call. A getter's result is flattened to
// code:value text, so one comparison covers the return code and the fields. The last test swaps
// the mock for one that refuses cell information and counts the matching log lines.
Q_DECLARE_METATYPE(Call)

namespace
{
const char kPython[] = "/usr/bin/python3";

QString fixture(const char* name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/mm/") + QLatin1String(name);
}

QByteArray result(int code, const QByteArray& value)
{
    return QByteArray::number(code) + ':' + value;
}

// Writes KORA_NO_VALUE as a dash, so an absent reading can't pass for a number: the LTE
// neighbour's levels read -1015 -145 -.
QByteArray number(int value)
{
    return value == KORA_NO_VALUE ? QByteArray("-") : QByteArray::number(value);
}

// An entry without cell ID and TAC still gets both separators, so it ends in two blanks, as the
// expected text of the cells row does.
QByteArray radioCells()
{
    RadioCellList list = blankCellList();
    const int code = KORA_NetSrv_GetRadioCells(&list);
    QList<QByteArray> cells{QByteArray::number(list.nCount)};
    // Clamps the reported count to the array: -1 reads no cell, and a count that is too large
    // stops at KORA_CELL_LIST_SIZE. The text still carries the count as reported.
    for (int i = 0; i < std::min(std::max(list.nCount, 0), int(KORA_CELL_LIST_SIZE)); ++i) {
        const RadioCellInfo& c = list.cells[i];
        // strnlen keeps the read inside the array even when an ID fills it without a terminating
        // zero.
        cells << number(c.nRole) + ' ' + number(c.nAcT) + ' ' + number(c.nChannel) + ' ' + number(c.nPCI) + ' '
                     + number(c.nRsrp) + ' ' + number(c.nRsrq) + ' ' + number(c.nSinr) + ' '
                     + QByteArray(c.szCellID, int(strnlen(c.szCellID, sizeof c.szCellID))) + ' '
                     + QByteArray(c.szTAC, int(strnlen(c.szTAC, sizeof c.szTAC)));
    }
    return result(code, cells.join('|'));
}

// At file level because a Qt message handler is a plain function and can carry no state of its
// own.
int g_cellListLines = 0;
QtMessageHandler g_previous = nullptr;

void countCellListLines(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("org.freedesktop.ModemManager1.Device.Control"))
        && message.contains(QLatin1String("PCI, carriers, cells stay Unknown")))
        ++g_cellListLines;
    if (g_previous)
        g_previous(type, context, message);
}
}

// QtTest runs the slots in declared order. refusedCellListSaidOnce has to stay last, since it
// leaves a refusing mock behind with which the cells row would fail.
class tst_MmRadio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void values_data();
    void values();
    void report();
    void refusedCellListSaidOnce();

private:
    bool startStandIn(const QByteArray& parameters, QString* error);
    void stopStandIn();

    // Declared before m_standIn, so the process object is destroyed before the bus it uses.
    std::unique_ptr<MmTestBed> m_bed;
    std::unique_ptr<QProcess> m_standIn;
    QTemporaryDir m_home;
};

void tst_MmRadio::initTestCase()
{
    QProcess probe;
    // Imports the module with the interpreter that will run it, so a machine without dbusmock
    // skips the tests instead of failing them.
    probe.start(QLatin1String(kPython), {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP("python3-dbusmock is not installed (Debian: python3-dbusmock)");
    QVERIFY(m_home.isValid());
    m_bed = std::make_unique<MmTestBed>();
    QString error;
    QVERIFY2(m_bed->startBus(&error), qPrintable(error));
    QVERIFY2(startStandIn("{}", &error), qPrintable(error));
    // Set once the bus has an address. The KORA_ calls run in this process, so its own environment
    // must lead to the private bus and not to the user's session.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bed->busAddress().toLocal8Bit());
    qputenv("DIAG_MM_BUS", "session");
    qputenv("DIAG_MODEM_PORT", "mm");
}

void tst_MmRadio::cleanupTestCase()
{
    stopStandIn();
    m_bed.reset();
}

// Needs a started m_bed, and any earlier mock stopped, because assigning m_standIn destroys the
// old QProcess. On failure it fills error and returns false.
bool tst_MmRadio::startStandIn(const QByteArray& parameters, QString* error)
{
    m_standIn = std::make_unique<QProcess>();
    m_standIn->setProcessEnvironment(m_bed->environment());
    m_standIn->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_standIn->start(QLatin1String(kPython), {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                                              fixture("modemmanager-nr.py"), QStringLiteral("-p"),
                                              QString::fromLatin1(parameters)});
    if (!m_standIn->waitForStarted(10000)) {
        *error = QStringLiteral("python3 -m dbusmock did not start");
        return false;
    }
    // Ready once the daemon's name is on the bus.
    QDBusConnection bus = QDBusConnection::connectToBus(m_bed->busAddress(), QStringLiteral("tst_mmradio"));
    QElapsedTimer clock;
    clock.start();
    // A started process may not have claimed its name yet, hence the polling. It gives up after 20
    // seconds, or at once when the process has ended.
    while (!bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ModemManager1")).value()) {
        if (clock.elapsed() > 20000 || m_standIn->state() == QProcess::NotRunning) {
            *error = QStringLiteral("the stand-in never took its name on the bus");
            return false;
        }
        // Runs the event loop, without which QProcess could not notice that the mock has ended.
        QTest::qWait(50);
    }
    return true;
}

void tst_MmRadio::stopStandIn()
{
    if (!m_standIn || m_standIn->state() == QProcess::NotRunning)
        return;
    m_standIn->terminate(); // SIGTERM to its process id
    if (!m_standIn->waitForFinished(10000)) {
        m_standIn->kill();
        m_standIn->waitForFinished(5000);
    }
}

void tst_MmRadio::values_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("access technology: LTE with NR") << Call([] {
        // Starts at -1, so a getter that reports success without writing would give 0:-1 and fail
        // the row.
        int act = -1;
        const int code = KORA_NetSrv_GetAccessTechnology(&act);
        return result(code, QByteArray::number(act));
    }) << QByteArray("0:13");
    QTest::newRow("LTE snr and the NR levels, in tenths") << Call([] {
        // Tenths keep the values integral: 135 stands for 13.5 dB and -880 for -88.0 dBm.
        RadioSignalInfo signal{KORA_NO_VALUE, KORA_NO_VALUE, KORA_NO_VALUE, KORA_NO_VALUE};
        const int code = KORA_NetSrv_GetRadioSignal(&signal);
        return result(code, number(signal.nLteSinr) + '|' + number(signal.nNrRsrp) + '|' + number(signal.nNrRsrq) + '|'
                                + number(signal.nNrSinr));
    }) << QByteArray("0:135|-880|-110|185");
    // Listed NR first by the daemon: the LTE anchor becomes the primary carrier; neighbours after.
    QTest::newRow("cells") << Call(radioCells)
                           << QByteArray("0:4|0 7 1300 101 -920 -105 - 1A2B3C4 A1F2|1 11 632628 503 -880 -110 185  "
                                         "|2 7 1300 287 -1015 -145 -  |2 11 632628 61 -1040 -125 -  ");
    QTest::newRow("PCI and EARFCN of the LTE serving cell") << Call([] {
        LteScInfo info{-1, -1, -1};
        const int code = KORA_NetSrv_GetLteScInfo(&info);
        return result(code, QByteArray::number(info.nPCI) + '|' + QByteArray::number(info.nEARFCN) + '|'
                                + QByteArray::number(info.nBand));
    }) << QByteArray("0:101|1300|-1");
    QTest::newRow("carriers: the serving cells") << Call([] {
        unsigned count = 0;
        const int code = KORA_DevSrv_GetNumberOfCarrier(&count);
        return result(code, QByteArray::number(count));
    }) << QByteArray("0:2");
    // -61 dBm is level 26; GSM's 0.5 % bit error rate is step 2 of the +CSQ scale.
    QTest::newRow("RSSI and BER") << Call([] {
        RowRssiInfo rssi{-1, -1};
        const int code = KORA_NetSrv_GetRowRSSI(&rssi);
        return result(code, QByteArray::number(rssi.sRSSI) + '|' + QByteArray::number(rssi.sQuality));
    }) << QByteArray("0:26|2");
}

void tst_MmRadio::values()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, expected);
    // Calls the getter afresh at each try, so values that arrive some time after the start still
    // pass.
    QTRY_COMPARE_WITH_TIMEOUT(call(), expected, 10000);
}

void tst_MmRadio::report()
{
    const QProcessEnvironment environment = m_bed->hostEnvironment(m_home.path());
    const QString out = m_home.filePath(QStringLiteral("report.txt"));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(HostExport::program(), {QStringLiteral("--device"), fixture("host.json"), QStringLiteral("--lang"),
                                       QStringLiteral("en"), QStringLiteral("--modem"), QStringLiteral("mm"),
                                       QStringLiteral("--export"), out});
    QVERIFY(host.waitForFinished(60000));
    QVERIFY2(host.exitCode() == 0, host.readAllStandardError().constData());
    HostExport::compareWithGolden(out, fixture("nr-standin.txt"));
}

void tst_MmRadio::refusedCellListSaidOnce()
{
    g_cellListLines = 0;
    // Installed before the restart, so the first refusal is counted as well.
    g_previous = qInstallMessageHandler(countCellListLines);
    stopStandIn();
    QString error;
    QVERIFY2(startStandIn(R"({"cell_error": "org.freedesktop.ModemManager1.Error.Core.Unauthorized"})", &error),
             qPrintable(error));
    // The other values come back with the daemon; the cell list stays refused, and is said to be once.
    QTRY_COMPARE_WITH_TIMEOUT(radioCells().left(2), QByteArray("4:"), 10000);
    // The count of -1 tells a refusal from an empty list, which would show 0.
    QCOMPARE(radioCells(), QByteArray("4:-1"));
    LteScInfo info{-1, -1, -1};
    QVERIFY(KORA_NetSrv_GetLteScInfo(&info) != 0);
    QCOMPARE(info.nPCI, -1);
    qInstallMessageHandler(g_previous);
    // By now radioCells has run at least twice and GetLteScInfo once against the refusing mock,
    // and still one line is expected.
    QCOMPARE(g_cellListLines, 1);
}

// The tests need an event loop for D-Bus and processes but no widgets, so they run without a
// display.
QTEST_GUILESS_MAIN(tst_MmRadio)
#include "tst_mmradio.moc"
