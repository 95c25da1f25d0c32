// Text of the radio values: levels and their units, access technology keys, and the cell tables a
// device's list becomes (bounded by the record, whatever count or text the device sends), read back
// whole as the report's records.
#include "DiagnosticsRadioText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <climits>
#include <cstring>

namespace
{
// Builds one record in the units the tables start from: bandwidth in kHz (20000 is shown as 20
// MHz) and levels in tenths (-920 is shown as -92). Pass N for a number the device does not give.
RadioCellInfo cell(int role, int act, int band, int channel, int bandwidth, int pci, int rsrp, int rsrq, int sinr,
                   const char* id)
{
    RadioCellInfo info;
    // Leaves no indeterminate bytes in whatever the assignments below do not set.
    std::memset(&info, 0, sizeof info);
    info.nRole = role;
    info.nAcT = act;
    info.nBand = band;
    info.nChannel = channel;
    info.nBandwidth = bandwidth;
    info.nPCI = pci;
    info.nRsrp = rsrp;
    info.nRsrq = rsrq;
    info.nSinr = sinr;
    std::strncpy(info.szCellID, id, sizeof info.szCellID);
    return info;
}

// Short form for "not given". It is the lowest int, as the level row for N + 1 shows, so 0 and -1
// stay ordinary values.
const int N = KORA_NO_VALUE;

// Two carriers followed by two neighbours, the base that the data functions copy and alter. The
// second neighbour lacks most values and has control characters in its ID.
RadioCellList nsaList()
{
    RadioCellList list;
    std::memset(&list, 0, sizeof list);
    // The zero left by memset would mean a source that cannot list neighbours, so the field has to
    // be set.
    list.nNeighboursListed = KORA_NO_VALUE;
    list.nCount = 4;
    list.cells[0] = cell(KORA_CELL_PRIMARY, KORA_ACT_EUTRAN, 3, 1300, 20000, 101, -920, -100, 135, "01A2B3C4");
    list.cells[1] = cell(KORA_CELL_SECONDARY, KORA_ACT_NR_5GCN, 78, 632628, 100000, 503, -880, -115, 185, "");
    list.cells[2] = cell(KORA_CELL_NEIGHBOUR, KORA_ACT_EUTRAN, 3, 1300, N, 287, -1015, -145, N, "");
    list.cells[3] = cell(KORA_CELL_NEIGHBOUR, KORA_ACT_UTRAN, 1, 10700, 1400, N, N, N, N, "\n\tAB");
    return list;
}
}

// Lets QtTest carry the record in a data column; addColumn() and QFETCH need the type known to the
// meta-object system.
Q_DECLARE_METATYPE(RadioCellList)

class tst_RadioText : public QObject
{
    Q_OBJECT
private slots:
    void level_data();
    void level();
    void accessTechnology_data();
    void accessTechnology();
    void cellTable_data();
    void cellTable();
    void tableReadsBack_data();
    void tableReadsBack();
};

void tst_RadioText::level_data()
{
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << -880 << "dBm" << "-88dBm";
    QTest::newRow("half") << 185 << "dB" << "18.5dB";
    // Whole-number division of -5 by 10 gives 0 and would lose the sign; the text must keep it.
    QTest::newRow("below one, negative") << -5 << "dB" << "-0.5dB";
    QTest::newRow("zero") << 0 << "dB" << "0dB";
    QTest::newRow("not given") << N << "dB" << "";
    // Only the exact marker means "not given". Its neighbour -2147483647 is a value like others
    // and is written in full, tenths included.
    QTest::newRow("one above not given") << N + 1 << "dBm" << "-214748364.7dBm";
}

void tst_RadioText::level()
{
    QFETCH(int, tenths);
    QFETCH(QString, unit);
    QFETCH(QString, text);
    QCOMPARE(DiagnosticsRadioText::level(tenths, unit.toLatin1().constData()), text);
}

