// Tests of the stand-in plugin container and the status bar, dial-up and connection settings plugins.
#include "host/HostPluginInterfaces.h"
#include "host/Startup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Plain char arrays, which turn into QString where a test streams them into a data column or
// passes them to traceLine().
const char kStatusBarId[] = STATUSBAR_PLUGIN_CLSID;
const char kDialupId[] = DIALUP_SERVICE_PLUGIN_CLSID;
const char kNetConnectId[] = NETCONNECT_SETTING_PLUGIN_CLSID;

// Only sets an environment variable, with no reload call after it, so the tests rely on the
// profile being looked up again at each call. The value stays set for the whole process until the
// next useProfile().
void useProfile(const char* name)
{
    qputenv("DIAG_DEVICE_PROFILE", QByteArray(DIAG_TEST_DATA_DIR "/core/") + name);
}

// The line the container is expected to trace for one GetPlugin call: code 4100 with found false
// ends in "4100 -> null".
QString traceLine(const QString& clsid, int code, bool found)
{
    // Each arg() searches the text built so far, including what was already inserted, so an id
    // must not contain a %1-style marker of its own.
    return QStringLiteral("PluginContainer.GetPlugin \"%1\" %2 -> %3").arg(clsid).arg(code).arg(found ? "found" : "null");
}

} // namespace

class tst_HostPlugins : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void containerAnswersByExactIdAndCode_data();
    void containerAnswersByExactIdAndCode();
    void pluginsMissingFromTheProfileAreNull();
    void containerIsOneAndCanBeSwitchedOff();
    void statusBarWithoutTheInterface();
    void pluginsAnswerFromTheCurrentProfile_data();
    void pluginsAnswerFromTheCurrentProfile();
    void connectionSettingsTouchOnlyTheApn();

private:
    // The lines traced since init() last removed the file, in the order of the calls.
    QStringList trace() const;

    QTemporaryDir m_dir;
    QString m_tracePath;
    // Fetched once in initTestCase() and used by the later tests under whichever profile is then
    // set. This class does not delete them.
    IStatusBarUI* m_pStatusBar = nullptr;
    IDialupUIService* m_pDialup = nullptr;
    INetConnectSetting* m_pNetConnect = nullptr;
};

// Runs once, before the first init(). If a check fails here, QtTest runs none of the test
// functions, so they can use the three pointers without testing them.
void tst_HostPlugins::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tracePath = m_dir.filePath(QStringLiteral("trace.txt"));
    qputenv("DIAG_SIM_TRACE", QFile::encodeName(m_tracePath));
    useProfile("plugins.json");
    IPluginContainer* container = Startup::GetPluginContainer();
    QVERIFY(container);
    // For an interface type, qobject_cast goes by the interface id and gives null both for a null
    // object and for one without the interface. The single check below therefore covers both cases
    // for all three plugins.
    m_pStatusBar = qobject_cast<IStatusBarUI*>(container->GetPlugin(kStatusBarId, STATUSBAR_PLUGIN_CODE));
    m_pDialup = qobject_cast<IDialupUIService*>(container->GetPlugin(kDialupId, DIALUP_SERVICE_PLUGIN_CODE));
    m_pNetConnect =
        qobject_cast<INetConnectSetting*>(container->GetPlugin(kNetConnectId, NETCONNECT_SETTING_PLUGIN_CODE));
    QVERIFY(m_pStatusBar && m_pDialup && m_pNetConnect);
}

// Runs before every test function and every data row. The GetPlugin calls in initTestCase() and in
// earlier rows leave lines in the trace, and some tests end on another profile, so both are reset
// here.
void tst_HostPlugins::init()
{
    QFile::remove(m_tracePath);
    useProfile("plugins.json");
}

void tst_HostPlugins::containerAnswersByExactIdAndCode_data()
{
    QTest::addColumn<QString>("clsid");
    QTest::addColumn<int>("code");
    // The interface the returned object must offer. An empty value marks a row where null is
    // expected.
    QTest::addColumn<QByteArray>("iid");
    QTest::newRow("status bar") << kStatusBarId << 4100 << QByteArray(IStatusBarUI_iid);
    QTest::newRow("dial-up service") << kDialupId << 16401 << QByteArray(IDialupUIService_iid);
    QTest::newRow("connection settings") << kNetConnectId << 28689 << QByteArray(INetConnectSetting_iid);
    // One off the right code: a matching id alone must not be enough.
    QTest::newRow("status bar, wrong code") << kStatusBarId << 4101 << QByteArray();
    QTest::newRow("dial-up id, status bar code") << kDialupId << 4100 << QByteArray();
    // Differs from the first row only as long as the id contains a lower-case letter.
    QTest::newRow("status bar id in other case") << QString(kStatusBarId).toUpper() << 4100 << QByteArray();
    QTest::newRow("unknown id") << "00000000-0000-0000-0000-000000000000" << 4100 << QByteArray();
    QTest::newRow("empty id") << "" << 0 << QByteArray();
}

