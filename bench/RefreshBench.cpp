// refresh: Refresh of the Network status page at several row counts against plain setText calls.
#include "RefreshBench.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVector>
#include <QtMath>

#include "BenchLog.h"
#include "BenchTable.h"
#include "ConfigGenerator.h"
#include "DialogTree.h"
#include "PluginLifetime.h"
#include "PluginSession.h"
#include "TrialStats.h"

namespace
{
// Measures how long Refresh takes to fill the Network status page at growing row counts, and how
// that time grows. For each size, measureSize() writes a configuration, opens the dialog on it,
// copies the dialog into a plain-Qt tree and alternates refreshOnce() and setTextsOnce() on the
// two. run() turns the medians into table rows and, after the last size, into log-log slopes.
// m_strError ends a size early, and with it the run; rows of earlier sizes stay in the table.
const char kNetworkStatus[] = "Network status";

struct Size
{
    int iRows;
    int iWarmUps;
    // Used when run() is called with trials below 1.
    int iDefaultTrials;
};
// The page's re-layout runs once per row, so a large page costs far more per trial; it has been
// loaded once by the tab switch already, which warms it up as well.
const Size kSizes[] = {{18, 2, 31}, {100, 2, 15}, {400, 1, 5}};

// The value labels of a tab: every second label below its widget, after its name label.
QList<QLabel*> valueLabels(QWidget* tab)
{
    QList<QLabel*> values;
    const QList<QLabel*> labels = tab->findChildren<QLabel*>();
    // Relies on findChildren() returning name and value labels in strict alternation: 36 labels
    // give indexes 1, 3 up to 35, which are 18 values. An extra label on the page would shift the
    // pairs.
    for (int at = 1; at < labels.size(); at += 2)
        values << labels.at(at);
    return values;
}

// The tab that holds the page, which may sit inside a scroll area of the tab's own.
int tabOf(const QTabWidget* tabs, const QWidget* page)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i) == page || tabs->widget(i)->isAncestorOf(page))
            return i;
    }
    return -1;
}

// Empties the labels before a trial, so that the filled check afterwards cannot pass on old texts.
// Settling here keeps the repaint caused by clearing out of the timing.
void blank(const QList<QLabel*>& labels)
{
    for (QLabel* label : labels)
        label->clear();
    PluginSession::settle();
}

// Exponent between two sizes. From 100 to 400 rows, 10 ms growing to 40 ms gives ln 4 / ln 4 = 1,
// linear; growing to 160 ms gives ln 16 / ln 4 = 2, quadratic. Times must be above zero and the
// row counts must differ.
double slope(double rows1, double ms1, double rows2, double ms2)
{
    return qLn(ms2 / ms1) / qLn(rows2 / rows1);
}

// Least-squares slope of log time over log rows.
double fittedSlope(const QVector<double>& rows, const QVector<double>& ms)
{
    // The means of the logarithms are the centre of the fit. For 100 and 400 rows at 10 and 40 ms
    // they are ln 200 and ln 20.
    double meanX = 0.0;
    double meanY = 0.0;
    for (int i = 0; i < rows.size(); ++i) {
        meanX += qLn(rows.at(i)) / rows.size();
        meanY += qLn(ms.at(i)) / rows.size();
    }
    double numerator = 0.0;
    double denominator = 0.0;
    for (int i = 0; i < rows.size(); ++i) {
        numerator += (qLn(rows.at(i)) - meanX) * (qLn(ms.at(i)) - meanY);
        denominator += (qLn(rows.at(i)) - meanX) * (qLn(rows.at(i)) - meanX);
    }
    // In that example every deviation is ln 2 in size, so both sums are 2 (ln 2)² and the slope is
    // 1. Equal row counts throughout would make the denominator zero.
    return numerator / denominator;
}

