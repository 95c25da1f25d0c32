// Lifecycle torture: both dialog kinds opened and closed hundreds of times by every closing path
// while the device library fires events from its own thread, then the host's teardown.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <functional>
#include <chrono>
#include <thread>

#include "DiagnosticsCdmaUI.h"
#include "DiagnosticsConfigParse.h"
#include "DiagnosticsUILogic.h"
#include "DiagnosticsUIPlugin.h"
#include "HostCore.h"
#include "SimDevice.h"
#include "host/ExtendDialog.h"
#include "PluginLifetime.h"
#include "QuietLog.h"
#include "tst_uiplugin_session.h"

namespace
{
const int kCycles = 300;
// More than the suite ever takes; a deleted singleton ignores the releases that follow.
const char kUnknown[] = "IDS_MAINFRM_UNKNOWN";

enum class ClosePath
{
    Cancel,
    FrameClose,
    SecondShowWindow,
    // Last in each cycle: for a CDMA device it also releases the CDMA dialog singleton.
    Notify
};
const ClosePath kPaths[] = {ClosePath::Cancel, ClosePath::FrameClose, ClosePath::SecondShowWindow,
                            ClosePath::Notify};

QString profilePath(const QString& name)
{
    return QStringLiteral(DIAG_SOURCE_DIR "/examples/devices/") + name + QStringLiteral(".json");
}

void useProfile(const QString& name)
{
    qputenv("DIAG_DEVICE_PROFILE", QFile::encodeName(profilePath(name)));
}

// Runs the queued device signals, then deletes what close() and deleteLater() left for later.
void drain()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Fires the five handled events in bursts from a thread of the test, as fast as the library takes
// them; its very last event is the one given to stop().
class EventStorm
{
public:
    void start()
    {
        m_thread = std::thread([this] { run(); });
    }

    void stop(int lastCode)
    {
        m_lastCode = lastCode;
        m_stop = true;
        m_thread.join();
    }

    int fired() const { return m_fired; }

private:
    void run()
    {
        static const int codes[] = {6000, 6011, 6014, 6601, 6603};
        while (!m_stop) {
            for (int code : codes)
                SimDevice_FireEvent(code);
            m_fired += 5;
            // Bounded only by the delivery thread: the GUI thread's queue cannot grow without end.
            SimDevice_WaitIdle();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        SimDevice_FireEvent(m_lastCode);
        ++m_fired;
    }

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_lastCode{0};
    std::atomic<int> m_fired{0};
};
}

// What the host does while the person answers the Save question.
enum class HostAction
{
    Notify,
    NotifyThenOnDestroy,
    SecondShowWindow,
    HostWindowDeleted,
    Teardown
};

// Waits for the save file dialog (or, for an existing file, for its overwrite question), then has the
// host act once. A file dialog still open afterwards is noted and cancelled, so the test never hangs.
class HostDuringSave : public QObject
{
public:
    HostDuringSave(const QString& path, bool atOverwriteQuestion, std::function<void()> act)
        : m_strPath(path), m_bAtOverwrite(atOverwriteQuestion), m_act(std::move(act))
    {
        connect(&m_timer, &QTimer::timeout, this, &HostDuringSave::poll);
        m_timer.start(20);
    }

    bool acted() const { return m_bActed; }
    bool fileDialogLingered() const { return m_bLingered; }

private:
    void poll()
    {
        // The overwrite question first: its file dialog stays visible beneath it.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && qobject_cast<QMessageBox*>(window) && m_bAtOverwrite && !m_bActed) {
                act();
                return;
            }
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (QFileDialog* dialog = qobject_cast<QFileDialog*>(window)) {
                if (m_bActed) {
                    m_bLingered = true;
                    dialog->reject();
                } else if (!m_bAtOverwrite) {
                    act();
                } else if (!m_bTyped) {
                    m_bTyped = true;
                    if (QLineEdit* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        name->setText(m_strPath);
                    // Accepted from the event loop: the overwrite question runs its own loop inside.
                    QMetaObject::invokeMethod(dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); },
                                              Qt::QueuedConnection);
                }
                return;
            }
        }
    }

    void act()
    {
        m_bActed = true;
        m_act();
    }

    QString m_strPath;
    bool m_bAtOverwrite;
    std::function<void()> m_act;
    QTimer m_timer;
    bool m_bActed = false;
    bool m_bTyped = false;
    bool m_bLingered = false;
};

