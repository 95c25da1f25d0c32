// Export of the network diagnostics dialog: the file layout (golden files), the network rule, the
// Save button with its file dialog, both message boxes, and failures that must keep the old file.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopedPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>


#include <sys/stat.h>
#include <unistd.h>

#include "DiagnosticsUIPlugin.h"
#include "FileSizeLimit.h"
#include "LogCapture.h"
#include "SimDevice.h"
#include "host/ExtendDialog.h"
#include "MessageBoxCheck.h"
#include "PluginLifetime.h"
#include "tst_uiplugin_session.h"

namespace
{
// An unopenable file gives a marker text instead of an empty array, so a missing report never
// compares equal to an empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// Truncates, so the file holds exactly content afterwards, and the QFile destructor closes it
// before the caller goes on. The macros return from this helper only: a failed write is recorded
// against the test, but the calling test keeps running.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// With followLink false, lstat describes the link itself rather than its target, which is the only
// way to see that a name is still a symbolic link.
struct stat statOf(const QString& path, bool followLink = true)
{
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if (followLink)
        ::stat(name.constData(), &status);
    else
        ::lstat(name.constData(), &status);
    return status;
}

// The unprivileged account a test run as root borrows to meet a folder it cannot write to.
const uid_t kNobody = 65534;

// Ten lines against the eight of a new report, so any old text that survives an export shows up
// when the whole file is compared.
const QByteArray kOldReport = "An earlier report the person wants to keep.\nIt has more lines than the new one.\n"
                              "line 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10\n";
}

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data. init and cleanup run around every data row, so each row gets its own empty folder. A test
// builds its own PluginHarness as a local, which is therefore gone before cleanup runs.
class tst_NetworkDialogExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportFile_data();
    void exportFile();
    void saveThroughFileDialog();
    void saveCancelled();
    void saveNeverWritesWildcardName_data();
    void saveNeverWritesWildcardName();
    void saveOverExistingReplacesWhole();
    void exportFailure_data();
    void exportFailure();
    void exportKeepsFileIdentity_data();
    void exportKeepsFileIdentity();
    void exportKeepsFileMode_data();
    void exportKeepsFileMode();

