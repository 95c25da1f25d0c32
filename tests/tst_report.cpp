// The machine-readable report's own rules: the number and unit read back from a shown value, a radio
// table's cells read back from its lines, the reason an Unknown row carries, and the stable hash that
// hides an identifier.
#include <QtTest>

#include "DiagnosticsRedaction.h"
#include "DiagnosticsReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{
// Yields the row only when the report holds exactly one section with exactly one row. Any other
// shape gives an empty object, so a test fails on its first comparison instead of checking the
// wrong row.
QJsonObject onlyRow(const DiagnosticsReport& report)
{
    const QJsonArray sections = report.toJson().value(QStringLiteral("sections")).toArray();
    if (sections.size() != 1)
        return QJsonObject();
    const QJsonArray rows = sections.first().toObject().value(QStringLiteral("rows")).toArray();
    return rows.size() == 1 ? rows.first().toObject() : QJsonObject();
}
}

// The report tests build a DiagnosticsReport in memory, open a section, add a row and check the
// JSON that toJson() returns, so they need no device, file or process. The section comes first
// because onlyRow() looks for the row inside one. hash() exercises DiagnosticsRedaction by itself.
// A slot ending in _data fills the table with which Qt Test runs the slot of the same name, once
// per table row.
class tst_Report : public QObject
{
    Q_OBJECT

private slots:
    void measurement_data();
    void measurement();
    void cellsReadFromTable_data();
    void cellsReadFromTable();
    void unknownCarriesReason_data();
    void unknownCarriesReason();
    void hash_data();
    void hash();
    void emptySectionsKeepTheirPlace();
};

void tst_Report::measurement_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // False means that both number and unit must be absent. The 0.0 and empty unit in such rows
    // are fillers that are not compared.
    QTest::addColumn<bool>("hasNumber");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("unit");
    // Compared for all rows, also those without a number; an empty text means that no bound is
    // expected.
    QTest::addColumn<QString>("bound");

    QTest::newRow("RSSI with its unit") << "RSSI" << "-71dBm" << true << -71.0 << "dBm" << "";
    // The comparison sign leaves the number and becomes the bound: "<= -113dBm" gives -113, dBm
    // and at-most. The sign may be followed by a space, as here, or not, as in the next row.
    QTest::newRow("RSSI at the floor") << "RSSI" << "<= -113dBm" << true << -113.0 << "dBm" << "at-most";
    QTest::newRow("RSSI at the ceiling") << "RSSI" << ">=-25dBm" << true << -25.0 << "dBm" << "at-least";
    // The dialog shows these numbers without a unit: the row knows it.
    QTest::newRow("RSCP bare") << "RSCP" << "-81" << true << -81.0 << "dBm" << "";
    QTest::newRow("RSRQ bare") << "RSRQ" << "-9" << true << -9.0 << "dB" << "";
    QTest::newRow("Ec/Io bare") << "Ec/Io" << "-6" << true << -6.0 << "dB" << "";
    QTest::newRow("CDMA voltage") << "Voltage(Millivolt)" << "3912" << true << 3912.0 << "mV" << "";
    // Only what the text says, nothing guessed.
    QTest::newRow("unit of another row") << "RSCP" << "-81dB" << false << 0.0 << "" << "";
    // The text has no digits, so the row keeps its shown value and gets neither number nor unit.
    QTest::newRow("not implemented") << "Ec/No" << "not implement" << false << 0.0 << "" << "";
    // One decimal is read exactly as shown, 13.5 here, while the three decimals of -9.125 further
    // down are refused rather than rounded.
    QTest::newRow("tenths") << "LTE SINR" << "13.5dB" << true << 13.5 << "dB" << "";
    QTest::newRow("NR level") << "NR SS-RSRP" << "-88dBm" << true << -88.0 << "dBm" << "";
    QTest::newRow("finer than hundredths") << "RSRQ" << "-9.125" << false << 0.0 << "" << "";
    // Two numbers in one text leave no single reading to report, so neither 24 nor 99 is taken.
    QTest::newRow("two numbers") << "Signal strength" << "24, 99" << false << 0.0 << "" << "";
    // 287 is a well-formed number, but the row's name decides whether it is a measurement, and PCI
    // is not one.
    QTest::newRow("not a measurement row") << "PCI" << "287" << false << 0.0 << "" << "";
    // RSRP is a measurement row and the text is a plain integer; its eight digits alone rule it
    // out.
    QTest::newRow("longer than any reading") << "RSRP" << "-12345678" << false << 0.0 << "" << "";
}