QString slopes(const QVector<double>& rows, const QVector<double>& ms)
{
    QStringList parts;
    // Starts at 1 because an entry needs a predecessor: three sizes give two pairwise slopes,
    // followed by the fitted one.
    for (int i = 1; i < rows.size(); ++i) {
        parts << QStringLiteral("%1->%2: %3")
                     .arg(rows.at(i - 1))
                     .arg(rows.at(i))
                     .arg(slope(rows.at(i - 1), ms.at(i - 1), rows.at(i), ms.at(i)), 0, 'f', 2);
    }
    parts << QStringLiteral("fitted: %1").arg(fittedSlope(rows, ms), 0, 'f', 2);
    return parts.join(QStringLiteral(", "));
}
}

// Times one click on Refresh until its events are settled. The labels are blanked before the clock
// starts and checked after it stops; a page left unfilled sets m_strError, though the time is
// still returned.
double RefreshBench::refreshOnce(QWidget* frame, QPushButton* refresh, const QList<QLabel*>& values,
                                 long* logLines)
{
    blank(values);
    const long linesBefore = BenchLog::lines();
    QElapsedTimer timer;
    timer.start();
    refresh->click();
    PluginSession::settle();
    const double ms = timer.nsecsElapsed() / 1e6;
    *logLines = BenchLog::lines() - linesBefore;
    if (!DialogTree::currentPageFilled(frame))
        m_strError = QStringLiteral("refresh: the page was not filled again");
    return ms;
}

// The baseline for refreshOnce(), with the same blanking, settling and check. texts needs at least
// as many entries as values; measureSize() ensures this by requiring both label lists to have the
// same number of rows.
double RefreshBench::setTextsOnce(QWidget* frame, const QList<QLabel*>& values, const QStringList& texts)
{
    blank(values);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < values.size(); ++i)
        values.at(i)->setText(texts.at(i));
    PluginSession::settle();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!DialogTree::currentPageFilled(frame))
        m_strError = QStringLiteral("refresh: the plain texts did not fill the page");
    return ms;
}

QString RefreshBench::writeConfiguration(const QByteArray& shipped, const QString& folder, int rows)
{
    const QByteArray data = ConfigGenerator(shipped).generate({{QLatin1String(kNetworkStatus), rows}});
    if (data.isEmpty())
        return QString();
    // The subfolder name must stay the same as the one measureSize() builds for the environment
    // variable.
    return ConfigGenerator::writePluginFolder(folder + QStringLiteral("/refresh-%1").arg(rows), data);
}

