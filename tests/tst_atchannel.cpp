// The AT channel over a real pseudo-terminal against the modem simulator: echo, unsolicited lines inside
// a reply, error results as numbers and texts, replies written byte by byte or with odd line endings, a
// timeout followed by a late reply and the resynchronisation (also on a modem without +CMEE), a stray
// final result, a busy card retried, a port that goes away, a far end that never falls silent.
#include "AtChannel.h"
#include "AtSerialPort.h"
#include "ModemSim.h"

#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>
#include <memory>

using Lines = QList<QByteArray>;
using Setup = std::function<void(ModemSim&, AtChannel&)>;
Q_DECLARE_METATYPE(Setup)

namespace
{

AtTiming shortTiming()
{
    AtTiming timing;
    timing.commandMs = 500;
    timing.simFileMs = 1000;
    timing.busyPauseMs = 5;
    timing.resyncMs = 2500; // long enough for the late replies below to come in first
    return timing;
}

} // namespace

class tst_AtChannel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reply_data();
    void reply();
    void initialiseTurnsEchoOffAndReadsCharset_data();
    void initialiseTurnsEchoOffAndReadsCharset();
    void lateReplyIsNeverTakenAsNextAnswer_data();
    void lateReplyIsNeverTakenAsNextAnswer();
    void strayResultIsNotTakenAsNextAnswer_data();
    void strayResultIsNotTakenAsNextAnswer();
    void timeoutsAreCountedUntilTheModemAnswers();
    void outsizedReplyFailsAndChannelRecovers_data();
    void outsizedReplyFailsAndChannelRecovers();
    void endlessStreamEndsAtTheDeadline_data();
    void endlessStreamEndsAtTheDeadline();
    void lineBegunBeforeCommandIsNoReplyLine();
    void simBusyIsRetried_data();
    void simBusyIsRetried();
    void hangUpMakesThePortGone_data();
    void hangUpMakesThePortGone();
    void secondOpenIsRefused();

private:
    bool openChannel(const AtTiming& timing = shortTiming());

    std::unique_ptr<ModemSim> m_sim;
    std::unique_ptr<AtChannel> m_channel;
};

void tst_AtChannel::init()
{
    m_sim = std::make_unique<ModemSim>();
    QString error;
    QVERIFY2(m_sim->loadScript(QStringLiteral(DIAG_TEST_DATA_DIR "/at/channel.json"), &error), qPrintable(error));
    QVERIFY2(m_sim->start(&error), qPrintable(error));
}

void tst_AtChannel::cleanup()
{
    m_channel.reset();
    m_sim.reset();
}

bool tst_AtChannel::openChannel(const AtTiming& timing)
{
    m_channel = std::make_unique<AtChannel>(timing);
    QString error;
    const bool opened = m_channel->open(m_sim->portPath(), &error);
    if (!opened)
        qWarning("%s", qPrintable(error));
    return opened;
}