void tst_Report::measurement()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, hasNumber);
    QFETCH(double, number);
    QFETCH(QString, unit);
    QFETCH(QString, bound);

    DiagnosticsReport report(DiagnosticsReport::Dialog::Network, false);
    report.beginSection(QStringLiteral("Network status"), QStringLiteral("IDS_TAB_NETWORK_STATUS"), QStringLiteral("Network status"));
    DiagnosticsReportRow row;
    row.strName = name;
    row.strValue = value;
    report.addRow(row);
    const QJsonObject object = onlyRow(report);
    // Reading the number must not alter the shown text: "<= -113dBm" stays whole in value, sign
    // and spacing included.
    QCOMPARE(object.value(QStringLiteral("value")).toString(), value);
    QCOMPARE(object.contains(QStringLiteral("number")), hasNumber);
    QCOMPARE(object.contains(QStringLiteral("unit")), hasNumber);
    if (hasNumber) {
        QCOMPARE(object.value(QStringLiteral("number")).toDouble(), number);
        QCOMPARE(object.value(QStringLiteral("unit")).toString(), unit);
    }
    // toString() on a missing member gives a null string, which compares equal to the empty text
    // in the table. Rows without a sign therefore pass when bound is left out.
    QCOMPARE(object.value(QStringLiteral("bound")).toString(), bound);
}

void tst_Report::cellsReadFromTable_data()
{
    // Selects the dialog the report is made for, and with it a titled or an untitled section.
    QTest::addColumn<bool>("cdma");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("valueKey");
    QTest::addColumn<QByteArray>("cells"); // empty: no such member

    // The value starts with a line feed, then a header, then one line per cell, with fields split
    // by runs of spaces. B3 and n78 both become plain band numbers, ARFCN becomes channel, and a
    // "-" leaves its member out: the NR record has no sinr and no cellId.
    const QString carriers = QStringLiteral("\nCell  Tech Band ARFCN  MHz PCI RSRP RSRQ SINR ID\n"
                                            "PCell LTE  B3   1300   1.4 101 -92  -10  13.5 01A2B3C4\n"
                                            "SCell NR   n78  632628 100 503 -88  -11  -    -");
    QTest::newRow("carriers") << false << "Carriers" << carriers << ""
                              << QByteArray(R"([{"role":"primary","technology":"LTE","band":3,"channel":1300,)"
                                            R"("bandwidthMHz":1.4,"pci":101,"rsrp":-92,"rsrq":-10,"sinr":13.5,"cellId":"01A2B3C4"},)"
                                            R"({"role":"secondary","technology":"NR","band":78,"channel":632628,)"
                                            R"("bandwidthMHz":100,"pci":503,"rsrp":-88,"rsrq":-11}])");
    // There is no Cell column here, so the role comes from the row's name: the line is read as a
    // neighbour. The band is a bare 1 rather than B1, and -101.5 keeps its decimal.
    QTest::newRow("neighbours") << false << "Neighbour cells"
                                << "\nTech Band ARFCN MHz PCI RSRP   RSRQ  SINR ID\nUMTS 1    10700 -   -   -101.5 -     -    -"
                                << "" << QByteArray(R"([{"role":"neighbour","technology":"UMTS","band":1,"channel":10700,"rsrp":-101.5}])");
    // The device listed none, in whatever language that is said.
    QTest::newRow("none reported") << false << "Neighbour cells" << "Keine gemeldet" << "IDS_DIAG_NO_CELLS"
                                   << QByteArray("[]");
    // Never a guess: a line that does not fit its header, a column this reader does not know.
    QTest::newRow("a line short of a field") << false << "Carriers"
                                             << "\nCell  Tech Band ARFCN\nPCell LTE  B3" << "" << QByteArray();
    QTest::newRow("an unknown column") << false << "Carriers" << "\nCell  Tech EARFCN\nPCell LTE  1300" << ""
                                       << QByteArray();
    // Levels are read with at most one decimal, as in 13.5 or -101.5. One field that does not fit
    // drops the whole list, not just that member.
    QTest::newRow("a level in hundredths") << false << "Carriers" << "\nCell  RSRP\nPCell -92.25" << "" << QByteArray();
    // mid(1) cuts the leading line feed and leaves the rest of a valid table, so that character
    // alone decides the outcome.
    QTest::newRow("a table without its line feed") << false << "Carriers" << carriers.mid(1) << "" << QByteArray();
    // The CDMA list's Carriers row is a count.
    QTest::newRow("CDMA carriers") << true << "Carriers" << "2" << "" << QByteArray();
}

