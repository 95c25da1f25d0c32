// The machine-readable report as diagnostics-host writes it through the dialog's Save: valid against
// the published schema, the same rows and texts as the text report, and identifiers hidden in every
// output when asked.
#include "HostExport.h"

#include <QtTest>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace
{
// The directory macro must expand to a string literal, since the compiler joins it with the path
// that follows.
const char kSchema[] = DIAG_SOURCE_DIR "/docs/diagnostics-report.schema.json";
const char kValidator[] = DIAG_SOURCE_DIR "/tests/validate-json-schema";

QString device(const QString& name)
{
    return QStringLiteral(DIAG_SOURCE_DIR "/examples/devices/") + name;
}

// Empty when every file is valid, else the validator's complaints.
QString schemaErrors(const QStringList& files)
{
    QProcess validator;
    validator.start(QStringLiteral("python3"), QStringList{QLatin1String(kValidator), QLatin1String(kSchema)} + files);
    // False both when python3 cannot be started and when it runs for more than 60 seconds. Either
    // way the caller must get a text, because an empty one means valid.
    if (!validator.waitForFinished(60000))
        return QStringLiteral("the validator did not finish");
    // Both streams are joined so that a complaint is kept whichever one the validator or the
    // interpreter writes it to.
    const QString said = QString::fromUtf8(validator.readAllStandardOutput() + validator.readAllStandardError());
    // The exit code has a meaning only after a normal exit, so a crash is tested first. A failure
    // that printed nothing gets a text of its own, or it would pass as success.
    if (validator.exitStatus() != QProcess::NormalExit || validator.exitCode() != 0)
        return said.isEmpty() ? QStringLiteral("the validator failed") : said;
    return QString();
}

// The text report the JSON one describes: a titled section is its title line, "label value" lines
// and an empty line; the CDMA list's untitled section is "label value" and an empty line per row.
QByteArray textOf(const QJsonObject& report)
{
    QByteArray text;
    const QJsonArray sections = report.value(QStringLiteral("sections")).toArray();
    for (const QJsonValue& sectionValue : sections) {
        const QJsonObject section = sectionValue.toObject();
        // A JSON null marks the untitled section; an empty string would still count as a title and
        // add a line.
        const bool titled = !section.value(QStringLiteral("title")).isNull();
        if (titled)
            text += section.value(QStringLiteral("title")).toString().toUtf8() + '\n';
        const QJsonArray rows = section.value(QStringLiteral("rows")).toArray();
        for (const QJsonValue& rowValue : rows) {
            const QJsonObject row = rowValue.toObject();
            // The label is used, not the name, because the text report shows the label. With label
            // RSSI and value -65dBm, a section titled Net gives "Net", "RSSI -65dBm" and an empty
            // line; untitled, it gives the last two.
            text += (row.value(QStringLiteral("label")).toString() + QLatin1Char(' ') +
                     row.value(QStringLiteral("value")).toString()).toUtf8() + '\n';
            if (!titled)
                text += '\n';
        }
        if (titled)
            text += '\n';
    }
    return text;
}

// The identifiers a device profile gives: what --redact must leave nowhere.
QStringList identifiersOf(const QString& profile)
{
    // A profile that cannot be parsed gives an empty object and so an empty list, which the
    // redaction test refuses by asking for at least three entries.
    const QJsonObject object = QJsonDocument::fromJson(HostExport::readAll(profile)).object();
    QStringList found;
    // Collects one identifier in the form that the outputs are searched for. "+491234567" is
    // stored as "491234567", which is found with or without the plus sign in front.
    auto add = [&found](const QString& text) {
        QString plain = text;
        if (plain.startsWith(QLatin1Char('+')))
            plain.remove(0, 1); // the number is shown with or without its international prefix
        // Drops members the profile lacks, which arrive here as empty texts, and texts under six
        // characters, which could turn up in an output by chance.
        if (plain.size() >= 6)
            found.append(plain);
    };
    // These come first in the list, and the redaction test takes the first entry as the one a
    // plain report must show. A change of order changes what that check looks for.
    for (const char* member : {"DevSrv_GetImsiInfo", "DevSrv_GetImeiInfo", "DevSrv_GetSN"})
        add(object.value(QLatin1String(member)).toObject().value(QStringLiteral("text")).toString());
    // Iterating over a JSON object visits its values, so the keys under which the numbers are
    // stored play no part.
    for (const QJsonValue& item : object.value(QStringLiteral("DevSrv_ReadUserNumItem")).toObject())
        add(item.toObject().value(QStringLiteral("szNumber")).toString());
    for (const QJsonValue& file : object.value(QStringLiteral("NetSrv_GetEFFile")).toObject())
        add(file.toObject().value(QStringLiteral("text")).toString());
    const QJsonObject esn = object.value(QStringLiteral("DevSrv_GetESN")).toObject();
    add(esn.value(QStringLiteral("szEsn")).toString());
    add(esn.value(QStringLiteral("szMeid")).toString());
    return found;
}

// Searches the sections in order and returns the first row whose name matches, not its displayed
// label. An empty object means that no section has such a row.
QJsonObject rowNamed(const QJsonObject& report, const QString& name)
{
    for (const QJsonValue& section : report.value(QStringLiteral("sections")).toArray()) {
        for (const QJsonValue& row : section.toObject().value(QStringLiteral("rows")).toArray()) {
            if (row.toObject().value(QStringLiteral("name")).toString() == name)
                return row.toObject();
        }
    }
    return QJsonObject();
}
}