void tst_AtChannel::reply_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<Lines>("unsolicited");

    const int ok = int(AtReply::Status::Ok);
    const int cme = int(AtReply::Status::CmeError);
    const Setup nothing = [](ModemSim&, AtChannel&) {};
    QTest::newRow("echo on") << nothing << QByteArray("AT+CSQ") << ok << -1 << Lines{"+CSQ: 24,99"} << Lines{};
    QTest::newRow("URC before OK") << Setup([](ModemSim& sim, AtChannel&) {
        sim.setReply("AT+CSQ", {"+CSQ: 24,99", "+CREG: 1,\"A1F2\",\"0C34D201\",7", "OK"});
    }) << QByteArray("AT+CSQ") << ok << -1 << Lines{"+CSQ: 24,99"} << Lines{"+CREG: 1,\"A1F2\",\"0C34D201\",7"};
    QTest::newRow("URC inside a text reply") << Setup([](ModemSim& sim, AtChannel&) {
        sim.injectUrcInside("AT+CGMR", "+CMTI: \"SM\",4");
    }) << QByteArray("AT+CGMR") << ok << -1 << Lines{"22.315.01.00.00"} << Lines{"+CMTI: \"SM\",4"};
    QTest::newRow("RING before the reply") << Setup([](ModemSim& sim, AtChannel&) {
        sim.setReply("AT+CGMM", {"RING", "LT4G-M2", "OK"});
    }) << QByteArray("AT+CGMM") << ok << -1 << Lines{"LT4G-M2"} << Lines{"RING"};
    QTest::newRow("CME error as a number") << Setup([](ModemSim&, AtChannel& channel) { channel.command("AT+CMEE=1"); })
                                           << QByteArray("AT+CIMI") << cme << 10 << Lines{} << Lines{};
    QTest::newRow("CME error as a text") << Setup([](ModemSim&, AtChannel& channel) { channel.command("AT+CMEE=2"); })
                                         << QByteArray("AT+CIMI") << cme << 10 << Lines{} << Lines{};
    QTest::newRow("CMS error") << nothing << QByteArray("AT+CMGL") << int(AtReply::Status::CmsError) << 314 << Lines{}
                               << Lines{};
    QTest::newRow("plain ERROR") << nothing << QByteArray("AT+NOSUCH") << int(AtReply::Status::Error) << -1 << Lines{}
                                 << Lines{};
    QTest::newRow("fragmented writes") << Setup([](ModemSim& sim, AtChannel&) { sim.setByteByByte(true); })
                                       << QByteArray("AT+CSQ") << ok << -1 << Lines{"+CSQ: 24,99"} << Lines{};
    QTest::newRow("bare CR") << Setup([](ModemSim& sim, AtChannel&) { sim.setFraming("\r", "\r"); })
                             << QByteArray("AT+CSQ") << ok << -1 << Lines{"+CSQ: 24,99"} << Lines{};
    QTest::newRow("doubled CR and NUL bytes") << Setup([](ModemSim& sim, AtChannel&) {
        sim.setFraming("\r\r\n", "\r\r\n");
        sim.setNulBetweenLines(true);
    }) << QByteArray("AT+CSQ") << ok << -1 << Lines{"+CSQ: 24,99"} << Lines{};
}

void tst_AtChannel::reply()
{
    QFETCH(Setup, setup);
    QFETCH(QByteArray, command);
    QFETCH(int, status);
    QFETCH(int, errorCode);
    QFETCH(Lines, lines);
    QFETCH(Lines, unsolicited);
    QVERIFY(openChannel());
    setup(*m_sim, *m_channel);
    const AtReply reply = m_channel->command(command);
    QCOMPARE(int(reply.status), status);
    QCOMPARE(reply.errorCode, errorCode);
    QCOMPARE(reply.lines, lines);
    QCOMPARE(reply.unsolicited, unsolicited);
}

void tst_AtChannel::initialiseTurnsEchoOffAndReadsCharset_data()
{
    QTest::addColumn<bool>("combined"); // the modem takes several commands on a line
    QTest::addColumn<bool>("cmee");     // the modem takes +CMEE
    QTest::addColumn<Lines>("sent");
    const QByteArray together = "ATE0V1+CMEE=1;+CSCS?";
    QTest::newRow("one line") << true << true << Lines{together};
    QTest::newRow("one command a line") << false << true << Lines{together, "ATE0", "ATV1", "AT+CMEE=1", "AT+CSCS?"};
    // The line fails on +CMEE: the rest must still be set, one by one.
    QTest::newRow("no +CMEE") << true << false << Lines{together, "ATE0", "ATV1", "AT+CMEE=1", "AT+CSCS?"};
}

void tst_AtChannel::initialiseTurnsEchoOffAndReadsCharset()
{
    QFETCH(bool, combined);
    QFETCH(bool, cmee);
    QFETCH(Lines, sent);
    m_sim->setCombinedLines(combined);
    m_sim->setRefuseCmee(!cmee);
    m_sim->setReply("AT+CSCS?", {"+CSCS: \"UCS2\"", "OK"});
    QVERIFY(openChannel());
    QVERIFY(m_channel->initialise());
    QCOMPARE(m_channel->characterSet(), QByteArray("UCS2"));
    QVERIFY(!m_sim->echo());
    QCOMPARE(m_sim->cmeeMode(), cmee ? 1 : 0);
    QCOMPARE(m_sim->received(), sent);
}

