// parse: LoadFile of a generated 10,000-row configuration against one bare QXmlStreamReader pass.
#include "ParseBench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QXmlStreamReader>

#include "BenchTable.h"
#include "ConfigGenerator.h"
#include "DiagnosticsConfigParse.h"
#include "PluginLifetime.h"
#include "PluginSession.h"
#include "TrialStats.h"

namespace
{
// Compares the plugin's configuration parser with a bare XML reader on one generated file. run()
// writes the file, counts its start elements as the reference, points the environment at its
// folder and then alternates loadWithParser() and readBare(). Both check their result, rows for
// the parser and elements for the reader, so a load that fails or stops early ends in m_strError
// instead of a fast time.
const int kRows = 10000;
const int kWarmUps = 2;

// Sums the items over the tabs; a missing tab list or a tab without an item list counts as 0.
int rowsLoaded(DiagnosticsConfigParse* parser)
{
    int rows = 0;
    const QList<TabDetails>* tabs = parser->GetTabInformation();
    for (int i = 0; tabs && i < tabs->size(); ++i)
        rows += tabs->at(i).pItemList ? tabs->at(i).pItemList->size() : 0;
    return rows;
}

int countStartElements(const QByteArray& data)
{
    int count = 0;
    QXmlStreamReader reader(data);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++count;
    }
    // A reader also reaches its end on malformed XML, so the error has to be asked for separately;
    // -1 keeps a partial count from passing as a real one.
    return reader.hasError() ? -1 : count;
}
}

double ParseBench::loadWithParser()
{
    // A parser that still held an earlier load would append to it: the singleton must be gone.
    PluginLifetime::releaseSingletons();
    DiagnosticsConfigParse* parser = DiagnosticsConfigParse::GetInstance();
    if (!parser->GetTabInformation() || !parser->GetTabInformation()->isEmpty())
        m_strError = QStringLiteral("parse: the parser singleton was not released between trials");

    QElapsedTimer timer;
    timer.start();
    // The name carries no folder; run() has set DIAG_PLUGIN_LIBRARY_PATH to the generated one
    // beforehand.
    const int result = parser->LoadFile(QStringLiteral("DiagnosisConfig.xml"));
    const double ms = timer.nsecsElapsed() / 1e6;

    if (result != 0 || rowsLoaded(parser) != kRows)
        m_strError = QStringLiteral("parse: LoadFile returned %1 with %2 rows").arg(result).arg(rowsLoaded(parser));
    // Released outside the timing, so the loaded rows are not kept through the bare pass that
    // follows.
    PluginLifetime::releaseSingletons();
    return ms;
}

// Opening the file is inside the timing, and the reader pulls from the file rather than from
// memory, so the disk access counts here as well.
double ParseBench::readBare()
{
    QElapsedTimer timer;
    timer.start();
    QFile file(m_strFile);
    int starts = 0;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                ++starts;
        }
        if (reader.hasError())
            starts = -1;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    // A file that did not open leaves starts at 0 and a malformed one gives -1; neither can match
    // the reference, which is at least 1 for a well-formed document.
    if (starts != m_iStartElements)
        m_strError = QStringLiteral("parse: the bare reader saw %1 elements, not %2").arg(starts).arg(m_iStartElements);
    return ms;
}

QString ParseBench::writeConfiguration(const QByteArray& shipped, const QString& folder)
{
    const QByteArray data = ConfigGenerator(shipped).generateSpread(kRows);
    return data.isEmpty() ? QString() : ConfigGenerator::writePluginFolder(folder, data);
}

bool ParseBench::run(int trials, BenchTable& table)
{
    // An empty path from a failed write cannot be opened, so it ends in the same empty-data error
    // below.
    m_strFile = writeConfiguration(m_shipped, m_strFolder);
    QFile written(m_strFile);
    const QByteArray data = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    // Must be set before the loop, since readBare() compares against it in every trial.
    m_iStartElements = countStartElements(data);
    if (data.isEmpty() || m_iStartElements < 0) {
        m_strError = QStringLiteral("parse: cannot write the generated configuration below %1").arg(m_strFolder);
        return false;
    }
    // This changes the environment of the whole process and is not restored when run() returns.
    qputenv("DIAG_PLUGIN_LIBRARY_PATH", QFile::encodeName(m_strFolder));

    TrialStats parser;
    TrialStats bare;
    for (int i = 0; i < kWarmUps + trials && m_strError.isEmpty(); ++i) {
        const double parserMs = loadWithParser();
        const double bareMs = readBare();
        if (i < kWarmUps)
            continue;
        parser.add(parserMs);
        bare.add(bareMs);
    }
    if (!m_strError.isEmpty())
        return false;

    BenchRow row;
    row.strWhat = QStringLiteral("parse (%1 rows)").arg(kRows);
    row.iTrials = parser.count();
    row.dMeasured = parser.median();
    row.dBaseline = bare.median();
    row.strUnit = QStringLiteral("ms");
    // Integer division rounds down: 2,500,000 bytes are shown as 2441 KiB.
    row.strNote = QStringLiteral("%1 KiB file, %2 elements").arg(data.size() / 1024).arg(m_iStartElements);
    table.add(row);
    return true;
}
