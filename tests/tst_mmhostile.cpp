// The device library and diagnostics-host against a hostile ModemManager (python3-dbusmock on a private
// bus, tests/data/mm/hostile_modemmanager.py): numbers no receiver measures are Unknown, texts reach
// the plugin without control characters or direction overrides and cut short, the linked bearers and
// messages are read within bounds, and the report holds no row of the peer's making.
#include "DeviceBuffer.h"
#include "HostExport.h"
#include "MmTestBed.h"
#include "host/kora_sdk.h"

#include <QtTest>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>

#include <cstring>
#include <functional>
#include <memory>

using Call = std::function<QByteArray()>;
// QFETCH and addColumn carry a Call through a QVariant, which takes only types declared to the
// meta-type system. The macro must stand outside any namespace and ahead of values_data().
Q_DECLARE_METATYPE(Call)

namespace
{

// Debian's python3-dbusmock is installed for the system's own interpreter.
const char kPython[] = "/usr/bin/python3";
const char kService[] = "org.freedesktop.ModemManager1";
// The code expected from the library where it has no value to give. Rows pair it with an empty
// text, so result(kNotKnown) is "5:".
const int kNotKnown = 5;

// Joins a call's code and its text so that one comparison checks both: result(0, "LT4G M2") is
// "0:LT4G M2".
QByteArray result(int code, const QByteArray& value = QByteArray())
{
    return QByteArray::number(code) + ':' + value;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int linesWith(const QByteArray& log, const QByteArray& fragment)
{
    int count = 0;
    for (const QByteArray& line : log.split('\n'))
        count += line.contains(fragment) ? 1 : 0;
    return count;
}

} // namespace

// The peer, its log and the library's state in this process are shared by the slots, which Qt Test
// runs in the order declared. The bounds on the log must be checked before
// exportHoldsNoRowOfThePeer(), since the host started there is a second client whose own reads
// would add to the counts.
class tst_MmHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void values_data();
    void values();
    void linkedObjectsReadWithinBounds();
    void exportHoldsNoRowOfThePeer();

private:
    // Owns the private bus and the folder with the log. Declared before m_peer, so that it is
    // destroyed after it.
    std::unique_ptr<MmTestBed> m_bed;
    std::unique_ptr<QProcess> m_peer;
    // The peer writes the calls it receives here; linkedObjectsReadWithinBounds() counts them.
    QString m_log;
    QTemporaryDir m_home;
};

