// End-to-end runs of the staged diagnostics-host: it loads the plugin, drives Save through the file
// dialog and the message box, and the exported file must match the golden file byte for byte.
#include "HostExport.h"

#include <QtTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include <unistd.h>

namespace
{
// Stands in for the output path in the rows of refusedInput_data(). QtTest calls a _data function
// before init() makes the work folder of the row, so a row cannot hold the real path;
// refusedInput() puts it in just before the run.
const char kOutMarker[] = "@OUT";

// Device profiles come from the examples in the source tree, so these runs also keep the shipped
// examples loadable and in step with the golden files.
QString device(const char* name)
{
    return QStringLiteral(DIAG_SOURCE_DIR "/examples/devices/") + QLatin1String(name);
}

// Golden files and the deliberately broken inputs share this folder. The path comes back whether
// or not the file exists; the absent.* rows of refusedInput_data() rely on that.
QString fixture(const char* name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/e2e/") + QLatin1String(name);
}

QString englishQm()
{
    return QStringLiteral(DIAG_STAGE_DIR "/translations/DiagnosisPlugin_en.qm");
}
}

// Each row starts the host as a process of its own, so no state of the plugin or its dialogs
// passes from one row to the next. What rows do share is m_home; the files they write go to
// m_work, which init() replaces for each row.
class tst_E2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void exportMatchesGolden_data();
    void exportMatchesGolden();
    void exportReplacesExistingFile();
    void exportToMissingFolderFails();
    void exportPathBytes_data();
    void exportPathBytes();
    void exportFailureSaysWhy_data();
    void exportFailureSaysWhy();
    void languageFromLocale_data();
    void languageFromLocale();
    void screenshotToMissingFolderFails();
    void standardErrorQuietUnlessVerbose_data();
    void standardErrorQuietUnlessVerbose();
    void version();
    void helpAndManualPageNameEverything();
    void refusedInput_data();
    void refusedInput();
    void profileThatNeverEndsRefused_data();
    void profileThatNeverEndsRefused();
    void screenshot_data();
    void screenshot();
    void screenshotFormatFollowsSuffix_data();
    void screenshotFormatFollowsSuffix();
    void deviceEventsArriveBeforeAction();
    void layoutFollowsTranslationLanguage();
    void minusMovedOnTabSwitchOnlyRightToLeft_data();
    void minusMovedOnTabSwitchOnlyRightToLeft();
    void runWithoutDisplayPrintsExport();

private:
    // Test functions start the host through here, with the environment they need.
    // exportPathBytes() is the exception: it has to pass raw bytes and starts its own process.
    HostRun runHost(const QStringList& arguments, const QProcessEnvironment& environment);
    HostRun runHost(const QStringList& arguments) { return runHost(arguments, baseEnvironment()); }
    QProcessEnvironment baseEnvironment() const;
    // Only valid once init() has run, as it goes through m_work; a _data function must not call
    // it. The name is read as Latin-1.
    QString outPath(const char* name) const { return m_work->filePath(QLatin1String(name)); }
    // Uses QCOMPARE, which on a mismatch returns from this function only. The test is marked as
    // failed, but the caller runs on to its next check.
    static void compareText(const QByteArray& actual, const QByteArray& expected);
    QImage screenshotOf(const QStringList& arguments, const char* name);

    // One home folder for the whole run, removed with the test object. Settings the host saves
    // there last from one run to the next.
    QTemporaryDir m_home;
    // Held by pointer because a QTemporaryDir cannot be pointed at a new folder; init() swaps in a
    // new object instead.
    std::unique_ptr<QTemporaryDir> m_work;
};

// A failure here makes QtTest skip every test function, so a host that was not staged is reported
// once, with the path looked for, and not once per row.
void tst_E2e::initTestCase()
{
    QVERIFY2(QFileInfo(HostExport::program()).isExecutable(), qPrintable(HostExport::program()));
    QVERIFY(m_home.isValid());
}

void tst_E2e::init()
{
    // Assigning the new folder destroys the old QTemporaryDir, which deletes its folder with the
    // files of the row before. Tests may therefore reuse names such as export.txt, and each row
    // starts with an empty folder.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
}