private:
    void checkBox(const HostMessageRecord& record, PluginHarness& harness, bool success, bool translated = false);
    QPushButton* saveButton(PluginHarness& harness);

    // Held by pointer so that each row can replace it; destroying the QTemporaryDir removes the
    // folder with its contents.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_NetworkDialogExport::init()
{
    // Translations outlive a single test, so they are dropped here as well as in cleanup; checkBox
    // expects the bare IDS_ keys unless a row loads them itself.
    HostCore::unloadTranslations();
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void tst_NetworkDialogExport::cleanup()
{
    HostCore::unloadTranslations();
    PluginLifetime::releaseSingletons();
    m_dir.reset();
    // QTRY_VERIFY keeps the event loop turning while it waits, which lets deferred deletions
    // finish. A window left over from one row would otherwise be around during the next one.
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

QPushButton* tst_NetworkDialogExport::saveButton(PluginHarness& harness)
{
    return harness.find<QPushButton*>("DiagnosticsUIPlugin_pushButtonSave");
}

// Compares one recorded box with the expected parent, caption and text. Without translations the
// boxes show the string keys themselves; with them, the German wording. For example, success false
// and translated true expects "Fehler" and "Bericht nicht gespeichert.". Failures go through the
// same information box check as successes.
void tst_NetworkDialogExport::checkBox(const HostMessageRecord& record, PluginHarness& harness, bool success,
                                       bool translated)
{
    QString caption = success ? QStringLiteral("IDS_PROMPT_CAPTION") : QStringLiteral("IDS_ERROR_CAPTION");
    QString text = success ? QStringLiteral("IDS_EXPORTSUCCESS_PROMPT") : QStringLiteral("IDS_EXPORTFAILURE_PROMPT");
    if (translated) {
        caption = success ? QStringLiteral("Hinweis") : QStringLiteral("Fehler");
        text = success ? QStringLiteral("Bericht gespeichert.") : QStringLiteral("Bericht nicht gespeichert.");
    }
    MessageBoxCheck::checkInformationBox(record, harness.find<QWidget*>("DiagnosticsUIPlugin_widgetDiagnostic"),
                                         caption, text);
}

// The last row shares its golden file with the first, so a device reported away must give byte for
// byte the same report as one that is present.
void tst_NetworkDialogExport::exportFile_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<bool>("deviceAway");
    QTest::addColumn<QString>("golden");

    QTest::newRow("LTE") << "lte" << false << false << "export-lte.ref";
    QTest::newRow("WCDMA") << "wcdma" << false << false << "export-wcdma.ref";
    QTest::newRow("no service") << "noservice" << false << false << "export-noservice.ref";
    QTest::newRow("translated, UTF-8") << "lte" << true << false << "export-lte-de.ref";
    // The export asks the device whatever the availability flag says.
    QTest::newRow("device reported away") << "lte" << false << true << "export-lte.ref";
}

void tst_NetworkDialogExport::exportFile()
{
    QFETCH(QString, profile);
    QFETCH(bool, translated);
    QFETCH(bool, deviceAway);
    QFETCH(QString, golden);
    // Loaded before the harness is built, so the plugin and its window start with the translated
    // texts already in place.
    if (translated)
        QVERIFY(PluginFixture::loadTranslations());
    PluginHarness harness("config-export", profile);
    QVERIFY(harness.showWindow());
    // The card wording retitled the first page; the file still uses the configured key.
    QCOMPARE(harness.find<QTabWidget*>("DiagnosticsUIPlugin_tabWidgetDiag")->tabText(0), QStringLiteral("Card"));
    if (deviceAway) {
        // The capture has to exist before the event is fired, or the log line could pass unseen.
        // Waiting for the simulator to be idle is not enough by itself: QTRY_VERIFY also runs the
        // event loop until the plugin has logged the call, so the export below starts in the away
        // state.
        LogCapture log;
        SimDevice_FireEvent(6601);
        SimDevice_WaitIdle();
        QTRY_VERIFY(log.contains("onDeviceUnavailable: called"));
    }
    MessageLog messages;
    const QString path = m_dir->filePath("report.txt");
    // Calls the export directly, without the file dialog. On success saveToFile returns 0 and a
    // success box is shown, which is why one record is expected below; exportFailure covers the
    // other outcome.
    QCOMPARE(harness.plugin()->saveToFile(path), 0);

    const QByteArray written = readFile(path);
    // The marker that readFile returns for an unreadable file has no line break, so the count of 8
    // that follows also proves that a real report was read.
    QCOMPARE(written, readFile(PluginFixture::dataPath(golden)));
    // Two shown tabs of two kept rows: title, row, row, empty line, twice.
    QCOMPARE(written.count('\n'), 8);
    // The file is plain UTF-8 without a byte order mark, and its lines end in a bare line feed.
    // Both hold for the translated row too.
    QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!written.contains('\r'));
    QCOMPARE(messages.records.size(), 1);
    checkBox(messages.records.first(), harness, true, translated);
}

void tst_NetworkDialogExport::saveThroughFileDialog()
{
    PluginHarness harness("config-export", "lte");
    QVERIFY(harness.showWindow());
    MessageLog messages;
    const QString path = m_dir->filePath("report.txt");
    // Set up before the click, because the answer must be ready when the dialog opens; answered()
    // then confirms that the dialog really came up and took it.
    SaveDialogDriver driver(path);
    saveButton(harness)->click();
    QVERIFY(driver.answered());
    QCOMPARE(driver.seenParent(), harness.find<QWidget*>("DiagnosticsUIPlugin_widgetDiagnostic"));
    QCOMPARE(driver.seenDirectory(), QDir::homePath());
    QCOMPARE(driver.seenFilters(), QStringList({"Text Files (*.txt)"}));
    QCOMPARE(readFile(path), readFile(PluginFixture::dataPath("export-lte.ref")));
    QCOMPARE(messages.records.size(), 1);
    checkBox(messages.records.first(), harness, true);
}