Q_DECLARE_METATYPE(HostAction)

class tst_Lifecycle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tortureOpenClose_data();
    void tortureOpenClose();
    void saveInterruptedByHost_data();
    void saveInterruptedByHost();

private:
    bool showWindow();
    ExtendDialog* newestFrame() const;
    void openAndClose(ClosePath path, bool cdma);
    QString deviceTabValue(const QString& itemName) const;
    void checkAvailability(bool cdma, bool available);

    QuietLog m_quiet;
    QWidget* m_pHost = nullptr;
    DiagnosticsUIPlugin* m_pPlugin = nullptr;
};

void tst_Lifecycle::init()
{
    m_pHost = PluginLifetime::openHost();
}

void tst_Lifecycle::cleanup()
{
    PluginLifetime::close(m_pPlugin, m_pHost);
}

bool tst_Lifecycle::showWindow()
{
    QRect rect(0, 0, 500, 426);
    return m_pPlugin->ShowWindow(m_pHost, rect);
}

ExtendDialog* tst_Lifecycle::newestFrame() const
{
    const QList<ExtendDialog*> frames = m_pHost->findChildren<ExtendDialog*>(QString(), Qt::FindDirectChildrenOnly);
    return frames.isEmpty() ? nullptr : frames.last();
}

void tst_Lifecycle::openAndClose(ClosePath path, bool cdma)
{
    const QString cancelName = cdma ? "DiagnosticsUIPlugin_pushButtonCdmaCancel" : "DiagnosticsUIPlugin_pushButtonCancel";
    const QString refreshName =
        cdma ? "DiagnosticsUIPlugin_pushButtonCdmaRefresh" : "DiagnosticsUIPlugin_pushButtonRefresh";

    QVERIFY(showWindow());
    QPointer<ExtendDialog> frame = newestFrame();
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->objectName() == "DiagnosticsUIPlugin_dialogCdma", cdma);
    // Queued availability changes and a Refresh run while the dialog is up.
    drain();
    QPushButton* refresh = frame->findChild<QPushButton*>(refreshName);
    QVERIFY(refresh);
    refresh->click();

    QPointer<ExtendDialog> second;
    switch (path) {
    case ClosePath::Cancel: {
        QPushButton* cancel = frame->findChild<QPushButton*>(cancelName);
        QVERIFY(cancel);
        cancel->click();
        break;
    }
    case ClosePath::FrameClose:
        frame->close();
        break;
    case ClosePath::Notify:
        QCOMPARE(m_pPlugin->Notify(4100, 0, 0), 0);
        break;
    case ClosePath::SecondShowWindow:
        QVERIFY(showWindow());
        second = newestFrame();
        QVERIFY(second);
        QVERIFY(second != frame);
        QVERIFY(second->isVisible());
        drain();
        // Both dialogs close the earlier one before they show the new one.
        QVERIFY(frame.isNull() || !frame->isVisible());
        QCOMPARE(m_pPlugin->Notify(4100, 0, 0), 0);
        if (frame)
            frame->close();
        break;
    }
    drain();
    QVERIFY2(frame.isNull(), "a closed frame was never deleted");
    QVERIFY2(second.isNull(), "a closed frame was never deleted");
    QVERIFY(m_pHost->findChildren<ExtendDialog*>().isEmpty());
}

