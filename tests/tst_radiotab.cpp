// The Radio tab of the network dialog: built only where the library and the device give radio values,
// its rows dispatched by name, its tables shown as tables and copied as the report writes them.
#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include "DiagnosticsUIPlugin.h"
#include "DiagnosticsValueLabel.h"
#include "LogCapture.h"
#include "PluginLifetime.h"
#include "host/ExtendDialog.h"
#include "tst_uiplugin_session.h"

namespace
{
const char kRadioPage[] = "DiagnosticsUIPlugin_RadioTab";
const char kCarriersValue[] = "DiagnosticsUIPlugin_labelCarriersValue";

const QString kCarriers = QStringLiteral("\nCell  Tech Band ARFCN  MHz PCI RSRP  RSRQ SINR ID\n"
                                         "PCell LTE  B20  6300   -   287 -94   -    -    -\n"
                                         "SCell NR   n78  632628 -   503 -88.5 -    -    -");
}

class tst_RadioTab : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void tabBuilt_data();
    void tabBuilt();
    void dispatch_data();
    void dispatch();
    void tablesReadAsTables();
};

void tst_RadioTab::cleanup()
{
    PluginLifetime::releaseSingletons();
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_RadioTab::tabBuilt_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("built");
    QTest::addColumn<int>("radioCalls");
    // Built: the access technology asked once to decide, then each shown row read once.
    QTest::newRow("5G device") << "config-radio" << "nr" << true << 5;
    // A device that does not tell its access technology gets no page of Unknown rows.
    QTest::newRow("device without radio values") << "config-radio" << "lte" << false << 1;
    // Without the tab in the configuration not one radio question is asked.
    QTest::newRow("configuration without the tab") << "config-basic" << "nr" << false << 0;
}

void tst_RadioTab::tabBuilt()
{
    QFETCH(QString, config);
    QFETCH(QString, profile);
    QFETCH(bool, built);
    QFETCH(int, radioCalls);
    CallTrace trace;
    LogCapture log;
    PluginHarness harness(config, profile);
    QVERIFY(harness.showWindow());
    auto* tabs = harness.find<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"));
    QVERIFY(tabs);
    QWidget* page = harness.find<QWidget*>(QLatin1String(kRadioPage));
    QCOMPARE(page != nullptr, built);
    if (built)
        tabs->setCurrentWidget(page);
    const int calls = trace.count(QStringLiteral("NetSrv_GetAccessTechnology"))
                      + trace.count(QStringLiteral("NetSrv_GetRadioSignal"))
                      + trace.count(QStringLiteral("NetSrv_GetRadioCells"));
    QCOMPARE(calls, radioCalls);
    // Each call the plugin makes is framed in its log like every other device call, and only those.
    QCOMPARE(log.count(QStringLiteral("calling KORA_NetSrv_GetRadio"))
                 + log.count(QStringLiteral("calling KORA_NetSrv_GetAccessTechnology")),
             radioCalls);
    harness.frame()->close();
}

void tst_RadioTab::dispatch_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    // Keys mode: a translated result shows its key.
    QTest::newRow("access technology") << "Access technology" << "IDS_DIAG_ACT_ENDC";
    QTest::newRow("NR SS-RSRP") << "NR SS-RSRP" << "-88.5dBm";
    QTest::newRow("NR SS-RSRQ") << "NR SS-RSRQ" << "-11dB";
    // Given by no field of the answer: Unknown, not a zero.
    QTest::newRow("NR SS-SINR not given") << "NR SS-SINR" << "IDS_MAINFRM_UNKNOWN";
    QTest::newRow("LTE SINR not given") << "LTE SINR" << "IDS_MAINFRM_UNKNOWN";
    QTest::newRow("carriers") << "Carriers" << kCarriers;
    QTest::newRow("no neighbour cells") << "Neighbour cells" << "IDS_DIAG_NO_CELLS";
    QTest::newRow("a name of another tab") << "RSRP" << "IDS_MAINFRM_UNKNOWN";
}

void tst_RadioTab::dispatch()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    PluginHarness harness("config-radio", "nr");
    QString value;
    harness.plugin()->getValueLabelVal(QStringLiteral("Radio"), item, &value);
    QCOMPARE(value, expected);
}

void tst_RadioTab::tablesReadAsTables()
{
    PluginHarness harness("config-radio", "nr");
    QVERIFY(harness.showWindow());
    auto* tabs = harness.find<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"));
    QWidget* page = harness.find<QWidget*>(QLatin1String(kRadioPage));
    QVERIFY(tabs && page);
    tabs->setCurrentWidget(page);
    auto* carriers = harness.find<QLabel*>(QLatin1String(kCarriersValue));
    QVERIFY(carriers);
    QCOMPARE(DiagnosticsValueLabel::reportText(carriers), kCarriers);
    // On screen the table starts with its header right under its name: the report's leading line feed
    // would stand as an empty line above it.
    const QStringList shownLines = carriers->text().split(QLatin1Char('\n'));
    QCOMPARE(shownLines.size(), 3);
    QVERIFY2(shownLines.first().startsWith(QLatin1String("Cell")), qPrintable(carriers->text()));
    QVERIFY(carriers->sizeHint().height() < 4 * carriers->fontMetrics().lineSpacing());
    QVERIFY(!carriers->wordWrap());
    QVERIFY(QFontInfo(carriers->font()).fixedPitch());
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    QVERIFY(form);
    QCOMPARE(form->rowWrapPolicy(), QFormLayout::WrapLongRows);
    // Copy all gives the page as the report writes it: the hidden row left out, each table under its label.
    QCOMPARE(DiagnosticsValueLabel::pageText(page),
             QStringLiteral("IDS_TAB_RADIO\nIDS_DIAG_ACCESS_TECHNOLOGY IDS_DIAG_ACT_ENDC\n"
                            "IDS_DIAG_NR_RSRP -88.5dBm\nIDS_DIAG_CARRIERS ")
                 + kCarriers + QStringLiteral("\nIDS_DIAG_NEIGHBOUR_CELLS IDS_DIAG_NO_CELLS\n"));
    harness.frame()->close();
}

QTEST_MAIN(tst_RadioTab)
#include "tst_radiotab.moc"