void tst_HostPlugins::containerAnswersByExactIdAndCode()
{
    QFETCH(QString, clsid);
    QFETCH(int, code);
    QFETCH(QByteArray, iid);
    QObject* plugin = Startup::GetPluginContainer()->GetPlugin(clsid, code);
    QCOMPARE(plugin != nullptr, !iid.isEmpty());
    // qt_metacast() accepts an interface id as well as a class name, so one data column can check
    // three different interfaces.
    if (plugin)
        QVERIFY(plugin->qt_metacast(iid.constData()));
    // A refused request must be traced too, as a single line with the id and code just as they
    // were passed.
    QCOMPARE(trace(), QStringList{traceLine(clsid, code, plugin)});
}

void tst_HostPlugins::pluginsMissingFromTheProfileAreNull()
{
    useProfile("none.json");
    IPluginContainer* container = Startup::GetPluginContainer();
    QVERIFY(container);
    QVERIFY(!container->GetPlugin(kStatusBarId, STATUSBAR_PLUGIN_CODE));
    QVERIFY(!container->GetPlugin(kDialupId, DIALUP_SERVICE_PLUGIN_CODE));
    QVERIFY(!container->GetPlugin(kNetConnectId, NETCONNECT_SETTING_PLUGIN_CODE));
    // The codes are written as numbers here, so a changed macro value shows up as a trace
    // mismatch.
    QCOMPARE(trace(), (QStringList{traceLine(kStatusBarId, 4100, false), traceLine(kDialupId, 16401, false),
                                   traceLine(kNetConnectId, 28689, false)}));
}

// The profile decides at each call whether there is a container. Switching it off and on again
// must give back the same object, not a new one.
void tst_HostPlugins::containerIsOneAndCanBeSwitchedOff()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QVERIFY(container);
    QCOMPARE(Startup::GetPluginContainer(), container);
    useProfile("no-container.json");
    QCOMPARE(Startup::GetPluginContainer(), nullptr);
    useProfile("plugins.json");
    QCOMPARE(Startup::GetPluginContainer(), container);
}

void tst_HostPlugins::statusBarWithoutTheInterface()
{
    useProfile("plain-statusbar.json");
    QObject* plugin = Startup::GetPluginContainer()->GetPlugin(kStatusBarId, STATUSBAR_PLUGIN_CODE);
    QVERIFY(plugin);
    QCOMPARE(qobject_cast<IStatusBarUI*>(plugin), nullptr);
    // "found" says only that an object was returned. It can still lack the interface, so a caller
    // has to check its cast as well.
    QCOMPARE(trace(), QStringList{traceLine(kStatusBarId, 4100, true)});
}

void tst_HostPlugins::pluginsAnswerFromTheCurrentProfile_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("result");
    // The caller's text after the call. "preset" means the call left it alone, whatever it
    // returned.
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("traced");
    const QString untouched = QStringLiteral("preset");

    QTest::newRow("service name, code defaults to 0")
        << QByteArray("plugins.json") << "IGetServiceName" << "0" << "Testnetz" << "StatusBar.IGetServiceName -> 0";
    // Return value and text are independent: the call returns 3 and still writes WCDMA.
    QTest::newRow("network type written despite failure")
        << QByteArray("plugins.json") << "IGetNetworkType" << "3" << "WCDMA" << "StatusBar.IGetNetworkType -> 3";
    // IIsLTENetwork takes no text argument, so the preset text stays in all of its rows.
    QTest::newRow("LTE") << QByteArray("plugins.json") << "IIsLTENetwork" << "true" << untouched
                         << "StatusBar.IIsLTENetwork -> true";
    QTest::newRow("profile name") << QByteArray("plugins.json") << "GetCurrentProfileName" << "0" << "Default"
                                  << "DialupUIService.GetCurrentProfileName -> 0";
    QTest::newRow("APN written despite failure")
        << QByteArray("plugins.json") << "GetProfile" << "2" << "apn.test" << "NetConnectSetting.GetProfile \"Default\" -> 2";

    QTest::newRow("failure without a value") << QByteArray("partial.json") << "IGetServiceName" << "4" << untouched
                                             << "StatusBar.IGetServiceName -> 4";
    QTest::newRow("not LTE") << QByteArray("partial.json") << "IIsLTENetwork" << "false" << untouched
                             << "StatusBar.IIsLTENetwork -> false";
    QTest::newRow("empty profile name is written") << QByteArray("partial.json") << "GetCurrentProfileName" << "0"
                                                   << "" << "DialupUIService.GetCurrentProfileName -> 0";
    QTest::newRow("success without an APN") << QByteArray("partial.json") << "GetProfile" << "0" << untouched
                                            << "NetConnectSetting.GetProfile \"Default\" -> 0";

    // Both profiles must give the same answers: 1 from the calls that return a code, false for
    // LTE, and nothing written. Two profiles with five operations make ten rows.
    const char* emptyProfiles[] = {"empty-plugins.json", "none.json"};
    for (const char* profile : emptyProfiles) {
        QTest::addRow("%s: service name", profile) << QByteArray(profile) << "IGetServiceName" << "1" << untouched
                                                   << "StatusBar.IGetServiceName -> 1";
        QTest::addRow("%s: network type", profile) << QByteArray(profile) << "IGetNetworkType" << "1" << untouched
                                                   << "StatusBar.IGetNetworkType -> 1";
        QTest::addRow("%s: LTE", profile) << QByteArray(profile) << "IIsLTENetwork" << "false" << untouched
                                          << "StatusBar.IIsLTENetwork -> false";
        QTest::addRow("%s: profile name", profile) << QByteArray(profile) << "GetCurrentProfileName" << "1"
                                                   << untouched << "DialupUIService.GetCurrentProfileName -> 1";
        QTest::addRow("%s: APN", profile) << QByteArray(profile) << "GetProfile" << "1" << untouched
                                          << "NetConnectSetting.GetProfile \"Default\" -> 1";
    }
}

