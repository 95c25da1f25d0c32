// diagnostics-host on a device library with only the host's own functions (as the real host's is),
// and with a configuration without the Radio tab: the plugin must then behave exactly as it did
// before the library had radio functions - the same report, device calls and log lines.
#include "HostExport.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{
QString device(const char* name)
{
    return QStringLiteral(DIAG_SOURCE_DIR "/examples/devices/") + QLatin1String(name);
}

// One run's report, device call trace and plugin log.
struct Run
{
    QByteArray report;
    QByteArray trace;
    QStringList log;
};

// The plugin's log lines without their times. The parser writes one line for each configured tab, so
// the shipped configuration, one tab longer, writes one more of those: they say nothing of the device.
QStringList pluginLines(const QByteArray& standardError)
{
    static const QRegularExpression time(QStringLiteral("\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d"));
    QStringList lines;
    for (const QByteArray& raw : standardError.split('\n')) {
        const QString line = QString::fromLocal8Bit(raw).remove(time);
        if (line.contains(QLatin1String("/DiagnosticsConfigParse: populateHash: called")))
            continue;
        if (line.contains(QLatin1String("/src/DiagnosisPlugin/")))
            lines << line;
    }
    return lines;
}
}

class tst_HostLibrary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsWithoutRadio_data();
    void sameAsWithoutRadio();

private:
    // config: "host" (the host's own tabs and settings) or "radio" (the same and the Radio tab).
    Run run(const QString& profile, bool hostFunctionsOnly, const QString& config, const QString& name);

    QTemporaryDir m_work;
};

void tst_HostLibrary::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY2(QFile::exists(QStringLiteral(DIAG_HOST_FUNCTIONS_LIB "/libsdk.so.1")), DIAG_HOST_FUNCTIONS_LIB);
    QFile shipped(QStringLiteral(DIAG_SOURCE_DIR "/plugins/DiagnosisPlugin/DiagnosisConfig.xml"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(shipped.readAll());
    // The shipped configuration without what goes beyond the host's own: its Radio tab and, for
    // runs whose calls do not depend on timing, its live update.
    const QRegularExpression radioTab(QStringLiteral("\\n[^\\n]*<!--[^\\n]*-->\\n\\s*<tab name=\"Radio\".*?</tab>"),
                                      QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression liveUpdate(QStringLiteral("\\n\\s*<!--[^>]*-->\\s*<item name=\"LiveUpdateMs\"[^>]*/>"));
    QVERIFY(text.contains(radioTab));
    QVERIFY(text.contains(liveUpdate));
    const QString withRadio = QString(text).remove(liveUpdate);
    const QString hosts = QString(withRadio).remove(radioTab);
    QVERIFY(!hosts.contains(QLatin1String("Radio")) && !hosts.contains(QLatin1String("LiveUpdateMs")));
    for (const auto& config : {qMakePair(QStringLiteral("host"), hosts), qMakePair(QStringLiteral("radio"), withRadio)}) {
        QVERIFY(QDir(m_work.path()).mkpath(config.first + QStringLiteral("/plugins/DiagnosisPlugin")));
        QFile file(m_work.filePath(config.first + QStringLiteral("/plugins/DiagnosisPlugin/DiagnosisConfig.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(config.second.toUtf8());
    }
}

Run tst_HostLibrary::run(const QString& profile, bool hostFunctionsOnly, const QString& config, const QString& name)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), m_work.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_work.filePath(QStringLiteral(".config")));
    environment.remove(QStringLiteral("DIAG_MODEM_PORT"));
    environment.insert(QStringLiteral("DIAG_PLUGIN_LIBRARY_PATH"), m_work.filePath(config));
    if (hostFunctionsOnly)
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(DIAG_HOST_FUNCTIONS_LIB));
    const QString trace = m_work.filePath(name + QStringLiteral(".trace"));
    const QString report = m_work.filePath(name + QStringLiteral(".txt"));
    // The trace is appended to: each run starts its own.
    QFile::remove(trace);
    QFile::remove(report);
    environment.insert(QStringLiteral("DIAG_SIM_TRACE"), trace);

    QProcess process;
    process.setProcessEnvironment(environment);
    // Every page shown and refreshed, then saved: each row is read on screen and for the report.
    process.start(HostExport::program(),
                  {QStringLiteral("--device"), profile, QStringLiteral("--lang"), QStringLiteral("en"),
                   QStringLiteral("--verbose"), QStringLiteral("--tab"), QStringLiteral("3"),
                   QStringLiteral("--refresh"), QStringLiteral("--export"), report});
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.report = HostExport::readAll(report);
    result.trace = HostExport::readAll(trace);
    result.log = pluginLines(process.readAllStandardError());
    return result;
}

void tst_HostLibrary::sameAsWithoutRadio_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("hostFunctionsOnly");
    QTest::addColumn<QString>("config");
    // A device with radio values, read through a library that cannot pass them on.
    QTest::newRow("5G device, host's library") << device("nr.json") << true << "radio";
    QTest::newRow("LTE device, host's library") << device("lte.json") << true << "radio";
    // The library has them, but the configuration does not ask for them.
    QTest::newRow("5G device, host's configuration") << device("nr.json") << false << "host";
}

void tst_HostLibrary::sameAsWithoutRadio()
{
    QFETCH(QString, profile);
    QFETCH(bool, hostFunctionsOnly);
    QFETCH(QString, config);

    // What the plugin did before: the host's library and the host's configuration.
    const Run before = run(profile, true, QStringLiteral("host"), QStringLiteral("before"));
    const Run now = run(profile, hostFunctionsOnly, config, QStringLiteral("now"));
    QVERIFY(!before.report.isEmpty());
    QVERIFY(!before.log.isEmpty());
    QCOMPARE(now.report, before.report);
    QCOMPARE(now.trace, before.trace);
    QCOMPARE(now.log, before.log);
}

QTEST_GUILESS_MAIN(tst_HostLibrary)
#include "tst_hostlibrary.moc"