// Value shown on the Device tab of a network dialog after Refresh.
QString tst_Lifecycle::deviceTabValue(const QString& itemName) const
{
    QLabel* label = m_pHost->findChild<QLabel*>(QStringLiteral("DiagnosticsUIPlugin_label") + itemName + "Value");
    return label ? label->text() : QStringLiteral("<no label>");
}

void tst_Lifecycle::tortureOpenClose_data()
{
    QTest::addColumn<QString>("profile");
    // The storm during the torture ends with the first event; a second, shorter storm with no
    // dialog open ends with the second, so each kind sees the flag turn both ways.
    QTest::addColumn<int>("firstLastEvent");
    QTest::addColumn<bool>("firstAvailable");
    QTest::addColumn<int>("secondLastEvent");
    QTest::addColumn<bool>("secondAvailable");

    QTest::newRow("LTE") << "lte" << 6603 << false << 6014 << true;
    QTest::newRow("CDMA") << "cdma" << 6011 << true << 6601 << false;
}

void tst_Lifecycle::checkAvailability(bool cdma, bool available)
{
    // The flag is seen where it acts: a Refresh of the Device tab shows Unknown for the device's
    // rows while it is unavailable; "Software version" never comes from the device.
    if (cdma)
        useProfile("lte");
    QVERIFY(showWindow());
    QTabWidget* tabs = m_pHost->findChild<QTabWidget*>("DiagnosticsUIPlugin_tabWidgetDiag");
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("IDS_TAB_DEVICE"));
    QPushButton* refresh = m_pHost->findChild<QPushButton*>("DiagnosticsUIPlugin_pushButtonRefresh");
    QVERIFY(refresh);
    refresh->click();
    QCOMPARE(deviceTabValue("Device name") == kUnknown, !available);
    QCOMPARE(deviceTabValue("IMEI") == kUnknown, !available);
    QVERIFY(deviceTabValue("Software version") != kUnknown);
    QCOMPARE(m_pPlugin->Notify(4100, 0, 0), 0);
    drain();
    QVERIFY(m_pHost->findChildren<ExtendDialog*>().isEmpty());
    if (cdma)
        useProfile("cdma");
}

void tst_Lifecycle::tortureOpenClose()
{
    QFETCH(QString, profile);
    QFETCH(int, firstLastEvent);
    QFETCH(bool, firstAvailable);
    QFETCH(int, secondLastEvent);
    QFETCH(bool, secondAvailable);
    const bool cdma = profile == "cdma";
    useProfile(profile);

    const int callbacksBefore = SimDevice_RegisteredCallbackCount();
    m_pPlugin = new DiagnosticsUIPlugin;
    QCOMPARE(m_pPlugin->Init(), 1);
    QVERIFY(SimDevice_RegisteredCallbackCount() > callbacksBefore);

    EventStorm storm;
    storm.start();
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        for (ClosePath path : kPaths) {
            openAndClose(path, cdma);
            if (QTest::currentTestFailed()) {
                storm.stop(firstLastEvent);
                QFAIL(qPrintable(QStringLiteral("cycle %1 path %2").arg(cycle).arg(int(path))));
            }
        }
    }
    storm.stop(firstLastEvent);
    QVERIFY(storm.fired() > kCycles);
    SimDevice_WaitIdle();
    drain();
    checkAvailability(cdma, firstAvailable);
    if (QTest::currentTestFailed())
        return;

    EventStorm second;
    second.start();
    while (second.fired() < 1000)
        drain();
    second.stop(secondLastEvent);
    SimDevice_WaitIdle();
    drain();
    checkAvailability(cdma, secondAvailable);
    if (QTest::currentTestFailed())
        return;

    // The host's teardown; the library calls nothing once the registration is withdrawn.
    m_pPlugin->UnSDKRegisterEvent();
    QCOMPARE(SimDevice_RegisteredCallbackCount(), callbacksBefore);
    m_pPlugin->OnDestroy();
    delete m_pPlugin;
    m_pPlugin = nullptr;
    SimDevice_FireEvent(6601);
    SimDevice_WaitIdle();
    drain();
    QVERIFY(m_pHost->findChildren<QWidget*>().isEmpty());
}

