// Translation coverage: every resource key the plugin uses (in its code and in the shipped configuration)
// has a finished, non-empty text in each host translation, and each compiled translation loads.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTranslator>
#include <QXmlStreamReader>

#include "TranslationKeys.h"

namespace
{
// This context is used twice: it picks the messages out of a .ts file and it is handed to
// QTranslator::translate. Qt looks a text up by context and source together, so both uses need the
// same name.
const char kContext[] = "DiagnosisPlugin";
// Recognises keys in the configuration and also reveals a translation that still holds a raw key
// instead of words.
const char kKeyPrefix[] = "IDS_";

// The labels whose "SIM/USIM" the device customization and the CDMA relabelling replace.
const char* const kSimWordingKeys[] = {"IDS_TAB_SIM", "IDS_DIAG_SIM_MESSAGES", "IDS_DIAG_SIM_CONTACTS",
                                       "IDS_MAINFRM_SIM_MESSAGE_CONTENT_PROMPT", "IDS_MAINFRM_SIM_CONTACT_CONTENT"};

// One row per host translation. The rows drive the loading of the files and the data tables of all
// four tests, so a new row needs both a .ts and a .qm file under its code.
struct Language
{
    const char* code;
    // Compared with the language attribute of the .ts file and again with what the loaded .qm
    // reports, so it must be spelled as the file has it: de_DE, not de.
    const char* tsLanguage;
    Qt::LayoutDirection direction;
};

const Language kLanguages[] = {
    {"en", "en_GB", Qt::LeftToRight},
    {"de", "de_DE", Qt::LeftToRight},
    {"ar", "ar", Qt::RightToLeft},
};

struct Message
{
    QString text;
    QString type;
};

// One .ts file as Linguist writes it: the language and the messages of the plugin's context.
struct TsFile
{
    // Empty means the file was read. A later problem overwrites an earlier one, so this names the
    // last one found.
    QString error;
    QString language;
    QHash<QString, Message> messages;
};

QString tsPath(const char* code)
{
    return QStringLiteral(DIAG_SOURCE_DIR "/host/translations/DiagnosisPlugin_%1.ts").arg(QLatin1String(code));
}

QString qmPath(const char* code)
{
    return QStringLiteral(DIAG_STAGE_DIR "/translations/DiagnosisPlugin_%1.qm").arg(QLatin1String(code));
}

// The length test turns away the bare prefix: IDS_ has 4 characters and fails, IDS_A has 5 and
// passes.
bool isKey(const QString& text)
{
    return text.startsWith(QLatin1String(kKeyPrefix)) && text.size() > int(qstrlen(kKeyPrefix));
}

// Expects the reader on the start of a message element and leaves it on the matching end, whatever
// the context, so that readContext can carry on with the next sibling.
void readMessage(QXmlStreamReader& xml, const QString& context, TsFile* file)
{
    QString source;
    Message message;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be taken first, because readElementText moves the reader on to
            // the end tag, where the attributes are gone.
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.text = xml.readElementText();
        } else {
            xml.skipCurrentElement();
        }
    }
    // Messages of other contexts are dropped after they have been consumed; returning before the
    // loop would leave the reader inside the element.
    if (context != QLatin1String(kContext))
        return;
    // A duplicate would otherwise vanish without a trace, as insert replaces the value stored
    // under the same source.
    if (file->messages.contains(source))
        file->error = QStringLiteral("%1 appears twice").arg(source);
    file->messages.insert(source, message);
}

// The name has to precede the messages in the file: a message read before it gets an empty context
// and is discarded by readMessage.
void readContext(QXmlStreamReader& xml, TsFile* file)
{
    QString context;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message"))
            readMessage(xml, context, file);
        else
            xml.skipCurrentElement();
    }
}

TsFile readTs(const QString& path)
{
    TsFile file;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        file.error = QStringLiteral("cannot open %1").arg(path);
        return file;
    }
    QXmlStreamReader xml(&input);
    if (xml.readNextStartElement() && xml.name() == QLatin1String("TS")) {
        file.language = xml.attributes().value(QLatin1String("language")).toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("context"))
                readContext(xml, &file);
            else
                xml.skipCurrentElement();
        }
    } else if (!xml.hasError()) {
        file.error = QStringLiteral("%1 is not a TS file").arg(path);
    }
    // Checked after the walk because readNextStartElement returns false both at the end of an
    // element and on broken XML, so a file cut short looks finished to the loops.
    if (xml.hasError())
        file.error = QStringLiteral("%1: line %2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
    return file;
}

