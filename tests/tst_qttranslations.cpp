// diagnostics-host's loading of Qt's own translations: the file dialog's and the standard buttons' texts
// follow the run's language, and a language Qt has no file for leaves them in English.
#include <QtTest>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include "QtTranslations.h"

class tst_QtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void texts_data();
    void texts();
    void replacesEarlierLanguage();
};

void tst_QtTranslations::cleanup()
{
    QtTranslations::install(QString());
}

void tst_QtTranslations::texts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("saveAs");
    QTest::addColumn<QString>("yes");

    QTest::newRow("German") << "de" << true << QString::fromUtf8("Speichern unter") << "&Ja";
    QTest::newRow("Arabic") << "ar" << true << QString::fromUtf8("\u0627\u062D\u0641\u0638 \u0643\u064E\u200D")
                            << QString::fromUtf8("&نعم");
    QTest::newRow("English") << "en" << true << "Save As" << "&Yes";
    QTest::newRow("no Qt translation") << "xx" << false << "Save As" << "&Yes";
    QTest::newRow("none") << "" << false << "Save As" << "&Yes";
}

void tst_QtTranslations::texts()
{
    QFETCH(QString, language);
    QFETCH(bool, installed);
    QFETCH(QString, saveAs);
    QFETCH(QString, yes);

    QCOMPARE(QtTranslations::install(language), installed);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), saveAs);
    // A standard button takes its text when it is made, in the language installed then.
    QDialogButtonBox box(QDialogButtonBox::Yes);
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), yes);
}

void tst_QtTranslations::replacesEarlierLanguage()
{
    QVERIFY(QtTranslations::install(QStringLiteral("de")));
    QVERIFY(QtTranslations::install(QStringLiteral("en")));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
}

QTEST_MAIN(tst_QtTranslations)
#include "tst_qttranslations.moc"
