// The built plugin library as the host loads it: metadata, entry points, verification text and casts.
#include <QLibrary>
#include <QPluginLoader>
#include <QPointer>
#include <QtTest>

#include "host/UIPluginInterfaces.h"

namespace
{
// Checks the built plugin library from outside, through Qt's loader and through its exported C
// symbols. Two tests go through QPluginLoader for metadata, the root object and interface casts;
// the other two resolve entry points by name with QLibrary. Each test makes its own loader object.
const char kPluginPath[] = DIAG_STAGE_DIR "/plugins/DiagnosisPlugin/libDiagnosisPlugin.so";

typedef QObject* (*InstanceFunction)();
typedef const char* (*VerificationFunction)();

#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
// Builds the text the library must return byte for byte, so field order and newlines matter. With
// QT_NO_DEBUG on x86_64 it ends in "debug=false", then "buildkey=x86_64 linux g++-4 full-config"
// on the next line.
QByteArray expectedVerificationData()
{
#if defined(__x86_64__)
    const QByteArray arch = "x86_64";
#else
    const QByteArray arch = "i386";
#endif
#ifdef QT_NO_DEBUG
    const QByteArray debug = "false";
#else
    const QByteArray debug = "true";
#endif
    return "pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=" QT_VERSION_STR "\ndebug=" + debug + "\nbuildkey=" + arch
           + " linux g++-4 full-config";
}
#endif
}

class tst_UIPluginLoader : public QObject
{
    Q_OBJECT

private slots:
    void loadsWithMetadata();
    void castsByInterfaceId();
    void verificationData();
    void instanceIsGuarded();
};

void tst_UIPluginLoader::loadsWithMetadata()
{
    QPluginLoader loader(kPluginPath);
    // Metadata is read from the file without running plugin code, so these two checks come before
    // load().
    QCOMPARE(loader.metaData().value("IID").toString(), QStringLiteral(IUIPlugin_iid));
    QCOMPARE(loader.metaData().value("className").toString(), QStringLiteral("DiagnosticsUIPlugin"));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    QVERIFY(loader.instance());
}

void tst_UIPluginLoader::castsByInterfaceId()
{
    QPluginLoader loader(kPluginPath);
    QObject* object = loader.instance();
    QVERIFY2(object, qPrintable(loader.errorString()));
    IUIPlugin* ui = qobject_cast<IUIPlugin*>(object);
    INotify* notify = qobject_cast<INotify*>(object);
    IBasePlugin* base = qobject_cast<IBasePlugin*>(object);
    QVERIFY(ui && notify && base);
    // Equal addresses show that the base cast yields the IUIPlugin part of the object.
    QCOMPARE(static_cast<void*>(base), static_cast<void*>(ui));
    QCOMPARE(ui->GetPluginName(), QStringLiteral("DiagnosticsUIPlugin"));
    QCOMPARE(ui->ChangeLang("de"), true);
    QCOMPARE(notify->Notify(4100, 0, 0), 0);
}

void tst_UIPluginLoader::verificationData()
{
    QLibrary library(kPluginPath);
    // resolve() loads the library if needed and returns null on failure. A null result alone is
    // therefore ambiguous, and the Qt 6 branch checks isLoaded() first.
    VerificationFunction query =
        reinterpret_cast<VerificationFunction>(library.resolve("qt_plugin_query_verification_data"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // No Qt 6 loader asks for it: the Qt 6 build leaves it out.
    QVERIFY2(library.isLoaded(), qPrintable(library.errorString()));
    QVERIFY(!query);
#else
    QVERIFY2(query, qPrintable(library.errorString()));
    QCOMPARE(QByteArray(query()), expectedVerificationData());
#endif
}

void tst_UIPluginLoader::instanceIsGuarded()
{
    QLibrary library(kPluginPath);
    InstanceFunction instance = reinterpret_cast<InstanceFunction>(library.resolve("qt_plugin_instance"));
    QVERIFY2(instance, qPrintable(library.errorString()));
    // QPointer becomes null when the object is destroyed, which makes the deletion below
    // observable.
    QPointer<QObject> first = instance();
    QVERIFY(first);
    QCOMPARE(instance(), first.data());
    // The name marks the first object. A new one may reuse its address, so an empty name, not a
    // different pointer, proves it was created afresh.
    first->setObjectName("deleted by the host");
    delete first.data();
    QVERIFY(first.isNull());
    QObject* second = instance();
    QVERIFY(second);
    QVERIFY(second->objectName().isEmpty());
    QVERIFY(qobject_cast<IUIPlugin*>(second));
    QCOMPARE(instance(), second);
}

QTEST_MAIN(tst_UIPluginLoader)
#include "tst_uiplugin_loader.moc"
