// ModemManager's values to the device library's: the signal level from dBm (the level must read back as
// the same dBm the AT backend shows), locks to PIN states, access technologies to ucRAT and the network
// type, the 3GPP location text, the measurements a receiver can make, and the cleaning and bounds of
// what a peer sends, and the cell list.
#include "DeviceBuffer.h"
#include "MmCells.h"
#include "MmMapping.h"
#include "MmValue.h"

#include <cmath>
#include <cstring>

#include <QtTest>

#include <cmath>
#include <limits>

// Each pair of slots is a table and the check run on its rows. They share no state, so rows and
// slots can be added or moved freely. Where a mapping can refuse its input, the check compares the
// returned flag, and several start the output from a value no row expects, to show that a refusal
// leaves it alone.
class tst_MmMapping : public QObject
{
    Q_OBJECT

private slots:
    void levelFromDbm_data();
    void levelFromDbm();
    void pinStatus_data();
    void pinStatus();
    void accessTechnology_data();
    void accessTechnology();
    void location_data();
    void location();
    void measured_data();
    void measured();
    void plainText_data();
    void plainText();
    void berLevel_data();
    void berLevel();
    void cells_data();
    void cells();
};

void tst_MmMapping::levelFromDbm_data()
{
    QTest::addColumn<double>("dbm");
    QTest::addColumn<int>("level");
    QTest::newRow("below the scale") << -130.0 << 0;
    QTest::newRow("-113 dBm, the scale's floor") << -113.0 << 0;
    QTest::newRow("-111 dBm") << -111.0 << 1;
    // (-112 + 113) / 2 is 0.5. Rounding to the nearest step could report a signal stronger than
    // the one measured.
    QTest::newRow("-112 dBm, between two steps: the lower") << -112.0 << 0;
    QTest::newRow("-71 dBm") << -71.0 << 21;
    QTest::newRow("-70.5 dBm") << -70.5 << 21;
    QTest::newRow("-65 dBm") << -65.0 << 24;
    QTest::newRow("-53 dBm") << -53.0 << 30;
    QTest::newRow("-51 dBm, the scale's top") << -51.0 << 31;
    QTest::newRow("above the scale") << -20.0 << 31;
    // NaN fails every ordered comparison, so limits alone may let it through, and converting it to
    // an integer is undefined. It has to come out as 0.
    QTest::newRow("not a number") << std::nan("") << 0;
}

void tst_MmMapping::levelFromDbm()
{
    QFETCH(double, dbm);
    QFETCH(int, level);
    QCOMPARE(int(MmMapping::levelFromDbm(dbm)), level);
}

// The two numberings agree for 1 and 2 and then part: lock 3 is status 5, while lock 4 is status
// 3. Passing the number through would satisfy just the first rows.
void tst_MmMapping::pinStatus_data()
{
    QTest::addColumn<uint>("lock");
    QTest::addColumn<bool>("known");
    QTest::addColumn<uint>("status");
    // The status of an unknown lock is a filler that pinStatus() does not compare.
    QTest::newRow("unknown") << 0u << false << 0u;
    QTest::newRow("none: ready") << 1u << true << 1u;
    QTest::newRow("SIM PIN") << 2u << true << 2u;
    QTest::newRow("SIM PIN2") << 3u << true << 5u;
    QTest::newRow("SIM PUK") << 4u << true << 3u;
    QTest::newRow("SIM PUK2") << 5u << true << 6u;
    QTest::newRow("network personalisation PIN") << 9u << true << 7u;
}

void tst_MmMapping::pinStatus()
{
    QFETCH(uint, lock);
    QFETCH(bool, known);
    QFETCH(uint, status);
    unsigned out = 0;
    QCOMPARE(MmMapping::pinStatus(lock, &out), known);
    if (known)
        QCOMPARE(out, status);
}