void tst_NetworkDialogExport::saveNeverWritesWildcardName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("the filter's pattern") << "*.txt";
    QTest::newRow("a question mark") << "report?.txt";
    QTest::newRow("a star without suffix") << "rep*";
    QTest::newRow("a plain name") << "report.txt";
}

void tst_NetworkDialogExport::saveNeverWritesWildcardName()
{
    QFETCH(QString, typed);
    // Tells the rows apart: the first three contain a star or a question mark and need a second
    // answer, while "report.txt" is accepted at once and must not be asked about again.
    const bool wildcard = typed.contains('*') || typed.contains('?');
    PluginHarness harness("config-export", "lte");
    QVERIFY(harness.showWindow());
    MessageLog messages;
    // Answers are given in order, one per dialog. For "rep*" the first answer is the refused name
    // and the second is report.txt in the same folder.
    QStringList answers {m_dir->filePath(typed)};
    if (wildcard)
        answers.append(m_dir->filePath("report.txt"));
    // The suggested name carries the current minute, which may change during the click. With 10:59
    // before and 11:00 after, either "1059" or "1100" at the end of the stamp is accepted.
    const QDateTime before = QDateTime::currentDateTime();
    SaveDialogDriver driver(answers);
    saveButton(harness)->click();
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(driver.answered());

    // The first question starts at home with a name that can be saved as it is, dated now.
    const QStringList names = driver.seenNames();
    // One name is recorded per dialog, so this checks the number of questions: two for a wildcard
    // name, one for the plain name.
    QCOMPARE(names.size(), answers.size());
    QCOMPARE(driver.seenDirectories().first(), QDir::homePath());
    const QString stamp = QStringLiteral("diagnostics-%1.txt");
    QVERIFY2(names.first() == stamp.arg(before.toString("yyyy-MM-dd-HHmm"))
                 || names.first() == stamp.arg(after.toString("yyyy-MM-dd-HHmm")),
             qPrintable(names.first()));
    // A name holding a wildcard asks again in the same folder; only the real name is written.
    if (wildcard) {
        // The second dialog opens in the folder the person had chosen, not at home again, and
        // suggests a dated name instead of repeating the refused one.
        QCOMPARE(driver.seenDirectories().last(), m_dir->path());
        QVERIFY(names.last().startsWith("diagnostics-"));
    }
    // Star and question mark are legal in Unix file names, so a wrongly written "*.txt" would
    // appear in this listing. Hidden entries are included to catch leftover dot files as well.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList({"report.txt"}));
    QCOMPARE(readFile(m_dir->filePath("report.txt")), readFile(PluginFixture::dataPath("export-lte.ref")));
    QCOMPARE(messages.records.size(), 1);
    checkBox(messages.records.first(), harness, true);
}

void tst_NetworkDialogExport::saveCancelled()
{
    PluginHarness harness("config-export", "lte");
    QVERIFY(harness.showWindow());
    MessageLog messages;
    // Started after the window is shown, so device calls made while opening it do not count. The
    // zero checked at the end means that a cancelled save does not ask the device for this
    // information at all.
    CallTrace trace;
    SaveDialogDriver driver(QString(), SaveDialogDriver::Answer::Cancel);
    saveButton(harness)->click();
    QVERIFY(driver.answered());
    QVERIFY(messages.records.isEmpty());
    QVERIFY(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QCOMPARE(trace.count("DevSrv_GetImeiInfo"), 0);
}

// Goes through the dialog with a name that already exists, so the overwrite question has to appear
// and be confirmed. The result must equal the golden file exactly, with no tail of the old report
// and no helper file beside it.
void tst_NetworkDialogExport::saveOverExistingReplacesWhole()
{
    PluginHarness harness("config-export", "wcdma");
    QVERIFY(harness.showWindow());
    const QString path = m_dir->filePath("report.txt");
    writeFile(path, kOldReport);
    MessageLog messages;
    SaveDialogDriver driver(path);
    saveButton(harness)->click();
    QVERIFY(driver.overwriteConfirmed());
    QCOMPARE(readFile(path), readFile(PluginFixture::dataPath("export-wcdma.ref")));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({"report.txt"}));
    QCOMPARE(messages.records.size(), 1);
    checkBox(messages.records.first(), harness, true);
}

