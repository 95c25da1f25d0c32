// Tests of the DiagnosisConfig.xml reader: tabs, rows, settings and device wording read from small
// fixture files, the failure paths, the log lines and the counted singleton.
#include "DiagnosticsConfigParse.h"
#include "LogCapture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace
{
// The macro has to expand to a string literal, as it is joined to "/parser" while compiling. Tests
// that set no library path themselves rely on the environment pointing the parser at this folder:
// the "folder in place of the file" row expects an error path below it.
const QString kDataDir = QStringLiteral(DIAG_TEST_DATA_DIR "/parser");
// Exactly 128 characters: 1 + 64 in the first piece and 63 in the second, so the name fills a
// 128-byte field and leaves no room for a terminating zero.
const QString kLongName = QStringLiteral("L0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"
                                         "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDE");

// One parser for one test: taken once, released (and so deleted) at the end.
struct FreshParser
{
    // Taking the instance adds one holder. The parser is new only if nobody else still holds it,
    // so a test that takes it without releasing would pass its tabs and settings on to the next
    // test.
    DiagnosticsConfigParse* parser = DiagnosticsConfigParse::GetInstance();
    // QCOMPARE and QVERIFY leave the test function when they fail, so the release sits in a
    // destructor, which runs on that path too.
    ~FreshParser() { DiagnosticsConfigParse::DestroyInstance(); }
};

// Sets an environment variable for one scope.
struct ScopedEnv
{
    // The old value is read in the initializer list, before the body overwrites it. Only the
    // pointer to the name is kept, so the name must outlive this object, as a string literal does.
    ScopedEnv(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    // A variable that was unset reads as an empty array and is therefore put back as an empty
    // value. Scopes that nest on the same name unwind in reverse order, which restores the
    // outermost value last.
    ~ScopedEnv() { qputenv(m_name, m_old); }
    const char* m_name;
    QByteArray m_old;
};

// Where the plugin looks for the configuration file NAME in a library folder of its own, the folder
// made: empty when that failed.
QString libraryConfigPath(const QTemporaryDir& library, const QString& name)
{
    // mkpath also makes the parent "plugins" and succeeds when the folder already exists. The
    // caller has to keep the QTemporaryDir alive while the path is in use, because its destructor
    // removes the folder.
    if (!library.isValid() || !QDir(library.path()).mkpath(QStringLiteral("plugins/DiagnosisPlugin")))
        return QString();
    // Only the folder exists at this point, not the file itself; namedPipeRefused needs the name
    // to be free for mkfifo.
    return library.filePath(QStringLiteral("plugins/DiagnosisPlugin/") + name);
}

// Writes the configuration file NAME into a library folder of its own: its path, empty when it failed.
QString writeLibraryConfig(const QTemporaryDir& library, const QString& name, const QByteArray& content)
{
    // The file is a local, so it is flushed and closed on return, before the caller lets the
    // parser open it.
    QFile file(libraryConfigPath(library, name));
    // The name is tested first, since an empty one means the folder could not be made. A short
    // write counts as a failure as well: a fixture cut short could make a test pass or fail for
    // the wrong reason.
    if (file.fileName().isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return file.fileName();
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// "name|resourceID|show{item|resourceID|show;...}", "{NULL}" for a missing item list.
QStringList describeTabs(const QList<TabDetails>* tabs)
{
    // Tabs and items keep their list order, so a comparison checks the order too. A missing tab
    // list gives the single entry "NULL" while an empty one gives no entries, which tells a
    // released parser from one that loaded nothing.
    QStringList result;
    if (!tabs)
        return {QStringLiteral("NULL")};
    for (const TabDetails& tab : *tabs) {
        QStringList items;
        if (tab.pItemList) {
            for (const TabItem& item : *tab.pItemList)
                items << item.strName + '|' + item.strResourceID + '|' + flag(item.bShow);
        } else {
            // A tab whose list is missing ends in "{NULL}", one whose list is empty in "{}".
            items << QStringLiteral("NULL");
        }
        // Read from left to right, each + has a QString on its left, so the characters are
        // appended as text and not added up as numbers.
        result << tab.strName + '|' + tab.strResourceID + '|' + flag(tab.bShow) + '{' + items.join(';') + '}';
    }
    return result;
}

// "key=value;..." in key order.
QString describeHash(const QHash<QString, QString>* hash)
{
    // "NULL" stands for a missing hash and the empty string for one without entries, so a test can
    // tell the two apart.
    if (!hash)
        return QStringLiteral("NULL");
    QStringList entries;
    for (auto it = hash->cbegin(); it != hash->cend(); ++it)
        entries << it.key() + '=' + it.value();
    // QHash iterates in no defined order; without the sort, the expected strings of the test rows
    // would match only by chance.
    entries.sort();
    return entries.join(';');
}

// Matching at the end lets a test leave out whatever leads the line, and still proves that nothing
// follows the expected text: a device name with stray bytes after it would not match.
bool anyLineEndsWith(const QStringList& lines, const QString& fragment)
{
    for (const QString& line : lines) {
        if (line.endsWith(fragment))
            return true;
    }
    return false;
}
}

// Qt Test runs the private slots in the order they are declared and calls a slot once for each row
// of the slot with the same name plus "_data". No state is kept in the class; what the tests share
// is the singleton parser and the environment, and both are put back by scoped objects.
class tst_ConfigParse : public QObject
{
    Q_OBJECT

private slots:
    void loadFile_data();
    void loadFile();
    void shippedConfiguration_data();
    void shippedConfiguration();
    void encodings_data();
    void encodings();
    void loadTwiceAppends();
    void refusedFileKeepsEarlierLoad();
    void rowsBeyondTabLimitLeftOut_data();
    void rowsBeyondTabLimitLeftOut();
    void configurationBeyondItsLimitsLeftOut_data();
    void configurationBeyondItsLimitsLeftOut();
    void fileBeyondSizeLimitReadInPart();
    void namedPipeRefused();
    void logLines();
    void singletonCounting();
    void releasedParserStaysUsable();
};

// The values of a row must follow the order of the columns. The result is 0 for a completed read
// and 3 for a failed one. Some log line must end with logLineEnd, and notLogged must appear in no
// line, which shows which stage the parser did not reach.
void tst_ConfigParse::loadFile_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("customization");
    QTest::addColumn<QString>("logLineEnd");
    QTest::addColumn<QString>("notLogged");

    const QString folderPath = kDataDir + "/plugins/DiagnosisPlugin/folder.xml";

    // "Grouped||1" is a tab with an empty resource ID: nothing stands between the two bars. The
    // hidden tab is still stored with its items, so hiding it is left to whoever reads bShow.
    QTest::newRow("show flags, hidden and empty tabs")
        << "device.json" << "show_flags.xml" << 0
        << QStringList{"Device|IDS_TAB_DEVICE|1{IMEI|IDS_IMEI|1;Serial number|IDS_SN|1;Device name|IDS_NAME|1;"
                       "APN|IDS_APN|0}",
                       "Hidden|IDS_TAB_HIDDEN|0{RSSI|IDS_RSSI|1}", "Empty|IDS_TAB_EMPTY|1{}",
                       "Grouped||1{ICCID|IDS_ICCID|1}"}
        << "" << "" << "populateHash: called" << "Read Error";
    // The item inside a tab stays out of the settings. "MEID=" is a key stored with an empty
    // value, which is not the same as a key that is absent.
    QTest::newRow("settings sections")
        << "device.json" << "sections.xml" << 0 << QStringList{"Device|IDS_TAB_DEVICE|1{InTab|IDS_IN_TAB|1}"}
        << "AfterFunction=still function;ESN=TRUE;MEID=;SaveButton=TRUE;Shared=from cdma" << ""
        << "readFile: called" << "Read Error";
    QTest::newRow("matching device block overrides common")
        << "device.json" << "customize_usual.xml" << 0 << QStringList() << "" << "simmsgprompt=Test card"
        << "KORA_DevSrv_getCustomizeName success: KORA_TEST" << "Read Error";
    // Return codes 1 here and 5 in the next row both lead to the common wording. That "success:"
    // is missing from the log shows that no name was taken from the call.
    QTest::newRow("no customization name: common wording")
        << "noname.json" << "customize_usual.xml" << 0 << QStringList() << "" << "simmsgprompt=SIM/USIM"
        << "KORA_DevSrv_getCustomizeName returned 1" << "success:";
    QTest::newRow("failed name read is not used")
        << "failing.json" << "customize_usual.xml" << 0 << QStringList() << "" << "simmsgprompt=SIM/USIM"
        << "KORA_DevSrv_getCustomizeName returned 5" << "success:";
    QTest::newRow("two matching blocks: later wins")
        << "device.json" << "customize_twice.xml" << 0 << QStringList() << "" << "simmsgprompt=Second"
        << "success: KORA_TEST" << "Read Error";
    QTest::newRow("pending common match taken by foreign block")
        << "device.json" << "customize_pending.xml" << 0 << QStringList() << "" << "simmsgprompt=Taken"
        << "success: KORA_TEST" << "Read Error";
    // This row and the next read the same file. A block without a name applies to a device without
    // a name, giving "Unnamed", and is passed over for a named one, which leaves the hash empty.
    QTest::newRow("unnamed block, no device name")
        << "noname.json" << "customize_unnamed.xml" << 0 << QStringList() << "" << "simmsgprompt=Unnamed"
        << "returned 1" << "success:";
    QTest::newRow("unnamed block, named device")
        << "device.json" << "customize_unnamed.xml" << 0 << QStringList() << "" << ""
        << "success: KORA_TEST" << "Read Error";
    // The line must end right after the 128th character, so this row fails if the name is cut
    // short or read past the end of its field.
    QTest::newRow("unterminated 128-byte device name")
        << "longname.json" << "customize_long.xml" << 0 << QStringList() << "" << "simmsgprompt=Long"
        << "KORA_DevSrv_getCustomizeName success: " + kLongName << "Read Error";
    // An unknown root is not an error: the result is 0 with nothing stored. That populateHash is
    // never logged shows that the content below the root was not read.
    QTest::newRow("other root loads nothing")
        << "device.json" << "other_root.xml" << 0 << QStringList() << "" << "" << "readFile: called"
        << "populateHash";
    QTest::newRow("root nested in another element")
        << "device.json" << "nested_root.xml" << 0 << QStringList{"Device|IDS_TAB_DEVICE|1{IMEI|IDS_IMEI|1}"}
        << "" << "" << "populateHash: called" << "Read Error";
    // A failed read keeps what was complete before it, here two tabs and a setting, and still
    // returns 3. The log text tells where it broke: "GroupInfo Read Error" once the root has been
    // entered, "Read Error: n" before that, as in the rows for an error before the root and for
    // refused document types.
    QTest::newRow("file ends inside a tab")
        << "device.json" << "truncated.xml" << 3
        << QStringList{"Device|IDS_TAB_DEVICE|1{IMEI|IDS_IMEI|1}",
                       "Network status|IDS_TAB_NETWORK_STATUS|1{RSSI|IDS_RSSI|1}"}
        << "SaveButton=true" << "" << "GroupInfo Read Error" << "Read Error: n";
    QTest::newRow("error after complete entries")
        << "device.json" << "error_after_items.xml" << 3 << QStringList{"Device|IDS_TAB_DEVICE|1{IMEI|IDS_IMEI|1}"}
        << "ESN=true;SaveButton=true" << "simmsgprompt=SIM" << "GroupInfo Read Error" << "Read Error: n";
    QTest::newRow("file ends inside a wording")
        << "device.json" << "truncated_wording.xml" << 3 << QStringList() << "" << "simmsgprompt=SIM/USIM"
        << "GroupInfo Read Error" << "Read Error: n";
    QTest::newRow("error before the root")
        << "device.json" << "error_before_root.xml" << 3 << QStringList() << "" << "" << "Read Error: n"
        << "GroupInfo";
    QTest::newRow("tab nested in a tab")
        << "device.json" << "tab_nested.xml" << 0
        << QStringList{"Outer|IDS_OUTER|1{A|IDS_A|1}", "Next|IDS_NEXT|1{D|IDS_D|1}"} << "" << ""
        << "populateHash: called" << "Read Error";
    // Both this row and the next return 3, but a missing file writes no "Error open file" line,
    // whereas a folder of that name does, with its full path.
    QTest::newRow("missing file")
        << "device.json" << "absent.xml" << 3 << QStringList() << "" << "" << "LoadFile: called"
        << "Error open file";
    QTest::newRow("folder in place of the file")
        << "device.json" << "folder.xml" << 3 << QStringList() << "" << "" << "Error open file:" + folderPath
        << "readFile";
    // A document type is refused before the root: its entities could expand without bound.
    QTest::newRow("entity expansion bomb")
        << "device.json" << "entity_bomb.xml" << 3 << QStringList() << "" << "" << "Read Error: n"
        << "populateHash";
    QTest::newRow("one entity referenced many times")
        << "device.json" << "entity_fanned.xml" << 3 << QStringList() << "" << "" << "Read Error: n"
        << "populateHash";
    QTest::newRow("external entity")
        << "device.json" << "external_entity.xml" << 3 << QStringList() << "" << "" << "Read Error: n"
        << "populateHash";
    QTest::newRow("markup in the wording")
        << "device.json" << "wording_markup.xml" << 0 << QStringList{"Device|IDS_TAB_DEVICE|1{IMEI|IDS_IMEI|1}"}
        << "" << "simmsgprompt=UIMxcard" << "populateHash: called" << "Read Error";
    QTest::newRow("encoding named by the document")
        << "device.json" << "latin1.xml" << 0 << QStringList() << "" << QString::fromUtf8("simmsgprompt=Carte SIM é")
        << "populateHash: called" << "Read Error";
}

void tst_ConfigParse::loadFile()
{
    // QFETCH looks a column up by the variable's name, and the type must match the one given to
    // addColumn.
    QFETCH(QString, profile);
    QFETCH(QString, file);
    QFETCH(int, result);
    QFETCH(QStringList, tabs);
    QFETCH(QString, settings);
    QFETCH(QString, customization);
    QFETCH(QString, logLineEnd);
    QFETCH(QString, notLogged);

    // The profile must be in place before LoadFile, during which the device is asked for its name.
    // Being declared first, it is also restored last, after the parser has been released.
    ScopedEnv device("DIAG_DEVICE_PROFILE", kDataDir + '/' + profile);
    FreshParser fresh;
    // Capture starts after the parser was taken, so the line written by its constructor is not
    // among those checked below.
    LogCapture log;
    QCOMPARE(fresh.parser->LoadFile(file), result);

    // All three containers are compared for failing files too, because a failed load may leave
    // entries behind.
    QCOMPARE(describeTabs(fresh.parser->GetTabInformation()), tabs);
    QCOMPARE(describeHash(fresh.parser->GetSettingInformation()), settings);
    QCOMPARE(describeHash(fresh.parser->GetDeviceCustomizationInformation()), customization);
    QVERIFY2(anyLineEndsWith(log.lines(), logLineEnd), qPrintable(log.lines().join('\n')));
    QVERIFY2(!log.contains(notLogged), qPrintable(log.lines().join('\n')));
}

// The same file is read in both rows; only the device profile differs, so a different wording can
// come only from the device's customization.
void tst_ConfigParse::shippedConfiguration_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("wording");

    QTest::newRow("any device") << "device.json" << "SIM/USIM";
    QTest::newRow("SIM-only device") << "simonly.json" << "SIM";
}

void tst_ConfigParse::shippedConfiguration()
{
    QFETCH(QString, profile);
    QFETCH(QString, wording);

    // Points the parser at the source tree, so this test reads the configuration file kept there
    // and not a fixture. Editing that file's tabs or settings means editing the lists below.
    ScopedEnv library("DIAG_PLUGIN_LIBRARY_PATH", QStringLiteral(DIAG_SOURCE_DIR));
    ScopedEnv device("DIAG_DEVICE_PROFILE", kDataDir + '/' + profile);
    FreshParser fresh;
    QCOMPARE(fresh.parser->LoadFile("DiagnosisConfig.xml"), 0);

    const QList<TabDetails>* tabs = fresh.parser->GetTabInformation();
    QStringList names;
    for (const TabDetails& tab : *tabs) {
        names << tab.strName;
        QVERIFY(tab.bShow);
        QVERIFY(tab.pItemList && !tab.pItemList->isEmpty());
    }
    QCOMPARE(names, QStringList({"Device", "Network settings", "SIM/USIM", "Network status", "Radio"}));

    const QHash<QString, QString>* settings = fresh.parser->GetSettingInformation();
    // value() returns an empty string for an absent key, so comparing with "true" also proves that
    // the key is there.
    QCOMPARE(settings->value("SaveButton"), QStringLiteral("true"));
    const QStringList cdmaRows{"Messages in SIM/USIM", "Contacts in SIM/USIM", "Messages in device",
                               "Contacts in device", "IMSI Number", "Firmware Version", "Hardware Version",
                               "Voltage(Millivolt)", "PRL Version", "Carriers", "ESN", "MEID"};
    for (const QString& row : cdmaRows)
        QCOMPARE(settings->value(row), QStringLiteral("true"));
    QCOMPARE(settings->value("LiveUpdateMs"), QStringLiteral("2000"));
    // Twelve rows plus SaveButton and LiveUpdateMs make 14. The exact size catches a setting added
    // to the file that no line above checks.
    QCOMPARE(settings->size(), cdmaRows.size() + 2);
    QCOMPARE(describeHash(fresh.parser->GetDeviceCustomizationInformation()), "simmsgprompt=" + wording);
}

void tst_ConfigParse::encodings_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("lineEnd");

    QTest::newRow("UTF-8") << QByteArray("UTF-8") << "\n";
    QTest::newRow("UTF-8, CR LF") << QByteArray("UTF-8") << "\r\n";
    // U+010D is the bytes 0D 01 in UTF-16LE: a text-mode read would drop the 0D.
    QTest::newRow("UTF-16LE") << QByteArray("UTF-16LE") << "\n";
    QTest::newRow("UTF-16BE, CR LF") << QByteArray("UTF-16BE") << "\r\n";
}

