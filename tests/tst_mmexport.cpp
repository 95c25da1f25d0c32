// diagnostics-host through the real ModemManager: the export of --modem mm (or mm:0, or
// DIAG_MODEM_PORT=mm) must match the golden report byte for byte, status bar included; a modem number
// ModemManager does not have, and ModemManager not running, give the all-Unknown report and one line
// on standard error saying why, and the host still succeeds.
#include "HostExport.h"
#include "MmTestBed.h"

#include <QtTest>

#include <QFile>
#include <QProcess>

#include <memory>

namespace
{

QString fixture(const char* name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/mm/") + QLatin1String(name);
}

QList<QByteArray> libraryLines(const QByteArray& errors)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : errors.split('\n')) {
        if (line.startsWith("device library:"))
            lines.append(line);
    }
    return lines;
}

} // namespace

class tst_MmExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportMatchesGolden_data();
    void exportMatchesGolden();
    void withoutModemManager();

private:
    // Runs an export; returns the host's standard error.
    QByteArray runExport(const QString& modem, bool byOption, const QString& out);

    QTemporaryDir m_home;
    std::unique_ptr<MmTestBed> m_bed;
};

void tst_MmExport::initTestCase()
{
    QVERIFY2(QFileInfo(HostExport::program()).isExecutable(), qPrintable(HostExport::program()));
    const QString missing = MmTestBed::missingProgram();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (Debian: modemmanager, dbus, libglib2.0-bin)")));
    QVERIFY(m_home.isValid());
    m_bed = std::make_unique<MmTestBed>();
    QString error;
    QVERIFY2(m_bed->startBus(&error), qPrintable(error));
    QVERIFY2(m_bed->startModemManager(fixture("lte-modem.json"), &error), qPrintable(error));
    QVERIFY2(m_bed->enableModem(&error), qPrintable(error));
}

void tst_MmExport::cleanupTestCase()
{
    m_bed.reset();
}

QByteArray tst_MmExport::runExport(const QString& modem, bool byOption, const QString& out)
{
    QProcessEnvironment environment = m_bed->environment();
    for (const char* name : {"DIAG_DEVICE_PROFILE", "DIAG_PLUGIN_LIBRARY_PATH", "DIAG_SIM_TRACE", "DIAG_MODEM_PORT"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("DIAG_MM_BUS"), QStringLiteral("session"));
    QStringList arguments{QStringLiteral("--device"), fixture("host.json"), QStringLiteral("--lang"), QStringLiteral("en")};
    if (byOption)
        arguments << QStringLiteral("--modem") << modem;
    else
        environment.insert(QStringLiteral("DIAG_MODEM_PORT"), modem);
    arguments << QStringLiteral("--export") << out;

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(HostExport::program(), arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return "host did not finish";
    const QByteArray errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "host failed: " + errors.right(2000);
    return errors;
}

void tst_MmExport::exportMatchesGolden_data()
{
    QTest::addColumn<QString>("modem");
    QTest::addColumn<bool>("byOption");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QByteArray>("said"); // the library's line on standard error, if any

    QTest::newRow("--modem mm") << "mm" << true << fixture("lte-modem.txt") << QByteArray();
    QTest::newRow("--modem mm:0") << "mm:0" << true << fixture("lte-modem.txt") << QByteArray();
    QTest::newRow("DIAG_MODEM_PORT=mm") << "mm" << false << fixture("lte-modem.txt") << QByteArray();
    QTest::newRow("--modem mm:7, a modem ModemManager does not have")
        << "mm:7" << true << fixture("no-modem.txt")
        << QByteArray("device library: ModemManager has no modem /org/freedesktop/ModemManager1/Modem/7");
}

void tst_MmExport::exportMatchesGolden()
{
    QFETCH(QString, modem);
    QFETCH(bool, byOption);
    QFETCH(QString, golden);
    QFETCH(QByteArray, said);
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("export.txt"));
    const QByteArray errors = runExport(modem, byOption, out);
    QVERIFY2(!errors.startsWith("host "), errors.constData());
    HostExport::compareWithGolden(out, golden);
    QCOMPARE(libraryLines(errors), said.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{said});
}

void tst_MmExport::withoutModemManager()
{
    m_bed->stopModemManager();
    QTemporaryDir work;
    const QString out = work.filePath(QStringLiteral("export.txt"));
    const QByteArray errors = runExport(QStringLiteral("mm"), true, out);
    QVERIFY2(!errors.startsWith("host "), errors.constData());
    HostExport::compareWithGolden(out, fixture("no-modem.txt"));
    QCOMPARE(libraryLines(errors), QList<QByteArray>{"device library: ModemManager is not running on the session bus"});
}

QTEST_GUILESS_MAIN(tst_MmExport)
#include "tst_mmexport.moc"