// Keys the shipped configuration names: the labels of its tabs and rows.
QStringList keysInConfiguration(QString* error)
{
    QStringList keys;
    QFile file(QStringLiteral(DIAG_SOURCE_DIR "/plugins/DiagnosisPlugin/DiagnosisConfig.xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.fileName() + QStringLiteral(": cannot open");
        return keys;
    }
    QXmlStreamReader xml(&file);
    // Walks the elements at any depth, so their names do not matter here. An element without the
    // attribute yields an empty string, which isKey turns away.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString key = xml.attributes().value(QLatin1String("resourceID")).toString();
        if (isKey(key))
            keys.append(key);
    }
    if (xml.hasError())
        *error = QStringLiteral("%1: line %2: %3").arg(file.fileName()).arg(xml.lineNumber()).arg(xml.errorString());
    return keys;
}

// The tab keys of the shipped configuration, in file order.
QStringList tabKeysInConfiguration()
{
    // No error is passed out: an unreadable file gives an empty list, which the check for
    // IDS_TAB_SIM in the calling test catches.
    QStringList keys;
    QFile file(QStringLiteral(DIAG_SOURCE_DIR "/plugins/DiagnosisPlugin/DiagnosisConfig.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // Not filtered by isKey, so the list keeps one entry per tab and its indexes are tab
        // positions.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("tab"))
            keys.append(xml.attributes().value(QLatin1String("resourceID")).toString());
    }
    return keys;
}
}

class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void keyHasFinishedTranslation_data();
    void keyHasFinishedTranslation();
    void simWordingKeptLiterally_data();
    void simWordingKeptLiterally();
    void tabTitlesFindTheirOwnTab_data();
    void tabTitlesFindTheirOwnTab();
    void compiledTranslationLoads_data();
    void compiledTranslationLoads();

private:
    void addLanguageColumns();
    // An unknown code or key gives an empty text, not a failure; the callers compare or search the
    // result.
    QString text(const char* code, const QString& key) const
    {
        return m_files.value(QLatin1String(code)).messages.value(key).text;
    }

    // Filled by initTestCase, which Qt Test runs before the _data functions that build rows from
    // it.
    QStringList m_listKeys;
    QHash<QString, TsFile> m_files;
};

void tst_Translations::initTestCase()
{
    QString error;
    const QStringList fromConfiguration = keysInConfiguration(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList fromCode = TranslationKeys::inSources(QStringLiteral(DIAG_SOURCE_DIR "/src/DiagnosisPlugin"));
    // A scan that finds nothing would pass every check below without looking at anything.
    QVERIFY(fromCode.contains(QStringLiteral("IDS_MAINFRM_UNKNOWN")));
    QVERIFY(fromCode.contains(QStringLiteral("IDS_PLUGIN_NAME")));
    QVERIFY(fromConfiguration.contains(QStringLiteral("IDS_TAB_DEVICE")));
    QVERIFY(fromConfiguration.contains(QStringLiteral("IDS_DIAG_RSSI")));

    // A key can be named in the code and in the configuration; merged without duplicates, the list
    // gives one row per language and key.
    m_listKeys = fromCode + fromConfiguration;
    m_listKeys.sort();
    m_listKeys.removeDuplicates();

    for (const Language& language : kLanguages) {
        const TsFile file = readTs(tsPath(language.code));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.language, QLatin1String(language.tsLanguage));
        m_files.insert(QLatin1String(language.code), file);
    }
}

void tst_Translations::addLanguageColumns()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
}

void tst_Translations::keyHasFinishedTranslation_data()
{
    addLanguageColumns();
    for (const Language& language : kLanguages) {
        for (const QString& key : qAsConst(m_listKeys)) {
            QTest::addRow("%s %s", language.code, qPrintable(key)) << QString::fromLatin1(language.code) << key;
        }
    }
}