// The input is a set of bits, one for each technology, and a row checks four mappings of it at
// once. The rat and act columns are separate numberings that agree for some technologies only.
void tst_MmMapping::accessTechnology_data()
{
    QTest::addColumn<uint>("technologies");
    QTest::addColumn<int>("rat"); // -1: none
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("lte");
    QTest::addColumn<int>("act"); // the 27.007 <AcT>; -1: none
    QTest::newRow("unknown") << 0u << -1 << QString() << false << -1;
    QTest::newRow("GSM") << (1u << 1) << 0 << "GSM" << false << 0;
    QTest::newRow("GPRS") << (1u << 3) << 0 << "GSM" << false << 0;
    QTest::newRow("EDGE") << (1u << 4) << 3 << "EDGE" << false << 3;
    QTest::newRow("UMTS") << (1u << 5) << 2 << "WCDMA" << false << 2;
    // Here the two numberings differ: HSPA+ shares 2 and the name WCDMA with UMTS, but has an
    // <AcT> of its own, 6.
    QTest::newRow("HSPA+") << (1u << 9) << 2 << "WCDMA" << false << 6;
    QTest::newRow("LTE") << (1u << 14) << 7 << "LTE" << true << 7;
    // Several bits may be set at once. The newer technology decides, whatever the order of the
    // bits.
    QTest::newRow("LTE beside UMTS: the newer wins") << ((1u << 14) | (1u << 5)) << 7 << "LTE" << true << 7;
    QTest::newRow("5G NR") << (1u << 15) << 11 << "NR" << false << 11;
    // Non-standalone: the LTE anchor and the NR carrier together are dual connectivity.
    QTest::newRow("LTE with 5G NR") << ((1u << 14) | (1u << 15)) << 11 << "NR" << true << 13;
    // Having an <AcT> does not mean having the rest: NB-IoT gives 9, yet no rat byte, no name, and
    // it does not count as LTE.
    QTest::newRow("LTE NB-IoT") << (1u << 17) << -1 << QString() << false << 9;
    QTest::newRow("CDMA 1x only") << (1u << 10) << -1 << QString() << false << -1;
}

// The four functions are called on the same bits, so a change to one that leaves the others behind
// shows up in the row.
void tst_MmMapping::accessTechnology()
{
    QFETCH(uint, technologies);
    QFETCH(int, rat);
    QFETCH(QString, type);
    QFETCH(bool, lte);
    QFETCH(int, act);
    // Starts at the table's mark for none, and is compared in every row, so a refused input must
    // leave it as it was.
    int actOut = -1;
    // The test is for 0 or more, not for nonzero, because 0 is a real value: that of GSM.
    QCOMPARE(MmMapping::accessTechnology(technologies, &actOut), act >= 0);
    QCOMPARE(actOut, act);
    // Set to a value no row expects, so a call that reports success without writing is caught.
    unsigned char out = 0xEE;
    QCOMPARE(MmMapping::ratByte(technologies, &out), rat >= 0);
    if (rat >= 0)
        QCOMPARE(int(out), rat);
    QCOMPARE(MmMapping::networkTypeName(technologies), type);
    QCOMPARE(MmMapping::isLte(technologies), lte);
}

// The text is split at commas: the third field is the LAC, the fourth the cell and the fifth,
// which may be absent, the TAC. All three are hexadecimal.
void tst_MmMapping::location_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<QByteArray>("cell");
    // ModemManager writes the fields without leading zeros; the modem and mmcli show 4 and 8 digits.
    QTest::newRow("2G/3G: LAC and cell") << "262,01,A1F2,C34D201,0" << true << QByteArray("A1F2") << QByteArray("0C34D201");
    QTest::newRow("short LAC and cell, padded") << "262,01,C3,A13F,0" << true << QByteArray("00C3") << QByteArray("0000A13F");
    // A LAC of 0 means there is none, so area() gives the TAC instead.
    QTest::newRow("LTE: no LAC, the TAC stands in") << "262,01,0,C34D201,A1F2" << true << QByteArray("A1F2")
                                                   << QByteArray("0C34D201");
    // Zero is judged by value, not by its spelling, so "0000" counts as no LAC. The width follows
    // the value too: 00A1F2 fits in 16 bits and is shown in 4 digits.
    QTest::newRow("LTE: a TAC written in 6 digits keeps 4") << "262,01,0000,C34D201,00A1F2" << true
                                                            << QByteArray("A1F2") << QByteArray("0C34D201");
    // 1A1F2 is 106994, more than the 65535 that 4 digits can hold, so the area grows to 6 digits
    // instead of losing its top one.
    QTest::newRow("a TAC beyond 16 bits (5G) in 6") << "262,01,0,12345678A,1A1F2" << true << QByteArray("01A1F2")
                                                    << QByteArray("12345678A");
    QTest::newRow("without a TAC field") << "262,01,1B3,2F" << true << QByteArray("01B3") << QByteArray("0000002F");
    QTest::newRow("lower-case hex") << "262,01,a1f2,c34d,0" << true << QByteArray("A1F2") << QByteArray("0000C34D");
    QTest::newRow("empty") << "" << false << QByteArray() << QByteArray();
    QTest::newRow("too few fields") << "262,01,A1F2" << false << QByteArray() << QByteArray();
    // One bad field refuses the whole text, although the cell beside it could be read.
    QTest::newRow("not hexadecimal") << "262,01,XYZ,C34D,0" << false << QByteArray() << QByteArray();
}