// Sets up in a fixed order: the bus, the peer on it, its service name, then the environment for
// the library. A QSKIP here skips all the tests, but cleanupTestCase() still runs.
void tst_MmHostile::initTestCase()
{
    const QString missing = MmTestBed::missingProgram();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (Debian: modemmanager, dbus, libglib2.0-bin)")));
    // Tries the import with the very interpreter that will run the peer. An interpreter that
    // cannot be started gives a negative code and so skips as well.
    if (QProcess::execute(QLatin1String(kPython), {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0)
        QSKIP("python3-dbusmock is not installed");
    QVERIFY(m_home.isValid());
    m_bed = std::make_unique<MmTestBed>();
    QString error;
    QVERIFY2(m_bed->startBus(&error), qPrintable(error));

    m_log = m_bed->folder() + QStringLiteral("/peer.log");
    m_peer = std::make_unique<QProcess>();
    // Makes the peer's --session mean the private bus, not the one of the user running the test.
    m_peer->setProcessEnvironment(m_bed->environment());
    // The peer's errors go straight to the test's own standard error, so a template that fails to
    // load can be seen there.
    m_peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_peer->start(QLatin1String(kPython),
                  {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"), QStringLiteral("-l"), m_log,
                   QStringLiteral("-t"), QStringLiteral(DIAG_TEST_DATA_DIR "/mm/hostile_modemmanager.py")});
    QVERIFY(m_peer->waitForStarted(10000));
    // A connection of the test's own, used just to watch for the peer's name.
    QDBusConnection bus = QDBusConnection::connectToBus(m_bed->busAddress(), QStringLiteral("tst_mmhostile"));
    QVERIFY(bus.isConnected());
    // A started process is not yet a service: the name appears on the bus only after Python has
    // loaded the template. A library call made before that would find no ModemManager and spoil
    // the rows that follow.
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(QLatin1String(kService)).value(), 20000);

    // The library reads these at its first call.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bed->busAddress().toLocal8Bit());
    qputenv("DIAG_MM_BUS", "session");
    qputenv("DIAG_MODEM_PORT", "mm");
}

void tst_MmHostile::cleanupTestCase()
{
    // Null when initTestCase() skipped or failed before it created the process.
    if (m_peer) {
        m_peer->terminate(); // by its process id
        if (!m_peer->waitForFinished(10000))
            m_peer->kill();
        m_peer->waitForFinished(5000);
    }
    // The peer goes before the bed, as it is a client of the bed's bus and its log lies in the
    // bed's folder.
    m_peer.reset();
    m_bed.reset();
}

// Each row holds a function, not its result, so the library is called in values() and not while
// the table is built. The lambdas are wrapped in Call because a column accepts just the exact type
// it was added with.
void tst_MmHostile::values_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("expected");

    // Only the code is compared in the two measurement rows; what is left in the struct is not
    // looked at.
    QTest::newRow("RSCP 1e300, Ec/Io NaN: Unknown") << Call([] {
        SignalQualityInfo quality;
        std::memset(&quality, 0, sizeof quality);
        return result(KORA_NetSrv_GetSignalQuality(&quality));
    }) << result(kNotKnown);
    QTest::newRow("RSRP -inf, RSRQ 1e10: Unknown") << Call([] {
        LteSignalQualityInfo quality;
        std::memset(&quality, 0, sizeof quality);
        return result(KORA_NetSrv_GetLteSignalQuality(&quality));
    }) << result(kNotKnown);
    // One call gives both texts, joined with '|'. Each control character leaves one space, so the
    // two spaces after REV1 are a two-character line break and the one before "[31m" is a lost
    // escape. The override is taken out without a gap.
    QTest::newRow("line break and override in the revision") << Call([] {
        VersionInfo version;
        std::memset(&version, kUntouched, sizeof version);
        const int code = KORA_DevSrv_GetFirmwareVersion(&version);
        return result(code, text(version.szFirmwareVersion, KORA_VERSION_TEXT_SIZE) + '|'
                                + text(version.szHardwareVersion, KORA_VERSION_TEXT_SIZE));
    }) << result(0, "REV1  Forged row: 1gnp.exe|HW 2 [31m");
    QTest::newRow("C1 control in the model") << Call([] {
        Buffer<KORA_DEVICE_NAME_SIZE> b;
        const int code = KORA_DevSrv_GetDeviceName(b.bytes);
        return result(code, text(b.bytes, KORA_DEVICE_NAME_SIZE));
    }) << result(0, "LT4G M2");
    // The tab stands between the digits and is replaced, not dropped: 16 characters come back for
    // an IMEI of 15 digits.
    QTest::newRow("tab in the IMEI") << Call([] {
        Buffer<KORA_IMEI_SIZE> b;
        const int code = KORA_DevSrv_GetImeiInfo(b.bytes);
        return result(code, text(b.bytes, KORA_IMEI_SIZE));
    }) << result(0, "3569380 35643809");
    QTest::newRow("line break and line separator in the own number") << Call([] {
        UserNumItem item;
        std::memset(&item, 0, sizeof item);
        const int code = KORA_DevSrv_ReadUserNumItem(1, &item);
        return result(code, text(item.szNumber, KORA_USER_NUMBER_SIZE));
    }) << result(0, "+49170 123 4567");
    QTest::newRow("line break in the address") << Call([] {
        char address[64];
        std::memset(address, kUntouched, sizeof address);
        const int code = KORA_NetSrv_GetIPAddress("", "", address, int(sizeof address));
        return result(code, text(address, int(sizeof address)));
    }) << result(0, "10.0.0.1 10.6.6.6");
    // More messages listed than the library reads: a count of some of them would be a guess.
    QTest::newRow("1030 messages: the count is Unknown") << Call([] {
        int count = -1;
        return result(KORA_SMSSrv_SMSRecordSetGetRecordCount(&count, 1));
    }) << result(kNotKnown);
}