// Builds the environment from that of the test process, then takes out or fixes what would make
// the result depend on the machine. Tests that need something else start from this copy and change
// it.
QProcessEnvironment tst_E2e::baseEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A developer may have these DIAG_ variables set in the shell; left in place they would reach
    // the host beside the options of the row.
    environment.remove(QStringLiteral("DIAG_DEVICE_PROFILE"));
    environment.remove(QStringLiteral("DIAG_PLUGIN_LIBRARY_PATH"));
    environment.remove(QStringLiteral("DIAG_SIM_TRACE"));
    // The offscreen platform draws into memory, so dialogs and screenshots work on a machine
    // without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The file dialog starts in the home folder and keeps its history under the configuration folder.
    environment.insert(QStringLiteral("HOME"), m_home.path());
    // Setting HOME is not enough: an XDG_CONFIG_HOME inherited from the session would win over the
    // .config folder in it, and the runs would touch the user's own settings.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    // Without --lang the locale picks the language: every run starts from one that names none shipped.
    environment.remove(QStringLiteral("LC_ALL"));
    // LC_ALL and LC_MESSAGES outrank LANG, so LANG counts only once both are gone. C.UTF-8 names
    // no language, yet keeps UTF-8 as the encoding, the one the valid name in
    // exportPathBytes_data() is written in.
    environment.remove(QStringLiteral("LC_MESSAGES"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return environment;
}

HostRun tst_E2e::runHost(const QStringList& arguments, const QProcessEnvironment& environment)
{
    return HostExport::run(arguments, environment);
}

// Compares in three steps, from the most readable message to the strictest check: the lines both
// texts have, the number of lines, then the raw bytes.
void tst_E2e::compareText(const QByteArray& actual, const QByteArray& expected)
{
    // Line by line first, so a failure names the first line that differs.
    const QList<QByteArray> actualLines = actual.split('\n');
    // A text that ends in a newline gives an empty last piece: "a\nb\n" splits into "a", "b" and
    // "". A missing final newline thus shows up as a different number of pieces.
    const QList<QByteArray> expectedLines = expected.split('\n');
    // Stops at the end of the shorter text, so neither list is read past its end. Extra or missing
    // lines at the end are left to the size comparison below.
    for (int i = 0; i < qMin(actualLines.size(), expectedLines.size()); ++i)
        QCOMPARE(QString::fromUtf8(actualLines.at(i)), QString::fromUtf8(expectedLines.at(i)));
    QCOMPARE(actualLines.size(), expectedLines.size());
    // Still needed after the lines matched: fromUtf8() turns invalid bytes into replacement
    // characters, so two different broken sequences can look the same as text. Only the byte
    // comparison tells them apart.
    QCOMPARE(actual, expected);
}

void tst_E2e::exportMatchesGolden_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("golden");

    // Names the language in every row it makes, English unless told otherwise, so these rows do
    // not depend on the locale. Rows that need other options or no --lang are written out below.
    auto row = [&](const char* name, const char* profile, const char* golden, const char* language = "en") {
        QTest::newRow(name) << QStringList{QStringLiteral("--device"), device(profile), QStringLiteral("--lang"),
                                           QLatin1String(language)}
                            << fixture(golden);
    };
    row("lte", "lte.json", "lte.txt");
    row("wcdma", "wcdma.json", "wcdma.txt");
    row("tdscdma", "tdscdma.json", "tdscdma.txt");
    row("cdma", "cdma.json", "cdma.txt");
    row("cdma with a pseudo ESN", "cdma-pesn.json", "cdma-pesn.txt");
    row("failing device", "failing.json", "failing.txt");
    // Texts that fill their buffers without a NUL arrive cut at the buffer; codes out of range read Unknown.
    row("hostile device", "hostile.json", "hostile.txt");
    // A device with the library's radio functions gets the Radio tab: levels, carriers and cells.
    row("5G NSA device", "nr.json", "nr.txt");
    // Same profile as the row above with another language, so a difference between the two golden
    // files comes from the translation and not from the device.
    row("5G NSA device, German", "nr.json", "nr-de.txt", "de");
    // Labels and the texts the plugin translates follow the language; device values and minus signs do not,
    // whatever the layout direction.
    row("lte, German", "lte.json", "lte-de.txt", "de");
    row("cdma, German", "cdma.json", "cdma-de.txt", "de");
    row("lte, Arabic", "lte.json", "lte-ar.txt", "ar");
    row("cdma, Arabic", "cdma.json", "cdma-ar.txt", "ar");
    // Expects the same golden file as the plain Arabic row. Switching to tab 3 moves minus signs
    // on the screen, as minusMovedOnTabSwitchOnlyRightToLeft() shows, and the export must not pick
    // that up.
    QTest::newRow("lte, Arabic, minus signs moved on screen")
        << QStringList{QStringLiteral("--device"), device("lte.json"), QStringLiteral("--lang"), QStringLiteral("ar"),
                       QStringLiteral("--tab"), QStringLiteral("3")}
        << fixture("lte-ar.txt");
    // Names the English file itself in place of the language. There is no --lang here because the
    // host refuses the two options together.
    QTest::newRow("lte, translation file named")
        << QStringList{QStringLiteral("--device"), device("lte.json"), QStringLiteral("--translations"), englishQm()}
        << fixture("lte.txt");
    // With no options at all the result must still be lte.txt. That ties the built-in profile to
    // lte.json, and a locale that names no shipped language to English.
    QTest::newRow("built-in profile, English by default") << QStringList() << fixture("lte.txt");
    QTest::newRow("lte, text format named")
        << QStringList{QStringLiteral("--device"), device("lte.json"), QStringLiteral("--format"), QStringLiteral("text")}
        << fixture("lte.txt");
    // Selecting and refreshing a tab changes only what the dialog shows; the exported text has to
    // stay the same as without it.
    QTest::newRow("lte, after a refresh of the last tab")
        << QStringList{QStringLiteral("--device"), device("lte.json"), QStringLiteral("--tab"), QStringLiteral("3"),
                       QStringLiteral("--refresh")}
        << fixture("lte.txt");
    // The export reads the device afresh and ignores the availability the dialog shows.
    QTest::newRow("wcdma, device reported unavailable")
        << QStringList{QStringLiteral("--device"), device("wcdma.json"), QStringLiteral("--event"),
                       QStringLiteral("6601")}
        << fixture("wcdma.txt");
}

// Runs the host with the options of the row plus an export into the work folder, then checks the
// text before the exit status, so that a failure first names the line that differs.
void tst_E2e::exportMatchesGolden()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, golden);

    const QString out = outPath("export.txt");
    // arguments is the copy QFETCH made for this row, so appending to it leaves the table as it
    // was.
    const HostRun run = runHost(arguments << QStringLiteral("--export") << out);
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    const QByteArray expected = HostExport::readAll(golden);
    // An empty golden file would match an empty export, so it fails here, with its path, before
    // anything is compared.
    QVERIFY2(!expected.isEmpty(), qPrintable(golden));
    compareText(HostExport::readAll(out), expected);
    QVERIFY2(run.status == 0, run.describe().constData());
    QVERIFY(run.hostLines().isEmpty());
}

void tst_E2e::exportReplacesExistingFile()
{
    // The file dialog asks before replacing a file; the host answers Yes and the old content is gone.
    const QString out = outPath("existing.txt");
    QFile stale(out);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    // 32 bytes 200 times, 6400 bytes in all. If the host wrote over the start of a longer file
    // without cutting it, stale lines would stay behind the export and compareText() would report
    // them.
    stale.write(QByteArray("stale line of an earlier export\n").repeated(200));
    // Closing writes out what QFile still buffers, so the host finds the complete old file.
    stale.close();

    const HostRun run = runHost({QStringLiteral("--device"), device("lte.json"), QStringLiteral("--export"), out});
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    QVERIFY2(run.status == 0, run.describe().constData());
    compareText(HostExport::readAll(out), HostExport::readAll(fixture("lte.txt")));
}