// These tests start the host program as a separate process and judge it by its exit status, its
// output and the files it writes. environment() prepares the variables, exportTo() adds the output
// path and runs the host, and jsonReport() also parses the result. The text and JSON reports are
// compared with each other, the JSON is checked against the schema, and redacted runs are searched
// for the identifiers in the device profile.
class tst_ReportExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void jsonDescribesTextReport_data();
    void jsonDescribesTextReport();
    void schemaRejectsBrokenReports_data();
    void schemaRejectsBrokenReports();
    void valuesForScripts_data();
    void valuesForScripts();
    void redactLeavesNoIdentifier_data();
    void redactLeavesNoIdentifier();

private:
    QProcessEnvironment environment() const;
    HostRun exportTo(const QStringList& arguments, const QString& path) const;
    QJsonObject jsonReport(const QStringList& arguments);

    // Shared by all tests as the host's home directory and deleted when the test object goes.
    QTemporaryDir m_home;
    // Held by pointer so that init() can replace it with a fresh directory before each table row.
    std::unique_ptr<QTemporaryDir> m_work;
};

void tst_ReportExport::initTestCase()
{
    // A failure here stops the whole run, so a missing host program is reported once, with its
    // path, rather than by each test.
    QVERIFY2(QFileInfo(HostExport::program()).isExecutable(), qPrintable(HostExport::program()));
    QVERIFY(m_home.isValid());
}

void tst_ReportExport::init()
{
    // Qt Test calls init() before each row of a table, but after the _data function, which must
    // therefore not use m_work. The assignment deletes the previous directory with its files, so a
    // report.json left by an earlier row cannot be read as this one's.
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
}

QProcessEnvironment tst_ReportExport::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is inherited, so these would otherwise carry over from the
    // developer's shell and could change the profile used or the lines printed.
    for (const char* name : {"DIAG_DEVICE_PROFILE", "DIAG_PLUGIN_LIBRARY_PATH", "DIAG_SIM_TRACE", "DIAG_VERBOSE"})
        environment.remove(QLatin1String(name));
    // Lets the dialog be created without a display. The redaction test removes this again for its
    // headless run.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Points the home and configuration paths at the temporary directory, keeping the user's own
    // settings out of the results and untouched by them.
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
    // Needs the directory made by init(), so environment() may be called from a test but not from
    // initTestCase() or a _data function.
    environment.insert(QStringLiteral("TMPDIR"), m_work->path());
    return environment;
}

HostRun tst_ReportExport::exportTo(const QStringList& arguments, const QString& path) const
{
    // Works on a copy of the arguments, so the same list can be passed to several runs with
    // different paths.
    return HostExport::run(QStringList(arguments) << QStringLiteral("--export") << path, environment());
}

QJsonObject tst_ReportExport::jsonReport(const QStringList& arguments)
{
    const QString path = m_work->filePath(QStringLiteral("report.json"));
    const HostRun run = exportTo(QStringList(arguments) << QStringLiteral("--format") << QStringLiteral("json"), path);
    // A failed run gives an empty object and a warning with the details. The caller has to check
    // for the empty object, as valuesForScripts() does.
    if (!run.finished || run.crashed || run.status != 0) {
        qWarning("%s", run.describe().constData());
        return QJsonObject();
    }
    return QJsonDocument::fromJson(HostExport::readAll(path)).object();
}

