// The plugin's run-time lookup of the device library's optional functions: found in that library alone.
#include "DiagnosticsSdkLookup.h"
#include "host/kora_sdk.h"

#include <QtTest>

class tst_SdkLookup : public QObject
{
    Q_OBJECT
private slots:
    void find_data();
    void find();
};

using AnyFunction = void (*)();

// The address the test's own link gives a function: the lookup must find that same one.
template <typename Function>
quintptr linked(Function function)
{
    return reinterpret_cast<quintptr>(function);
}

void tst_SdkLookup::find_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<quintptr>("address");
    QTest::newRow("an addition") << QByteArray("KORA_NetSrv_GetRadioCells") << linked(&KORA_NetSrv_GetRadioCells);
    QTest::newRow("a host function") << QByteArray("KORA_DevSrv_GetDevStatus") << linked(&KORA_DevSrv_GetDevStatus);
    QTest::newRow("absent") << QByteArray("KORA_NetSrv_GetRadioCellz") << quintptr(0);
    // In a library the device library links, not in the device library.
    QTest::newRow("in what it links") << QByteArray("qVersion") << quintptr(0);
    QTest::newRow("empty") << QByteArray("") << quintptr(0);
}

void tst_SdkLookup::find()
{
    QFETCH(QByteArray, name);
    QFETCH(quintptr, address);
    QCOMPARE(linked(DiagnosticsSdkLookup::find<AnyFunction>(name.constData())), address);
}

QTEST_APPLESS_MAIN(tst_SdkLookup)
#include "tst_sdklookup.moc"
