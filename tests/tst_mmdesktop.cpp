// diagnostics-host through ModemManager as on a desktop: the system bus with polkitd deciding who may
// do what. Root is authorised and sees the modem's values; an account without a session is refused
// the signal set-up and the location: those rows are Unknown (never derived from the quality percent)
// and one line on standard error names the values and the authorisation refused; the report for
// scripts gives those rows that reason.
#include "HostExport.h"
#include "MmTestBed.h"
#include "OtherAccount.h"

#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    void reasonsForScripts_data();
    void reasonsForScripts();
    void refusalSaidOnceWhenEnabledLater();

private:
    // The test's own environment (the sanitizers' settings included), less what is root's alone.
    QProcessEnvironment hostEnvironment() const;
    // Runs an export as root or as the account without a session; its standard error.
    QByteArray runExport(bool unprivileged, const QStringList& extra, const QString& out);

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

QProcessEnvironment tst_MmDesktop::hostEnvironment() const
{
    QProcessEnvironment environment = m_bed->environment();
    for (const char* name : {"DIAG_DEVICE_PROFILE", "DIAG_PLUGIN_LIBRARY_PATH", "DIAG_SIM_TRACE", "DIAG_MODEM_PORT",
                             "DIAG_MM_BUS", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), m_bed->sharedFolder());
    return environment;
}

QByteArray tst_MmDesktop::runExport(bool unprivileged, const QStringList& extra, const QString& out)
{
    const QProcessEnvironment environment = hostEnvironment();
    const QStringList arguments = QStringList{QStringLiteral("--modem"), QStringLiteral("mm"), QStringLiteral("--lang"),
                                              QStringLiteral("en")}
                                  + extra + QStringList{QStringLiteral("--export"), out};
    QProcess process;
    if (unprivileged) {
        process.start(QStringLiteral("runuser"), OtherAccount::runuserArguments(environment, HostExport::program(), arguments));
    } else {
        process.setProcessEnvironment(environment);
        process.start(HostExport::program(), arguments);
    }
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return "the host did not finish";
    const QByteArray errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "the host failed: " + errors;
    return errors;
}

void tst_MmDesktop::exportAs()
{
    QFETCH(bool, unprivileged);
    QFETCH(QString, golden);
    QFETCH(QByteArray, said);
    const QString out = m_bed->sharedFolder() + QStringLiteral("/export.txt");
    QFile::remove(out);
    const QByteArray errors = runExport(unprivileged, {}, out);
    QVERIFY2(!errors.startsWith("the host "), errors.constData());
    HostExport::compareWithGolden(out, golden);
    QCOMPARE(errors, said);
}

void tst_MmDesktop::reasonsForScripts_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("reason");

    QTest::newRow("RSSI") << "RSSI" << "not-authorised";
    QTest::newRow("RSRP") << "RSRP" << "not-authorised";
    QTest::newRow("RSCP, a 3G value on LTE") << "RSCP" << "other-technology";
}

void tst_MmDesktop::reasonsForScripts()
{
    QFETCH(QString, row);
    QFETCH(QString, reason);
    const QString out = m_bed->sharedFolder() + QStringLiteral("/report.json");
    QFile::remove(out);
    const QByteArray errors = runExport(true, {QStringLiteral("--format"), QStringLiteral("json")}, out);
    QVERIFY2(!errors.startsWith("the host "), errors.constData());
    const QJsonObject report = QJsonDocument::fromJson(HostExport::readAll(out)).object();
    QJsonObject found;
    for (const QJsonValue& section : report.value(QStringLiteral("sections")).toArray()) {
        for (const QJsonValue& entry : section.toObject().value(QStringLiteral("rows")).toArray()) {
            if (entry.toObject().value(QStringLiteral("name")).toString() == row)
                found = entry.toObject();
        }
    }
    QVERIFY2(!found.isEmpty(), qPrintable(row));
    QCOMPARE(found.value(QStringLiteral("reason")).toString(), reason);
}

void tst_MmDesktop::refusalSaidOnceWhenEnabledLater()
{
    // The modem is enabled while the host runs: the set-up's refusals come one by one, and the person
    // still reads one line naming every value and authorisation, not a growing line per refusal.
    int code = 0;
    m_bed->mmcli({QStringLiteral("-m"), QStringLiteral("0"), QStringLiteral("-d")}, &code);
    QCOMPARE(code, 0);
    QProcess host;
    host.start(QStringLiteral("runuser"),
               OtherAccount::runuserArguments(hostEnvironment(), HostExport::program(),
                                              {QStringLiteral("--modem"), QStringLiteral("mm"), QStringLiteral("--metrics"),
                                               QStringLiteral("127.0.0.1:0")}));
    QVERIFY(host.waitForStarted(10000));
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT((errors += host.readAllStandardError()).contains("serving metrics"), 20000);
    QString error;
    const bool enabled = m_bed->enableModem(&error);
    if (enabled)
        QTRY_VERIFY_WITH_TIMEOUT((errors += host.readAllStandardError()).contains("does not authorise"), 20000);
    // Every answer of the set-up is in within its call's deadline (2 s).
    QTest::qWait(3000);
    host.terminate(); // runuser hands the SIGTERM on to the host
    QVERIFY(host.waitForFinished(20000));
    errors += host.readAllStandardError();
    QVERIFY2(enabled, qPrintable(error));
    // runuser says its own words about the SIGTERM.
    QList<QByteArray> lines;
    for (const QByteArray& line : errors.split('\n')) {
        if (line.startsWith("device library:") || line.startsWith("diagnostics-host:"))
            lines.append(line);
    }
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QByteArray("device library: modem 0 (LT4G-M2) is disabled: its network, signal and cell "
                                     "values stay Unknown until it is enabled (mmcli -m 0 -e)"));
    QVERIFY2(lines.at(1).startsWith("diagnostics-host: serving metrics at http://127.0.0.1:"), lines.at(1).constData());
    QCOMPARE(lines.at(2), QByteArray("device library: ModemManager does not authorise this user for "
                                     "org.freedesktop.ModemManager1.Device.Control and "
                                     "org.freedesktop.ModemManager1.Location: RSSI, signal strength, RSCP, Ec/Io, RSRP, "
                                     "RSRQ, LAC, cell ID stay Unknown (an active desktop session or a polkit rule "
                                     "allows it; see diagnostics-host(1))"));
}

QTEST_GUILESS_MAIN(tst_MmDesktop)
#include "tst_mmdesktop.moc"
