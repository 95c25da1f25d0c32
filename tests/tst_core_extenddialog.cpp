// Tests of the host dialog frame: its content and the one close report per close, on every path.
#include "host/ExtendDialog.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>
#include <QtTest>

// The ways a frame gets closed.
enum ClosePath
{
    CloseCall,
    WindowCloseButton,
    EscapeKey,
    RejectCall,
    AcceptCall,
    DoneCall
};
// Lets ClosePath be used as a test data column and fetched with QFETCH.
Q_DECLARE_METATYPE(ClosePath)

namespace
{

// The frame must have been shown first: windowHandle() is null until the native window exists, and
// Escape reaches reject() through the key handling of QDialog.
void closeBy(ExtendDialog* frame, ClosePath path)
{
    switch (path) {
    case CloseCall:
        frame->close();
        break;
    case WindowCloseButton:
        // What the window manager's close button delivers: a close request to the native window.
        frame->windowHandle()->close();
        break;
    case EscapeKey:
        QTest::keyClick(frame, Qt::Key_Escape);
        break;
    case RejectCall:
        frame->reject();
        break;
    case AcceptCall:
        frame->accept();
        break;
    case DoneCall:
        // done() is virtual, so a call through QDialog still reaches an override. The result 7 is
        // neither Rejected (0) nor Accepted (1), so the report may not depend on those two.
        static_cast<QDialog*>(frame)->done(7);
        break;
    }
}

// Without a parent the caller owns the frame and must delete it or set WA_DeleteOnClose, or
// cleanup() fails on the window left over. The label becomes a child of the frame.
ExtendDialog* newFrame(QWidget* parent = nullptr)
{
    auto* frame = new ExtendDialog(parent, Qt::WindowCloseButtonHint, WIDGET_TYPE_DIALOG);
    frame->AddMainWidget(new QLabel(QStringLiteral("content")));
    return frame;
}

} // namespace

// Pins down when dlgCloseEvent is emitted: once for each time a shown frame goes away, whether it
// is closed or destroyed while visible. Closing a frame that is already closed, or deleting it,
// adds no report, and showing it again makes the next close count.
class tst_CoreExtendDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void holdsTheMainWidgetWithoutMargins();
    void closePathsReportOnce_data();
    void closePathsReportOnce();
    void acceptInsideExecReportsOnceAndDeletes();
    void reshownFrameReportsEachClose();
    void frameDestroyedWithItsParentReportsOnce();
};

void tst_CoreExtendDialog::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void tst_CoreExtendDialog::holdsTheMainWidgetWithoutMargins()
{
    ExtendDialog frame(nullptr, Qt::WindowCloseButtonHint, WIDGET_TYPE_DIALOG);
    auto* content = new QLabel(QStringLiteral("content"));
    frame.AddMainWidget(content);
    frame.setWindowTitle(QStringLiteral("Diagnostics"));
    frame.changeSize(QSize(320, 210));
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    QCOMPARE(content->parentWidget(), &frame);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Diagnostics"));
    QVERIFY(frame.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(frame.size(), QSize(320, 210));
    // Equal rectangles mean no margins: the content has to fill 0, 0, 320, 210. A margin of 9
    // would give 9, 9, 302, 192 instead.
    QCOMPARE(content->geometry(), frame.rect());
}

void tst_CoreExtendDialog::closePathsReportOnce_data()
{
    QTest::addColumn<ClosePath>("path");
    QTest::addColumn<bool>("deleteOnClose");
    const struct
    {
        const char* name;
        ClosePath path;
    } paths[] = {{"close()", CloseCall},   {"window close button", WindowCloseButton}, {"Escape", EscapeKey},
                 {"reject()", RejectCall}, {"accept()", AcceptCall},                  {"done()", DoneCall}};
    // Six paths, each with and without deletion on close, make twelve rows.
    for (const auto& path : paths) {
        QTest::addRow("%s, deleted on close", path.name) << path.path << true;
        QTest::addRow("%s, kept", path.name) << path.path << false;
    }
}

void tst_CoreExtendDialog::closePathsReportOnce()
{
    QFETCH(ClosePath, path);
    QFETCH(bool, deleteOnClose);
    ExtendDialog* frame = newFrame();
    frame->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    QPointer<ExtendDialog> guard(frame);
    QSignalSpy closed(frame, &ExtendDialog::dlgCloseEvent);
    QVERIFY(closed.isValid());
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));

    closeBy(frame, path);
    // Checked without running the event loop in between, so the report must come during the close
    // itself and not be queued.
    QCOMPARE(closed.count(), 1);
    // guard is tested first because frame may already be deleted, and then must not be touched.
    QVERIFY(guard.isNull() || !frame->isVisible());

    if (deleteOnClose) {
        QTRY_VERIFY(guard.isNull());
    } else {
        // A second close of a closed frame, and its deletion, are not new closes.
        QTest::qWait(20);
        // The short wait gives an unwanted deferred deletion time to happen before this check.
        QVERIFY(!guard.isNull());
        frame->close();
        delete frame;
    }
    QCOMPARE(closed.count(), 1);
}

void tst_CoreExtendDialog::acceptInsideExecReportsOnceAndDeletes()
{
    ExtendDialog* frame = newFrame();
    frame->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ExtendDialog> guard(frame);
    QSignalSpy closed(frame, &ExtendDialog::dlgCloseEvent);
    // Queued before exec(), which blocks; the timer fires in the event loop of exec() and ends it.
    QTimer::singleShot(0, frame, &QDialog::accept);
    // QDialog::exec() switches WA_DeleteOnClose off while it runs and does the deletion itself, so
    // this is a different route from the one in closePathsReportOnce(). Afterwards only guard and
    // the spy may be used, not frame.
    QCOMPARE(frame->exec(), int(QDialog::Accepted));
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(closed.count(), 1);
}

void tst_CoreExtendDialog::reshownFrameReportsEachClose()
{
    ExtendDialog* frame = newFrame();
    QSignalSpy closed(frame, &ExtendDialog::dlgCloseEvent);
    frame->show();
    frame->reject();
    QCOMPARE(closed.count(), 1);
    frame->show();
    frame->close();
    QCOMPARE(closed.count(), 2);
    // The frame is already hidden here, so its destruction must leave the count at 2.
    delete frame;
    QCOMPARE(closed.count(), 2);
}

void tst_CoreExtendDialog::frameDestroyedWithItsParentReportsOnce()
{
    auto* window = new QWidget;
    ExtendDialog* frame = newFrame(window);
    QSignalSpy closed(frame, &ExtendDialog::dlgCloseEvent);
    window->show();
    frame->show();
    // The frame is still visible and was never closed, so the single report has to come while it
    // is being destroyed as a child of window. The spy keeps its count after the frame is gone.
    delete window;
    QCOMPARE(closed.count(), 1);
}

QTEST_MAIN(tst_CoreExtendDialog)
#include "tst_core_extenddialog.moc"
