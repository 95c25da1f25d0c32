// ModemManager's values to the device library's: the signal level from dBm (the level must read back as
// the same dBm the AT backend shows), locks to PIN states, access technologies to
// ucRAT and the network type, and the 3GPP location text.
#include "MmMapping.h"

#include <QtTest>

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
};

void tst_MmMapping::levelFromDbm_data()
{
    QTest::addColumn<double>("dbm");
    QTest::addColumn<int>("level");
    QTest::newRow("below the scale") << -130.0 << 0;
    QTest::newRow("-113 dBm, the scale's floor") << -113.0 << 0;
    QTest::newRow("-111 dBm") << -111.0 << 1;
    QTest::newRow("-112 dBm, between two steps: the lower") << -112.0 << 0;
    QTest::newRow("-71 dBm") << -71.0 << 21;
    QTest::newRow("-70.5 dBm") << -70.5 << 21;
    QTest::newRow("-65 dBm") << -65.0 << 24;
    QTest::newRow("-53 dBm") << -53.0 << 30;
    QTest::newRow("-51 dBm, the scale's top") << -51.0 << 31;
    QTest::newRow("above the scale") << -20.0 << 31;
    QTest::newRow("not a number") << std::nan("") << 0;
}

void tst_MmMapping::levelFromDbm()
{
    QFETCH(double, dbm);
    QFETCH(int, level);
    QCOMPARE(int(MmMapping::levelFromDbm(dbm)), level);
}

void tst_MmMapping::pinStatus_data()
{
    QTest::addColumn<uint>("lock");
    QTest::addColumn<bool>("known");
    QTest::addColumn<uint>("status");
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

void tst_MmMapping::accessTechnology_data()
{
    QTest::addColumn<uint>("technologies");
    QTest::addColumn<int>("rat"); // -1: none
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("lte");
    QTest::newRow("unknown") << 0u << -1 << QString() << false;
    QTest::newRow("GSM") << (1u << 1) << 0 << "GSM" << false;
    QTest::newRow("GPRS") << (1u << 3) << 0 << "GSM" << false;
    QTest::newRow("EDGE") << (1u << 4) << 3 << "EDGE" << false;
    QTest::newRow("UMTS") << (1u << 5) << 2 << "WCDMA" << false;
    QTest::newRow("HSPA+") << (1u << 9) << 2 << "WCDMA" << false;
    QTest::newRow("LTE") << (1u << 14) << 7 << "LTE" << true;
    QTest::newRow("LTE beside UMTS: the newer wins") << ((1u << 14) | (1u << 5)) << 7 << "LTE" << true;
    QTest::newRow("5G NR") << (1u << 15) << 11 << "NR" << false;
}

void tst_MmMapping::accessTechnology()
{
    QFETCH(uint, technologies);
    QFETCH(int, rat);
    QFETCH(QString, type);
    QFETCH(bool, lte);
    unsigned char out = 0xEE;
    QCOMPARE(MmMapping::ratByte(technologies, &out), rat >= 0);
    if (rat >= 0)
        QCOMPARE(int(out), rat);
    QCOMPARE(MmMapping::networkTypeName(technologies), type);
    QCOMPARE(MmMapping::isLte(technologies), lte);
}

void tst_MmMapping::location_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<QByteArray>("cell");
    // ModemManager writes the fields without leading zeros; the modem and mmcli show 4 and 8 digits.
    QTest::newRow("2G/3G: LAC and cell") << "262,01,A1F2,C34D201,0" << true << QByteArray("A1F2") << QByteArray("0C34D201");
    QTest::newRow("short LAC and cell, padded") << "262,01,C3,A13F,0" << true << QByteArray("00C3") << QByteArray("0000A13F");
    QTest::newRow("LTE: no LAC, the TAC stands in") << "262,01,0,C34D201,A1F2" << true << QByteArray("A1F2")
                                                   << QByteArray("0C34D201");
    QTest::newRow("LTE: a TAC written in 6 digits keeps 4") << "262,01,0000,C34D201,00A1F2" << true
                                                            << QByteArray("A1F2") << QByteArray("0C34D201");
    QTest::newRow("a TAC beyond 16 bits (5G) in 6") << "262,01,0,12345678A,1A1F2" << true << QByteArray("01A1F2")
                                                    << QByteArray("12345678A");
    QTest::newRow("without a TAC field") << "262,01,1B3,2F" << true << QByteArray("01B3") << QByteArray("0000002F");
    QTest::newRow("lower-case hex") << "262,01,a1f2,c34d,0" << true << QByteArray("A1F2") << QByteArray("0000C34D");
    QTest::newRow("empty") << "" << false << QByteArray() << QByteArray();
    QTest::newRow("too few fields") << "262,01,A1F2" << false << QByteArray() << QByteArray();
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
    if (!valid)
        return;
    QCOMPARE(out.area(), area);
    QCOMPARE(out.cell, cell);
}

QTEST_APPLESS_MAIN(tst_MmMapping)
#include "tst_mmmapping.moc"
