// Tests of the host utility services: message boxes and their sink, settings, paths, placement.
#include "HostCore.h"
#include "host/CommonUtils.h"
#include "host/ExtendDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace
{

// Runs action on the message box once it is up (ShowMessage blocks until it is answered).
void whenMessageBoxShown(std::function<void(QMessageBox*)> action)
{
    // The zero timer fires only when an event loop runs, which is the one inside ShowMessage, so
    // this must be called before ShowMessage. The lambda holds its own copy of action, but
    // whatever action captured by reference must live until the box is answered.
    QTimer::singleShot(0, [action]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Falls back to searching the top-level widgets when the active modal widget is not a
        // message box. The assignment in the condition leaves box null if the search finds none.
        if (!box) {
            const auto widgets = QApplication::topLevelWidgets();
            for (QWidget* widget : widgets) {
                if ((box = qobject_cast<QMessageBox*>(widget)))
                    break;
            }
        }
        // On failure QVERIFY returns from this lambda only, so action is never given a null box.
        QVERIFY(box);
        action(box);
    });
}

// Sorted because the order of QMessageBox::buttons() need not be the order of the arguments to
// ShowMessage. Callers must sort the expected texts too.
QStringList buttonTexts(const QMessageBox* box)
{
    QStringList texts;
    const auto buttons = box->buttons();
    for (const QAbstractButton* button : buttons)
        texts.append(button->text());
    texts.sort();
    return texts;
}

} // namespace

// Each test and data row runs between init(), which loads the test translations, and cleanup(),
// which undoes what a test may have left behind: the sink, the translations, the two environment
// variables and open windows. A test that changes further process-wide state must have it reset
// there as well.
class tst_CoreCommonUtils : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sinkRecordsTheCallInsteadOfShowing();
    void messageBoxShowsTranslatedButtonsAndAnswersTheIndex_data();
    void messageBoxShowsTranslatedButtonsAndAnswersTheIndex();
    void messageBoxSurvivesItsParentClosing();
    void settingsComeFromTheProfile_data();
    void settingsComeFromTheProfile();
    void pluginLibraryPath();
    void moveCentre_data();
    void moveCentre();
};

void tst_CoreCommonUtils::init()
{
    QVERIFY(HostCore::loadTranslations(QStringLiteral(CORE_TEST_QM)));
}

void tst_CoreCommonUtils::cleanup()
{
    HostCore::setMessageSink(nullptr);
    HostCore::unloadTranslations();
    qunsetenv("DIAG_DEVICE_PROFILE");
    qunsetenv("DIAG_PLUGIN_LIBRARY_PATH");
    // Hidden windows count too, so this waits for destruction and not just for closing. The
    // retries run the event loop, which deferred deletions need.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_CoreCommonUtils::sinkRecordsTheCallInsteadOfShowing()
{
    QList<HostMessageRecord> records;
    // The sink refers to a local list, so it must not be called once this test has returned;
    // cleanup() removes it before the next test.
    HostCore::setMessageSink([&records](const HostMessageRecord& record) { records.append(record); });
    QWidget parent;
    // Gives dialog a non-null start value, so that finding it null afterwards proves ShowMessage
    // wrote to it.
    QDialog sentinel;
    QDialog* dialog = &sentinel;
    const int pressed = CommonUtils::ShowMessage(QMessageBox::Information, &parent, QStringLiteral("Caption"),
                                                 QStringLiteral("Saved"), QStringLiteral("IDS_OK"), QString(),
                                                 QStringLiteral("third"), true, Qt::WindowCloseButtonHint, &dialog,
                                                 QString(), true);
    QCOMPARE(pressed, 0);
    QCOMPARE(dialog, nullptr);
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows)
        QVERIFY(!qobject_cast<const QMessageBox*>(window));
    QCOMPARE(records.size(), 1);
    const HostMessageRecord& record = records.first();
    QCOMPARE(record.icon, QMessageBox::Information);
    QCOMPARE(record.parent, &parent);
    QCOMPARE(record.caption, QStringLiteral("Caption"));
    QCOMPARE(record.text, QStringLiteral("Saved"));
    // The sink sees what the caller passed: the key, untranslated.
    QCOMPARE(record.button0, QStringLiteral("IDS_OK"));
    QVERIFY(record.button1.isEmpty());
    QCOMPARE(record.button2, QStringLiteral("third"));
    QCOMPARE(record.modal, true);
    // QCOMPARE needs the same type on both sides, hence the single flag wrapped in
    // Qt::WindowFlags.
    QCOMPARE(record.flags, Qt::WindowFlags(Qt::WindowCloseButtonHint));
    QCOMPARE(record.dialogRequested, true);
    // Stricter than isEmpty(): the null string given by the caller must arrive as null.
    QVERIFY(record.detail.isNull());
    QCOMPARE(record.beep, true);
}

