// The plugin's log lines as the log writer puts them together: time, source path and function filled
// into the leading conversions, the rest printf style, whatever those texts hold.
#include "DiagnosticsLog.h"

#include <QRegularExpression>
#include <QtTest>

namespace
{
// Holds the debug messages of the current row. It is global because a Qt message handler is a
// plain function with no object to keep state in.
QStringList g_lines;

// Takes the place of the previous handler, so messages of the other types are dropped here and
// neither printed nor counted.
void recordLine(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg)
        g_lines.append(message);
}

// Every line passes through the local encoding on its way to Qt's debug output.
QString throughLocal(const char* utf8)
{
    // Bytes that are not UTF-8, such as 0xff, first become U+FFFD. Under a UTF-8 locale the round
    // trip then changes nothing; elsewhere it can alter characters, and the expected text alters
    // with them.
    return QString::fromUtf8(QString::fromUtf8(utf8).toLocal8Bit());
}

// A data table cannot carry a variable argument list, so each row names the call that line() makes
// for it.
enum class Call { Plain, Numbers, DeviceText, Untimed, UntimedShort, TimedShort };
}
// Lets QVariant hold the enum, which addColumn and QFETCH need. The macro specializes a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

class tst_DiagnosticsLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void line_data();
    void line();
};

void tst_DiagnosticsLog::init()
{
    // QtTest calls this before each data row, so the count checked in line() covers one call only.
    g_lines.clear();
    qInstallMessageHandler(recordLine);
}

void tst_DiagnosticsLog::cleanup()
{
    qInstallMessageHandler(nullptr);
}

void tst_DiagnosticsLog::line_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("function");
    // TIME stands for the "hh:mm:ss:zzz" of the moment the line was written.
    QTest::addColumn<QString>("expected");

    // The first three conversions take time, source and function; the two %d and the %li are left
    // for the caller's 7, -1 and -123456789.
    const QByteArray traced = "=======> %s: %s: %s: calling KORA_NetSrv_GetRowRSSI(%d, %d) returned %li:";
    QTest::newRow("text only") << Call::Plain << QByteArray("%s: %s: %s: Tab creation successful")
                               << QByteArray("loadRow") << QString("TIME: src/Dialog.cpp: loadRow: Tab creation successful");
    QTest::newRow("numbers after") << Call::Numbers << traced << QByteArray("GetRowRSSI")
                                   << QString("=======> TIME: src/Dialog.cpp: GetRowRSSI: calling "
                                              "KORA_NetSrv_GetRowRSSI(7, -1) returned -123456789:");
    QTest::newRow("device text after") << Call::DeviceText << QByteArray("%s: %s: %s: value %s") << QByteArray("rowValue")
                                       << "TIME: src/Dialog.cpp: rowValue: value " + throughLocal("B\xc3\xa4nd 3 \xff 100%");
    // A filled-in text is never read as a conversion.
    QTest::newRow("percent in function") << Call::Plain << QByteArray("%s: %s: %s: called") << QByteArray("a%sb%d%%")
                                         << QString("TIME: src/Dialog.cpp: a%sb%d%%: called");
    QTest::newRow("non-ASCII function") << Call::Plain << QByteArray("%s: %s: %s: called") << QByteArray("f\xc3\xbcnf\xfe")
                                        << "TIME: src/Dialog.cpp: " + throughLocal("f\xc3\xbcnf\xfe") + ": called";
    // "%%" prints one percent sign and uses up no text, so the time still lands in the first "%s".
    QTest::newRow("escaped percent before") << Call::Plain << QByteArray("100%% %s: %s: %s: x") << QByteArray("f")
                                            << QString("100% TIME: src/Dialog.cpp: f: x");
    QTest::newRow("non-ASCII format text") << Call::Plain << QByteArray("\xc3\xa9t\xc3\xa9 %s: %s: %s: \xc3\xa0") << QByteArray("f")
                                           << throughLocal("\xc3\xa9t\xc3\xa9 ") + "TIME: src/Dialog.cpp: f: "
                                                  + throughLocal("\xc3\xa0");
    QTest::newRow("untimed") << Call::Untimed << QByteArray("%s: %s called") << QByteArray("Init")
                             << QString("src/Dialog.cpp: Init called");
    // One conversion takes the source path, and the function "f" appears nowhere in the line.
    QTest::newRow("fewer conversions, untimed") << Call::UntimedShort << QByteArray("%s only") << QByteArray("f")
                                                << QString("src/Dialog.cpp only");
    // Two conversions take time and source; the function is left out.
    QTest::newRow("fewer conversions") << Call::TimedShort << QByteArray("at %s: %s") << QByteArray("f")
                                       << QString("at TIME: src/Dialog.cpp");
}

void tst_DiagnosticsLog::line()
{
    QFETCH(Call, call);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, function);
    QFETCH(QString, expected);

    const char* source = "src/Dialog.cpp";
    switch (call) {
    case Call::Plain:
        DiagnosticsLog::write(source, function.constData(), format.constData());
        break;
    case Call::Numbers:
        // The L suffix matters: %li reads a long, and variadic arguments are not converted to
        // match the format.
        DiagnosticsLog::write(source, function.constData(), format.constData(), 7, -1, -123456789L);
        break;
    case Call::DeviceText:
        DiagnosticsLog::write(source, function.constData(), format.constData(), "B\xc3\xa4nd 3 \xff 100%");
        break;
    case Call::Untimed:
    case Call::UntimedShort:
        DiagnosticsLog::writeUntimed(source, function.constData(), format.constData());
        break;
    case Call::TimedShort:
        DiagnosticsLog::write(source, function.constData(), format.constData());
        break;
    }
    // QCOMPARE returns on a mismatch, so first() below never runs on an empty list.
    QCOMPARE(g_lines.size(), 1);
    // Escaping comes first, so dots and parentheses match literally while TIME, being plain
    // letters, survives to be replaced. The other way round, the backslashes of "\d" would be
    // escaped too.
    const QString pattern = QRegularExpression::escape(expected).replace(QLatin1String("TIME"),
                                                                           QLatin1String("\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d"));
    // Anchored, the pattern must cover the whole line, so stray text before or after it fails the
    // row.
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(g_lines.first()).hasMatch(),
             qPrintable(g_lines.first() + QLatin1String(" does not read ") + expected));
}

QTEST_GUILESS_MAIN(tst_DiagnosticsLog)
#include "tst_diagnosticslog.moc"
