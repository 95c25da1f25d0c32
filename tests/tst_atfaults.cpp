// The dialog never waits on a misbehaving modem: once its first page is read, the longest wait of any
// device library call stays far below a stall while the simulated modem shows garbage, a stalled line, a
// hang-up, a flood, a reconnect or 300 ms replies, also when the fault begins as the first page is shown;
// and the values come back once the line is well. The
// real figures come from diag-bench-at; the bound here only has to tell "answers from the reading" from
// "waits on the port" on a loaded machine.
#include "ModemDrill.h"
#include "SimDevice.h"
#include "host/kora_sdk.h"

#include <QtTest>

using Fault = ModemDrill::Fault;
Q_DECLARE_METATYPE(Fault)

namespace
{

// The goal is 50 ms; a call that waits on the port waits a deadline (3000 ms) or a reply (300 ms).
const double kLongestWaitMs = 250;

} // namespace

class tst_AtFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void noCallWaitsOnTheModem_data();
    void noCallWaitsOnTheModem();
    void silenceBeforeTheReadingIsInCostsOneWait_data();
    void silenceBeforeTheReadingIsInCostsOneWait();
};

void tst_AtFaults::init()
{
    qputenv("DIAG_DEVICE_PROFILE", DIAG_TEST_DATA_DIR "/at/host.json");
    qunsetenv("DIAG_AT_TIMEOUT_MS");
    qunsetenv("DIAG_AT_READING_MS");
}

void tst_AtFaults::noCallWaitsOnTheModem_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("valuesAfter"); // the modem is there again once the fault is over
    QTest::addColumn<bool>("refusesMode2"); // the modem keeps its registration report mode
    // The fault begins as soon as the first page is shown, not once the first reading is known to be in:
    // every value another page asks for must have come with that page's.
    QTest::addColumn<bool>("early");

    QTest::newRow("garbage") << Fault::Garbage << true << false << false;
    QTest::newRow("stalled line") << Fault::StalledLine << true << false << false;
    QTest::newRow("hang-up") << Fault::HangUp << false << false << false;
    QTest::newRow("flood") << Fault::Flood << true << false << false;
    QTest::newRow("reconnect") << Fault::Reconnect << true << false << false;
    QTest::newRow("300 ms replies") << Fault::SlowReplies << true << false << false;
    // The dialog switches such a modem to report mode 2 on every read of its page.
    QTest::newRow("mode 2 refused, stalled line") << Fault::StalledLine << true << true << false;
    QTest::newRow("mode 2 refused, 300 ms replies") << Fault::SlowReplies << true << true << false;
    QTest::newRow("early, garbage") << Fault::Garbage << true << false << true;
    QTest::newRow("early, stalled line") << Fault::StalledLine << true << false << true;
    QTest::newRow("early, hang-up") << Fault::HangUp << false << false << true;
    QTest::newRow("early, flood") << Fault::Flood << true << false << true;
    QTest::newRow("early, reconnect") << Fault::Reconnect << true << false << true;
    QTest::newRow("early, 300 ms replies") << Fault::SlowReplies << true << false << true;
}

void tst_AtFaults::noCallWaitsOnTheModem()
{
    QFETCH(Fault, fault);
    QFETCH(bool, valuesAfter);
    QFETCH(bool, refusesMode2);
    QFETCH(bool, early);
    ModemDrill drill(QStringLiteral(DIAG_TEST_DATA_DIR "/at/lte-modem.json"));
    QString error;
    QVERIFY2(drill.start(20, &error), qPrintable(error));
    if (refusesMode2) {
        for (const char* command : {"AT+CREG=2", "AT+CGREG=2", "AT+CEREG=2"})
            drill.modem().setReply(command, {"ERROR"});
    }
    drill.firstPage(!early);
    if (!early)
        QVERIFY(QTest::qWaitFor([] { return SimDevice_ModemReadingComplete() != 0; }, 10000));

    // What an early fault could cost is in its first moments: a shorter drill tells as much.
    const int ms = early ? 600 : 1500;
    const ModemDrill::Figures figures = drill.drive(fault, ms, ms);
    QVERIFY(figures.pages > 0);
    QVERIFY2(figures.longestMs < kLongestWaitMs,
             qPrintable(QStringLiteral("%1 waited %2 ms").arg(QLatin1String(figures.longestCall)).arg(figures.longestMs)));

    RowRssiInfo rssi{0, 0};
    if (valuesAfter)
        QTRY_VERIFY_WITH_TIMEOUT(KORA_NetSrv_GetRowRSSI(&rssi) == 0 && rssi.sRSSI == 24, 15000);
    else
        QVERIFY(KORA_NetSrv_GetRowRSSI(&rssi) != 0);
}

void tst_AtFaults::silenceBeforeTheReadingIsInCostsOneWait_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("garbage") << Fault::Garbage;
    QTest::newRow("stalled line") << Fault::StalledLine;
}

void tst_AtFaults::silenceBeforeTheReadingIsInCostsOneWait()
{
    // The fault begins as the first page is shown, while the reading still reads the other pages'
    // values: a call for one of them may wait for the line in flight to go unanswered, but once lines
    // in a row went unanswered no call waits for one more to do so.
    QFETCH(Fault, fault);
    qputenv("DIAG_AT_TIMEOUT_MS", "600");
    ModemDrill drill(QStringLiteral(DIAG_TEST_DATA_DIR "/at/lte-modem.json"));
    QString error;
    // Replies slow enough, and one command a line (on combined lines the first reading is in with the
    // first page), that the rest of the first reading is still under way when the fault begins.
    QVERIFY2(drill.start(100, &error), qPrintable(error));
    drill.modem().setCombinedLines(false);
    drill.firstPage(false);
    QVERIFY(!SimDevice_ModemReadingComplete());
    const ModemDrill::Figures figures = drill.drive(fault, 6000, 0);
    QVERIFY(figures.pages > 0);
    QVERIFY2(figures.longWaits <= 2, qPrintable(QStringLiteral("%1 calls waited on the port").arg(figures.longWaits)));
}

QTEST_GUILESS_MAIN(tst_AtFaults)
#include "tst_atfaults.moc"