void tst_RadioText::accessTechnology_data()
{
    QTest::addColumn<int>("act");
    QTest::addColumn<QString>("key");
    QTest::newRow("GSM") << 0 << "IDS_DIAG_ACT_GSM";
    QTest::newRow("UTRAN") << 2 << "IDS_DIAG_ACT_UMTS";
    QTest::newRow("E-UTRAN") << 7 << "IDS_DIAG_ACT_LTE";
    QTest::newRow("E-UTRAN on a 5G core") << 10 << "IDS_DIAG_ACT_LTE_5GC";
    QTest::newRow("NR on a 5G core") << 11 << "IDS_DIAG_ACT_NR";
    QTest::newRow("NG-RAN") << 12 << "IDS_DIAG_ACT_NR";
    QTest::newRow("E-UTRA-NR dual connectivity") << 13 << "IDS_DIAG_ACT_ENDC";
    // The numbers between: 27.007's variants of the same generation.
    QTest::newRow("GSM with EGPRS") << 3 << "IDS_DIAG_ACT_GSM";
    QTest::newRow("UTRAN with HSDPA and HSUPA") << 6 << "IDS_DIAG_ACT_UMTS";
    QTest::newRow("E-UTRAN NB-S1") << 9 << "IDS_DIAG_ACT_LTE";
    // Numbers on either side of the table, and the marker for "not given", have an empty key
    // instead of the nearest technology's.
    QTest::newRow("below the table") << -1 << "";
    QTest::newRow("beyond the table") << 14 << "";
    QTest::newRow("not given") << N << "";
}

void tst_RadioText::accessTechnology()
{
    QFETCH(int, act);
    QFETCH(QString, key);
    QCOMPARE(DiagnosticsRadioText::accessTechnologyKey(act), key);
}

void tst_RadioText::cellTable_data()
{
    QTest::addColumn<RadioCellList>("list");
    QTest::addColumn<bool>("serving");
    QTest::addColumn<QString>("text");

    const RadioCellList nsa = nsaList();
    // Serving picks the primary and secondary cells and adds the Cell column. Columns are as wide
    // as their longest entry, header included, and a value not given shows as a dash.
    QTest::newRow("carriers") << nsa << true
                              << "\nCell  Tech Band ARFCN  MHz PCI RSRP RSRQ  SINR ID\n"
                                 "PCell LTE  B3   1300   20  101 -92  -10   13.5 01A2B3C4\n"
                                 "SCell NR   n78  632628 100 503 -88  -11.5 18.5 -";
    // A device's identity bytes cannot break the table's lines.
    QTest::newRow("neighbours") << nsa << false
                                << "\nTech Band ARFCN MHz PCI RSRP   RSRQ  SINR ID\n"
                                   "LTE  B3   1300  -   287 -101.5 -14.5 -    -\n"
                                   "UMTS 1    10700 1.4 -   -      -     -    ??AB";
    RadioCellList servingOnly = nsa;
    // The neighbours are still in the array behind the count, so this row also shows that cells
    // past nCount are not read.
    servingOnly.nCount = 2;
    QTest::newRow("no neighbours") << servingOnly << false << "IDS_DIAG_NO_CELLS";
    // A source that has no way of listing neighbours (27.007): Unknown, not "none reported".
    RadioCellList unlisted = servingOnly;
    unlisted.nNeighboursListed = 0;
    QTest::newRow("neighbours the source cannot list") << unlisted << false << "";
    // The flag concerns neighbours only; the carriers' table is the same as without it.
    QTest::newRow("carriers of such a source")
        << unlisted << true
        << "\nCell  Tech Band ARFCN  MHz PCI RSRP RSRQ  SINR ID\n"
           "PCell LTE  B3   1300   20  101 -92  -10   13.5 01A2B3C4\n"
           "SCell NR   n78  632628 100 503 -88  -11.5 18.5 -";
    RadioCellList empty = nsa;
    empty.nCount = 0;
    QTest::newRow("no cells") << empty << true << "IDS_DIAG_NO_CELLS";
    RadioCellList negative = nsa;
    // The cells stay filled in, so reading any of them despite the count would show up as a table.
    negative.nCount = -3;
    QTest::newRow("negative count") << negative << true << "IDS_DIAG_NO_CELLS";
    // A count past the record reads the record's cells and no further.
    RadioCellList huge;
    // Each place in the array gets a neighbour below, so the expected table has exactly
    // KORA_CELL_LIST_SIZE rows: fewer means cells were dropped, more means a read past the record.
    std::memset(&huge, 0, sizeof huge);
    huge.nNeighboursListed = KORA_NO_VALUE;
    huge.nCount = 0x7fffffff;
    for (RadioCellInfo& info : huge.cells)
        info = cell(KORA_CELL_NEIGHBOUR, KORA_ACT_NGRAN, 78, 1, N, 1, N, N, N, "");
    QString neighbours = QStringLiteral("\nTech Band ARFCN MHz PCI RSRP RSRQ SINR ID");
    for (int i = 0; i < KORA_CELL_LIST_SIZE; ++i)
        neighbours += QStringLiteral("\nNR   n78  1     -   1   -    -    -    -");
    QTest::newRow("count past the record") << huge << false << neighbours;
    // A role the set does not name is neither a carrier nor a neighbour.
    RadioCellList oddRole = nsa;
    oddRole.nCount = 1;
    // Replaces the primary cell's role while its other values stay good, so the role alone keeps
    // it out of the table.
    oddRole.cells[0].nRole = 7;
    QTest::newRow("unknown role") << oddRole << true << "IDS_DIAG_NO_CELLS";
}