// The plugin objects were taken under one profile; each call must answer from the one now in force.
void tst_HostPlugins::pluginsAnswerFromTheCurrentProfile()
{
    QFETCH(QByteArray, profile);
    QFETCH(QString, operation);
    QFETCH(QString, result);
    QFETCH(QString, written);
    QFETCH(QString, traced);
    useProfile(profile.constData());

    // Starting from a non-empty text tells "not written" apart from "written as empty".
    QString text = QStringLiteral("preset");
    QString answer;
    if (operation == QLatin1String("IGetServiceName")) {
        // Called without the second argument, so the traced 0 is the default code.
        answer = QString::number(m_pStatusBar->IGetServiceName(&text));
    } else if (operation == QLatin1String("IGetNetworkType")) {
        answer = QString::number(m_pStatusBar->IGetNetworkType(&text));
    } else if (operation == QLatin1String("IIsLTENetwork")) {
        answer = m_pStatusBar->IIsLTENetwork() ? QStringLiteral("true") : QStringLiteral("false");
    } else if (operation == QLatin1String("GetCurrentProfileName")) {
        answer = QString::number(m_pDialup->GetCurrentProfileName(&text));
    } else {
        // GetProfile fills a record instead of a string. The preset goes in through strAPN and is
        // copied back out, so the checks below serve all five operations.
        DialupProfile record;
        record.strAPN = text;
        answer = QString::number(m_pNetConnect->GetProfile(QStringLiteral("Default"), &record));
        text = record.strAPN;
    }
    QCOMPARE(answer, result);
    QCOMPARE(text, written);
    // QCOMPARE treats a null and an empty QString as equal, so only this line notices a null
    // string in the row that expects an empty name.
    QVERIFY(!text.isNull());
    QCOMPARE(trace(), QStringList{traced});
}

void tst_HostPlugins::connectionSettingsTouchOnlyTheApn()
{
    DialupProfile record;
    record.strProfileName = QStringLiteral("mine");
    // init() has set plugins.json, where "mine" gets the same code 2 and the same APN as "Default"
    // does in the table above.
    QCOMPARE(m_pNetConnect->GetProfile(QStringLiteral("mine"), &record), 2);
    QCOMPARE(record.strAPN, QStringLiteral("apn.test"));
    QCOMPARE(record.strProfileName, QStringLiteral("mine"));
    // isNull() is stricter than isEmpty(): these fields start out null, and even writing an empty
    // string to them would fail the test.
    QVERIFY(record.strUserName.isNull());
    QVERIFY(record.strDNSMode.isNull());
    QVERIFY(record.strPrimaryDNS.isNull());
    QVERIFY(record.strReserved.isNull());
}

QStringList tst_HostPlugins::trace() const
{
    QFile file(m_tracePath);
    // init() removes the file, so until something is traced there is none to open, and that counts
    // as no lines.
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    // Without SkipEmptyParts, the newline ending the last line would add an empty entry: "a\n"
    // would give two parts instead of one.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QTEST_MAIN(tst_HostPlugins)
#include "tst_hostplugins.moc"