// Status 1 means that the input was accepted but the action failed; input the host refuses ends
// with 2, as in refusedInput(). The difference is part of what scripts can rely on.
void tst_E2e::exportToMissingFolderFails()
{
    const QString out = m_work->filePath(QStringLiteral("missing/export.txt"));
    const HostRun run = runHost({QStringLiteral("--device"), device("lte.json"), QStringLiteral("--export"), out});
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    QVERIFY2(run.status == 1, run.describe().constData());
    QCOMPARE(run.hostLines().size(), 1);
    // The reason as the system gives it, not only that it failed.
    QVERIFY2(run.hostLines().first().endsWith(QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOENT))),
             run.describe().constData());
    QVERIFY(!QFileInfo::exists(out));
    // The host must not create the missing folder on its way to the failure, so the folder is
    // checked as well as the file.
    QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("missing"))));
}

void tst_E2e::exportPathBytes_data()
{
    QTest::addColumn<QByteArray>("name"); // as printf(1) writes it
    QTest::addColumn<QString>("written"); // the file that is there afterwards; empty: none
    QTest::addColumn<int>("status");

    // The doubled backslashes keep the octal escapes for printf. Octal 303 251 is C3 A9, the UTF-8
    // form of é, so the file must appear under exactly that name.
    QTest::newRow("UTF-8") << QByteArray("r\\303\\251.txt") << QStringLiteral("r\u00e9.txt") << 0;
    // Octal 377 376 is FF FE, and neither byte can occur in UTF-8. The host has to refuse the
    // argument and write nothing, not export under a name with replacement characters.
    QTest::newRow("not UTF-8") << QByteArray("r\\377\\376.txt") << QString() << 2;
}

void tst_E2e::exportPathBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, written);
    QFETCH(int, status);

    // QProcess passes text; the shell passes the bytes themselves, relative to the work folder.
    QProcess process;
    process.setProcessEnvironment(baseEnvironment());
    // The export path in this test is the bare name, so it is resolved against this folder, the
    // one listed afterwards.
    process.setWorkingDirectory(m_work->path());
    // The arguments after the script become $0, $1 and $2: the host, the profile and the escaped
    // name, which printf turns into bytes. With exec the host takes the place of the shell, so the
    // exit code and the error output read below are its own.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --device \"$1\" --export \"$(printf \"$2\")\""),
                   HostExport::program(), device("lte.json"), QString::fromLatin1(name)});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(process.exitCode() == status, err.constData());
    // Lists the whole folder and not just the expected name, so a file written under a wrongly
    // decoded name fails the comparison too.
    const QStringList files = QDir(m_work->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    // The refused bytes are shown as hexadecimal escapes, octal 377 as \xff, which keeps the
    // message printable. Just one newline in the whole error output means one line and nothing
    // else.
    if (status == 2) {
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.startsWith("diagnostics-host: argument 'r\\xff\\xfe.txt' is not valid text"), err.constData());
    }
}

void tst_E2e::exportFailureSaysWhy_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error");
    // @WORK is replaced in exportFailureSaysWhy(), as the work folder of the row does not exist
    // yet when this table is built.
    QTest::newRow("missing folder") << QStringLiteral("@WORK/missing/export.txt") << ENOENT;
    // Root passes every permission check there, yet the folder takes no new file.
    QTest::newRow("a folder of the kernel's") << QStringLiteral("/proc/r.txt") << ENOENT;
    // The codes in the /proc rows are those for a run as root; exportFailureSaysWhy() replaces
    // them for other users.
    QTest::newRow("a file of the kernel's") << QStringLiteral("/proc/version") << ENOENT;
}

void tst_E2e::exportFailureSaysWhy()
{
    QFETCH(QString, path);
    QFETCH(int, error);
    path.replace(QStringLiteral("@WORK"), m_work->path());
    // Without root the permission check comes first, so the reason to expect under /proc is
    // EACCES. The row in the work folder keeps ENOENT, since the user owns that folder.
    if (::geteuid() != 0 && path.startsWith(QStringLiteral("/proc/")))
        error = EACCES;
    const HostRun run = runHost({QStringLiteral("--device"), device("lte.json"), QStringLiteral("--export"), path});
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    QVERIFY2(run.status == 1, run.describe().constData());
    QCOMPARE(run.hostLines().size(), 1);
    // The message has to name the path as it was given and end in the system's text for the error,
    // so that a user learns both what failed and why.
    QVERIFY2(run.hostLines().first().contains(path), run.describe().constData());
    QVERIFY2(run.hostLines().first().endsWith(QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))),
             run.describe().constData());
}

// The rows follow the usual POSIX order: LC_ALL, then LC_MESSAGES, then LANG. An empty cell means
// that the variable is not set.
void tst_E2e::languageFromLocale_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("golden");

    QTest::newRow("LANG") << "" << "" << "de_DE.UTF-8" << "lte-de.txt";
    QTest::newRow("LC_MESSAGES before LANG") << "" << "ar_EG.UTF-8" << "de_DE.UTF-8" << "lte-ar.txt";
    // LC_ALL wins over the Arabic and the French value. Its country AT and the modifier @euro
    // match no shipped translation, so only de is left to decide and the German text comes out.
    QTest::newRow("LC_ALL before both, its language when the country is not shipped")
        << "de_AT@euro" << "ar_EG.UTF-8" << "fr_FR.UTF-8" << "lte-de.txt";
    QTest::newRow("a language not shipped") << "" << "" << "fr_FR.UTF-8" << "lte.txt";
    // The first variable set decides, even for a language not shipped.
    QTest::newRow("LC_ALL of a language not shipped") << "fr_FR.UTF-8" << "" << "de_DE.UTF-8" << "lte.txt";
    // C counts as a choice: the German LANG behind it is not looked at, and the export is in
    // English.
    QTest::newRow("the C locale") << "C" << "" << "de_DE.UTF-8" << "lte.txt";
    QTest::newRow("nothing set") << "" << "" << "" << "lte.txt";
}