void tst_Report::cellsReadFromTable()
{
    QFETCH(bool, cdma);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, valueKey);
    QFETCH(QByteArray, cells);

    DiagnosticsReport report(cdma ? DiagnosticsReport::Dialog::Cdma : DiagnosticsReport::Dialog::Network, false);
    if (cdma)
        report.beginUntitledSection();
    else
        report.beginSection(QStringLiteral("Radio"), QStringLiteral("IDS_TAB_RADIO"), QStringLiteral("Radio"));
    DiagnosticsReportRow row;
    row.strName = name;
    row.strValue = value;
    row.strValueKey = valueKey;
    report.addRow(row);
    const QJsonObject object = onlyRow(report);
    QCOMPARE(object.value(QStringLiteral("value")).toString(), value);
    // The byte array "[]" is not empty, so it demands a cells member holding an empty list, while
    // QByteArray() demands that the member is absent. A list known to be empty thus stays distinct
    // from a table that could not be read.
    QCOMPARE(object.contains(QStringLiteral("cells")), !cells.isEmpty());
    // Both sides are parsed JSON, so member order and spacing in the expected text do not matter,
    // but the order of the cells does.
    if (!cells.isEmpty())
        QCOMPARE(object.value(QStringLiteral("cells")).toArray(), QJsonDocument::fromJson(cells).array());
}

void tst_Report::unknownCarriesReason_data()
{
    // Held as an int so that the table can also pass 99, which is none of the named reasons.
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("code");

    QTest::newRow("library gave no answer") << int(DiagnosticsReport::ReasonNoAnswer) << "no-answer";
    QTest::newRow("not authorised") << int(DiagnosticsReport::ReasonNotAuthorised) << "not-authorised";
    QTest::newRow("other technology") << int(DiagnosticsReport::ReasonOtherTechnology) << "other-technology";
    QTest::newRow("modem disabled") << int(DiagnosticsReport::ReasonModemDisabled) << "modem-disabled";
    QTest::newRow("not over AT") << int(DiagnosticsReport::ReasonNotOverAt) << "not-over-at";
    // A library's code this plugin does not know still says that the library gave nothing.
    QTest::newRow("reason out of range") << 99 << "no-answer";
    // An Unknown row whose caller set no reason still gets a code, the same one as for a missing
    // answer.
    QTest::newRow("no reason given") << int(DiagnosticsReport::ReasonNone) << "no-answer";
}