void tst_MmMapping::location()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QByteArray, area);
    QFETCH(QByteArray, cell);
    MmMapping::Location out;
    QCOMPARE(MmMapping::location(text, &out), valid);
    // A refused text makes no promise about what is in out.
    if (!valid)
        return;
    QCOMPARE(out.area(), area);
    QCOMPARE(out.cell, cell);
}

// A value is refused outside its measure's own range and otherwise rounded down to a whole number.
// In the refused rows the last column is a filler.
void tst_MmMapping::measured_data()
{
    using Measure = MmMapping::Measure;
    QTest::addColumn<int>("measure");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("whole");
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // Fixes the order of the columns. The measure travels as an int, so the enum need not be
    // declared to the meta-type system.
    auto row = [](const char* name, Measure measure, double value, bool known, int whole) {
        QTest::newRow(name) << int(measure) << value << known << whole;
    };
    // Down means towards minus infinity: -95.5 becomes -96, where a plain cast to an integer would
    // give -95.
    row("RSCP -95.5 dBm: rounded down", Measure::Rscp, -95.5, true, -96);
    row("RSCP 1e300", Measure::Rscp, 1e300, false, 0);
    row("RSRP -inf", Measure::Rsrp, -inf, false, 0);
    row("RSRP -160 dBm, the floor", Measure::Rsrp, -160.0, true, -160);
    row("RSRP below the floor", Measure::Rsrp, -160.5, false, 0);
    row("RSSI 0 dBm, the top", Measure::Rssi, 0.0, true, 0);
    // The range is checked before rounding: 0.5 would round down to 0, which is allowed, and hide
    // that the value was out of range.
    row("RSSI above the top", Measure::Rssi, 0.5, false, 0);
    // NaN is neither below the floor nor above the top, so a check that looks just for values
    // outside the range would accept it.
    row("Ec/Io NaN", Measure::EcIo, nan, false, 0);
    row("Ec/Io -40 dB, the floor", Measure::EcIo, -40.0, true, -40);
    row("Ec/Io -31.5 dB", Measure::EcIo, -31.5, true, -32);
    row("Ec/Io above 0 dB", Measure::EcIo, 0.5, false, 0);
    row("RSRQ 3 dB, the top", Measure::Rsrq, 3.0, true, 3);
    row("RSRQ 1e10", Measure::Rsrq, 1e10, false, 0);
    row("RSRQ -1e300", Measure::Rsrq, -1e300, false, 0);
}

void tst_MmMapping::measured()
{
    QFETCH(int, measure);
    QFETCH(double, value);
    QFETCH(bool, known);
    QFETCH(int, whole);
    // No row expects this number, so finding it again after a refusal proves that nothing was
    // written.
    short result = 12345;
    QCOMPARE(MmMapping::measured(MmMapping::Measure(measure), value, &result), known);
    QCOMPARE(int(result), known ? whole : 12345);
}