void tst_E2e::languageFromLocale()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(QString, golden);

    QProcessEnvironment environment = baseEnvironment();
    // baseEnvironment() has already dropped LC_ALL and LC_MESSAGES but sets LANG. With that gone
    // too, the row alone decides which of the three exist.
    environment.remove(QStringLiteral("LANG"));
    const QList<QPair<QString, QString>> variables {
        {QStringLiteral("LC_ALL"), lcAll}, {QStringLiteral("LC_MESSAGES"), lcMessages}, {QStringLiteral("LANG"), lang}};
    for (const auto& variable : variables) {
        // Leaves the variable out altogether when the cell is empty, so the host sees it as unset
        // and not as set to nothing.
        if (!variable.second.isEmpty())
            environment.insert(variable.first, variable.second);
    }
    const QString out = outPath("export.txt");
    const HostRun run = runHost({QStringLiteral("--device"), device("lte.json"), QStringLiteral("--export"), out},
                                environment);
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    QVERIFY2(run.status == 0, run.describe().constData());
    compareText(HostExport::readAll(out), HostExport::readAll(fixture(qPrintable(golden))));
}

// Holds --screenshot to the same terms as an export: status 1, a single line with the path and the
// system's reason, and no folder created on the way.
void tst_E2e::screenshotToMissingFolderFails()
{
    const QString out = m_work->filePath(QStringLiteral("missing/dialog.png"));
    const HostRun run = runHost({QStringLiteral("--device"), device("lte.json"), QStringLiteral("--screenshot"), out});
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    QVERIFY2(run.status == 1, run.describe().constData());
    QCOMPARE(run.hostLines().size(), 1);
    QVERIFY2(run.hostLines().first().contains(out), run.describe().constData());
    QVERIFY2(run.hostLines().first().endsWith(QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOENT))),
             run.describe().constData());
    QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("missing"))));
}

void tst_E2e::standardErrorQuietUnlessVerbose_data()
{
    QTest::addColumn<QStringList>("options");
    // A null string stands for a variable that is not set, a string that is empty but not null for
    // one set to nothing. Both must keep the host quiet.
    QTest::addColumn<QString>("verboseVariable");
    QTest::addColumn<bool>("logged");

    QTest::newRow("default") << QStringList() << QString() << false;
    QTest::newRow("--verbose") << QStringList{QStringLiteral("--verbose")} << QString() << true;
    QTest::newRow("DIAG_VERBOSE=1") << QStringList() << QStringLiteral("1") << true;
    QTest::newRow("DIAG_VERBOSE=0") << QStringList() << QStringLiteral("0") << false;
    QTest::newRow("DIAG_VERBOSE empty") << QStringList() << QString(QLatin1String("")) << false;
}

void tst_E2e::standardErrorQuietUnlessVerbose()
{
    QFETCH(QStringList, options);
    QFETCH(QString, verboseVariable);
    QFETCH(bool, logged);

    QProcessEnvironment environment = baseEnvironment();
    // baseEnvironment() leaves this variable alone, so a value from the developer's shell would
    // otherwise decide the rows that set none.
    environment.remove(QStringLiteral("DIAG_VERBOSE"));
    // Tests for null and not for empty, or the row with an empty value would run without the
    // variable and repeat the default row.
    if (!verboseVariable.isNull())
        environment.insert(QStringLiteral("DIAG_VERBOSE"), verboseVariable);
    // Both dialogs, the file dialog and the message box run, so every source of output had its chance.
    for (const char* profile : {"lte.json", "cdma.json"}) {
        // Both profiles export to the same path, so the second run also meets the question about
        // replacing a file and must stay just as quiet there.
        const QString out = outPath("export.txt");
        const HostRun run = runHost(QStringList(options) << QStringLiteral("--device") << device(profile)
                                                        << QStringLiteral("--export") << out,
                                    environment);
        QVERIFY(run.finished);
        QVERIFY(!run.crashed);
        QVERIFY2(run.status == 0, run.describe().constData());
        // With logging on, one known line from the plugin is proof enough. With it off a single
        // byte fails the test, warnings from Qt included. Only the first 500 bytes go into the
        // failure message.
        if (logged)
            QVERIFY2(run.err.contains("DiagnosticsUIPlugin: Init: called"), run.err.left(500).constData());
        else
            QVERIFY2(run.err.isEmpty(), run.err.left(500).constData());
    }
}

void tst_E2e::version()
{
    const HostRun run = runHost({QStringLiteral("--version")});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    // The space after the version closes it: with 1.2 expected, an output of 1.20 would not pass.
    QVERIFY2(run.out.startsWith("diagnostics-host " DIAG_VERSION " "), run.out.constData());
    QVERIFY(run.out.endsWith('\n'));
    QVERIFY(run.err.isEmpty());
}

namespace
{
// Gives an empty string when the file cannot be opened. The manual page is checked for that by its
// caller; a source file that cannot be read just adds no names.
QString sourceText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every match of the pattern's first group in the files below the source folders named.
QStringList namesInSources(const QStringList& folders, const QString& pattern)
{
    const QRegularExpression expression(pattern);
    QStringList names;
    for (const QString& folder : folders) {
        QDirIterator it(QStringLiteral(DIAG_SOURCE_DIR "/") + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QRegularExpressionMatchIterator matches = expression.globalMatch(sourceText(it.next()));
            while (matches.hasNext())
                names.append(matches.next().captured(1));
        }
    }
    // One name may turn up in several files, and a folder is walked in no fixed order. Removing
    // duplicates and sorting keeps the lists, and the failure messages made from them, the same on
    // each run.
    names.removeDuplicates();
    names.sort();
    return names;
}
}