void tst_Translations::keyHasFinishedTranslation()
{
    QFETCH(QString, code);
    QFETCH(QString, key);

    const TsFile& file = m_files[code];
    QVERIFY2(file.messages.contains(key), qPrintable(QStringLiteral("%1 has no message %2").arg(tsPath(qPrintable(code)), key)));
    const Message message = file.messages.value(key);
    // The host shows the empty text for a key whose translation is missing or unfinished.
    QVERIFY2(message.type.isEmpty(), qPrintable(QStringLiteral("translation type is '%1'").arg(message.type)));
    QVERIFY(!message.text.trimmed().isEmpty());
    QVERIFY2(!message.text.contains(QLatin1String(kKeyPrefix)), qPrintable(message.text));
}

void tst_Translations::simWordingKeptLiterally_data()
{
    addLanguageColumns();
    for (const Language& language : kLanguages) {
        for (const char* key : kSimWordingKeys)
            QTest::addRow("%s %s", language.code, key) << QString::fromLatin1(language.code) << QString::fromLatin1(key);
    }
}

void tst_Translations::simWordingKeptLiterally()
{
    QFETCH(QString, code);
    QFETCH(QString, key);
    const QString translation = text(qPrintable(code), key);
    QVERIFY2(translation.contains(QLatin1String("SIM/USIM")), qPrintable(translation));
}

void tst_Translations::tabTitlesFindTheirOwnTab_data()
{
    QTest::addColumn<QString>("code");
    for (const Language& language : kLanguages)
        QTest::newRow(language.code) << QString::fromLatin1(language.code);
}

void tst_Translations::tabTitlesFindTheirOwnTab()
{
    QFETCH(QString, code);
    // A tab switch takes the first configured tab whose title contains the current title in any letter case,
    // and the device customization retitles the first tab whose title contains "sim".
    const QStringList tabs = tabKeysInConfiguration();
    QVERIFY(tabs.contains(QStringLiteral("IDS_TAB_SIM")));
    int simTab = -1;
    for (int i = 0; i < tabs.size(); ++i) {
        const QString title = text(qPrintable(code), tabs.at(i));
        // Only earlier tabs are compared, because the first match wins. With the titles SIM, SIM
        // card the search for SIM finds its own tab; in the order SIM card, SIM it would stop at
        // the wrong one. An empty title fails here too, as a string contains the empty one.
        for (int earlier = 0; earlier < i; ++earlier) {
            const QString other = text(qPrintable(code), tabs.at(earlier));
            QVERIFY2(!other.contains(title, Qt::CaseInsensitive), qPrintable(other + QStringLiteral(" / ") + title));
        }
        // Remembers the first hit alone, as the retitling does; with no hit it stays -1 and the
        // comparison below fails.
        if (simTab < 0 && title.contains(QLatin1String("sim"), Qt::CaseInsensitive))
            simTab = i;
    }
    QCOMPARE(simTab, int(tabs.indexOf(QStringLiteral("IDS_TAB_SIM"))));
}

void tst_Translations::compiledTranslationLoads_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("tsLanguage");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    for (const Language& language : kLanguages) {
        QTest::newRow(language.code) << QString::fromLatin1(language.code) << QString::fromLatin1(language.tsLanguage)
                                     << language.direction;
    }
}

void tst_Translations::compiledTranslationLoads()
{
    QFETCH(QString, code);
    QFETCH(QString, tsLanguage);
    QFETCH(Qt::LayoutDirection, direction);

    const QString path = qmPath(qPrintable(code));
    QTranslator translator;
    QVERIFY2(translator.load(path), qPrintable(path));
    // The host lays the application out by the file's language.
    QCOMPARE(translator.language(), tsLanguage);
    QCOMPARE(QLocale(translator.language()).textDirection(), direction);
    for (const QString& key : qAsConst(m_listKeys)) {
        // translate returns an empty string for an unknown source, so comparing with the .ts text
        // exposes a .qm that lacks a key or was built from other wording.
        const QString compiled = translator.translate(kContext, key.toUtf8().constData());
        QVERIFY2(compiled == text(qPrintable(code), key), qPrintable(key + QStringLiteral(": ") + compiled));
    }
}

QTEST_MAIN(tst_Translations)
#include "tst_translations.moc"
