// diagnostics-host's answers to Save on its own: the file dialog it answers must hold no folder watch.
// Closing an inotify instance that held one waits for the kernel to release its marks, which made up a
// third of a whole export; the plain dialog shows that the count below sees a watch where there is one.
#include <QtTest>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include "ExportDriver.h"

namespace
{
// The inotify watches this process holds: the kernel lists each as an "inotify wd:" line in the
// fdinfo of the instance holding it.
int inotifyWatches()
{
    int watches = 0;
    const QDir fdInfo(QStringLiteral("/proc/self/fdinfo"));
    const QStringList fds = fdInfo.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& fd : fds) {
        QFile info(fdInfo.filePath(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = info.readAll().split('\n');
        for (const QByteArray& line : lines)
            watches += line.startsWith("inotify wd:") ? 1 : 0;
    }
    return watches;
}
}

class tst_ExportDriver : public QObject
{
    Q_OBJECT

private slots:
    void fileDialogWatchesNoFolder_data();
    void fileDialogWatchesNoFolder();
};

void tst_ExportDriver::fileDialogWatchesNoFolder_data()
{
    QTest::addColumn<bool>("driven");
    QTest::addColumn<bool>("watched");

    QTest::newRow("answered by the driver") << true << false;
    QTest::newRow("left to a person") << false << true;
}

void tst_ExportDriver::fileDialogWatchesNoFolder()
{
    QFETCH(bool, driven);
    QFETCH(bool, watched);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("report.txt"));
    ExportDriver driver(path);
    if (driven)
        driver.start();
    QCOMPARE(inotifyWatches(), 0);

    QFileDialog dialog(nullptr, QString(), folder.path(), QStringLiteral("Text Files (*.txt)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    QCOMPARE(inotifyWatches() > 0, watched);

    if (driven) {
        // Still answered as before: the name typed, the dialog accepted.
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedFiles(), QStringList{path});
        QCOMPARE(inotifyWatches(), 0);
    }
}

QTEST_MAIN(tst_ExportDriver)
#include "tst_exportdriver.moc"