// The first row's call is the library's first in this process, so initTestCase() must have set the
// environment by then.
void tst_MmHostile::values()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, expected);
    QCOMPARE(call(), expected);
}

void tst_MmHostile::linkedObjectsReadWithinBounds()
{
    // The first call made the library read what the modem links to.
    int count = -1;
    // The outcome is ignored. After values() the reading has been done, but when this test is
    // picked alone on the command line, this is the first call.
    KORA_SMSSrv_SMSRecordSetGetRecordCount(&count, 1);
    QFile file(m_log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    // Bearer paths that begin with m belong to the further modems and are counted apart below.
    // Taking them off leaves the first modem's: 46 lines with 30 of those would leave 16.
    const int bearers = linesWith(log, "GetAll /org/freedesktop/ModemManager1/Bearer/") - linesWith(log, "/Bearer/m");
    const int messages = linesWith(log, "GetAll /org/freedesktop/ModemManager1/SMS/");
    // The lower bound matters too: an empty log, or one in another format, would otherwise pass as
    // within bounds.
    QVERIFY2(bearers > 0 && bearers <= 16, QByteArray::number(bearers).constData());
    QVERIFY2(messages > 0 && messages <= 1024, QByteArray::number(messages).constData());
    // Of the 200 more modems only the lowest-numbered 15 are kept beside the first: their bearers are
    // read and their refresh rates set up, the others' never.
    const int moreBearers = linesWith(log, "GetAll /org/freedesktop/ModemManager1/Bearer/m");
    const int rates = linesWith(log, " Setup ");
    // Allows two bearers for each of the 15 further modems.
    QVERIFY2(moreBearers > 0 && moreBearers <= 15 * 2, QByteArray::number(moreBearers).constData());
    QVERIFY2(rates > 0 && rates <= 15, QByteArray::number(rates).constData());
    // The first number past the limit and the last of the 200. The underscore ends the number, so
    // that m16_ does not also match m160_.
    QCOMPARE(linesWith(log, "/Bearer/m16_"), 0);
    QCOMPARE(linesWith(log, "/Bearer/m200_"), 0);
}

void tst_MmHostile::exportHoldsNoRowOfThePeer()
{
    const QProcessEnvironment environment = m_bed->hostEnvironment(m_home.path());
    const QString out = m_home.filePath(QStringLiteral("hostile.txt"));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(HostExport::program(), {QStringLiteral("--modem"), QStringLiteral("mm"), QStringLiteral("--export"), out});
    QVERIFY(host.waitForFinished(60000));
    QVERIFY2(host.exitCode() == 0, host.readAllStandardError().constData());

    const QByteArray report = HostExport::readAll(out);
    // Without this, an empty report would pass the loop below.
    QVERIFY(!report.isEmpty());
    const QString text = QString::fromUtf8(report);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The forged text may stand inside a row, as it does after REV1 in the version, but no row
        // may begin with it.
        QVERIFY2(!line.startsWith(QLatin1String("Forged row")), qPrintable(line));
        // The 200,001-character network name is cut: no row is longer than a label and a cut text.
        QVERIFY2(line.size() <= 400, qPrintable(line.left(80)));
        // The split has taken out the line feeds, so a control character still found here, a tab
        // or carriage return included, came through in a value.
        for (const QChar c : line)
            QVERIFY2(c.category() != QChar::Other_Control && c.category() != QChar::Separator_Line
                         && c.direction() != QChar::DirRLO,
                     qPrintable(QStringLiteral("U+%1 in %2").arg(c.unicode(), 4, 16, QLatin1Char('0')).arg(line.left(80))));
    }
}

// QtDBus needs an application object before the connection in initTestCase() is made.
QTEST_MAIN(tst_MmHostile)
#include "tst_mmhostile.moc"