// Fills figures just on success. On failure it returns false with m_strError set.
bool RefreshBench::measureSize(int rows, int warmUps, int trials, Figures* figures)
{
    const QString folder = m_strFolder + QStringLiteral("/refresh-%1").arg(rows);
    if (writeConfiguration(m_shipped, m_strFolder, rows).isEmpty()) {
        m_strError = QStringLiteral("refresh: cannot write the configuration below %1").arg(folder);
        return false;
    }
    qputenv("DIAG_PLUGIN_LIBRARY_PATH", QFile::encodeName(folder));
    // Singletons left from an earlier size would still hold that configuration. They go after the
    // path is changed and before the session below creates new ones.
    PluginLifetime::releaseSingletons();

    PluginSession session(m_pHost);
    QDialog* frame = session.showWindow() ? session.frame() : nullptr;
    QTabWidget* tabs = frame ? frame->findChild<QTabWidget*>() : nullptr;
    QWidget* page = tabs ? tabs->findChild<QWidget*>(QStringLiteral("DiagnosticsUIPlugin_%1Tab").arg(kNetworkStatus))
                         : nullptr;
    QPushButton* refresh = frame ? frame->findChild<QPushButton*>(QStringLiteral("DiagnosticsUIPlugin_pushButtonRefresh"))
                                 : nullptr;
    const QList<QLabel*> values = page ? valueLabels(page) : QList<QLabel*>();
    // The label count confirms that the generated configuration is the one on show, and that the
    // name and value pairing in valueLabels() holds.
    if (!page || !refresh || values.size() != rows) {
        m_strError = QStringLiteral("refresh: no Network status page with %1 rows").arg(rows);
        PluginSession::closeAndDelete(frame);
        return false;
    }
    // The tab switch loads the page once; Refresh is what is measured.
    const int tab = tabOf(tabs, page);
    tabs->setCurrentIndex(tab);
    PluginSession::settle();

    // The floor: the same tree in plain Qt, its plain labels given the texts Refresh gave.
    long logLines = 0;
    // An untimed Refresh supplies the texts for the baseline, and the copy below is taken from the
    // page in that same state. If it fails, m_strError keeps the trial loop from starting.
    refreshOnce(frame, refresh, values, &logLines);
    QStringList texts;
    for (QLabel* label : values)
        texts << label->text();
    QDialog* plainFrame = DialogTree::capture(frame).build(m_pHost);
    QTabWidget* plainTabs = plainFrame->findChild<QTabWidget*>();
    // The copy has its tabs in the same order, so the index found in the dialog is used for both.
    plainTabs->setCurrentIndex(tab);
    PluginSession::settle();
    const QList<QLabel*> plainValues = valueLabels(plainTabs->widget(tab));
    // setTextsOnce() reads texts by the index of these labels, so a different count must not get
    // through.
    if (plainValues.size() != rows) {
        m_strError = QStringLiteral("refresh: the plain tree has no page with %1 rows").arg(rows);
        PluginSession::closeAndDelete(plainFrame);
        PluginSession::closeAndDelete(frame);
        return false;
    }

    TrialStats refreshed;
    TrialStats plain;
    for (int i = 0; i < warmUps + trials && m_strError.isEmpty(); ++i) {
        const double refreshMs = refreshOnce(frame, refresh, values, &logLines);
        const double plainMs = setTextsOnce(plainFrame, plainValues, texts);
        if (i < warmUps)
            continue;
        refreshed.add(refreshMs);
        plain.add(plainMs);
    }
    // Both frames are closed before the session is destroyed at the end of the scope, and before a
    // failed trial returns.
    PluginSession::closeAndDelete(plainFrame);
    PluginSession::closeAndDelete(frame);
    if (!m_strError.isEmpty())
        return false;
    figures->iRows = rows;
    figures->iTrials = refreshed.count();
    figures->dRefresh = refreshed.median();
    figures->dPlain = plain.median();
    figures->lLogLines = logLines;
    return true;
}

bool RefreshBench::run(int trials, BenchTable& table)
{
    QVector<double> rows;
    QVector<double> refreshMs;
    QVector<double> plainMs;
    for (const Size& size : kSizes) {
        Figures figures;
        // A positive trials overrides the count for all sizes, while the warm-ups stay those of
        // the size.
        if (!measureSize(size.iRows, size.iWarmUps, trials > 0 ? trials : size.iDefaultTrials, &figures))
            return false;
        BenchRow row;
        row.strWhat = QStringLiteral("refresh (%1 rows)").arg(figures.iRows);
        row.iTrials = figures.iTrials;
        row.dMeasured = figures.dRefresh;
        row.dBaseline = figures.dPlain;
        row.strUnit = QStringLiteral("ms");
        row.strNote = QStringLiteral("%1 log lines per Refresh").arg(figures.lLogLines);
        table.add(row);
        rows << figures.iRows;
        refreshMs << figures.dRefresh;
        plainMs << figures.dPlain;
    }
    // The slopes need all the sizes, so they are added after the loop; a size that fails returns
    // earlier and leaves them out.
    table.addNote(QStringLiteral("refresh growth exponent (log-log slope of the medians), plugin: %1")
                      .arg(slopes(rows, refreshMs)));
    table.addNote(QStringLiteral("refresh growth exponent, plain setText baseline: %1").arg(slopes(rows, plainMs)));
    return true;
}