void tst_Report::unknownCarriesReason()
{
    QFETCH(int, reason);
    QFETCH(QString, code);

    DiagnosticsReport report(DiagnosticsReport::Dialog::Network, false);
    report.beginSection(QStringLiteral("Network status"), QStringLiteral("IDS_TAB_NETWORK_STATUS"), QStringLiteral("Network status"));
    DiagnosticsReportRow row;
    row.strName = QStringLiteral("RSSI");
    row.strValue = QStringLiteral("Unknown");
    row.strValueKey = QStringLiteral("IDS_MAINFRM_UNKNOWN");
    row.bUnknown = true;
    row.iReason = reason;
    report.addRow(row);
    const QJsonObject object = onlyRow(report);
    QCOMPARE(object.value(QStringLiteral("unknown")).toBool(), true);
    QCOMPARE(object.value(QStringLiteral("reason")).toString(), code);
    // The wording is left open; it only has to be there beside the code.
    QVERIFY(!object.value(QStringLiteral("reasonText")).toString().isEmpty());
    // RSSI is a measurement row, so it is the Unknown text that must keep number away.
    QVERIFY(!object.contains(QStringLiteral("number")));
    // The row was given IDS_MAINFRM_UNKNOWN as its key, yet the JSON leaves it out: the unknown
    // member already says so.
    QVERIFY(!object.contains(QStringLiteral("valueKey")));
}

void tst_Report::hash_data()
{
    QTest::addColumn<QString>("value");
    // Left empty when no fixed hash is compared; the other checks still run for that row.
    QTest::addColumn<QString>("hidden");

    // Fixed for good: a report hashed today must still match one hashed by a later build.
    QTest::newRow("IMEI") << "356938035643809" << "redacted:a1b575e0d3da";
    QTest::newRow("serial number") << "L4M2B7C1906524" << "redacted:088491c905a9";
    QTest::newRow("non-ASCII text") << QString::fromUtf8("Zahl\xc3\xa4") << "";
}

void tst_Report::hash()
{
    QFETCH(QString, value);
    QFETCH(QString, hidden);

    const QString once = DiagnosticsRedaction::hide(value);
    // Hiding one value twice gives one text, so nothing random or dependent on the call may enter
    // the hash.
    QCOMPARE(DiagnosticsRedaction::hide(value), once);
    QVERIFY2(DiagnosticsRedaction::isHidden(once), qPrintable(once));
    QVERIFY(!once.contains(value));
    if (!hidden.isEmpty())
        QCOMPARE(once, hidden);
    // A single added character must change the result, or two different identifiers could look
    // like one.
    QVERIFY(DiagnosticsRedaction::hide(value + QLatin1Char('0')) != once);
}

void tst_Report::emptySectionsKeepTheirPlace()
{
    // A tab with no rows still has its title line in the text report, so it has its section here.
    DiagnosticsReport report(DiagnosticsReport::Dialog::Network, false);
    report.beginSection(QStringLiteral("Device"), QStringLiteral("IDS_TAB_DEVICE"), QStringLiteral("Device"));
    report.beginSection(QStringLiteral("SIM/USIM"), QStringLiteral("IDS_TAB_SIM"), QStringLiteral("SIM"));
    DiagnosticsReportRow row;
    row.strName = QStringLiteral("ICCID");
    row.strValue = QStringLiteral("8949");
    report.addRow(row);
    report.beginSection(QStringLiteral("Network status"), QStringLiteral("IDS_TAB_NETWORK_STATUS"), QStringLiteral("Net"));
    const QJsonArray sections = report.toJson().value(QStringLiteral("sections")).toArray();
    QCOMPARE(sections.size(), 3);
    // Shows that the empty first section is kept and that the row added later did not land in it.
    QCOMPARE(sections.at(0).toObject().value(QStringLiteral("rows")).toArray().size(), 0);
    QCOMPARE(sections.at(1).toObject().value(QStringLiteral("rows")).toArray().size(), 1);
    // The third section's title "Net" differs from its name "Network status", so the check would
    // fail if the name were written as the title.
    QCOMPARE(sections.at(2).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Net"));
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(tst_Report)
#include "tst_report.moc"