void tst_ReportExport::jsonDescribesTextReport_data()
{
    QTest::addColumn<QStringList>("arguments");

    // Every example device, including any added later.
    const QStringList devices =
        QDir(QStringLiteral(DIAG_SOURCE_DIR "/examples/devices")).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    // entryList() gives an empty list for a directory it cannot find. Without this check the test
    // would then pass on the four fixed rows below alone.
    QVERIFY(devices.size() >= 8);
    for (const QString& name : devices)
        QTest::newRow(qPrintable(name)) << QStringList{QStringLiteral("--device"), device(name)};
    // Labels and values are compared in other languages too, so the JSON must carry the displayed
    // texts and not only fixed names.
    QTest::newRow("lte, German") << QStringList{QStringLiteral("--device"), device(QStringLiteral("lte.json")),
                                                QStringLiteral("--lang"), QStringLiteral("de")};
    QTest::newRow("cdma, Arabic") << QStringList{QStringLiteral("--device"), device(QStringLiteral("cdma.json")),
                                                 QStringLiteral("--lang"), QStringLiteral("ar")};
    // Hidden values must be the same in both formats, which holds only if the two runs produce
    // equal hashes.
    QTest::newRow("wcdma, redacted") << QStringList{QStringLiteral("--device"), device(QStringLiteral("wcdma.json")),
                                                    QStringLiteral("--redact")};
    // No device is named, so the host falls back on its built-in profile.
    QTest::newRow("built-in profile, keys") << QStringList{QStringLiteral("--lang"), QStringLiteral("keys")};
}

void tst_ReportExport::jsonDescribesTextReport()
{
    QFETCH(QStringList, arguments);

    const QString text = m_work->filePath(QStringLiteral("report.txt"));
    const HostRun textRun = exportTo(arguments, text);
    QVERIFY2(textRun.finished && textRun.status == 0, textRun.describe().constData());
    const QString json = m_work->filePath(QStringLiteral("report.json"));
    // The same arguments as the text run, apart from the format and the path, so a difference
    // between the files can only come from the format.
    const HostRun jsonRun = exportTo(QStringList(arguments) << QStringLiteral("--format") << QStringLiteral("json"), json);
    QVERIFY2(jsonRun.finished && jsonRun.status == 0, jsonRun.describe().constData());
    QVERIFY(jsonRun.hostLines().isEmpty());

    const QString errors = schemaErrors({json});
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    QJsonParseError parsed;
    const QJsonObject report = QJsonDocument::fromJson(HostExport::readAll(json), &parsed).object();
    // A parse error would leave an empty report, which would otherwise show up below as a
    // confusing difference in the first line.
    QCOMPARE(parsed.error, QJsonParseError::NoError);
    // One walk writes both: every row, in order, with the same label and value texts.
    const QList<QByteArray> expected = HostExport::readAll(text).split('\n');
    const QList<QByteArray> actual = textOf(report).split('\n');
    // Lines are compared before their count, so a failure names the first one that differs. The
    // loop stops at the shorter list; the size check after it catches rows missing from the end.
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i)
        QCOMPARE(QString::fromUtf8(actual.at(i)), QString::fromUtf8(expected.at(i)));
    QCOMPARE(actual.size(), expected.size());
}