// The columns are QVariants because plain() takes texts, lists of texts and bytes, each with its
// own limit.
void tst_MmMapping::plainText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("plain");
    const QString face = QString::fromUtf8("\xf0\x9f\x98\x80"); // one character, two UTF-16 units
    // Each control character becomes one space, so CR and LF leave two. Nothing closes up, and
    // words on either side stay apart.
    QTest::newRow("line break and escape become spaces")
        << QVariant(QStringLiteral("REV1\r\nRow\x1b")) << QVariant(QStringLiteral("REV1  Row "));
    QTest::newRow("C1 control becomes a space") << QVariant(QStringLiteral("LT4G\u0085M2")) << QVariant(QStringLiteral("LT4G M2"));
    QTest::newRow("line and paragraph separators become spaces")
        << QVariant(QStringLiteral("REV1\u2028Row: 1\u2029Row: 2")) << QVariant(QStringLiteral("REV1 Row: 1 Row: 2"));
    // Direction marks take up no room on screen, so they are dropped without a space in their
    // place.
    QTest::newRow("override and isolate removed")
        << QVariant(QStringLiteral("1\u202Egnp\u2067x\u2069.exe")) << QVariant(QStringLiteral("1gnpx.exe"));
    QTest::newRow("cut to 256") << QVariant(QString(200001, QLatin1Char('N'))) << QVariant(QString(256, QLatin1Char('N')));
    // 255 letters and a character of two units make 257. A cut at 256 would keep the first half of
    // the pair, which is no valid character, so the whole pair goes and 255 remain.
    QTest::newRow("no half character at the cut")
        << QVariant(QString(255, QLatin1Char('a')) + face) << QVariant(QString(255, QLatin1Char('a')));
    QStringList numbers;
    QStringList kept;
    for (int i = 0; i < 5000; ++i)
        numbers.append(QStringLiteral("+49\n1"));
    // Built from kMaxEntries, so the row follows the limit if it changes. The limit must stay
    // below the 5000 entries sent for the cut to be tested.
    for (int i = 0; i < MmValue::kMaxEntries; ++i)
        kept.append(QStringLiteral("+49 1"));
    QTest::newRow("texts of a list cleaned, the list cut") << QVariant(numbers) << QVariant(kept);
    QTest::newRow("bytes cut") << QVariant(QByteArray(10000, 'b')) << QVariant(QByteArray(MmValue::kMaxBytes, 'b'));
}

void tst_MmMapping::plainText()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, plain);
    QCOMPARE(MmValue::plain(value), plain);
}

void tst_MmMapping::berLevel_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("level"); // -1: not a percentage
    QTest::newRow("none") << 0.0 << 0;
    QTest::newRow("just below 0.2 %") << 0.19 << 0;
    QTest::newRow("0.2 %") << 0.2 << 1;
    QTest::newRow("0.5 %") << 0.5 << 2;
    QTest::newRow("3.2 %") << 3.2 << 5;
    QTest::newRow("13 %") << 13.0 << 7;
    QTest::newRow("100 %") << 100.0 << 7;
    QTest::newRow("negative") << -1.0 << -1;
    QTest::newRow("above 100 %") << 100.5 << -1;
    QTest::newRow("not a number") << std::nan("") << -1;
}

void tst_MmMapping::berLevel()
{
    QFETCH(double, percent);
    QFETCH(int, level);
    // Lies outside the levels 0 to 7, so the check below can tell an output left alone from one
    // written.
    short out = 99;
    QCOMPARE(MmMapping::berLevel(percent, &out), level >= 0);
    QCOMPARE(int(out), level >= 0 ? level : 99);
}

