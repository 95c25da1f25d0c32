// Command line of diagnostics-host, parsed before any Qt application object exists.
#include "HostOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{
// Turns the argument list into checked settings that the rest of the host reads through accessors.
// HostOptions::parse lets QCommandLineParser split the arguments, then refuses bad combinations,
// then reads the options one by one through readSingle and the small helpers here. The first
// problem ends the parse through fail, which keeps one message and returns false; help and version
// requests return false too, but with a flag and no message. Only the form of a value is judged
// here: whether a file, modem or tab exists is left to the session. The usage text is written by
// hand, so a new option needs an entry in it as well as in parse.
const char kUsage[] =
    "Usage: diagnostics-host [--device FILE] [--modem PORT|mm[:N]] [--library-path DIR] [--lang CODE | --translations FILE.qm]\n"
    "                        [--tab N] [--refresh] [--event CODE]... [--export FILE [--format text|json] |\n"
    "                        --screenshot FILE | --metrics ADDRESS:PORT] [--redact] [--verbose] [--version]\n"
    "\n"
    "Loads the diagnostics plugin as the host does and opens its dialog.\n"
    "\n"
    "  --device FILE         device profile (JSON) of the simulated device\n"
    "  --modem PORT          read the device values from the modem on serial port PORT (AT commands)\n"
    "  --modem mm[:N]        read them from ModemManager: its first modem, or its modem number N\n"
    "  --library-path DIR    folder holding plugins/DiagnosisPlugin/ (default: the folder above bin/)\n"
    "  --lang CODE           translation DiagnosisPlugin_CODE.qm (default: the locale's language, else en);\n"
    "                        \"keys\" shows the keys\n"
    "  --translations FILE   a compiled translation file to use instead\n"
    "  --tab N               bring tab N (from 0) to the front\n"
    "  --refresh             press Refresh\n"
    "  --event CODE          deliver a device event before acting (repeatable)\n"
    "  --export FILE         press Save, save to FILE; exit 0 on success, 1 on failure\n"
    "  --format FORMAT       what --export writes: text (the dialog's report, default) or json\n"
    "  --screenshot FILE     write a picture of the dialog, in the format FILE's suffix names (png, jpg, bmp, ...)\n"
    "  --metrics ADDR:PORT   serve the values at http://ADDR:PORT/metrics (OpenMetrics) until stopped;\n"
    "                        port 0 picks a free one; needs no display\n"
    "  --redact              show IMEI, IMSI, ICCID, own number, serial number, ESN and MEID as a\n"
    "                        short stable hash in every output (with --verbose, the device library's\n"
    "                        lines are left out)\n"
    "  --verbose             the plugin's log lines and Qt's notes on standard error (also DIAG_VERBOSE=1)\n"
    "  --version             print the version and exit\n"
    "  -h, --help            print this text and exit\n"
    "\n"
    "Without --export or --screenshot the dialog stays open; without a display the export is\n"
    "printed and a screenshot is written to a temporary file.\n"
    "Exit status 2: bad usage or bad input.\n"
    "\n"
    "Environment:\n"
    "  DIAG_DEVICE_PROFILE         device profile when --device is not given (default: a built-in LTE device)\n"
    "  DIAG_MODEM_PORT             modem when --modem is not given: a serial port, mm or mm:N\n"
    "  DIAG_MM_BUS                 \"session\": ModemManager on the session bus instead of the system bus\n"
    "  DIAG_AT_TIMEOUT_MS          time an AT command may take (default 3000)\n"
    "  DIAG_AT_READING_MS          time between readings of the modem's values (default 1000; 0: off)\n"
    "  DIAG_PLUGIN_LIBRARY_PATH    folder holding plugins/DiagnosisPlugin/ when --library-path is not given\n"
    "  DIAG_SIM_TRACE              file that receives one line per device library or host plugin call\n"
    "  DIAG_VERBOSE                1: as --verbose\n"
    "  DIAG_HOST_WATCHDOG_SECONDS  how long a scripted run may hang before it ends (default 20)\n"
    "  DIAG_METRICS_READ_EVERY_MS  for benchmarks: how long a --metrics reading serves scrapes (default 1000)\n"
    "  LC_ALL, LC_MESSAGES, LANG   the language without --lang (the first set decides)\n"
    "  DISPLAY, WAYLAND_DISPLAY    the display; with neither (nor QT_QPA_PLATFORM) the run is offscreen\n"
    "  QT_LOGGING_RULES            with --verbose, which diag.device categories write their lines\n"
    "  HOME                        the folder the Save question starts in\n";

