// Tests of the host translation service: translated, missing and "keys" answers, and the staged English.
#include "HostCore.h"
#include "TranslationKeys.h"
#include "host/Change.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Checks the answers of Change::tr() in the two modes that HostCore switches between. After
// loadTranslations() succeeds, tr() gives the text of a key within a context, or an empty string
// if there is none; with nothing loaded it gives the key itself. The mode outlives a single test,
// so cleanup() unloads after each test and data row, and keysModeAnswersTheKey() relies on that.
// The last tests turn to the staged folder and look up the keys in use in its English file.
class tst_CoreChange : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void translates_data();
    void translates();
    void keysModeAnswersTheKey_data();
    void keysModeAnswersTheKey();
    void unloadReturnsToKeysMode();
    void unreadableFileKeepsCurrentMode();
    void translationsPathIsTheStagedFolder();
    void englishCoversEveryKeyInUse();

private:
    // Kept out of the private slots, because Qt Test would run it as a test there.
    static QStringList keysInUse();
};

void tst_CoreChange::cleanup()
{
    HostCore::unloadTranslations();
}

void tst_CoreChange::translates_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("expected");
    // IDS_ONE has a different text in each of two contexts, so the first two rows fail together if
    // the context is ignored.
    QTest::newRow("translated") << "IDS_ONE" << "DiagnosisPlugin" << "One";
    QTest::newRow("same key, other context") << "IDS_ONE" << "Other" << "Another one";
    QTest::newRow("missing key is empty") << "IDS_MISSING" << "DiagnosisPlugin" << "";
    QTest::newRow("key of another context only") << "IDS_ONLY_OTHER" << "DiagnosisPlugin" << "";
    QTest::newRow("unknown context") << "IDS_ONE" << "Nowhere" << "";
}

void tst_CoreChange::translates()
{
    QFETCH(QString, key);
    QFETCH(QString, context);
    QFETCH(QString, expected);
    QVERIFY(HostCore::loadTranslations(QStringLiteral(CORE_TEST_QM)));
    const QString text = Change::tr(key, context);
    QCOMPARE(text, expected);
    // A lacking key must not fall back to the key: the host shows nothing for it.
    if (expected.isEmpty())
        QVERIFY(text.isEmpty());
}

void tst_CoreChange::keysModeAnswersTheKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("known key") << "IDS_ONE";
    QTest::newRow("unknown key") << "IDS_MISSING";
}

void tst_CoreChange::keysModeAnswersTheKey()
{
    QFETCH(QString, key);
    QCOMPARE(Change::tr(key, QStringLiteral("DiagnosisPlugin")), key);
}

void tst_CoreChange::unloadReturnsToKeysMode()
{
    QVERIFY(HostCore::loadTranslations(QStringLiteral(CORE_TEST_QM)));
    QCOMPARE(Change::tr(QStringLiteral("IDS_ONE"), QStringLiteral("DiagnosisPlugin")), QStringLiteral("One"));
    HostCore::unloadTranslations();
    QCOMPARE(Change::tr(QStringLiteral("IDS_ONE"), QStringLiteral("DiagnosisPlugin")), QStringLiteral("IDS_ONE"));
}

void tst_CoreChange::unreadableFileKeepsCurrentMode()
{
    QVERIFY(!HostCore::loadTranslations(QStringLiteral(DIAG_TEST_DATA_DIR "/core/absent.qm")));
    QCOMPARE(Change::tr(QStringLiteral("IDS_ONE"), QStringLiteral("DiagnosisPlugin")), QStringLiteral("IDS_ONE"));

    // With a file already loaded, a failed load must leave its texts in place: the answer stays
    // "One" and does not drop back to "IDS_ONE".
    QVERIFY(HostCore::loadTranslations(QStringLiteral(CORE_TEST_QM)));
    QVERIFY(!HostCore::loadTranslations(QStringLiteral(DIAG_TEST_DATA_DIR "/core/tst_core.ts")));
    QCOMPARE(Change::tr(QStringLiteral("IDS_ONE"), QStringLiteral("DiagnosisPlugin")), QStringLiteral("One"));
}

void tst_CoreChange::translationsPathIsTheStagedFolder()
{
    // canonicalPath() resolves symbolic links and gives an empty string for a folder that does not
    // exist, so the folder must be staged before this runs.
    QCOMPARE(HostCore::translationsPath(), QDir(QStringLiteral(DIAG_STAGE_DIR "/translations")).canonicalPath());
}

// Every key the plugin's sources and its shipped configuration use must have an English text,
// or the dialog shows an empty label.
void tst_CoreChange::englishCoversEveryKeyInUse()
{
    QVERIFY(HostCore::loadTranslations(HostCore::translationsPath() + QStringLiteral("/DiagnosisPlugin_en.qm")));
    const QStringList keys = keysInUse();
    // Guards the loop below: if the key search found nothing, there would be no key to fail and
    // the test would pass without checking any.
    QVERIFY(keys.contains(QStringLiteral("IDS_TAB_SIM")));
    // Collected rather than checked one by one, so that a failure names all the missing keys at
    // once.
    QStringList untranslated;
    for (const QString& key : keys) {
        if (Change::tr(key, QStringLiteral("DiagnosisPlugin")).isEmpty())
            untranslated.append(key);
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char(' '))));
    QCOMPARE(Change::tr(QStringLiteral("IDS_MAINFRM_UNKNOWN"), QStringLiteral("DiagnosisPlugin")),
             QStringLiteral("Unknown"));
}

QStringList tst_CoreChange::keysInUse()
{
    QStringList keys = TranslationKeys::inSources(QStringLiteral(DIAG_SOURCE_DIR "/src/DiagnosisPlugin"))
        + TranslationKeys::quotedIn(QStringLiteral(DIAG_SOURCE_DIR "/plugins/DiagnosisPlugin/DiagnosisConfig.xml"));
    // A key may turn up in several places; sorting and removing duplicates lists it once and in a
    // stable order.
    keys.sort();
    keys.removeDuplicates();
    return keys;
}

QTEST_MAIN(tst_CoreChange)
#include "tst_core_change.moc"