void tst_CoreCommonUtils::messageBoxShowsTranslatedButtonsAndAnswersTheIndex_data()
{
    QTest::addColumn<QStringList>("buttons");
    // Lists the expected buttons in argument order, because press is an index into this list as
    // well as the expected answer.
    QTest::addColumn<QStringList>("shownTexts");
    QTest::addColumn<int>("press");
    // IDS_OK has the text "Fine" in the test translations, while "Later" has none and is shown as
    // it is.
    const QStringList okLater{"IDS_OK", "Later", ""};
    QTest::newRow("key translated, first pressed") << okLater << QStringList{"Fine", "Later"} << 0;
    QTest::newRow("second pressed") << okLater << QStringList{"Fine", "Later"} << 1;
    QTest::newRow("third pressed") << QStringList{"A", "B", "C"} << QStringList{"A", "B", "C"} << 2;
    QTest::newRow("key without translation shows itself")
        << QStringList{"IDS_NOT_THERE", "", ""} << QStringList{"IDS_NOT_THERE"} << 0;
    QTest::newRow("no buttons gives an OK button") << QStringList{"", "", ""} << QStringList{"OK"} << 0;
}

void tst_CoreCommonUtils::messageBoxShowsTranslatedButtonsAndAnswersTheIndex()
{
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, shownTexts);
    QFETCH(int, press);
    QStringList seenTexts;
    QString seenCaption;
    QString seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    // Read while shownTexts is still in argument order, before the sort further down. For A, B, C
    // and press 2 this is "C".
    QString pressText = shownTexts.value(press);
    // Capturing locals by reference works because ShowMessage does not return before the box is
    // answered. The box is read before the click, since the click ends it.
    whenMessageBoxShown([&](QMessageBox* box) {
        seenTexts = buttonTexts(box);
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        const auto boxButtons = box->buttons();
        for (QAbstractButton* button : boxButtons) {
            if (button->text() == pressText)
                button->click();
        }
    });
    const int pressed = CommonUtils::ShowMessage(QMessageBox::Information, nullptr, QStringLiteral("Caption"),
                                                 QStringLiteral("Message"), buttons[0], buttons[1], buttons[2],
                                                 true, Qt::WindowCloseButtonHint, nullptr, QString(), false);
    shownTexts.sort();
    QCOMPARE(seenTexts, shownTexts);
    QCOMPARE(seenCaption, QStringLiteral("Caption"));
    QCOMPARE(seenText, QStringLiteral("Message"));
    QCOMPARE(seenIcon, QMessageBox::Information);
    QCOMPARE(pressed, press);
}

