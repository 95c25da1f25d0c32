// export (whole process): diagnostics-host --export against diag-export-floor, child processes in turn.
#include "ExportBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSaveFile>

#include "BenchTable.h"
#include "ConfigGenerator.h"
#include "TrialStats.h"

namespace
{
// The first runs also fill the page cache with Qt, the fonts and the plugin: not what is measured.
const int kWarmUps = 2;
const int kProcessTimeoutMs = 60000;

QString programPath(const char* name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}
}

bool ExportBench::prepare()
{
    QFile config(m_strConfig);
    if (!config.open(QIODevice::ReadOnly)) {
        m_strError = QStringLiteral("export: cannot read %1").arg(m_strConfig);
        return false;
    }
    // The host reads the configuration beside the plugin library, so both go into one folder.
    const QString libraryFolder = m_strFolder + QStringLiteral("/host");
    const QString written = ConfigGenerator::writePluginFolder(libraryFolder, config.readAll());
    const QString pluginName = QStringLiteral("/plugins/DiagnosisPlugin/libDiagnosisPlugin.so");
    const QString plugin = QCoreApplication::applicationDirPath() + QStringLiteral("/..") + pluginName;
    if (written.isEmpty() || !QFile::copy(plugin, libraryFolder + pluginName)) {
        m_strError = QStringLiteral("export: cannot set up a plugin folder below %1").arg(libraryFolder);
        return false;
    }
    m_strTreeFile = m_strFolder + QStringLiteral("/tree.json");
    m_strReportFile = m_strFolder + QStringLiteral("/report.txt");
    if (!writeFile(m_strTreeFile, QJsonDocument(m_tree.toJson()).toJson())) {
        m_strError = QStringLiteral("export: cannot write %1").arg(m_strTreeFile);
        return false;
    }
    // The floor writes what the plugin wrote, so one export is made first to learn it.
    if (exportPlugin(-1) < 0)
        return false;
    if (!writeFile(m_strReportFile, m_report)) {
        m_strError = QStringLiteral("export: cannot write %1").arg(m_strReportFile);
        return false;
    }
    return true;
}

double ExportBench::timeProcess(const QString& program, const QStringList& arguments, const QString& what)
{
    QProcess child;
    // A home of the run's own: the file dialog starts in an empty folder whatever the user's home
    // holds, and keeps its state there instead of in the user's settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = m_strFolder + QStringLiteral("/home");
    QDir().mkpath(home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    child.setProcessEnvironment(environment);
    // The host logs every call on standard error; a pipe would add its reading to the figure.
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    child.start(program, arguments);
    const bool finished = child.waitForFinished(kProcessTimeoutMs);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!finished || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        m_strError = QStringLiteral("export: %1 failed (%2)").arg(what, child.errorString());
        return -1;
    }
    return ms;
}

QByteArray ExportBench::readReport(const QString& path, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_strError = QStringLiteral("export: %1 wrote no report").arg(what);
        return QByteArray();
    }
    return file.readAll();
}

double ExportBench::exportPlugin(int trial)
{
    const QString out = m_strFolder + QStringLiteral("/plugin-%1.txt").arg(trial);
    // A file left from before would add the overwrite question to the figure.
    QFile::remove(out);
    const QString what = QStringLiteral("diagnostics-host --export");
    const double ms = timeProcess(programPath("diagnostics-host"),
                                  // English, as the floor's texts, whatever the locale would pick.
                                  {QStringLiteral("--library-path"), m_strFolder + QStringLiteral("/host"),
                                   QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--export"), out},
                                  what);
    if (ms < 0)
        return ms;
    const QByteArray report = readReport(out, what);
    if (m_report.isEmpty())
        m_report = report;
    if (report.isEmpty() || report != m_report) {
        m_strError = QStringLiteral("export: diagnostics-host wrote a different report in trial %1").arg(trial);
        return -1;
    }
    return ms;
}

double ExportBench::exportFloor(int trial)
{
    const QString out = m_strFolder + QStringLiteral("/floor-%1.txt").arg(trial);
    QFile::remove(out);
    const QString what = QStringLiteral("diag-export-floor");
    const double ms = timeProcess(programPath("diag-export-floor"), {m_strTreeFile, m_strReportFile, out}, what);
    if (ms >= 0 && readReport(out, what) != m_report) {
        m_strError = QStringLiteral("export: the floor program wrote a different report");
        return -1;
    }
    return ms;
}

bool ExportBench::run(int trials, BenchTable& table)
{
    if (!prepare())
        return false;
    TrialStats plugin;
    TrialStats floor;
    for (int i = 0; i < kWarmUps + trials && m_strError.isEmpty(); ++i) {
        // In turn, so that a slow drift of the machine reaches both sides alike.
        const double pluginMs = exportPlugin(i);
        const double floorMs = exportFloor(i);
        if (i < kWarmUps || !m_strError.isEmpty())
            continue;
        plugin.add(pluginMs);
        floor.add(floorMs);
    }
    if (!m_strError.isEmpty())
        return false;

    BenchRow row;
    row.strWhat = QStringLiteral("export (whole process)");
    row.iTrials = plugin.count();
    row.dMeasured = plugin.median();
    row.dBaseline = floor.median();
    row.strUnit = QStringLiteral("ms");
    row.strNote = QStringLiteral("diagnostics-host --export, start to exit; floor: the same tree shown and "
                                 "the same %1-byte file saved")
                      .arg(m_report.size());
    table.add(row);
    return true;
}