// "mm" and "mm:N" name ModemManager's modems, not files.
bool isModemManager(const QString& modem)
{
    // Only the prefix is tested, so "mm:" and "mm:abc" pass too; HostSession::modemManagerProblem
    // checks the number later. "mm1" does not match and is taken as a path, and a file really
    // called mm can be given as "./mm".
    return modem == QLatin1String("mm") || modem.startsWith(QLatin1String("mm:"));
}

// Resolved against the folder that is current during the parse, so a later change of folder cannot
// redirect the path: "report.txt" given in /tmp becomes "/tmp/report.txt".
QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// "127.0.0.1:9464", "[::1]:9464", "localhost:0": the address as given and the port.
bool splitAddress(const QString& text, QString* address, quint16* port)
{
    // Group 1 is an address in brackets, group 2 a host without colons or brackets, group 3 the
    // port. A bare "::1:9464" is refused, since nothing would tell where the address ends.
    static const QRegularExpression shape(QStringLiteral("^(?:\\[([0-9A-Fa-f:.]+)\\]|([^:\\[\\]]+)):([0-9]{1,5})$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return false;
    // At most five digits get here, so the conversion cannot overflow an int.
    const int number = match.captured(3).toInt();
    // Must come before the narrowing to quint16, where 70000 would wrap round to 4464. Port 0
    // passes: it asks for a free port.
    if (number > 65535)
        return false;
    *address = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    *port = quint16(number);
    // The outputs are written only on success, so a refused text leaves the caller's fields as
    // they were.
    return true;
}

// Base 10 is fixed, so "0x10" is refused rather than read as 16. A sign is accepted, and a failed
// conversion still writes 0 to value, so callers must look at the result first.
bool readNumber(const QString& text, int* value)
{
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}
}

QString HostOptions::helpText()
{
    // Read as Latin-1, so the usage text has to stay within that character set.
    return QString::fromLatin1(kUsage);
}

QString HostOptions::versionText()
{
    // qVersion() gives the Qt library the program runs with, which can differ from the one it was
    // built against.
    return QStringLiteral("diagnostics-host %1 (Qt %2)\n").arg(QLatin1String(DIAG_VERSION), QLatin1String(qVersion()));
}

// The result is false in every case, so that a caller can record the message and leave with a
// single "return fail(...)".
bool HostOptions::fail(const QString& message)
{
    m_strError = message;
    return false;
}

// For options that may be given once. An absent option succeeds with an empty value, while
// "--device=" fails, so after success an empty value can only mean "not given".
bool HostOptions::readSingle(const QStringList& values, const QString& option, QString* value)
{
    if (values.size() > 1)
        return fail(QStringLiteral("--%1 given more than once").arg(option));
    *value = values.value(0);
    if (!values.isEmpty() && value->isEmpty())
        return fail(QStringLiteral("--%1 needs a non-empty value").arg(option));
    return true;
}

// Meant for one call per object: no field is reset at the start, and a second call would add its
// events to those of the first.
bool HostOptions::parse(const QStringList& arguments)
{
    // The descriptions stay empty because helpText() does not come from the parser. A third
    // argument, the value's name, is what makes an option take a value; those without one are
    // plain switches.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption device(QStringLiteral("device"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption modem(QStringLiteral("modem"), QString(), QStringLiteral("PORT"));
    const QCommandLineOption library(QStringLiteral("library-path"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("CODE"));
    const QCommandLineOption translations(QStringLiteral("translations"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption tab(QStringLiteral("tab"), QString(), QStringLiteral("N"));
    const QCommandLineOption refresh(QStringLiteral("refresh"));
    const QCommandLineOption event(QStringLiteral("event"), QString(), QStringLiteral("CODE"));
    const QCommandLineOption exportFile(QStringLiteral("export"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("FORMAT"));
    const QCommandLineOption metrics(QStringLiteral("metrics"), QString(), QStringLiteral("ADDRESS:PORT"));
    const QCommandLineOption redact(QStringLiteral("redact"));
    const QCommandLineOption verbose(QStringLiteral("verbose"));
    const QCommandLineOption version(QStringLiteral("version"));

    QCommandLineParser parser;
    parser.addOptions({help, device, modem, library, lang, translations, tab, refresh, event, exportFile, screenshot,
                       format, metrics, redact, verbose, version});
    // parse(), unlike process(), neither prints nor exits, and leaves the error to the caller. An
    // unknown option is reported even when --help stands beside it.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Help and version come before the checks below, so "--help --export a --screenshot b" still
    // shows the help.
    if (parser.isSet(help)) {
        m_bHelp = true;
        return false;
    }
    if (parser.isSet(version)) {
        m_bVersion = true;
        return false;
    }
    // Set ahead of the remaining checks, so verbose() holds the person's choice even when one of
    // them fails.
    m_bVerbose = parser.isSet(verbose);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(exportFile) && parser.isSet(screenshot))
        return fail(QStringLiteral("--export and --screenshot cannot be combined"));
    if (parser.isSet(metrics) && (parser.isSet(exportFile) || parser.isSet(screenshot)))
        return fail(QStringLiteral("--metrics cannot be combined with --export or --screenshot"));
    // --format without --export is allowed: a run without a display also exports, and
    // HostSession::runHeadless uses the format for it.
    if (parser.isSet(format) && (parser.isSet(screenshot) || parser.isSet(metrics)))
        return fail(QStringLiteral("--format applies to --export, not to --screenshot or --metrics"));
    m_bRedact = parser.isSet(redact);
    if (parser.isSet(lang) && parser.isSet(translations))
        return fail(QStringLiteral("--lang and --translations cannot be combined"));

    // Shared by all the reads below. Each successful readSingle overwrites it, with empty text for
    // an absent option, so no value carries over to the next one.
    QString text;
    if (!readSingle(parser.values(device), device.names().first(), &text))
        return false;
    m_strDevicePath = text.isEmpty() ? QString() : absolute(text);
    if (!readSingle(parser.values(modem), modem.names().first(), &text))
        return false;
    // A ModemManager name stays as typed; made absolute, "mm:1" would turn into a path and no
    // longer be recognised.
    m_strModemPort = text.isEmpty() || isModemManager(text) ? text : absolute(text);
    if (!readSingle(parser.values(library), library.names().first(), &text))
        return false;
    m_strLibraryPath = text.isEmpty() ? QString() : absolute(text);
    if (!readSingle(parser.values(translations), translations.names().first(), &text))
        return false;
    m_strTranslationFile = text.isEmpty() ? QString() : absolute(text);

    if (!readSingle(parser.values(lang), lang.names().first(), &text))
        return false;
    if (!text.isEmpty()) {
        // The code becomes part of a file name: keep it a plain locale name.
        static const QRegularExpression localeName(QStringLiteral("^[A-Za-z0-9_-]+$"));
        // Slashes and dots are refused, so the code cannot lead out of the translations folder.
        // "de_DE.UTF-8" fails here, although HostLocale accepts it from the environment by cutting
        // off the codeset. "keys" passes as an ordinary code.
        if (!localeName.match(text).hasMatch())
            return fail(QStringLiteral("--lang expects a language code such as en or de_DE, not '%1'").arg(text));
        m_strLanguage = text;
    }

    if (!readSingle(parser.values(tab), tab.names().first(), &text))
        return false;
    // An absent option skips readNumber and so keeps the default of -1. A negative number is
    // refused because -1 already means "no tab asked for"; the upper limit is checked in
    // HostSession::selectTab, once the dialog exists.
    if (!text.isEmpty() && (!readNumber(text, &m_iTab) || m_iTab < 0))
        return fail(QStringLiteral("--tab expects a tab index (0, 1, ...), not '%1'").arg(text));

    m_bRefresh = parser.isSet(refresh);
    // Read without readSingle because the option may be repeated. Order and duplicates are kept:
    // "--event 5 --event 3 --event 5" delivers 5, 3, 5.
    const QStringList codes = parser.values(event);
    for (const QString& code : codes) {
        int value = 0;
        // An empty value is caught here as well, since it does not convert to a number.
        if (!readNumber(code, &value))
            return fail(QStringLiteral("--event expects a number, not '%1'").arg(code));
        m_listEvents.append(value);
    }

    if (!readSingle(parser.values(format), format.names().first(), &text))
        return false;
    // The default "text" remains when the option is absent. The comparison is case-sensitive, so
    // "JSON" is refused.
    if (!text.isEmpty()) {
        if (text != QLatin1String("text") && text != QLatin1String("json"))
            return fail(QStringLiteral("--format expects text or json, not '%1'").arg(text));
        m_strFormat = text;
    }
    if (!readSingle(parser.values(metrics), metrics.names().first(), &text))
        return false;
    if (!text.isEmpty() && !splitAddress(text, &m_strMetricsAddress, &m_iMetricsPort))
        return fail(QStringLiteral("--metrics expects ADDRESS:PORT such as 127.0.0.1:9464 or [::1]:9464, not '%1'").arg(text));

    // At most one of the two is set, as the pair was refused above; with neither, the action stays
    // None. readSingle has ruled out an empty value for an option that is set, so the path needs
    // no empty test before it is made absolute.
    if (parser.isSet(exportFile)) {
        if (!readSingle(parser.values(exportFile), exportFile.names().first(), &text))
            return false;
        m_enAction = Action::Export;
        m_strActionPath = absolute(text);
    } else if (parser.isSet(screenshot)) {
        if (!readSingle(parser.values(screenshot), screenshot.names().first(), &text))
            return false;
        m_enAction = Action::Screenshot;
        m_strActionPath = absolute(text);
    }
    return true;
}
