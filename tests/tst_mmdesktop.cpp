// diagnostics-host through ModemManager as on a desktop: the system bus with polkitd deciding who may
// do what. Root is authorised and sees the modem's values; an account without a session is refused
// the signal set-up and the location: those rows are Unknown (never derived from the quality percent)
// and one line on standard error names the values and the authorisation refused.
#include "HostExport.h"
#include "MmTestBed.h"
#include "OtherAccount.h"

#include <QtTest>

#include <QProcess>

#include <memory>

namespace
{

QString fixture(const char* name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/mm/") + QLatin1String(name);
}

} // namespace

class tst_MmDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportAs_data();
    void exportAs();

private:
    std::unique_ptr<MmTestBed> m_bed;
};

void tst_MmDesktop::initTestCase()
{
    QVERIFY2(QFileInfo(HostExport::program()).isExecutable(), qPrintable(HostExport::program()));
    const QString missing = MmTestBed::missingProgram(MmTestBed::Bus::SystemWithPolkit);
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed (Debian: modemmanager, dbus, polkitd, util-linux)")));
    if (OtherAccount::user().isEmpty())
        QSKIP("runs as root only: it starts ModemManager and polkitd, and calls as another account");
    m_bed = std::make_unique<MmTestBed>(MmTestBed::Bus::SystemWithPolkit);
    QString error;
    QVERIFY2(m_bed->startBus(&error), qPrintable(error));
    QVERIFY2(m_bed->startModemManager(fixture("lte-modem.json"), &error), qPrintable(error));
    QVERIFY2(m_bed->enableModem(&error), qPrintable(error));
}

void tst_MmDesktop::cleanupTestCase()
{
    m_bed.reset();
}

void tst_MmDesktop::exportAs_data()
{
    QTest::addColumn<bool>("unprivileged");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QByteArray>("said");

    QTest::newRow("root") << false << fixture("lte-modem-own.txt") << QByteArray();
    QTest::newRow("an account without a desktop session")
        << true << fixture("unauthorised.txt")
        << QByteArray("device library: ModemManager does not authorise this user for "
                      "org.freedesktop.ModemManager1.Device.Control and org.freedesktop.ModemManager1.Location: "
                      "RSSI, signal strength, RSCP, Ec/Io, RSRP, RSRQ, LAC, cell ID stay Unknown (an active desktop "
                      "session or a polkit rule allows it; see diagnostics-host(1))\n");
}

void tst_MmDesktop::exportAs()
{
    QFETCH(bool, unprivileged);
    QFETCH(QString, golden);
    QFETCH(QByteArray, said);
    const QString folder = m_bed->sharedFolder();
    const QString out = folder + QStringLiteral("/export.txt");
    QFile::remove(out);

    // The test's own environment (the sanitizers' settings included), less what is root's alone.
    QProcessEnvironment environment = m_bed->environment();
    for (const char* name : {"DIAG_DEVICE_PROFILE", "DIAG_PLUGIN_LIBRARY_PATH", "DIAG_SIM_TRACE", "DIAG_MODEM_PORT",
                             "DIAG_MM_BUS", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), folder);
    const QStringList arguments{QStringLiteral("--modem"), QStringLiteral("mm"), QStringLiteral("--lang"),
                                QStringLiteral("en"), QStringLiteral("--export"), out};
    QProcess process;
    if (unprivileged) {
        process.start(QStringLiteral("runuser"), OtherAccount::runuserArguments(environment, HostExport::program(), arguments));
    } else {
        process.setProcessEnvironment(environment);
        process.start(HostExport::program(), arguments);
    }
    QVERIFY(process.waitForStarted(10000));
    QVERIFY(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, errors.constData());
    HostExport::compareWithGolden(out, golden);
    QCOMPARE(errors, said);
}

QTEST_GUILESS_MAIN(tst_MmDesktop)
#include "tst_mmdesktop.moc"