// The host may close the dialog (and so the box, its child) while the box waits for an answer.
void tst_CoreCommonUtils::messageBoxSurvivesItsParentClosing()
{
    // On the heap, because WA_DeleteOnClose makes the frame delete itself; guard turns null when
    // that happens.
    auto* frame = new ExtendDialog(nullptr, Qt::WindowCloseButtonHint, WIDGET_TYPE_DIALOG);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ExtendDialog> guard(frame);
    frame->show();
    whenMessageBoxShown([frame](QMessageBox*) { frame->close(); });
    const int pressed = CommonUtils::ShowMessage(QMessageBox::Information, frame, QStringLiteral("Caption"),
                                                 QStringLiteral("Message"), QStringLiteral("IDS_OK"), QString(),
                                                 QString(), true, Qt::WindowCloseButtonHint, nullptr, QString(),
                                                 false);
    // No button was pressed, so the answer is -1, which cannot be mistaken for the button indexes
    // 0 to 2.
    QCOMPARE(pressed, -1);
    QTRY_VERIFY(guard.isNull());
}

void tst_CoreCommonUtils::settingsComeFromTheProfile_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("present") << "plugins.json" << "version" << "9.8.7";
    QTest::newRow("absent member") << "plugins.json" << "language" << "";
    QTest::newRow("no Settings object") << "none.json" << "version" << "";
}

void tst_CoreCommonUtils::settingsComeFromTheProfile()
{
    QFETCH(QString, profile);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // The rows share one process, so the profile has to be looked up again on each call: "9.8.7"
    // from plugins.json must not linger when a later row names none.json.
    qputenv("DIAG_DEVICE_PROFILE", QByteArray(DIAG_TEST_DATA_DIR "/core/") + profile.toUtf8());
    // The second argument is not a fallback value: a setting that is absent must not come back as
    // "unused".
    QCOMPARE(CommonUtils::GetSettings(key, QStringLiteral("unused")), expected);
}

void tst_CoreCommonUtils::pluginLibraryPath()
{
    // Holds only while DIAG_PLUGIN_LIBRARY_PATH is unset. Once set, its value is returned as it
    // stands, even for a folder that need not exist.
    QCOMPARE(CommonUtils::GetPluginLibraryPath(), QDir(QStringLiteral(DIAG_STAGE_DIR)).canonicalPath());
    qputenv("DIAG_PLUGIN_LIBRARY_PATH", "/somewhere/else");
    QCOMPARE(CommonUtils::GetPluginLibraryPath(), QStringLiteral("/somewhere/else"));
}

void tst_CoreCommonUtils::moveCentre_data()
{
    QTest::addColumn<QRect>("parentGeometry");
    QTest::addColumn<bool>("atScreenEdge");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("over the parent") << QRect(100, 100, 400, 300) << false;
    // A default QRect is invalid, which moveCentre() takes as the sign to create no parent.
    QTest::newRow("without a parent, on the screen") << QRect() << false;
    // The parent starts 100 pixels before the right edge and is 300 wide, so its centre lies about
    // 50 pixels beyond the edge. A dialog 200 wide centred there would stick out by about 150, so
    // it has to be moved back until the right edges meet.
    QTest::newRow("parent at the screen edge keeps the dialog on screen")
        << QRect(screen.right() - 100, 100, 300, 200) << true;
}

void tst_CoreCommonUtils::moveCentre()
{
    QFETCH(QRect, parentGeometry);
    QFETCH(bool, atScreenEdge);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget parent;
    QRect target = screen;
    if (parentGeometry.isValid()) {
        parent.setGeometry(parentGeometry);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Taken from the shown window, not from parentGeometry, because the window manager may add
        // a frame or place the window elsewhere.
        target = parent.frameGeometry();
    }
    // Declared after parent and so destroyed before it; otherwise parent would try to delete a
    // child that lives on the stack.
    QDialog dialog(parentGeometry.isValid() ? &parent : nullptr);
    dialog.setFixedSize(200, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CommonUtils::MoveCentre(&dialog);
    const QRect placed = dialog.frameGeometry();
    // Only the horizontal position is limited by the edge in these rows, so the vertical centre
    // must match in all of them.
    QCOMPARE(placed.center().y(), target.center().y());
    if (atScreenEdge)
        QCOMPARE(placed.right(), screen.right());
    else
        QCOMPARE(placed.center().x(), target.center().x());
}

QTEST_MAIN(tst_CoreCommonUtils)
#include "tst_core_commonutils.moc"