// Takes the names from the sources instead of a list kept here, so a new option or DIAG_ variable
// makes this test fail until both the help text and the manual page mention it.
void tst_E2e::helpAndManualPageNameEverything()
{
    const HostRun run = runHost({QStringLiteral("--help")});
    QVERIFY(run.finished);
    QCOMPARE(run.status, 0);
    const QString help = QString::fromLocal8Bit(run.out);
    const QString manual = sourceText(QStringLiteral(DIAG_SOURCE_DIR "/packaging/diagnostics-host.1"));
    QVERIFY(!manual.isEmpty());

    // Every option the parser takes, and every variable the host, the plugin and the device library read.
    const QStringList options = namesInSources(
        {QStringLiteral("host/app")}, QStringLiteral("QCommandLineOption \\w+\\((?:QStringList\\s*\\{[^}]*?)?QStringLiteral\\(\"([a-z-]{2,})\"\\)"));
    // Guards against an empty search: if the declarations changed shape and the pattern matched
    // nothing, the loop below would pass without checking a thing. The pattern wants names of two
    // characters or more, so of a list with "h" and "help" it takes "help".
    QVERIFY2(options.size() > 10, qPrintable(options.join(' ')));
    for (const QString& option : options) {
        QVERIFY2(help.contains(QStringLiteral("--") + option), qPrintable(option));
        QString escaped = QStringLiteral("--") + option;
        // In troff a plain hyphen may be set as a typographic one, so the page writes options with
        // \-. The text searched for --library-path is therefore \-\-library\-path.
        escaped.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        QVERIFY2(manual.contains(escaped), qPrintable(option));
    }
    // Finds only names written as complete string literals, from quote to quote, in capitals and
    // underscores. A name put together at run time would be missed.
    QStringList variables = namesInSources({QStringLiteral("host"), QStringLiteral("device"), QStringLiteral("src")},
                                           QStringLiteral("\"(DIAG_[A-Z_]+)\""));
    // Serves the same purpose as the count of options above: a variable known to be in the sources
    // shows that the search reached them.
    QVERIFY2(variables.contains(QStringLiteral("DIAG_MM_BUS")), qPrintable(variables.join(' ')));
    // The pattern above sees only DIAG_ names, so the standard variables are added by hand. One
    // that the host comes to depend on has to be added here as well.
    variables << QStringLiteral("LC_ALL") << QStringLiteral("LC_MESSAGES") << QStringLiteral("LANG")
              << QStringLiteral("DISPLAY") << QStringLiteral("WAYLAND_DISPLAY") << QStringLiteral("QT_QPA_PLATFORM")
              << QStringLiteral("HOME");
    // qAsConst keeps the loop from detaching the list, which is not const because names were
    // appended to it.
    for (const QString& variable : qAsConst(variables)) {
        // Not part of a longer name; troff's font escapes (\fB) may stand right before it.
        const QRegularExpression word(
            QStringLiteral("(?:(?<![A-Za-z0-9_])|(?<=\\\\f[BIR]))%1(?![A-Za-z0-9_])").arg(variable));
        // The limits on both sides matter: DISPLAY is not satisfied by WAYLAND_DISPLAY, nor LANG
        // by LANGUAGE. In the manual page \fBLANG does count, although a letter stands right
        // before the name.
        QVERIFY2(help.contains(word), qPrintable(variable));
        QVERIFY2(manual.contains(word), qPrintable(variable));
    }
    QVERIFY(help.contains(QStringLiteral("mm[:N]")));
    QVERIFY(manual.contains(QStringLiteral(".BR mmcli (1)")));
    QVERIFY(manual.contains(QStringLiteral(".BR ModemManager (8)")));
}