void tst_AtChannel::lateReplyIsNeverTakenAsNextAnswer_data()
{
    QTest::addColumn<bool>("cmee");
    QTest::addColumn<bool>("waitForLateReply");
    QTest::addColumn<int>("delayMs"); // -1: the reply never comes
    QTest::addColumn<QByteArray>("probe");
    QTest::newRow("late reply comes during the resynchronisation") << true << false << 1200 << QByteArray("AT+CMEE?");
    QTest::newRow("late reply comes while idle") << true << true << 700 << QByteArray("AT+CMEE?");
    QTest::newRow("no reply at all") << true << false << -1 << QByteArray("AT+CMEE?");
    QTest::newRow("no +CMEE, reply never comes") << false << false << -1 << QByteArray("AT+CSCS?");
    // Its OK must not be taken for the probe's, nor the probe's for the next answer.
    QTest::newRow("no +CMEE, late reply during the resynchronisation") << false << false << 1200 << QByteArray("AT+CSCS?");
    QTest::newRow("no +CMEE, late reply while idle") << false << true << 700 << QByteArray("AT+CSCS?");
}

void tst_AtChannel::lateReplyIsNeverTakenAsNextAnswer()
{
    QFETCH(bool, cmee);
    QFETCH(bool, waitForLateReply);
    QFETCH(int, delayMs);
    QFETCH(QByteArray, probe);
    m_sim->setRefuseCmee(!cmee);
    QVERIFY(openChannel());
    QVERIFY(m_channel->initialise());
    // Each reply takes a while, so the probe's answer comes well after the late one.
    m_sim->setLatencyMs(100);
    if (delayMs < 0)
        m_sim->dropReply("AT+CGMR");
    else
        m_sim->delayReply("AT+CGMR", delayMs);

    const AtReply first = m_channel->command("AT+CGMR");
    QCOMPARE(int(first.status), int(AtReply::Status::Timeout));
    QCOMPARE(m_channel->consecutiveTimeouts(), 1);
    if (waitForLateReply)
        QVERIFY(m_sim->waitForQuiet(2000));

    const AtReply next = m_channel->command("AT+CGMM");
    QCOMPARE(int(next.status), int(AtReply::Status::Ok));
    QCOMPARE(next.lines, Lines{"LT4G-M2"});
    QCOMPARE(m_channel->consecutiveTimeouts(), 0);
    const Lines sent = m_sim->received();
    const int probeAt = sent.lastIndexOf(probe);
    QVERIFY2(probeAt > sent.lastIndexOf("AT+CGMR") && probeAt < sent.lastIndexOf("AT+CGMM"), sent.join(' ').constData());
    // Nothing of either reply is left to shift the answers after it.
    QCOMPARE(m_channel->command("AT+CSQ").lines, Lines{"+CSQ: 24,99"});
}

void tst_AtChannel::strayResultIsNotTakenAsNextAnswer_data()
{
    QTest::addColumn<QByteArray>("next");
    QTest::addColumn<Lines>("lines");
    QTest::newRow("text answer") << QByteArray("AT+CGMR") << Lines{"22.315.01.00.00"};
    QTest::newRow("read answer") << QByteArray("AT+CPIN?") << Lines{"+CPIN: READY"};
}

void tst_AtChannel::strayResultIsNotTakenAsNextAnswer()
{
    QFETCH(QByteArray, next);
    QFETCH(Lines, lines);
    QVERIFY(openChannel());
    QVERIFY(m_channel->initialise());
    // The extra OK arrives while the next command is in flight, before its answer.
    m_sim->setLatencyMs(80);
    m_sim->strayResultAfter("AT+CSQ", 20);
    QCOMPARE(m_channel->command("AT+CSQ").lines, Lines{"+CSQ: 24,99"});
    const AtReply reply = m_channel->command(next);
    QCOMPARE(int(reply.status), int(AtReply::Status::Ok));
    QCOMPARE(reply.lines, lines);
    QCOMPARE(m_channel->command("AT+CGMM").lines, Lines{"LT4G-M2"});
}

void tst_AtChannel::timeoutsAreCountedUntilTheModemAnswers()
{
    AtTiming timing = shortTiming();
    timing.resyncMs = timing.commandMs;
    QVERIFY(openChannel(timing));
    QVERIFY(m_channel->initialise());
    m_sim->setSilent(true);
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(int(m_channel->command("AT+CSQ").status), int(AtReply::Status::Timeout));
        QCOMPARE(m_channel->consecutiveTimeouts(), i);
    }
    m_sim->setSilent(false);
    const AtReply reply = m_channel->command("AT+CSQ");
    QCOMPARE(reply.lines, Lines{"+CSQ: 24,99"});
    QCOMPARE(m_channel->consecutiveTimeouts(), 0);
}