void tst_Lifecycle::saveInterruptedByHost_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<HostAction>("action");
    QTest::addColumn<bool>("atOverwriteQuestion");

    const struct
    {
        const char* name;
        HostAction action;
        bool atOverwrite;
    } cases[] = {
        {"Notify", HostAction::Notify, false},
        {"Notify, then OnDestroy", HostAction::NotifyThenOnDestroy, false},
        {"second ShowWindow", HostAction::SecondShowWindow, false},
        {"host window deleted", HostAction::HostWindowDeleted, false},
        {"host teardown", HostAction::Teardown, false},
        {"Notify at the overwrite question", HostAction::Notify, true},
        {"host window deleted at the overwrite question", HostAction::HostWindowDeleted, true},
    };
    for (const char* profile : {"lte", "cdma"}) {
        for (const auto& c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(profile, c.name))) << profile << c.action << c.atOverwrite;
    }
}

void tst_Lifecycle::saveInterruptedByHost()
{
    QFETCH(QString, profile);
    QFETCH(HostAction, action);
    QFETCH(bool, atOverwriteQuestion);
    const bool cdma = profile == "cdma";
    useProfile(profile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("report.txt");
    const QByteArray oldReport = "an earlier report\n";
    if (atOverwriteQuestion) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(oldReport);
    }

    m_pPlugin = new DiagnosticsUIPlugin;
    QCOMPARE(m_pPlugin->Init(), 1);
    QVERIFY(showWindow());
    QPointer<ExtendDialog> frame = newestFrame();
    QVERIFY(frame);
    QPointer<QPushButton> save = frame->findChild<QPushButton*>(cdma ? "DiagnosticsUIPlugin_pushButtonCdmaSave"
                                                                     : "DiagnosticsUIPlugin_pushButtonSave");
    QVERIFY(save);

    QList<HostMessageRecord> boxes;
    HostCore::setMessageSink([&boxes](const HostMessageRecord& record) { boxes << record; });
    HostDuringSave host(path, atOverwriteQuestion, [this, action] {
        switch (action) {
        case HostAction::Notify:
            m_pPlugin->Notify(4100, 0, 0);
            break;
        case HostAction::NotifyThenOnDestroy:
            m_pPlugin->Notify(4100, 0, 0);
            m_pPlugin->OnDestroy();
            break;
        case HostAction::SecondShowWindow:
            QVERIFY(showWindow());
            break;
        case HostAction::HostWindowDeleted:
            delete m_pHost;
            m_pHost = nullptr;
            break;
        case HostAction::Teardown:
            m_pPlugin->Notify(4100, 0, 0);
            m_pPlugin->UnSDKRegisterEvent();
            m_pPlugin->OnDestroy();
            delete m_pPlugin;
            m_pPlugin = nullptr;
            break;
        }
    });
    save->click();
    drain();
    HostCore::setMessageSink(nullptr);

    QVERIFY(host.acted());
    QVERIFY2(!host.fileDialogLingered(), "the file dialog stayed open after its dialog went");
    QVERIFY(frame.isNull());
    // The export was abandoned: no report, no box, the earlier file whole, no stray temporary file.
    QCOMPARE(boxes.size(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), atOverwriteQuestion ? QStringList{"report.txt"} : QStringList());
    if (atOverwriteQuestion) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), oldReport);
    }
    const int dialogsLeft = action == HostAction::SecondShowWindow ? 1 : 0;
    if (m_pHost)
        QCOMPARE(m_pHost->findChildren<ExtendDialog*>().size(), dialogsLeft);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<QFileDialog*>(window), "a file dialog was left behind");
}

QTEST_MAIN(tst_Lifecycle)
#include "tst_lifecycle.moc"