// Each row holds a command line the host must turn down, and the words its one-line message has to
// contain. Apart from the metrics rows without an export, the rows ask for output as well, so that
// refusedInput() can tell that none was written.
void tst_E2e::refusedInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("words");

    const QString out = QLatin1String(kOutMarker);
    const QString exportOption = QStringLiteral("--export");
    const QString lte = device("lte.json");
    auto row = [&](const char* name, QStringList arguments, QStringList words) {
        QTest::newRow(name) << arguments << words;
    };
    row("unknown option", {QStringLiteral("--bogus"), exportOption, out}, {QStringLiteral("bogus")});
    row("stray argument", {QStringLiteral("extra"), exportOption, out}, {QStringLiteral("extra")});
    row("missing value", {exportOption}, {QStringLiteral("export")});
    // The marker may be part of a longer string: here the screenshot path becomes refused.txt.png,
    // which refusedInput() looks for too.
    row("export with screenshot", {exportOption, out, QStringLiteral("--screenshot"), out + QStringLiteral(".png")},
        {QStringLiteral("--export and --screenshot")});
    row("lang with translations",
        {QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--translations"), englishQm(), exportOption, out},
        {QStringLiteral("--lang and --translations")});
    row("tab not a number", {QStringLiteral("--tab"), QStringLiteral("two"), exportOption, out}, {QStringLiteral("two")});
    row("negative tab", {QStringLiteral("--tab"), QStringLiteral("-1"), exportOption, out}, {QStringLiteral("-1")});
    // The number must be read to its end; a parser that stops at the first other character would
    // take this for the valid event 6601.
    row("event not a number", {QStringLiteral("--event"), QStringLiteral("6601x"), exportOption, out},
        {QStringLiteral("6601x")});
    // The code becomes part of a file name, as DiagnosisPlugin_xx.qm in the next row shows, so one
    // with a path in it could name a file in another folder.
    row("language code with a path", {QStringLiteral("--lang"), QStringLiteral("../en"), exportOption, out},
        {QStringLiteral("../en")});
    // The languages there are, so that a person can pick one.
    row("no such language", {QStringLiteral("--lang"), QStringLiteral("xx"), exportOption, out},
        {QStringLiteral("DiagnosisPlugin_xx.qm"), QStringLiteral("languages: ar, de, en, keys")});
    row("no such translation file", {QStringLiteral("--translations"), fixture("absent.qm"), exportOption, out},
        {QStringLiteral("absent.qm")});
    // A device or a folder is there, but no translation: said so rather than "not found".
    row("translation file not a regular file",
        {QStringLiteral("--translations"), QStringLiteral("/dev/zero"), exportOption, out},
        {QStringLiteral("/dev/zero"), QStringLiteral("is not a regular file")});
    row("malformed profile", {QStringLiteral("--device"), fixture("malformed.json"), exportOption, out},
        {QStringLiteral("malformed.json"), QStringLiteral("offset")});
    // The JSON itself is well formed here. The message therefore names the key whose value has the
    // wrong type, where the malformed file gets an offset.
    row("profile value of the wrong type", {QStringLiteral("--device"), fixture("wrongtype.json"), exportOption, out},
        {QStringLiteral("wrongtype.json"), QStringLiteral("DevSrv_GetProductType")});
    row("no such profile", {QStringLiteral("--device"), fixture("absent.json"), exportOption, out},
        {QStringLiteral("absent.json")});
    row("no plugin under the library path",
        {QStringLiteral("--device"), lte, QStringLiteral("--library-path"), QStringLiteral(DIAG_TEST_DATA_DIR "/e2e"),
         exportOption, out},
        {QStringLiteral("libDiagnosisPlugin.so")});
    row("export to a folder", {QStringLiteral("--device"), lte, exportOption, QStringLiteral(DIAG_TEST_DATA_DIR "/e2e")},
        {QStringLiteral("is a folder")});
    // The marker's path ends in .txt, which names no picture format.
    row("screenshot of an unknown format", {QStringLiteral("--device"), lte, QStringLiteral("--screenshot"), out},
        {QStringLiteral("suffix 'txt'"), QStringLiteral("png")});
    row("screenshot without a suffix",
        {QStringLiteral("--device"), lte, QStringLiteral("--screenshot"), QStringLiteral(DIAG_TEST_DATA_DIR "/e2e/dialog")},
        {QStringLiteral("suffix ''")});
    row("export to a wildcard name",
        {QStringLiteral("--device"), lte, exportOption, QStringLiteral(DIAG_TEST_DATA_DIR "/e2e/*.txt")},
        {QStringLiteral("cannot hold * or ?")});
    // Four configured tabs and the signal history.
    row("tab out of range", {QStringLiteral("--device"), lte, QStringLiteral("--tab"), QStringLiteral("5"), exportOption, out},
        {QStringLiteral("tab 5 is out of range")});
    row("unknown format", {QStringLiteral("--format"), QStringLiteral("xml"), exportOption, out}, {QStringLiteral("xml")});
    row("format of a screenshot",
        {QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--screenshot"), out + QStringLiteral(".png")},
        {QStringLiteral("--format applies to --export")});
    row("metrics address without a port", {QStringLiteral("--metrics"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("ADDRESS:PORT"), QStringLiteral("'127.0.0.1'")});
    // 65535 is the highest TCP port, so 65536 is the first value that must be refused.
    row("metrics port out of range", {QStringLiteral("--metrics"), QStringLiteral("127.0.0.1:65536")},
        {QStringLiteral("'127.0.0.1:65536'")});
    // The address is well formed, so the refusal has to come from the combination with --export
    // and not from the port.
    row("metrics with export", {QStringLiteral("--metrics"), QStringLiteral("127.0.0.1:0"), exportOption, out},
        {QStringLiteral("--metrics cannot be combined")});
    // The LTE dialog accepts tabs 0 to 4, which is why 5 is refused in the row above. The CDMA
    // dialog has no tabs to choose from, so even 0 is out of range.
    row("tab on the CDMA dialog",
        {QStringLiteral("--device"), device("cdma.json"), QStringLiteral("--tab"), QStringLiteral("0"), exportOption, out},
        {QStringLiteral("tab 0 is out of range")});
}

void tst_E2e::refusedInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, words);

    const QString out = outPath("refused.txt");
    // Replaces the marker inside each argument, wherever it stands, so @OUT.png works as well as
    // @OUT alone.
    arguments.replaceInStrings(QLatin1String(kOutMarker), out);
    const HostRun run = runHost(arguments);
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    // Status 2 is kept for input the host turns down; an action that fails later gives 1.
    QCOMPARE(run.status, 2);
    const QStringList lines = run.hostLines();
    QVERIFY2(lines.size() == 1, run.describe().constData());
    for (const QString& word : words)
        QVERIFY2(lines.first().contains(word), qPrintable(lines.first()));
    QVERIFY(!QFileInfo::exists(out));
    // Covers the rows that pass the marker with .png added. A refused run must leave neither file
    // behind.
    QVERIFY(!QFileInfo::exists(out + QStringLiteral(".png")));
}

// The kinds "fifo" and "large" name files that the test makes in its work folder; another kind is
// taken as the path itself.
void tst_E2e::profileThatNeverEndsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("words");

    // Opening a FIFO that has no writer blocks, and /dev/zero has no end. A host that opened or
    // read the profile before checking its type would hang here instead of failing.
    QTest::newRow("FIFO") << "fifo" << "not a regular file";
    QTest::newRow("endless device") << "/dev/zero" << "not a regular file";
    QTest::newRow("one byte over the size limit") << "large" << "larger than a device profile may be (1048576 bytes)";
}

