// diagnostics-host's quiet standard error: none of Qt's message output passes unless the run is verbose.
#include <QtTest>

#include <QLoggingCategory>

#include "HostLog.h"

namespace
{
QStringList g_passed;

void recorder(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(type);
    Q_UNUSED(context);
    g_passed.append(message);
}

Q_LOGGING_CATEGORY(lcWatcher, "qt.core.filesystemwatcher")
}

class tst_HostLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void quietByDefault_data();
    void quietByDefault();
};

void tst_HostLog::initTestCase()
{
    // Stands for standard error behind the host's handler.
    qInstallMessageHandler(recorder);
    HostLog::install(false, false);
}

void tst_HostLog::init()
{
    g_passed.clear();
}

void tst_HostLog::quietByDefault_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("categorised");
    QTest::newRow("a plugin log line") << int(QtDebugMsg) << false;
    QTest::newRow("info") << int(QtInfoMsg) << false;
    QTest::newRow("warning") << int(QtWarningMsg) << false;
    // Qt writes a failed system call as a critical line; the run goes on, the person needs no note.
    QTest::newRow("a failed system call") << int(QtCriticalMsg) << false;
    QTest::newRow("a failed system call of a category") << int(QtCriticalMsg) << true;
}

void tst_HostLog::quietByDefault()
{
    QFETCH(int, type);
    QFETCH(bool, categorised);
    const char text[] = "inotify_add_watch(/home/person/.config/x) failed: (No space left on device)";
    switch (QtMsgType(type)) {
    case QtDebugMsg:
        qDebug("%s", text);
        break;
    case QtInfoMsg:
        qInfo("%s", text);
        break;
    case QtWarningMsg:
        qWarning("%s", text);
        break;
    default:
        if (categorised)
            qCCritical(lcWatcher, "%s", text);
        else
            qCritical("%s", text);
        break;
    }
    QVERIFY2(g_passed.isEmpty(), qPrintable(g_passed.join('\n')));
}

QTEST_GUILESS_MAIN(tst_HostLog)
#include "tst_hostlog.moc"