void tst_AtChannel::outsizedReplyFailsAndChannelRecovers_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("final"); // the flood ends with OK
    QTest::addColumn<int>("status");

    const int maxLines = AtChannel::kMaxReplyLines;
    const int ok = int(AtReply::Status::Ok);
    const int failed = int(AtReply::Status::Timeout);
    QTest::newRow("as many lines as a reply may have") << maxLines << 20 << true << ok;
    QTest::newRow("one line more, then OK") << maxLines + 1 << 20 << true << failed;
    QTest::newRow("a flood of lines, no final result") << 20 * maxLines << 20 << false << failed;
    QTest::newRow("as many bytes as a reply may have") << 32 << AtChannel::kMaxReplyBytes / 32 << true << ok;
    QTest::newRow("each line a byte longer, then OK") << 32 << AtChannel::kMaxReplyBytes / 32 + 1 << true << failed;
}

void tst_AtChannel::outsizedReplyFailsAndChannelRecovers()
{
    QFETCH(int, count);
    QFETCH(int, length);
    QFETCH(bool, final);
    QFETCH(int, status);

    QVERIFY(openChannel());
    QVERIFY(m_channel->initialise());
    Lines flood;
    for (int i = 0; i < count; ++i)
        flood.append(QByteArray::number(i).rightJustified(length, 'x'));
    if (final)
        flood.append("OK");
    m_sim->setReply("AT+CGMR", flood);

    const AtReply reply = m_channel->command("AT+CGMR");
    QCOMPARE(int(reply.status), status);
    if (reply.ok())
        QCOMPARE(reply.lines, flood.mid(0, count));
    else
        QVERIFY(reply.lines.isEmpty());
    // Whatever is left of the flood is passed over before the next answer is read.
    const AtReply next = m_channel->command("AT+CGMM");
    QCOMPARE(int(next.status), int(AtReply::Status::Ok));
    QCOMPARE(next.lines, Lines{"LT4G-M2"});
}

void tst_AtChannel::endlessStreamEndsAtTheDeadline_data()
{
    QTest::addColumn<QByteArray>("stream"); // written over and over, as fast as the line takes it
    QTest::newRow("unsolicited lines") << QByteArray("RING\r\n+CREG: 1\r\n");
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n\r\n\r\n");
    QTest::newRow("one line without end") << QByteArray("xxxxxxxxxxxxxxxx");
}

