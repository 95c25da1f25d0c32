// Proves the host interfaces' virtual slot order and base layout, as a host compiled against its own
// headers would call them: the Itanium C++ ABI encodes a virtual member function pointer as
// 1 + the slot's byte offset in the vtable, with the this-adjustment of the declaring base beside it.
#include <QtTest>

#include <cstring>

#include "host/UIPluginInterfaces.h"

namespace
{
struct VirtualSlot
{
    int index;
    long adjustment;
};

template <typename Pmf>
VirtualSlot slotOf(Pmf pmf)
{
    static_assert(sizeof(Pmf) == 2 * sizeof(void*), "Itanium member function pointer");
    struct Encoded
    {
        quintptr ptr;
        qintptr adj;
    } encoded;
    std::memcpy(&encoded, &pmf, sizeof encoded);
    // An even ptr is a non-virtual function's address: never a valid slot.
    if ((encoded.ptr & 1) == 0)
        return {-1, long(encoded.adj)};
    return {int((encoded.ptr - 1) / sizeof(void*)), long(encoded.adj)};
}
}

class tst_Abi : public QObject
{
    Q_OBJECT

private slots:
    void slotOrder_data();
    void slotOrder();
    void interfaceIds();
};

void tst_Abi::slotOrder_data()
{
    QTest::addColumn<int>("actualSlot");
    QTest::addColumn<long>("actualAdjustment");
    QTest::addColumn<int>("expectedSlot");
    QTest::addColumn<long>("expectedAdjustment");

    // Slots 0 and 1 of every vtable hold the two destructor entries.
    const long secondary = long(sizeof(void*)); // IDestroyEvent follows IBaseInterface's vptr
    auto row = [](const char* name, VirtualSlot actual, int slot, long adjustment) {
        QTest::newRow(name) << actual.index << actual.adjustment << slot << adjustment;
    };
    row("IUIPlugin::Release", slotOf(&IUIPlugin::Release), 2, 0);
    row("IUIPlugin::GetLastError", slotOf(&IUIPlugin::GetLastError), 3, 0);
    row("IUIPlugin::Init", slotOf(&IUIPlugin::Init), 4, 0);
    row("IUIPlugin::GetPluginType", slotOf(&IUIPlugin::GetPluginType), 5, 0);
    row("IUIPlugin::GetCLSID", slotOf(&IUIPlugin::GetCLSID), 6, 0);
    row("IUIPlugin::GetVersion", slotOf(&IUIPlugin::GetVersion), 7, 0);
    row("IUIPlugin::GetPluginName", slotOf(&IUIPlugin::GetPluginName), 8, 0);
    row("IUIPlugin::IsAllowRelease", slotOf(&IUIPlugin::IsAllowRelease), 9, 0);
    row("IUIPlugin::QueryInterface", slotOf(&IUIPlugin::QueryInterface), 10, 0);
    row("IUIPlugin::ShowWindow", slotOf(&IUIPlugin::ShowWindow), 11, 0);
    row("IUIPlugin::DoModal", slotOf(&IUIPlugin::DoModal), 12, 0);
    row("IUIPlugin::Hide", slotOf(&IUIPlugin::Hide), 13, 0);
    row("IUIPlugin::FitSize", slotOf(&IUIPlugin::FitSize), 14, 0);
    row("IUIPlugin::IsReady", slotOf(&IUIPlugin::IsReady), 15, 0);
    row("IUIPlugin::ChangeLang", slotOf(&IUIPlugin::ChangeLang), 16, 0);
    // Reached through the second base: its own vtable, after that base's destructor entries.
    row("IUIPlugin::OnDestroy", slotOf(static_cast<void (IUIPlugin::*)()>(&IUIPlugin::OnDestroy)), 2, secondary);
    row("IUIPlugin::UnSDKRegisterEvent",
        slotOf(static_cast<void (IUIPlugin::*)()>(&IUIPlugin::UnSDKRegisterEvent)), 3, secondary);
    row("IDestroyEvent::OnDestroy", slotOf(&IDestroyEvent::OnDestroy), 2, 0);
    row("IBaseInterface::GetLastError", slotOf(&IBaseInterface::GetLastError), 3, 0);
    row("INotify::Notify", slotOf(&INotify::Notify), 2, 0);
}

void tst_Abi::slotOrder()
{
    QFETCH(int, actualSlot);
    QFETCH(long, actualAdjustment);
    QFETCH(int, expectedSlot);
    QFETCH(long, expectedAdjustment);
    QCOMPARE(actualSlot, expectedSlot);
    QCOMPARE(actualAdjustment, expectedAdjustment);
}

void tst_Abi::interfaceIds()
{
    QCOMPARE(QByteArray(qobject_interface_iid<IBasePlugin*>()),
             QByteArray("com.vexant.tessaview.plugin.IBasePlugin"));
    QCOMPARE(QByteArray(qobject_interface_iid<IUIPlugin*>()), QByteArray("com.vexant.tessaview.plugin.IUIPlugin"));
    QCOMPARE(QByteArray(qobject_interface_iid<INotify*>()), QByteArray("com.vexant.tessaview.plugin.INotify"));
}

QTEST_APPLESS_MAIN(tst_Abi)
#include "tst_abi.moc"