void tst_NetworkDialogExport::exportFailure_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("translated");
    QTest::newRow("missing directory") << false << false;
    QTest::newRow("full disk") << true << false;
    QTest::newRow("full disk, translated") << true << true;
}

void tst_NetworkDialogExport::exportFailure()
{
    QFETCH(bool, fullDisk);
    QFETCH(bool, translated);
    if (translated)
        QVERIFY(PluginFixture::loadTranslations());
    PluginHarness harness("config-export", "lte");
    QVERIFY(harness.showWindow());
    // The folder "missing" is never created, so that row fails because there is nowhere to put the
    // file. The full disk rows use a valid path and fail while writing.
    const QString path = fullDisk ? m_dir->filePath("report.txt") : m_dir->filePath("missing/report.txt");
    // Written before any size limit is in force, since the old report must be there in full for
    // the later comparison.
    if (fullDisk)
        writeFile(path, kOldReport);
    // Taken after the old report is written: it holds report.txt in the full disk rows and is
    // empty for the missing directory.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    MessageLog messages;
    {
        SaveDialogDriver driver(path);
        // The limit lives only as long as this block, so the checks that follow run without it. It
        // stays null for the missing directory, which needs no limit to fail.
        QScopedPointer<FileSizeLimit> limit(fullDisk ? new FileSizeLimit(16) : nullptr);
        if (limit)
            QVERIFY(limit->active());
        saveButton(harness)->click();
        QVERIFY(driver.answered());
    }
    QCOMPARE(messages.records.size(), 1);
    checkBox(messages.records.first(), harness, false, translated);

    // The direct call reports the file error itself and shows no box of its own.
    {
        // The earlier limit ended with its block, so a new one is needed for the second attempt.
        // Both causes of failure must give the same result, 3.
        QScopedPointer<FileSizeLimit> limit(fullDisk ? new FileSizeLimit(16) : nullptr);
        QCOMPARE(harness.plugin()->saveToFile(path), 3);
    }
    // Still the one box from the click. The failure box therefore belongs to the Save button's
    // path, not to saveToFile.
    QCOMPARE(messages.records.size(), 1);

    // A failed export leaves the person's folder as it was: the old report whole, no stray files.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    if (fullDisk)
        QCOMPARE(readFile(path), kOldReport);
    else
        QVERIFY(!QFile::exists(path));
}

void tst_NetworkDialogExport::exportKeepsFileIdentity_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("second hard link") << "hard link";
    QTest::newRow("writable file in a folder the writer cannot write to") << "locked folder";
    QTest::newRow("a person's file exported by root") << "other owner";
    QTest::newRow("through a symbolic link") << "symbolic link";
}

