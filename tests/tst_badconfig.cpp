// Malformed DiagnosisConfig.xml files: the load result, and the network dialog that still opens with
// whatever loaded (its tabs, its Save button), survives a visit of every page and closes cleanly.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "DiagnosticsCdmaUI.h"
#include "DiagnosticsConfigParse.h"
#include "DiagnosticsUILogic.h"
#include "DiagnosticsUIPlugin.h"
#include "HostCore.h"
#include "host/ExtendDialog.h"
#include "PluginLifetime.h"
#include "QuietLog.h"
#include "tst_uiplugin_session.h"

namespace
{
const int kHugeSize = 10 * 1024 * 1024;
const char kHugePlaceholder[] = "@@HUGE@@";
// Stands for 20,000 rows: a page that large overflows the stack when Qt paints its labels.
const char kRowsPlaceholder[] = "@@20000 ROWS@@";
const int kManyRows = 20000;

QString fixturePath(const QString& fixture)
{
    if (fixture == "shipped")
        return QStringLiteral(DIAG_SOURCE_DIR "/plugins/DiagnosisPlugin/DiagnosisConfig.xml");
    return QStringLiteral(DIAG_TEST_DATA_DIR "/badconfig/") + fixture;
}
}

class tst_BadConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogOpensWithWhatLoaded_data();
    void dialogOpensWithWhatLoaded();

private:
    bool writeConfig(const QByteArray& content);

    QuietLog m_quiet;
    QTemporaryDir m_libraryDir;
    QWidget* m_pHost = nullptr;
    DiagnosticsUIPlugin* m_pPlugin = nullptr;
};

void tst_BadConfig::initTestCase()
{
    QVERIFY(m_libraryDir.isValid());
    QVERIFY(QDir(m_libraryDir.path()).mkpath("plugins/DiagnosisPlugin"));
    qputenv("DIAG_PLUGIN_LIBRARY_PATH", QFile::encodeName(m_libraryDir.path()));
    qputenv("DIAG_DEVICE_PROFILE", DIAG_SOURCE_DIR "/examples/devices/lte.json");
}

void tst_BadConfig::init()
{
    m_pHost = PluginLifetime::openHost();
}

void tst_BadConfig::cleanup()
{
    PluginLifetime::close(m_pPlugin, m_pHost);
}