void tst_ReportExport::schemaRejectsBrokenReports_data()
{
    QTest::addColumn<QByteArray>("row");
    // Rows that must be accepted are as important as the broken ones: a schema that refused
    // everything, or a validator that did not run, would satisfy all the others.
    QTest::addColumn<bool>("valid");

    QTest::newRow("a plain row") << QByteArray(R"({"name":"PCI","key":"K","label":"PCI","value":"287","unknown":false})") << true;
    QTest::newRow("a measurement") << QByteArray(R"({"name":"RSSI","key":"K","label":"RSSI","value":"-65dBm","unknown":false,"number":-65,"unit":"dBm"})") << true;
    QTest::newRow("an Unknown with its reason") << QByteArray(R"({"name":"IMEI","key":"K","label":"IMEI","value":"Unknown","unknown":true,"reason":"no-answer","reasonText":"t"})") << true;
    // The same as the row before without reason and reasonText, so their absence alone causes the
    // refusal.
    QTest::newRow("an Unknown without a reason") << QByteArray(R"({"name":"IMEI","key":"K","label":"IMEI","value":"Unknown","unknown":true})") << false;
    QTest::newRow("a reason the schema does not name") << QByteArray(R"({"name":"IMEI","key":"K","label":"IMEI","value":"Unknown","unknown":true,"reason":"gone","reasonText":"t"})") << false;
    QTest::newRow("a reason for a known value") << QByteArray(R"({"name":"PCI","key":"K","label":"PCI","value":"287","unknown":false,"reason":"no-answer","reasonText":"t"})") << false;
    QTest::newRow("a number without its unit") << QByteArray(R"({"name":"RSSI","key":"K","label":"RSSI","value":"-65","unknown":false,"number":-65})") << false;
    // A row marked as redacted must not still show fifteen plain digits as its value; the schema
    // ties the mark to the form of the text.
    QTest::newRow("an identifier marked hidden but in the clear") << QByteArray(R"({"name":"IMEI","key":"K","label":"IMEI","value":"356938035643809","unknown":false,"redacted":true})") << false;
    QTest::newRow("a table's cells") << QByteArray(R"({"name":"Carriers","key":"K","label":"Carriers","value":"t","unknown":false,"cells":[{"role":"primary","band":3,"rsrp":-92}]})") << true;
    QTest::newRow("a cell member the schema does not name") << QByteArray(R"({"name":"Carriers","key":"K","label":"Carriers","value":"t","unknown":false,"cells":[{"role":"primary","earfcn":1300}]})") << false;
    // Even an empty list is refused here: it would say that there are no cells, while the row says
    // that this is unknown.
    QTest::newRow("cells of an Unknown") << QByteArray(R"({"name":"Carriers","key":"K","label":"Carriers","value":"Unknown","unknown":true,"reason":"no-answer","reasonText":"t","cells":[]})") << false;
    QTest::newRow("a row without its value") << QByteArray(R"({"name":"PCI","key":"K","label":"PCI","unknown":false})") << false;
}

