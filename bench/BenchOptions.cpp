// Command line of diag-bench: which measurements to run, how many trials, which configuration.
#include "BenchOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

// Turns the argument list into stored settings that the accessors in the header then hand out.
// parse() checks stray arguments, the names given to --only, the trial count and the configuration
// file in that order, and stops at the first one that fails, with the message in m_strError and
// the later settings untouched. measurements() holds the names that --only is checked against.
// Until parse() has run, the configuration path is empty, so configLabel() has nothing useful to
// name.
QStringList BenchOptions::measurements()
{
    return {QStringLiteral("open"), QStringLiteral("parse"), QStringLiteral("refresh"), QStringLiteral("export"),
            QStringLiteral("memory")};
}

// Compares the path as text, so the shipped file reached by another spelling of its path is
// labelled by its file name. For example, /tmp/big.xml gives "config big.xml".
QString BenchOptions::configLabel() const
{
    if (m_strConfig == QLatin1String(DIAG_BENCH_SHIPPED_CONFIG))
        return QStringLiteral("shipped config");
    return QStringLiteral("config %1").arg(QFileInfo(m_strConfig).fileName());
}

bool BenchOptions::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times the diagnostics dialog, the configuration reader and Refresh, and measures the dialog's "
        "peak memory, each against a baseline measured in the same run."));
    parser.addHelpOption();
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Run only these measurements (comma separated: open, parse, "
                                                 "refresh, export, memory)."),
                                  QStringLiteral("LIST"));
    const QCommandLineOption trials(QStringLiteral("trials"),
                                    QStringLiteral("Trials per measurement (child processes per kind for memory) instead of the defaults."),
                                    QStringLiteral("N"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("The configuration to measure instead of the shipped one."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption configOutput(QStringLiteral("write-configs"),
                                          QStringLiteral("Write the generated configurations below DIR as "
                                                         "plugin folders and exit."),
                                          QStringLiteral("DIR"));
    // Internal: the memory measurement starts the program again in one of these modes.
    QCommandLineOption child(QStringLiteral("memory-child"), QString(), QStringLiteral("MODE"));
    child.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption tree(QStringLiteral("tree"), QString(), QStringLiteral("FILE"));
    tree.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({only, trials, config, configOutput, child, tree});
    // process() ends the program itself for --help and for unknown options, so a false return
    // comes only from the checks below.
    parser.process(arguments);

    if (!parser.positionalArguments().isEmpty()) {
        m_strError = QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first());
        return false;
    }
    if (parser.isSet(only)) {
        // Names are not trimmed: "open,,parse" gives two names, but "open, parse" is refused
        // because of the space.
        m_only = parser.value(only).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& name : qAsConst(m_only)) {
            if (!measurements().contains(name)) {
                m_strError = QStringLiteral("unknown measurement '%1'").arg(name);
                return false;
            }
        }
    }
    if (parser.isSet(trials)) {
        bool ok = false;
        // toInt() gives 0 for text that is no number. 0 also means "not asked for" in trials(),
        // hence the lower limit of 1.
        m_iTrials = parser.value(trials).toInt(&ok);
        if (!ok || m_iTrials < 1 || m_iTrials > 10000) {
            m_strError = QStringLiteral("--trials expects a count from 1 to 10000");
            return false;
        }
    }
    m_strConfig = parser.isSet(config) ? parser.value(config) : QStringLiteral(DIAG_BENCH_SHIPPED_CONFIG);
    // This check applies in every mode, including the child processes. A folder is refused too.
    if (!QFileInfo(m_strConfig).isFile()) {
        m_strError = QStringLiteral("configuration %1 not found").arg(m_strConfig);
        return false;
    }
    // An option that was not given reads as an empty text, which is how callers tell that its mode
    // is off.
    m_strConfigOutput = parser.value(configOutput);
    m_strMemoryChild = parser.value(child);
    m_strTreeFile = parser.value(tree);
    return true;
}
