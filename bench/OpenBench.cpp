// open: ShowWindow until the first page shows its values, against the same tree in plain Qt.
#include "OpenBench.h"

#include <QDialog>
#include <QElapsedTimer>

#include "BenchLog.h"
#include "BenchTable.h"
#include "PluginSession.h"
#include "TrialStats.h"

// Times how long the plugin's dialog takes to open and settle, against building the same widget
// tree in plain Qt. captureTree() opens the dialog once and returns its tree, which the
// constructor then takes as the baseline's blueprint; if just the close fails, it returns the tree
// with error set. run() keeps one plugin session and alternates openPlugin() and openPlain(), both
// of which close what they opened. Either one reports trouble through m_strError, which ends the
// loop and suppresses the table row.
DialogTree OpenBench::captureTree(QWidget* host, QString* error)
{
    PluginSession session(host);
    if (!session.showWindow()) {
        *error = QStringLiteral("ShowWindow failed for the configuration measured");
        return DialogTree();
    }
    PluginSession::settle();
    QDialog* frame = session.frame();
    if (!DialogTree::currentPageFilled(frame)) {
        *error = QStringLiteral("the first page of the dialog shows no values");
        PluginSession::closeAndDelete(frame);
        return DialogTree();
    }
    const DialogTree tree = DialogTree::capture(frame);
    if (!PluginSession::closeAndDelete(frame))
        *error = QStringLiteral("the dialog outlived its close");
    return tree;
}

// Stops the clock after settle(), so layout and paint count as part of opening; the check and the
// close come after it. A failed open still returns its time, so the caller must look at
// m_strError.
double OpenBench::openPlugin(PluginSession& session, long* logLines)
{
    const long linesBefore = BenchLog::lines();
    QElapsedTimer timer;
    timer.start();
    const bool shown = session.showWindow();
    PluginSession::settle();
    const double ms = timer.nsecsElapsed() / 1e6;
    *logLines = BenchLog::lines() - linesBefore;

    QDialog* frame = session.frame();
    if (!shown || !DialogTree::currentPageFilled(frame))
        m_strError = QStringLiteral("open: the dialog did not come up with its first page filled");
    // A frame that stayed alive would still be a child of the host during the next trial.
    if (!PluginSession::closeAndDelete(frame))
        m_strError = QStringLiteral("open: the dialog outlived its close");
    return ms;
}

// Mirrors openPlugin() step for step, so that the two times cover the same stretch from creation
// to settled events.
double OpenBench::openPlain()
{
    QElapsedTimer timer;
    timer.start();
    QDialog* frame = m_tree.build(m_pHost);
    PluginSession::settle();
    const double ms = timer.nsecsElapsed() / 1e6;

    if (!DialogTree::currentPageFilled(frame))
        m_strError = QStringLiteral("open: the plain-Qt tree did not come up with its first page filled");
    if (!PluginSession::closeAndDelete(frame))
        m_strError = QStringLiteral("open: the plain-Qt tree outlived its close");
    return ms;
}

bool OpenBench::run(int trials, BenchTable& table)
{
    // Init happens once, outside the timing, as the host calls it long before anyone opens the dialog.
    PluginSession session(m_pHost);
    TrialStats plugin;
    TrialStats plain;
    long logLines = 0;
    // With 2 warm-ups and 5 trials this makes 7 rounds, of which the last 5 are counted.
    for (int i = 0; i < m_iWarmUps + trials && m_strError.isEmpty(); ++i) {
        // Alternating keeps slow drifts of the machine out of the ratio.
        const double pluginMs = openPlugin(session, &logLines);
        const double plainMs = openPlain();
        if (i < m_iWarmUps)
            continue;
        plugin.add(pluginMs);
        plain.add(plainMs);
    }
    if (!m_strError.isEmpty())
        return false;

    BenchRow row;
    row.strWhat = m_strWhat;
    row.iTrials = plugin.count();
    row.dMeasured = plugin.median();
    row.dBaseline = plain.median();
    row.strUnit = QStringLiteral("ms");
    // logLines holds the count of the last open, not a median or a sum.
    row.strNote = QStringLiteral("%1 rows on %2 pages; %3 log lines per open")
                      .arg(m_tree.rowCount())
                      .arg(m_tree.pageCount())
                      .arg(logLines);
    table.add(row);
    return true;
}