void tst_E2e::profileThatNeverEndsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, words);

    QString profile = kind;
    if (kind == "fifo") {
        profile = outPath("profile.fifo");
        // Nothing ever opens the other end for writing, so a plain open for reading would wait
        // until the run is given up.
        QCOMPARE(::mkfifo(QFile::encodeName(profile).constData(), 0600), 0);
    } else if (kind == "large") {
        // Valid JSON all through: only its size is wrong.
        profile = outPath("large.json");
        QFile file(profile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray head = "{\"Settings\": {\"version\": \"";
        const QByteArray tail = "\"}}";
        // The filler makes up the rest of the length: the opening text has 26 bytes and the
        // closing one 3, so 1048577 - 29 = 1048548 letters bring the file to one byte over the
        // limit of 1048576.
        file.write(head + QByteArray(1024 * 1024 + 1 - head.size() - tail.size(), 'v') + tail);
        // size() writes out the buffered data first, so this is the length on disk. The file is
        // closed at the end of this block, before the host is started.
        QCOMPARE(file.size(), qint64(1024 * 1024 + 1));
    }
    const QString out = outPath("refused.txt");
    const HostRun run = runHost({QStringLiteral("--device"), profile, QStringLiteral("--export"), out});
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    QCOMPARE(run.status, 2);
    const QStringList lines = run.hostLines();
    QVERIFY2(lines.size() == 1, run.describe().constData());
    QVERIFY2(lines.first().contains(profile + QStringLiteral(": ") + words), qPrintable(lines.first()));
    QVERIFY(!QFileInfo::exists(out));
}

// Returns a null image when the run fails or the file is not a PNG, because the QtTest checks
// cannot be used in a function that returns a value. Callers have to test isNull() before they
// compare pictures, as two null images are equal.
QImage tst_E2e::screenshotOf(const QStringList& arguments, const char* name)
{
    const QString out = outPath(name);
    const HostRun run = runHost(QStringList(arguments) << QStringLiteral("--screenshot") << out);
    if (!run.finished || run.crashed || run.status != 0) {
        qWarning("%s", run.describe().constData());
        return QImage();
    }
    // Checks the signature itself, so that a picture in another format under a .png name does not
    // count.
    if (!HostExport::readAll(out).startsWith("\x89PNG\r\n\x1a\n"))
        return QImage();
    return QImage(out, "PNG");
}

void tst_E2e::screenshot_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("size");

    const QString dev = QStringLiteral("--device");
    // A width of 0: at least the dialog's own 500, as wide as the font's tab titles (the history's
    // among them) need.
    QTest::newRow("network dialog") << QStringList{dev, device("lte.json")} << QSize(0, 426);
    QTest::newRow("network dialog, last tab refreshed after an event")
        << QStringList{dev, device("wcdma.json"), QStringLiteral("--tab"), QStringLiteral("3"), QStringLiteral("--refresh"),
                       QStringLiteral("--event"), QStringLiteral("6601")}
        << QSize(0, 426);
    // The default QSize is -1 by -1 and so not valid, which turns off both size checks in
    // screenshot(). Only the check for more than one colour is left for this dialog.
    QTest::newRow("CDMA dialog refreshed") << QStringList{dev, device("cdma.json"), QStringLiteral("--refresh")} << QSize();
}

void tst_E2e::screenshot()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, size);

    const QImage image = screenshotOf(arguments, "dialog.png");
    QVERIFY(!image.isNull());
    // Three cases: a positive width asks for the exact size; a width of 0 fixes the height and
    // allows 500 to 559 for the width, as fonts differ; an invalid size checks nothing.
    if (size.width() > 0)
        QCOMPARE(image.size(), size);
    else if (size.isValid()) {
        QCOMPARE(image.height(), size.height());
        QVERIFY2(image.width() >= 500 && image.width() < 560, qPrintable(QString::number(image.width())));
    }
    // A drawn dialog, not an empty surface: more than one colour.
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    // Every third pixel in both directions is enough to find text or a frame, and the search ends
    // at the first pixel that differs from the corner.
    for (int y = 0; y < image.height() && !varied; y += 3) {
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    }
    QVERIFY(varied);
}

void tst_E2e::screenshotFormatFollowsSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "dialog.png" << QByteArray("\x89PNG\r\n\x1a\n") << QByteArray("PNG");
    QTest::newRow("jpg") << "dialog.jpg" << QByteArray("\xff\xd8\xff") << QByteArray("JPEG");
    // The suffix has to be matched without regard to case, and .jpeg must give the same format as
    // .jpg.
    QTest::newRow("jpeg, upper case") << "dialog.JPEG" << QByteArray("\xff\xd8\xff") << QByteArray("JPEG");
    QTest::newRow("bmp") << "dialog.bmp" << QByteArray("BM") << QByteArray("BMP");
}

void tst_E2e::screenshotFormatFollowsSuffix()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QFETCH(QByteArray, format);

    const QString out = outPath(qPrintable(name));
    const HostRun run = runHost({QStringLiteral("--device"), device("lte.json"), QStringLiteral("--screenshot"), out});
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    QVERIFY2(run.status == 0, run.describe().constData());
    QVERIFY(HostExport::readAll(out).startsWith(magic));
    // The dialog itself, decoded as the format its suffix names.
    const QImage image(out, format.constData());
    // The same height as for the network dialog in screenshot_data(): the format must not change
    // what is drawn.
    QCOMPARE(image.height(), 426);
    QVERIFY(image.width() >= 500);
}