void tst_RadioText::cellTable()
{
    QFETCH(RadioCellList, list);
    QFETCH(bool, serving);
    QFETCH(QString, text);
    QCOMPARE(DiagnosticsRadioText::cellTable(list, serving), text);
}

void tst_RadioText::tableReadsBack_data()
{
    QTest::addColumn<RadioCellList>("list");
    QTest::addColumn<bool>("serving");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("first"); // the first cell's member; undefined: absent

    const RadioCellList nsa = nsaList();
    // The level -100 is shown as -10 and must come back as the number -10, not as text.
    QTest::newRow("carriers") << nsa << true << 2 << "rsrq" << QJsonValue(-10);
    // The first neighbour's bandwidth is not given: its dash reads back as an absent member, not
    // as 0 or null.
    QTest::newRow("neighbours") << nsa << false << 2 << "bandwidthMHz" << QJsonValue(QJsonValue::Undefined);
    // Whatever numbers a device sends, the table shows them and the report reads them back.
    RadioCellList extreme;
    std::memset(&extreme, 0, sizeof extreme);
    extreme.nCount = 2;
    // Values at the ends of int, next to negative numbers where none is usual. The level N + 1 is
    // the lowest one that is still a value, and 99 is no known technology.
    extreme.cells[0] = cell(KORA_CELL_PRIMARY, 99, INT_MAX, -5, 50, INT_MIN + 1, N + 1, INT_MAX, -1, "??");
    extreme.cells[1] = cell(KORA_CELL_SECONDARY, KORA_ACT_NGRAN, -1, INT_MAX, INT_MAX, -1, 0, -1, N, "");
    QTest::newRow("extreme levels") << extreme << true << 2 << "rsrp" << QJsonValue(-214748364.7);
    QTest::newRow("a negative channel") << extreme << true << 2 << "channel" << QJsonValue(-5);
    // 50 kHz is 0.05 MHz, less than the one decimal shown, and reads back as 0. The member is
    // still present, unlike for a bandwidth not given.
    QTest::newRow("a bandwidth under 0.1 MHz") << extreme << true << 2 << "bandwidthMHz" << QJsonValue(0);
    QTest::newRow("a technology not known") << extreme << true << 2 << "technology" << QJsonValue(QJsonValue::Undefined);
}

void tst_RadioText::tableReadsBack()
{
    QFETCH(RadioCellList, list);
    QFETCH(bool, serving);
    QFETCH(int, cells);
    QFETCH(QString, member);
    QFETCH(QJsonValue, first);

    // Goes from record to text and back, so a change to the table's layout must be matched in
    // readTable(). A table it refuses is printed whole.
    const QString table = DiagnosticsRadioText::cellTable(list, serving);
    QJsonArray read;
    QVERIFY2(DiagnosticsRadioText::readTable(table, &read), qPrintable(table));
    // Must come before first(): a failed comparison leaves the function, so first() is not called
    // on an empty array.
    QCOMPARE(read.size(), cells);
    // An absent member gives an undefined value, which equals the undefined one in the rows that
    // expect none.
    QCOMPARE(read.first().toObject().value(member), first);
}

// Only text and records are handled, so no application object is needed.
QTEST_APPLESS_MAIN(tst_RadioText)
#include "tst_radiotext.moc"