// Each kind prepares report.txt so that writing a new file and renaming it over the old one would
// either be impossible or leave a visible change. The state is recorded, the export runs, and
// owner, group, link count and content are compared.
void tst_NetworkDialogExport::exportKeepsFileIdentity()
{
    QFETCH(QString, kind);
    const bool root = ::geteuid() == 0;
    if ((kind == "other owner") && !root)
        QSKIP("only root can give the file to another owner");
    PluginHarness harness("config-export", "lte");
    QVERIFY(harness.showWindow());
    MessageLog messages;

    const QString path = m_dir->filePath("report.txt");
    writeFile(path, kOldReport);
    // Only a name at this point; the file is created just for the two link kinds, and the other
    // kinds never use it.
    const QString other = m_dir->filePath(kind == "hard link" ? "copy.txt" : "link.txt");
    // Both names now share one inode with a link count of 2. Replacing report.txt by a rename
    // would leave copy.txt with the old text and drop the count to 1.
    if (kind == "hard link")
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    if (kind == "symbolic link")
        QVERIFY(QFile::link(path, other));
    if (kind == "other owner")
        QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    const bool locked = kind == "locked folder";
    if (locked) {
        // The file gets mode 0666 and the folder 0555. Anyone may change the content of
        // report.txt, but an ordinary account cannot create or rename anything beside it, so the
        // export can only succeed by writing into the existing file.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther));
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                         | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                         | QFileDevice::ReadOther | QFileDevice::ExeOther));
    }
    // Taken after the links, owner and modes are in place, so it records the prepared state and
    // not that of the freshly written file.
    const struct stat before = statOf(path);

    // Root writes anywhere: it meets the locked folder as an ordinary account does.
    if (locked && root)
        QCOMPARE(::seteuid(kNobody), 0);
    // The result is stored and compared later on purpose. A failing QCOMPARE returns at once,
    // which would leave the process running as kNobody and the folder locked for cleanup and the
    // following rows.
    const int result = harness.plugin()->saveToFile(kind == "symbolic link" ? other : path);
    if (locked && root)
        QCOMPARE(::seteuid(0), 0);
    // Write permission on the folder is needed again before QTemporaryDir can delete its contents.
    if (locked)
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner));
    QCOMPARE(result, 0);
    QCOMPARE(messages.records.size(), 1);

    // The same file, with the new report (a link's target is replaced whole, as a file of one's own).
    const struct stat after = statOf(path);
    if (kind != "symbolic link")
        QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_nlink, before.st_nlink);
    const QByteArray report = readFile(PluginFixture::dataPath("export-lte.ref"));
    QCOMPARE(readFile(path), report);
    if (kind == "hard link")
        QCOMPARE(readFile(other), report);
    // Checks the link without following it: the export must write through link.txt to its target
    // and not put a regular file in its place.
    if (kind == "symbolic link")
        QVERIFY(S_ISLNK(statOf(other, false).st_mode));
    // Two entries for the link kinds, one for the others, so a leftover temporary file would be
    // counted. QDir::System makes the listing include a symbolic link whose target is gone.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size(),
             kind == "hard link" || kind == "symbolic link" ? 2 : 1);
}

void tst_NetworkDialogExport::exportKeepsFileMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("read-only for all, 0444") << 0444;
    QTest::newRow("read-only for the owner, 0400") << 0400;
    QTest::newRow("group may read, 0640") << 0640;
    QTest::newRow("others may write, 0666") << 0666;
}

void tst_NetworkDialogExport::exportKeepsFileMode()
{
    QFETCH(int, mode);
    // 0200 is the owner's write bit. It is absent from 0444 and 0400, so those rows run only as
    // root, whom the mode does not stop; 0640 and 0666 run for every account.
    if (!(mode & 0200) && ::geteuid() != 0)
        QSKIP("only root may write over a read-only file");
    PluginHarness harness("config-export", "lte");
    QVERIFY(harness.showWindow());
    MessageLog messages;

    const QString path = m_dir->filePath("report.txt");
    writeFile(path, kOldReport);
    // chmod sets the mode exactly, whereas a newly created file is subject to the umask. With a
    // umask of 022, a file created as 0666 ends up as 0644, so the 0666 row shows whether the old
    // mode was really kept.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    const struct stat before = statOf(path);

    QCOMPARE(harness.plugin()->saveToFile(path), 0);
    QCOMPARE(messages.records.size(), 1);
    const struct stat after = statOf(path);
    // st_mode also holds the file type, which the mask removes: 0100640 for a regular file becomes
    // 0640. The set-id and sticky bits stay in the comparison and must be clear.
    QCOMPARE(int(after.st_mode & 07777), mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(readFile(path), readFile(PluginFixture::dataPath("export-lte.ref")));
}

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_NetworkDialogExport)
#include "tst_networkdialog_export.moc"