namespace
{
// Builds one entry as ModemManager lists it. The two fixed keys go in last and would replace any
// of the same name in keys.
QVariantMap cell(uint type, bool serving, const QVariantMap& keys)
{
    QVariantMap map = keys;
    map.insert(QStringLiteral("cell-type"), type);
    map.insert(QStringLiteral("serving"), serving);
    return map;
}

// Writes the list as its count and then, after a '|' each, the cells: role, access technology,
// channel, PCI, RSRP, RSRQ, SINR, cell ID and TAC. Absent numbers show as "-". Absent texts are
// empty, which is why the expected strings end in two spaces.
QString describe(const RadioCellList& list)
{
    QStringList cells{QString::number(list.nCount)};
    auto number = [](int value) { return value == KORA_NO_VALUE ? QStringLiteral("-") : QString::number(value); };
    // The count comes from the code being tested, so it is held to the array's size: a wrong count
    // must fail the comparison, not read past the array.
    for (int i = 0; i < std::min(std::max(list.nCount, 0), int(KORA_CELL_LIST_SIZE)); ++i) {
        const RadioCellInfo& c = list.cells[i];
        cells << QStringList{number(c.nRole), number(c.nAcT), number(c.nChannel), number(c.nPCI), number(c.nRsrp),
                             number(c.nRsrq), number(c.nSinr),
                             QString::fromLatin1(c.szCellID, int(strnlen(c.szCellID, sizeof c.szCellID))),
                             QString::fromLatin1(c.szTAC, int(strnlen(c.szTAC, sizeof c.szTAC)))}
                     .join(QLatin1Char(' '));
    }
    return cells.join(QLatin1Char('|'));
}
}

// The role comes first in each expected cell: 0 is the primary carrier, 1 a further serving cell,
// 2 a neighbour. The physical cell ID arrives as hexadecimal text and leaves as a number, 3EF
// being 1007, and RSRP is kept in tenths, so -95.5 becomes -955.
void tst_MmMapping::cells_data()
{
    QTest::addColumn<QVariantList>("cells");
    QTest::addColumn<QString>("list");
    const uint lte = 4, nr = 5, gsm = 2;
    QTest::newRow("standalone NR: its first serving cell is the primary carrier")
        << QVariantList{cell(nr, true, {{"physical-ci", "3EF"}, {"nrarfcn", 620000u}, {"rsrp", -95.5}}),
                        cell(nr, true, {{"physical-ci", "10"}})}
        << "2|0 11 620000 1007 -955 - -  |1 11 - 16 - - -  ";
    // The area and cell of a neighbour are passed on as text, not turned into numbers.
    QTest::newRow("GSM neighbour: channel, cell and area")
        << QVariantList{cell(gsm, false, {{"arfcn", 17u}, {"ci", "2BAF"}, {"lac", "84CD"}})}
        << "1|2 0 17 - - - - 2BAF 84CD";
    // Out of their 3GPP ranges, of the wrong type or not hexadecimal: not given, never a number made of it.
    QTest::newRow("garbage") << QVariantList{
        cell(lte, true, {{"physical-ci", "FFFFFFFFFF"}, {"earfcn", 4000000000u}, {"rsrp", 1e308}, {"rsrq", std::nan("")},
                         {"tac", "A1\nF2"}, {"ci", "0123456789ABCDEF0"}}),
        cell(nr, false, {{"physical-ci", 5u}, {"nrarfcn", "620000"}, {"rsrp", "-90"}, {"sinr", -51.0}}),
        QVariant(QStringLiteral("not a cell")), QVariantMap{{"physical-ci", "7"}}}
        << "3|0 7 - - - - -  |2 11 - - - - -  |2 - - 7 - - -  ";
    // 40 neighbours with channels 0 to 39, then the serving cell. The record holds 16, so the
    // serving cell and the first 15 neighbours, channels 0 to 14, are kept in the order listed.
    QVariantList many;
    for (int i = 0; i < 40; ++i)
        many << cell(gsm, false, {{"arfcn", uint(i)}});
    many << cell(lte, true, {{"physical-ci", "1"}});
    QString kept = QStringLiteral("16|0 7 - 1 - - -  ");
    for (int i = 0; i < 15; ++i)
        kept += QStringLiteral("|2 0 %1 - - - -  ").arg(i);
    // The serving cell listed last still comes first; the neighbours are cut to the record.
    QTest::newRow("more cells than the record holds") << many << kept;
    QTest::newRow("none") << QVariantList() << "0";
}

// Compares the record as one string, so a failure shows all its fields at once.
void tst_MmMapping::cells()
{
    QFETCH(QVariantList, cells);
    QFETCH(QString, list);
    RadioCellList out = blankCellList();
    MmCells::toList(cells, &out);
    QCOMPARE(describe(out), list);
}

// The mappings work on values alone, so no application object or event loop is set up.
QTEST_APPLESS_MAIN(tst_MmMapping)
#include "tst_mmmapping.moc"