void tst_E2e::deviceEventsArriveBeforeAction()
{
    // Refresh on the Device tab shows Unknown for most rows while the device is unavailable: the
    // picture changes only if the event reached the plugin before Refresh was pressed.
    const QStringList base{QStringLiteral("--device"), device("lte.json"), QStringLiteral("--refresh")};
    const QImage available = screenshotOf(base, "available.png");
    const QImage unavailable =
        screenshotOf(QStringList(base) << QStringLiteral("--event") << QStringLiteral("6601"), "unavailable.png");
    // Sends both events in one run. They have to arrive in the order given, 6601 and then 6000, or
    // the device would still be unavailable when Refresh is pressed.
    const QImage back = screenshotOf(QStringList(base) << QStringLiteral("--event") << QStringLiteral("6601")
                                                       << QStringLiteral("--event") << QStringLiteral("6000"),
                                     "back.png");
    QVERIFY(!available.isNull());
    QVERIFY(!unavailable.isNull());
    QVERIFY(!back.isNull());
    QVERIFY(available != unavailable);
    // Besides showing that 6000 undoes 6601, this needs two separate runs to draw the same pixels.
    // Anything in the dialog that varies with time would break it.
    QVERIFY(available == back);
}

void tst_E2e::layoutFollowsTranslationLanguage()
{
    // Uses translation files made for this test instead of the shipped ones, whose texts differ
    // and would change the picture on their own.
    const QString translations = QStringLiteral("--translations");
    const QImage leftToRight =
        screenshotOf({translations, QStringLiteral(E2E_QM_DIR "/direction_en.qm")}, "direction_en.png");
    const QImage rightToLeft =
        screenshotOf({translations, QStringLiteral(E2E_QM_DIR "/direction_ar.qm")}, "direction_ar.png");
    QVERIFY(!leftToRight.isNull());
    QVERIFY(!rightToLeft.isNull());
    // The same texts: the pictures differ only if the Arabic file laid the dialog out right to left.
    QCOMPARE(rightToLeft.size(), leftToRight.size());
    QVERIFY(rightToLeft != leftToRight);
}

void tst_E2e::minusMovedOnTabSwitchOnlyRightToLeft_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("Arabic") << QStringLiteral("ar") << true;
    QTest::newRow("German") << QStringLiteral("de") << false;
    QTest::newRow("English") << QStringLiteral("en") << false;
}

void tst_E2e::minusMovedOnTabSwitchOnlyRightToLeft()
{
    QFETCH(QString, language);
    QFETCH(bool, rightToLeft);

    // The Network status page of the LTE device holds several negative levels (RSSI -65dBm, RSCP -81, ...).
    // The tab switch moves their sign behind the value in a right-to-left layout; Refresh shows them as
    // read. Nothing else on the page differs between the two pictures.
    const QStringList base{QStringLiteral("--device"), device("lte.json"), QStringLiteral("--lang"), language,
                           QStringLiteral("--tab"), QStringLiteral("3")};
    const QImage switched = screenshotOf(base, "switched.png");
    const QImage refreshed = screenshotOf(QStringList(base) << QStringLiteral("--refresh"), "refreshed.png");
    QVERIFY(!switched.isNull());
    QVERIFY(!refreshed.isNull());
    QCOMPARE(switched.size(), refreshed.size());
    // Left to right nothing may move, so the two pictures have to agree in every pixel.
    if (!rightToLeft) {
        QVERIFY(switched == refreshed);
        return;
    }

    // Grows into the smallest rectangle around all pixels that differ. Starting from an empty one,
    // differences at 10,20 and 14,22 give 10,20 with a size of 5x3.
    QRect changed;
    for (int y = 0; y < switched.height(); ++y) {
        for (int x = 0; x < switched.width(); ++x) {
            if (switched.pixel(x, y) != refreshed.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    // Without this, two equal pictures would pass the check below, as the right edge of an empty
    // rectangle is -1 and so lies in the left half.
    QVERIFY(!changed.isEmpty());
    // Right to left the values stand in the left half, beside the labels on the right, which stay as they were.
    QVERIFY2(changed.right() < switched.width() / 2,
             qPrintable(QStringLiteral("changed %1,%2 %3x%4 of width %5")
                            .arg(changed.x()).arg(changed.y()).arg(changed.width()).arg(changed.height())
                            .arg(switched.width())));
}

void tst_E2e::runWithoutDisplayPrintsExport()
{
    QProcessEnvironment environment = baseEnvironment();
    // With the platform and both display variables gone, the host has to notice by itself that
    // there is no display; baseEnvironment() would otherwise settle that with offscreen.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Sends the temporary files of the host to the work folder, where the test can see what is
    // left after the run.
    environment.insert(QStringLiteral("TMPDIR"), m_work->path());

    // No --export and no --screenshot: without a display the host picks the action itself, prints
    // the export to standard output and saves a picture.
    const HostRun run = runHost({QStringLiteral("--device"), device("wcdma.json"), QStringLiteral("--lang"),
                                 QStringLiteral("en")},
                                environment);
    QVERIFY(run.finished);
    QVERIFY(!run.crashed);
    compareText(run.out, HostExport::readAll(fixture("wcdma.txt")));
    QVERIFY2(run.status == 0, run.describe().constData());

    const QStringList lines = run.hostLines();
    QCOMPARE(lines.size(), 1);
    const QString marker = QStringLiteral("screenshot written to ");
    const int at = lines.first().indexOf(marker);
    QVERIFY2(at >= 0, qPrintable(lines.first()));
    // The path is taken as everything after the marker up to the end of the line, so the message
    // must not go on after it.
    const QString picture = lines.first().mid(at + marker.size());
    QVERIFY2(picture.startsWith(m_work->path()) && picture.endsWith(QStringLiteral(".png")), qPrintable(picture));
    QVERIFY(!QImage(picture, "PNG").isNull());
    // The export went to a temporary folder that is gone again; only the picture stays.
    const QStringList left = QDir(m_work->path()).entryList({QStringLiteral("diagnostics-host*")},
                                                            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // The filter also takes in folders whose names start with diagnostics-host, so a temporary
    // export folder left behind would show up as a second entry and fail the comparison.
    QCOMPARE(left, QStringList{QFileInfo(picture).fileName()});
}

// The test class is declared in this .cpp file, so moc writes its code to tst_e2e.moc. That has to
// be included here, after the class, or the program does not link.
QTEST_MAIN(tst_E2e)
#include "tst_e2e.moc"