void tst_AtChannel::endlessStreamEndsAtTheDeadline()
{
    QFETCH(QByteArray, stream);

    // A far end of our own that never falls silent: the port always has bytes to read, so only the
    // channel's own look at the clock ends a command (the lines were read on for seconds past it).
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    const QByteArray port = ::ptsname(master);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    std::atomic<bool> stop{false};
    const QByteArray chunk = stream.repeated(4096 / stream.size());
    // Two writers, so that one refills the line while the other waits to be woken.
    const auto flood = [&] {
        while (!stop.load()) {
            pollfd waiting{master, POLLOUT, 0};
            if (::poll(&waiting, 1, 50) > 0 && ::write(master, chunk.constData(), size_t(chunk.size())) < 0
                && errno != EAGAIN && errno != EINTR)
                break;
        }
    };
    std::thread writers[2] = {std::thread(flood), std::thread(flood)};
    std::atomic<bool> done{false};
    AtReply reply;
    qint64 tookMs = 0;
    std::thread caller;
    // However the test ends: once the far end falls silent, the channel's reads end too.
    const auto finish = qScopeGuard([&] {
        stop = true;
        if (caller.joinable())
            caller.join();
        for (std::thread& writer : writers)
            writer.join();
        m_channel.reset();
        ::close(master);
    });
    const AtTiming timing = shortTiming();
    m_channel = std::make_unique<AtChannel>(timing);
    QString error;
    QVERIFY2(m_channel->open(port, &error), qPrintable(error));
    caller = std::thread([&] {
        QElapsedTimer clock;
        clock.start();
        reply = m_channel->command("AT+CGMM");
        tookMs = clock.elapsed();
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 30000);
    // The lines are not asserted: a write the line took in part leaves a fragment that is no
    // unsolicited line, and a timeout keeps what came.
    QCOMPARE(int(reply.status), int(AtReply::Status::Timeout));
    // Not a speed goal: the bound is the deadline with seconds to spare, where the flood held the
    // command four seconds past a half-second deadline under the sanitizers.
    QVERIFY2(tookMs < timing.commandMs + 2000, QByteArray::number(tookMs).constData());
}

void tst_AtChannel::lineBegunBeforeCommandIsNoReplyLine()
{
    // An unsolicited line half sent when the command goes out (a drain stops at its bound, or the modem
    // is slow): its tail comes after the command, and is neither an answer nor a line of its own.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    const QByteArray port = ::ptsname(master);
    m_channel = std::make_unique<AtChannel>(shortTiming());
    QString error;
    QVERIFY2(m_channel->open(port, &error), qPrintable(error));
    const QByteArray head = "\r\n+CRE";
    QCOMPARE(::write(master, head.constData(), size_t(head.size())), ssize_t(head.size()));
    AtReply reply;
    std::thread caller([&] { reply = m_channel->command("AT+CGMM"); });
    QByteArray command;
    QElapsedTimer clock;
    clock.start();
    while (!command.contains('\r') && clock.elapsed() < 5000) {
        pollfd readable{master, POLLIN, 0};
        char bytes[64];
        const ssize_t got = ::poll(&readable, 1, 50) > 0 ? ::read(master, bytes, sizeof bytes) : 0;
        if (got > 0)
            command.append(bytes, int(got));
    }
    const QByteArray rest = "G: 1\r\n\r\nMODEL-X\r\n\r\nOK\r\n";
    const bool written = ::write(master, rest.constData(), size_t(rest.size())) == ssize_t(rest.size());
    caller.join();
    m_channel.reset();
    ::close(master);
    QCOMPARE(command, QByteArray("AT+CGMM\r"));
    QVERIFY(written);
    QCOMPARE(int(reply.status), int(AtReply::Status::Ok));
    QCOMPARE(reply.lines, QList<QByteArray>{"MODEL-X"});
}

void tst_AtChannel::simBusyIsRetried_data()
{
    QTest::addColumn<int>("retries");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("sent");
    QTest::newRow("retried, then success") << 3 << int(AtReply::Status::Ok) << 2;
    QTest::newRow("no retries: busy reported") << 0 << int(AtReply::Status::CmeError) << 1;
}

void tst_AtChannel::simBusyIsRetried()
{
    QFETCH(int, retries);
    QFETCH(int, status);
    QFETCH(int, sent);
    AtTiming timing = shortTiming();
    timing.busyRetries = retries;
    QVERIFY(openChannel(timing));
    QVERIFY(m_channel->initialise());
    m_sim->busyOnce("AT+CPIN?");
    const AtReply reply = m_channel->command("AT+CPIN?");
    QCOMPARE(int(reply.status), status);
    QCOMPARE(m_sim->receivedCount("AT+CPIN?"), sent);
    if (reply.ok())
        QCOMPARE(reply.lines, Lines{"+CPIN: READY"});
    else
        QCOMPARE(reply.errorCode, 14);
}

void tst_AtChannel::hangUpMakesThePortGone_data()
{
    QTest::addColumn<bool>("whileIdle");
    QTest::newRow("noticed by the next command") << false;
    QTest::newRow("noticed while idle") << true;
}

void tst_AtChannel::hangUpMakesThePortGone()
{
    QFETCH(bool, whileIdle);
    QVERIFY(openChannel());
    QVERIFY(m_channel->initialise());
    m_sim->hangUp();
    if (whileIdle)
        QVERIFY(!m_channel->drainIdle());
    QCOMPARE(int(m_channel->command("AT+CSQ").status), int(AtReply::Status::Gone));
    QVERIFY(m_channel->isGone());
    QVERIFY(!m_channel->isOpen());
}

void tst_AtChannel::secondOpenIsRefused()
{
    QVERIFY(openChannel());
    AtSerialPort other;
    QString error;
    QVERIFY(!other.open(m_sim->portPath(), &error));
    QVERIFY2(error.contains(QLatin1String("exclusive")), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_AtChannel)
#include "tst_atchannel.moc"