void tst_ReportExport::schemaRejectsBrokenReports()
{
    QFETCH(QByteArray, row);
    QFETCH(bool, valid);

    // Everything around the row is valid, so the verdict depends on the row alone. The closing
    // text ends the rows, the section, the section list and the document, in that order.
    const QByteArray document = R"({"format":"diagnostics-report","version":1,"dialog":"network","redacted":false,)"
                                R"("sections":[{"name":"Network status","key":"IDS_TAB_NETWORK_STATUS","title":"Network status","rows":[)" +
                                row + "]}]}";
    QFile file(m_work->filePath(QStringLiteral("fixture.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(document);
    // Closing writes out buffered data, which has to be on disk before the validator opens the
    // file.
    file.close();
    const QString errors = schemaErrors({file.fileName()});
    // Passes when the verdict matches the table. An unexpected refusal prints the complaints; an
    // unexpected pass has none, so it prints "accepted".
    QVERIFY2(errors.isEmpty() == valid, qPrintable(errors.isEmpty() ? QStringLiteral("accepted") : errors));
}

void tst_ReportExport::valuesForScripts_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("member");
    // A JSON value can hold a number, a text, a list or nothing at all, so one column serves all
    // the members.
    QTest::addColumn<QJsonValue>("expected");

    const QString lte = device(QStringLiteral("lte.json"));
    const QString failing = device(QStringLiteral("failing.json"));
    // A device whose library tells why each value is missing.
    const QString reasons = QStringLiteral(DIAG_TEST_DATA_DIR "/report/reasons.json");
    QTest::newRow("lte RSSI") << lte << "RSSI" << "number" << QJsonValue(-65);
    QTest::newRow("lte RSSI unit") << lte << "RSSI" << "unit" << QJsonValue(QStringLiteral("dBm"));
    QTest::newRow("lte RSRP") << lte << "RSRP" << "number" << QJsonValue(-94);
    QTest::newRow("lte RSRQ unit") << lte << "RSRQ" << "unit" << QJsonValue(QStringLiteral("dB"));
    // The key names the state independently of the language in which the value is shown, so a
    // script can compare it without knowing the translation.
    QTest::newRow("wcdma CS registration key") << device(QStringLiteral("wcdma.json")) << "CS network registration"
                                               << "valueKey" << QJsonValue(QStringLiteral("IDS_LANG_REGISTERED"));
    QTest::newRow("lte attachment key") << lte << "PS network attachment" << "valueKey"
                                        << QJsonValue(QStringLiteral("IDS_LANG_ATTACHED"));
    QTest::newRow("cdma voltage") << device(QStringLiteral("cdma.json")) << "Voltage(Millivolt)" << "number" << QJsonValue(3912);
    QTest::newRow("5G LTE SINR in tenths") << device(QStringLiteral("nr.json")) << "LTE SINR" << "number" << QJsonValue(13.5);
    // The carriers table also as records, for scripts that must not parse its columns.
    QTest::newRow("5G carriers as cells")
        << device(QStringLiteral("nr.json")) << "Carriers" << "cells"
        << QJsonValue(QJsonDocument::fromJson(R"([{"role":"primary","technology":"LTE","band":3,"channel":1300,)"
                                              R"("bandwidthMHz":20,"pci":101,"rsrp":-92,"rsrq":-10,"sinr":13.5,"cellId":"01A2B3C4"},)"
                                              R"({"role":"secondary","technology":"NR","band":78,"channel":632628,)"
                                              R"("bandwidthMHz":100,"pci":503,"rsrp":-88,"rsrq":-11,"sinr":18.5}])")
                          .array());
    QTest::newRow("failing IMEI") << failing << "IMEI" << "reason" << QJsonValue(QStringLiteral("no-answer"));
    // value() gives Undefined for a missing member, so this row asserts that number is absent,
    // which a 0 or a null would not satisfy.
    QTest::newRow("failing RSSI has no number") << failing << "RSSI" << "number" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("IMEI not authorised") << reasons << "IMEI" << "reason" << QJsonValue(QStringLiteral("not-authorised"));
    QTest::newRow("serial number, modem disabled") << reasons << "Serial number" << "reason"
                                                   << QJsonValue(QStringLiteral("modem-disabled"));
    QTest::newRow("RSSI not over AT") << reasons << "RSSI" << "reason" << QJsonValue(QStringLiteral("not-over-at"));
    QTest::newRow("RSCP on another technology") << reasons << "RSCP" << "reason" << QJsonValue(QStringLiteral("other-technology"));
    // The reason of a row is its own, not one left by the row before.
    QTest::newRow("Hardware version after the IMEI") << reasons << "Hardware version" << "reason"
                                                     << QJsonValue(QStringLiteral("no-answer"));
}

void tst_ReportExport::valuesForScripts()
{
    QFETCH(QString, profile);
    QFETCH(QString, row);
    QFETCH(QString, member);
    QFETCH(QJsonValue, expected);

    const QJsonObject report = jsonReport({QStringLiteral("--device"), profile});
    // Separates a failed run from a report that merely lacks the row, which the check after
    // rowNamed() catches.
    QVERIFY(!report.isEmpty());
    const QJsonObject found = rowNamed(report, row);
    QVERIFY2(!found.isEmpty(), qPrintable(row));
    QCOMPARE(found.value(member), expected);
}

void tst_ReportExport::redactLeavesNoIdentifier_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("arguments");

    // Each profile is exported in both formats, since hiding has to work in the text and in the
    // JSON output.
    for (const char* name : {"lte.json", "wcdma.json", "cdma-pesn.json"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, text").arg(QLatin1String(name)))) << QString::fromLatin1(name) << QStringList();
        QTest::newRow(qPrintable(QStringLiteral("%1, json").arg(QLatin1String(name))))
            << QString::fromLatin1(name) << QStringList{QStringLiteral("--format"), QStringLiteral("json")};
    }
    QTest::newRow("lte, German text") << "lte.json" << QStringList{QStringLiteral("--lang"), QStringLiteral("de")};
}

// Makes one plain run to show that the identifiers can be found, then four redacted ones: with a
// call trace, with verbose logging as well, with neither, and printed without a display. All their
// outputs are searched together at the end.
void tst_ReportExport::redactLeavesNoIdentifier()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, arguments);

    const QStringList identifiers = identifiersOf(device(profile));
    // With an empty list the search at the end would pass without looking for anything.
    QVERIFY(identifiers.size() >= 3);
    arguments << QStringLiteral("--device") << device(profile);

    // Without --redact the identifiers are there: the check below would see them.
    const QString plain = m_work->filePath(QStringLiteral("plain.out"));
    const HostRun plainRun = exportTo(arguments, plain);
    QVERIFY2(plainRun.finished && plainRun.status == 0, plainRun.describe().constData());
    QVERIFY(HostExport::readAll(plain).contains(identifiers.first().toUtf8()));

    // With the call trace a support person may ask for, and the device library's lines asked for
    // through Qt's rules rather than --verbose.
    QProcessEnvironment traced = environment();
    const QString trace = m_work->filePath(QStringLiteral("calls.trace"));
    traced.insert(QStringLiteral("DIAG_SIM_TRACE"), trace);
    // Switches on the logging categories whose names begin with diag.device, so their lines reach
    // the output that is searched.
    traced.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("diag.device*=true"));
    const QString first = m_work->filePath(QStringLiteral("first.out"));
    const HostRun run = HostExport::run(QStringList(arguments) << QStringLiteral("--redact") << QStringLiteral("--export") << first, traced);
    QVERIFY2(run.finished && run.status == 0, run.describe().constData());
    // An empty trace would contain no identifiers either, so it has to be shown that something was
    // recorded.
    QVERIFY(!HostExport::readAll(trace).isEmpty());
    // The log a support person asks for: the plugin's lines show the report's hashes.
    QProcessEnvironment verbose = traced;
    // Built on the traced environment, so this run names the same trace file. The file is read for
    // the search after both runs.
    verbose.insert(QStringLiteral("DIAG_VERBOSE"), QStringLiteral("1"));
    const QString logged = m_work->filePath(QStringLiteral("logged.out"));
    const HostRun log =
        HostExport::run(QStringList(arguments) << QStringLiteral("--redact") << QStringLiteral("--export") << logged, verbose);
    QVERIFY2(log.finished && log.status == 0, log.describe().constData());
    // Shows that verbose lines did arrive on the error stream; the hash looked for next shows that
    // hidden values are among them.
    QVERIFY(log.err.contains("DiagnosticsUILogic"));
    QVERIFY(log.err.contains("redacted:"));
    const QString second = m_work->filePath(QStringLiteral("second.out"));
    QVERIFY(exportTo(QStringList(arguments) << QStringLiteral("--redact"), second).status == 0);
    // Printed where no display exists, too.
    QProcessEnvironment headless = environment();
    // environment() sets the offscreen platform, so that has to go along with both display
    // variables before the host is truly without a screen.
    headless.remove(QStringLiteral("QT_QPA_PLATFORM"));
    headless.remove(QStringLiteral("DISPLAY"));
    headless.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Without --export the report goes to standard output, which is compared with the exported
    // file below.
    const HostRun printed = HostExport::run(QStringList(arguments) << QStringLiteral("--redact"), headless);
    QVERIFY2(printed.finished && printed.status == 0, printed.describe().constData());

    const QByteArray redacted = HostExport::readAll(first);
    // Covers the report, the trace and both streams of the runs, since a value hidden in the
    // report could still slip out through a log line. The plain export is left out because it must
    // contain identifiers.
    for (const QByteArray& output :
         {redacted, run.out, run.err, HostExport::readAll(trace), log.out, log.err, printed.out, printed.err}) {
        for (const QString& identifier : identifiers)
            QVERIFY2(!output.contains(identifier.toUtf8()), qPrintable(identifier));
    }
    // Shows that identifiers were replaced by hashes; leaving their rows out would also have
    // passed the search above.
    QVERIFY(redacted.contains("redacted:"));
    // Stable: two reports of one modem still match.
    QCOMPARE(HostExport::readAll(second), redacted);
    // Logging may add lines to the error stream but must not change a byte of the report.
    QCOMPARE(HostExport::readAll(logged), redacted);
    // The printed report must equal the file byte for byte, so no other line may reach standard
    // output, in either format.
    QCOMPARE(printed.out, redacted);
}

// Creates an application object around the tests, unlike the appless form that suits tests which
// start no processes.
QTEST_MAIN(tst_ReportExport)
#include "tst_reportexport.moc"