void tst_ConfigParse::encodings()
{
    QFETCH(QByteArray, codec);
    QFETCH(QString, lineEnd);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("plugins/DiagnosisPlugin"));
    // Both UTF-16 variants declare plain "UTF-16", so the byte order has to come from the
    // byte-order mark. join() puts separators only between entries; the empty last entry therefore
    // gives the root's closing line its line end.
    const QStringList lines = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(codec.startsWith("UTF-16") ? "UTF-16" : "UTF-8"),
        "<koradoc>",
        QString::fromUtf8("    <tab name=\"čtvrté\" resourceID=\"IDS_FOURTH\">"),
        QString::fromUtf8("        <item name=\"Zkouška\" resourceID=\"IDS_TEST\"/>"),
        "    </tab>",
        "    <tab name=\"After\" resourceID=\"IDS_AFTER\"/>",
        "</koradoc>",
        ""};
    const QString text = lines.join(lineEnd);
    QByteArray bytes;
    if (codec == "UTF-8") {
        bytes = text.toUtf8();
    } else {
        // A byte-order mark, then each code unit in the named byte order.
        const bool little = codec == "UTF-16LE";
        // U+FEFF goes out first, as FF FE in little-endian order and FE FF in big-endian. The
        // letter č, U+010D, has low byte 0D and high byte 01, so it becomes 0D 01 or 01 0D. Text
        // outside the basic plane would work too, since surrogates are written as separate units.
        for (const QChar c : QString(QChar(QChar::ByteOrderMark)) + text) {
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes += little ? low : high;
            bytes += little ? high : low;
        }
    }
    QFile file(dir.filePath("plugins/DiagnosisPlugin/DiagnosisConfig.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // write() returns qint64 and QCOMPARE needs both sides to be of one type, hence the
    // conversion.
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    // Flushes the bytes to disk. The QFile stays in scope until the test ends, so without this the
    // parser could read a file still partly held in the buffer.
    file.close();

    ScopedEnv library("DIAG_PLUGIN_LIBRARY_PATH", dir.path());
    ScopedEnv device("DIAG_DEVICE_PROFILE", kDataDir + "/device.json");
    FreshParser fresh;
    QCOMPARE(fresh.parser->LoadFile("DiagnosisConfig.xml"), 0);
    QCOMPARE(describeTabs(fresh.parser->GetTabInformation()),
             QStringList({QString::fromUtf8("čtvrté|IDS_FOURTH|1{Zkouška|IDS_TEST|1}"), "After|IDS_AFTER|1{}"}));
}

void tst_ConfigParse::refusedFileKeepsEarlierLoad()
{
    FreshParser fresh;
    LogCapture log;
    QCOMPARE(fresh.parser->LoadFile("show_flags.xml"), 0);
    const QStringList loaded = describeTabs(fresh.parser->GetTabInformation());
    // Guards the comparison below: if the first load had stored nothing, two empty lists would
    // compare equal and prove nothing.
    QCOMPARE(loaded.size(), 4);
    QCOMPARE(fresh.parser->LoadFile("entity_fanned.xml"), 3);
    QVERIFY(anyLineEndsWith(log.lines(), "readFile: Read Error: n"));
    QCOMPARE(describeTabs(fresh.parser->GetTabInformation()), loaded);
    // An empty string, not "NULL": the refused load left the container in place as well as empty.
    QVERIFY(describeHash(fresh.parser->GetDeviceCustomizationInformation()).isEmpty());
}

void tst_ConfigParse::rowsBeyondTabLimitLeftOut_data()
{
    QTest::addColumn<int>("rows");

    const int limit = DiagnosticsConfigParse::kMaxItemsPerTab;
    // The limit itself must pass without loss or message and the next count must lose exactly one
    // row; the large count shows that the message is not repeated for each row left out.
    QTest::newRow("at the limit") << limit;
    QTest::newRow("one past the limit") << limit + 1;
    QTest::newRow("20,000") << 20000;
}

void tst_ConfigParse::rowsBeyondTabLimitLeftOut()
{
    QFETCH(int, rows);

    QByteArray content = "<koradoc><tab name=\"Big\" resourceID=\"IDS_BIG\">";
    for (int i = 0; i < rows; ++i)
        content += "<item name=\"R" + QByteArray::number(i) + "\" resourceID=\"IDS_R\"/>";
    // The tab after the full one is read as usual, as are the settings.
    content += "</tab><tab name=\"After\" resourceID=\"IDS_AFTER\"><item name=\"A\" resourceID=\"IDS_A\"/></tab>"
               "<function><item name=\"SaveButton\" value=\"true\"/></function></koradoc>";
    QTemporaryDir library;
    const QString written = writeLibraryConfig(library, QStringLiteral("rows.xml"), content);
    QVERIFY(!written.isEmpty());

    ScopedEnv path("DIAG_PLUGIN_LIBRARY_PATH", library.path());
    FreshParser fresh;
    LogCapture log;
    QCOMPARE(fresh.parser->LoadFile("rows.xml"), 0);

    const int limit = DiagnosticsConfigParse::kMaxItemsPerTab;
    const QList<TabDetails>* tabs = fresh.parser->GetTabInformation();
    QCOMPARE(tabs->size(), 2);
    const QList<TabItem>* big = tabs->at(0).pItemList;
    QCOMPARE(big->size(), qMin(rows, limit));
    // Rows are numbered from 0, so the last one kept is the limit minus one. With one row too
    // many, the row numbered with the limit itself is dropped, which proves that the first rows
    // are kept and not the last.
    QCOMPARE(big->last().strName, QStringLiteral("R%1").arg(qMin(rows, limit) - 1));
    QCOMPARE(describeTabs(tabs).at(1), QStringLiteral("After|IDS_AFTER|1{A|IDS_A|1}"));
    QCOMPARE(fresh.parser->GetSettingInformation()->value("SaveButton"), QStringLiteral("true"));
    const QString line = QStringLiteral("T: ../../src/DiagnosisPlugin/DiagnosticsConfigParse: readTabInfo: Too many "
                                        "items in tab Big: only the first %1 are read")
                             .arg(limit);
    // The first check wants the exact line once, the second that no other line from readTabInfo
    // was written, whatever its text.
    QCOMPARE(log.untimedLines().count(line), rows > limit ? 1 : 0);
    QCOMPARE(log.count("readTabInfo"), rows > limit ? 1 : 0);
}

void tst_ConfigParse::configurationBeyondItsLimitsLeftOut_data()
{
    QTest::addColumn<int>("loads");      // of the same file
    QTest::addColumn<int>("tabs");       // in the file
    QTest::addColumn<int>("rows");       // in each tab
    QTest::addColumn<bool>("oneName");   // every tab named alike (one page)
    QTest::addColumn<int>("keptTabs");
    QTest::addColumn<int>("keptRows");   // in all kept tabs together
    QTest::addColumn<QString>("logged"); // the one limit line, or none

    // The limits come from the class, so most rows follow a change to them. Some rows also need
    // relations between them: the row limit must be a multiple of the rows per tab, the rows per
    // tab must be even, and 25 tabs must fit the tab limit while holding more rows than are
    // allowed in all.
    const int tabLimit = DiagnosticsConfigParse::kMaxTabs;
    const int rowLimit = DiagnosticsConfigParse::kMaxItems;
    const int tabRows = DiagnosticsConfigParse::kMaxItemsPerTab;
    const QString tabLine = QStringLiteral("Too many tabs: only the first %1 are read").arg(tabLimit);
    const QString rowLine = QStringLiteral("Too many items in the configuration: only the first %1 are read").arg(rowLimit);
    const QString pageLine = QStringLiteral("Too many items in tab T: only the first %1 are read").arg(tabRows);
    QTest::newRow("as many tabs as may be") << 1 << tabLimit << 1 << false << tabLimit << tabLimit << QString();
    QTest::newRow("one tab more") << 1 << tabLimit + 1 << 1 << false << tabLimit << tabLimit << tabLine;
    QTest::newRow("200,000 empty tabs") << 1 << 200000 << 0 << false << tabLimit << 0 << tabLine;
    // Limits count what the parser already holds, not what one load brings: 200 tabs are read
    // twice, 400 in all, and the second load adds only those still missing up to the limit.
    QTest::newRow("a second load tops up to the limit") << 2 << 200 << 1 << false << tabLimit << tabLimit << tabLine;
    QTest::newRow("as many rows as may be")
        << 1 << rowLimit / tabRows << tabRows << false << rowLimit / tabRows << rowLimit << QString();
    // Running out of rows does not drop the tab. It is stored with an empty item list, so one tab
    // more is kept while the number of rows stays at the limit.
    QTest::newRow("one full tab more: it stays, without rows")
        << 1 << rowLimit / tabRows + 1 << tabRows << false << rowLimit / tabRows + 1 << rowLimit << rowLine;
    QTest::newRow("25 full tabs") << 1 << 25 << tabRows << false << 25 << rowLimit << rowLine;
    // Every one of them lands on the first one's page.
    QTest::newRow("tabs of one name share a page's rows") << 1 << 3 << tabRows / 2 << true << 3 << tabRows << pageLine;
}

void tst_ConfigParse::configurationBeyondItsLimitsLeftOut()
{
    QFETCH(int, loads);
    QFETCH(int, tabs);
    QFETCH(int, rows);
    QFETCH(bool, oneName);
    QFETCH(int, keptTabs);
    QFETCH(int, keptRows);
    QFETCH(QString, logged);

    QByteArray items;
    for (int i = 0; i < rows; ++i)
        items += "<item name=\"R" + QByteArray::number(i) + "\"/>";
    QByteArray content = "<koradoc>";
    // With oneName each tab is called plain "T", the name that the expected page line quotes;
    // otherwise the index makes the names differ: T0, T1 and so on.
    for (int i = 0; i < tabs; ++i)
        content += "<tab name=\"T" + (oneName ? QByteArray() : QByteArray::number(i)) + "\">" + items + "</tab>";
    // The settings after the tabs left out are read as usual.
    content += "<function><item name=\"SaveButton\" value=\"true\"/></function></koradoc>";
    // A larger file would be cut at the size limit and fail for that reason, before the limits
    // tested here could show.
    QVERIFY(content.size() < DiagnosticsConfigParse::kMaxFileSize);
    QTemporaryDir library;
    const QString written = writeLibraryConfig(library, QStringLiteral("big.xml"), content);
    QVERIFY(!written.isEmpty());

    ScopedEnv path("DIAG_PLUGIN_LIBRARY_PATH", library.path());
    FreshParser fresh;
    LogCapture log;
    for (int i = 0; i < loads; ++i)
        QCOMPARE(fresh.parser->LoadFile("big.xml"), 0);

    const QList<TabDetails>* kept = fresh.parser->GetTabInformation();
    QCOMPARE(int(kept->size()), keptTabs);
    int keptTotal = 0;
    // The list is used without a null check, as even a tab kept without rows must have one.
    for (const TabDetails& each : *kept)
        keptTotal += int(each.pItemList->size());
    QCOMPARE(keptTotal, keptRows);
    QCOMPARE(fresh.parser->GetSettingInformation()->value("SaveButton"), QStringLiteral("true"));
    // Said once, and no line for a tab within its own row limit.
    const QString prefix = QStringLiteral("T: ../../src/DiagnosisPlugin/DiagnosticsConfigParse: readTabInfo: ");
    // Comparing the whole filtered list checks text and number at once: a second limit line, or
    // the same line again from a second load, would fail.
    QCOMPARE(log.untimedLines().filter(QStringLiteral("readTabInfo")),
             logged.isEmpty() ? QStringList() : QStringList{prefix + logged});
}

void tst_ConfigParse::fileBeyondSizeLimitReadInPart()
{
    // A tab, then a setting whose value runs past the limit, then a tab never reached.
    const QByteArray content = "<koradoc><tab name=\"First\" resourceID=\"IDS_FIRST\"><item name=\"A\" resourceID=\"IDS_A\"/>"
                               "</tab><function><item name=\"Pad\" value=\""
                               + QByteArray(int(DiagnosticsConfigParse::kMaxFileSize), 'x')
                               + "\"/></function><tab name=\"Never\" resourceID=\"IDS_NEVER\"/></koradoc>";
    QTemporaryDir library;
    const QString written = writeLibraryConfig(library, QStringLiteral("huge.xml"), content);
    QVERIFY(!written.isEmpty());

    ScopedEnv path("DIAG_PLUGIN_LIBRARY_PATH", library.path());
    FreshParser fresh;
    LogCapture log;
    // As a file cut short: what was read before the cut stays.
    QCOMPARE(fresh.parser->LoadFile("huge.xml"), 3);
    QCOMPARE(describeTabs(fresh.parser->GetTabInformation()), QStringList{"First|IDS_FIRST|1{A|IDS_A|1}"});
    // The setting was still being read at the cut, so it must be absent rather than stored with a
    // shortened value.
    QVERIFY(!fresh.parser->GetSettingInformation()->contains("Pad"));
    const QString line = QStringLiteral("T: ../../src/DiagnosisPlugin/DiagnosticsConfigParse: LoadFile: %1 is larger than "
                                        "%2 bytes: only those are read")
                             .arg(written)
                             .arg(DiagnosticsConfigParse::kMaxFileSize);
    QVERIFY2(log.untimedLines().contains(line), qPrintable(log.untimedLines().join('\n')));
}

void tst_ConfigParse::namedPipeRefused()
{
    QTemporaryDir library;
    const QString pipe = libraryConfigPath(library, QStringLiteral("pipe.xml"));
    QVERIFY(!pipe.isEmpty());
    // mkfifo fails if the name already exists, so the path must come from libraryConfigPath, which
    // makes no file. encodeName turns the path into the bytes the file system uses, and 0600 lets
    // only the owner read and write.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    ScopedEnv path("DIAG_PLUGIN_LIBRARY_PATH", library.path());
    FreshParser fresh;
    LogCapture log;
    // Refused as a file that cannot be opened, instead of waiting for a writer that never comes.
    QCOMPARE(fresh.parser->LoadFile("pipe.xml"), 3);
    QCOMPARE(describeTabs(fresh.parser->GetTabInformation()), QStringList());
    QVERIFY2(anyLineEndsWith(log.lines(), "Error open file:" + pipe), qPrintable(log.lines().join('\n')));
}

void tst_ConfigParse::loadTwiceAppends()
{
    FreshParser fresh;
    QCOMPARE(fresh.parser->LoadFile("show_flags.xml"), 0);
    QCOMPARE(fresh.parser->LoadFile("sections.xml"), 0);
    QCOMPARE(fresh.parser->LoadFile("show_flags.xml"), 0);

    // The loads bring 4, 1 and 4 tabs, 9 in all: indexes 0 to 3 from the first, 4 from the second
    // and 5 to 8 from the third. That is why the last part starts at 5.
    const QStringList once = describeTabs(fresh.parser->GetTabInformation()).mid(0, 4);
    QCOMPARE(describeTabs(fresh.parser->GetTabInformation()).mid(5), once);
    QCOMPARE(fresh.parser->GetTabInformation()->size(), 9);
    // The second file's settings stay: nothing is cleared between loads.
    QCOMPARE(fresh.parser->GetSettingInformation()->value("SaveButton"), QStringLiteral("TRUE"));
    // Each load makes lists of its own; none is shared between the copies of the tabs.
    const QList<TabDetails>* tabs = fresh.parser->GetTabInformation();
    QVERIFY(tabs->at(0).pItemList != tabs->at(5).pItemList);
}

void tst_ConfigParse::logLines()
{
    // Neither the library folder nor the device profile is set here, so the environment the tests
    // run in has to provide both, with a device that reports the name KORA_TEST.
    FreshParser fresh;
    LogCapture log;
    QCOMPARE(fresh.parser->LoadFile("customize_usual.xml"), 0);

    const QString path = QStringLiteral("../../src/DiagnosisPlugin/DiagnosticsConfigParse");
    const QStringList lines = log.untimedLines();
    for (const char* function : {"LoadFile", "readFile", "populateHash"})
        QVERIFY2(lines.contains(QStringLiteral("T: %1: %2: called").arg(path, function)), function);
    // contains() on a string list compares whole lines, so the space after the last colon is part
    // of what is expected.
    QVERIFY(lines.contains("=======> T: " + path + ": getCustomizeName: Calling KORA_DevSrv_getCustomizeName: "));
    QVERIFY(lines.contains("=======> T: " + path + ": getCustomizeName: KORA_DevSrv_getCustomizeName returned 0"));
    QVERIFY(lines.contains("=======> T: " + path
                           + ": getCustomizeName: KORA_DevSrv_getCustomizeName success: KORA_TEST"));
    // The device is asked once per "customize" element; the tab reader writes no line of its own.
    QCOMPARE(log.count("Calling KORA_DevSrv_getCustomizeName"), 3);
    // Lines from readTabInfo appear only when a limit is hit, which is what lets the limit tests
    // count them.
    QCOMPARE(log.count("readTabInfo"), 0);
    QCOMPARE(log.count("getCustomizeName: called"), 0);
}

void tst_ConfigParse::singletonCounting()
{
    // Started before the first take, unlike in the other tests, because the constructor's line
    // must be caught. FreshParser is not used, since it would hide the single takes and releases
    // counted here.
    LogCapture log;
    // The leading colon and space keep the two texts apart: without them, this one would also be
    // found in the destructor's line, where "~" comes before the name.
    const QString created = QStringLiteral(": DiagnosticsConfigParse: called");
    const QString deleted = QStringLiteral(": ~DiagnosticsConfigParse: called");

    DiagnosticsConfigParse* first = DiagnosticsConfigParse::GetInstance();
    // The second take returns the same object and makes two holders, so it needs two releases: the
    // first brings the count to 1, the second to 0.
    QCOMPARE(DiagnosticsConfigParse::GetInstance(), first);
    QCOMPARE(log.count(created), 1);

    // Each holder releases what it took: the last release deletes the instance.
    DiagnosticsConfigParse::DestroyInstance();
    QCOMPARE(log.count(deleted), 0);
    QCOMPARE(first->GetTabInformation()->size(), 0); // still alive and usable
    DiagnosticsConfigParse::DestroyInstance();
    QCOMPARE(log.count(deleted), 1);
    // This surplus release must leave the count at zero; the take and single release that follow
    // show that counting still works afterwards.
    DiagnosticsConfigParse::DestroyInstance(); // nothing left to release
    QCOMPARE(log.count(deleted), 1);

    // After deletion the next take creates a new instance, and its one release deletes it.
    DiagnosticsConfigParse::GetInstance();
    QCOMPARE(log.count(created), 2);
    DiagnosticsConfigParse::DestroyInstance();
    QCOMPARE(log.count(deleted), 2);
    // One ReleaseData line for each of the two deletions: the destructor frees the containers
    // through that method.
    QCOMPARE(log.count("ReleaseData: called"), 2);
}

void tst_ConfigParse::releasedParserStaysUsable()
{
    FreshParser fresh;
    QCOMPARE(fresh.parser->LoadFile("show_flags.xml"), 0);
    // Frees the containers but does not give up the holder's share, so fresh still releases the
    // parser at the end. The destructor then calls ReleaseData again, which therefore has to cope
    // with containers already gone.
    fresh.parser->ReleaseData();
    QVERIFY(!fresh.parser->GetTabInformation());
    QVERIFY(!fresh.parser->GetSettingInformation());
    QVERIFY(!fresh.parser->GetDeviceCustomizationInformation());
    // Loading into released containers reads the file without storing (or leaking) anything.
    QCOMPARE(fresh.parser->LoadFile("show_flags.xml"), 0);
    // The first file brings tabs and this one brings device wording, so storing is tried against
    // more than one missing container. The result stays 0, since having nowhere to store is not a
    // read error.
    QCOMPARE(fresh.parser->LoadFile("customize_usual.xml"), 0);
    QVERIFY(!fresh.parser->GetTabInformation());
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file included below is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_ConfigParse)
#include "tst_configparse.moc"