bool tst_BadConfig::writeConfig(const QByteArray& content)
{
    QFile file(m_libraryDir.path() + "/plugins/DiagnosisPlugin/DiagnosisConfig.xml");
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

void tst_BadConfig::dialogOpensWithWhatLoaded_data()
{
    QTest::addColumn<QString>("fixture");   // a file of tests/data/badconfig, "shipped" or "empty"
    QTest::addColumn<QString>("cutBefore"); // the file ends just before this text; empty: whole file
    QTest::addColumn<int>("loadResult");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("saveButton");

    const QString device = "IDS_TAB_DEVICE";
    const QString sim = "IDS_TAB_SIM";
    const QString status = "IDS_TAB_NETWORK_STATUS";

    QTest::newRow("well-formed base") << "complete.xml" << "" << 0 << QStringList{device, sim, status} << true;
    QTest::newRow("cut in the XML declaration")
        << "complete.xml" << "encoding=" << 3 << QStringList() << false;
    QTest::newRow("cut in the root start tag") << "complete.xml" << "doc>\n    <common>" << 3 << QStringList() << false;
    QTest::newRow("cut in the first tab's rows")
        << "complete.xml" << "<item name=\"Software version\"" << 3 << QStringList{device} << false;
    QTest::newRow("cut in an attribute value")
        << "complete.xml" << "USIM\" resourceID=\"IDS_TAB_SIM\"" << 3 << QStringList{device} << false;
    QTest::newRow("cut between two tabs")
        << "complete.xml" << "<tab name=\"Network status\"" << 3 << QStringList{device, sim} << false;
    QTest::newRow("cut before the root end tag")
        << "complete.xml" << "</koradoc>" << 3 << QStringList{device, sim, status} << true;
    // The wording block is never reached: the SIM tab keeps its own title. The live period before it
    // was read, so the history page is there too.
    QTest::newRow("shipped file cut before its wording")
        << "shipped" << "<common>" << 3
        << QStringList{device, "IDS_TAB_NETWORK_SETTINGS", sim, status, "IDS_TAB_SIGNAL_HISTORY"} << true;
    QTest::newRow("empty file") << "empty" << "" << 3 << QStringList() << false;
    QTest::newRow("wrong root") << "wrong-root.xml" << "" << 0 << QStringList() << false;
    QTest::newRow("not XML") << "not-xml.txt" << "" << 3 << QStringList() << false;
    // A document type is refused before anything is read.
    QTest::newRow("entity bomb in attributes") << "entity-bomb.xml" << "" << 3 << QStringList() << false;
    QTest::newRow("entity bomb in the wording") << "entity-bomb-text.xml" << "" << 3 << QStringList() << false;
    QTest::newRow("10 MB attributes") << "huge-attribute.xml" << "" << 0 << QStringList{device, status} << false;
    QTest::newRow("20,000 rows in a tab") << "many-rows.xml" << "" << 0 << QStringList{device, status} << true;
    QTest::newRow("tab nested in a tab") << "nested-tab.xml" << "" << 0 << QStringList{device, sim} << false;
    QTest::newRow("duplicate names")
        << "duplicate-names.xml" << "" << 0
        << QStringList{device, "IDS_TAB_NETWORK_SETTINGS", "IDS_TAB_DEVICE_AGAIN"} << false;
}

void tst_BadConfig::dialogOpensWithWhatLoaded()
{
    QFETCH(QString, fixture);
    QFETCH(QString, cutBefore);
    QFETCH(int, loadResult);
    QFETCH(QStringList, titles);
    QFETCH(bool, saveButton);

    QByteArray content;
    if (fixture != "empty") {
        QFile file(fixturePath(fixture));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        content = file.readAll();
    }
    if (!cutBefore.isEmpty()) {
        const int at = content.indexOf(cutBefore.toUtf8());
        QVERIFY2(at > 0, qPrintable(cutBefore));
        content.truncate(at);
    }
    content.replace(kHugePlaceholder, QByteArray(kHugeSize, 'x'));
    content.replace(kRowsPlaceholder,
                    QByteArray("<item name=\"IMEI\" resourceID=\"IDS_DIAG_IMEI\" show=\"true\"/>\n").repeated(kManyRows));
    QVERIFY(writeConfig(content));

    DiagnosticsConfigParse* parser = DiagnosticsConfigParse::GetInstance();
    QVERIFY(parser);
    QCOMPARE(parser->LoadFile("DiagnosisConfig.xml"), loadResult);
    PluginLifetime::releaseSingletons();

    // The service loads the file again when Init creates it; the dialog shows what that load kept.
    m_pPlugin = new DiagnosticsUIPlugin;
    QCOMPARE(m_pPlugin->Init(), 1);
    QRect rect(0, 0, 500, 426);
    QVERIFY(m_pPlugin->ShowWindow(m_pHost, rect));
    QPointer<ExtendDialog> frame = m_pHost->findChild<ExtendDialog*>();
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QTabWidget* tabs = frame->findChild<QTabWidget*>("DiagnosticsUIPlugin_tabWidgetDiag");
    QVERIFY(tabs);
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        shown << tabs->tabText(i);
    QCOMPARE(shown, titles);
    QCOMPARE(frame->findChild<QPushButton*>("DiagnosticsUIPlugin_pushButtonSave") != nullptr, saveButton);

    // Every page is shown and refreshed once: the rows built from a broken file are queried too.
    QPushButton* refresh = frame->findChild<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh");
    QVERIFY(refresh);
    for (int i = tabs->count() - 1; i >= 0; --i) {
        tabs->setCurrentIndex(i);
        refresh->click();
        // Painted as on a screen once the frame took the size its page asks for (a round of its own).
        QTest::qWait(1);
        QVERIFY(!frame->grab().isNull());
    }
    QPushButton* cancel = frame->findChild<QPushButton*>("DiagnosticsUIPlugin_pushButtonCancel");
    QVERIFY(cancel);
    cancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(frame.isNull());
}

QTEST_MAIN(tst_BadConfig)
#include "tst_badconfig.moc"
