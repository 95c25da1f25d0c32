// diag-bench: times opening the network diagnostics dialog, loading a large configuration,
// refreshing the Network status page and a whole export process, and measures the dialog's peak
// memory, each against a baseline measured in the same run; prints the figures as a small table.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

#include "BenchLog.h"
#include "BenchOptions.h"
#include "BenchTable.h"
#include "ConfigGenerator.h"
#include "ExportBench.h"
#include "HostCore.h"
#include "MemoryBench.h"
#include "MemoryProbe.h"
#include "OpenBench.h"
#include "ParseBench.h"
#include "PluginSession.h"
#include "RefreshBench.h"

namespace
{
const int kOpenTrials = 31;
const int kOpenWarmUps = 3;
// A 10,000-row dialog takes long enough that one warm-up loads everything it needs.
const int kLargeOpenTrials = 5;
const int kLargeOpenWarmUps = 1;
const int kExportTrials = 15;
const int kParseTrials = 15;
const int kMemoryRuns = 5;

int failure(const QString& message)
{
    std::fprintf(stderr, "diag-bench: %s\n", qPrintable(message));
    return 1;
}

QString profileName()
{
    const QString profile = qEnvironmentVariable("DIAG_DEVICE_PROFILE");
    return profile.isEmpty() ? QStringLiteral("built-in default (LTE)") : profile;
}

// The generated configurations, for a look at them or a run of diagnostics-host with --library-path.
int writeConfigurations(const QByteArray& shipped, const QString& folder)
{
    const QStringList written = {ParseBench::writeConfiguration(shipped, folder + QStringLiteral("/parse")),
                                 RefreshBench::writeConfiguration(shipped, folder, 18),
                                 RefreshBench::writeConfiguration(shipped, folder, 100),
                                 RefreshBench::writeConfiguration(shipped, folder, 400)};
    for (const QString& file : written) {
        if (file.isEmpty())
            return failure(QStringLiteral("cannot write the configurations below %1").arg(folder));
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}

// The host shows the English texts unless told otherwise; the labels then have their real lengths.
QString loadTranslation()
{
    const QString file = HostCore::translationsPath() + QStringLiteral("/DiagnosisPlugin_en.qm");
    if (HostCore::loadTranslations(file))
        return file;
    return QStringLiteral("none found, resource keys shown");
}
}

int main(int argc, char** argv)
{
    // No display needed, and figures that do not depend on a window manager.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A trace file would add a write per device call to every figure.
    qunsetenv("DIAG_SIM_TRACE");
    // Without a runtime folder every process of the run would warn about it once.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication app(argc, argv);
    BenchLog::install();

    BenchOptions options;
    if (!options.parse(app.arguments())) {
        std::fprintf(stderr, "diag-bench: %s\n", qPrintable(options.error()));
        return 2;
    }
    const QString translation = loadTranslation();
    if (!options.memoryChild().isEmpty())
        return MemoryProbe::runChild(options.memoryChild(), options.treeFile());

    QFile shippedFile(options.shippedConfig());
    if (!shippedFile.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("cannot read %1").arg(options.shippedConfig()));
    const QByteArray shipped = shippedFile.readAll();
    QTemporaryDir work;
    const QString shippedFolder = work.path() + QStringLiteral("/shipped");
    if (!work.isValid() || ConfigGenerator::writePluginFolder(shippedFolder, shipped).isEmpty())
        return failure(QStringLiteral("cannot write a plugin folder below %1").arg(work.path()));
    qputenv("DIAG_PLUGIN_LIBRARY_PATH", QFile::encodeName(shippedFolder));
    if (!options.configOutput().isEmpty())
        return writeConfigurations(shipped, options.configOutput());

    std::printf("diag-bench: Qt %s, platform %s, build %s\n", qVersion(), qPrintable(QApplication::platformName()),
                DIAG_BENCH_BUILD_TYPE);
    std::printf("configuration %s\ndevice profile %s\ntranslation %s\n", qPrintable(options.shippedConfig()),
                qPrintable(profileName()), qPrintable(translation));
    std::printf("medians of the trials; plugin and baseline trials alternate; plugin log lines are formatted "
                "but not written\n\n");
    std::fflush(stdout);

    QWidget host;
    host.setWindowTitle(QStringLiteral("diag-bench host"));
    host.resize(800, 600);
    host.show();
    PluginSession::settle();

    BenchTable table;
    QString error;
    DialogTree tree;
    if (options.wants(QStringLiteral("open")) || options.wants(QStringLiteral("memory"))
        || options.wants(QStringLiteral("export"))) {
        tree = OpenBench::captureTree(&host, &error);
        if (!error.isEmpty())
            return failure(error);
    }
    if (options.wants(QStringLiteral("open"))) {
        OpenBench open(&host, tree, QStringLiteral("open (%1)").arg(options.configLabel()), kOpenWarmUps);
        if (!open.run(options.trials(kOpenTrials), table))
            return failure(open.error());
        // The configuration of the parse measurement: every tab grown, 10,000 rows in all.
        const QString largeFolder = work.path() + QStringLiteral("/open-10000");
        if (ParseBench::writeConfiguration(shipped, largeFolder).isEmpty())
            return failure(QStringLiteral("cannot write a plugin folder below %1").arg(largeFolder));
        qputenv("DIAG_PLUGIN_LIBRARY_PATH", QFile::encodeName(largeFolder));
        const DialogTree largeTree = OpenBench::captureTree(&host, &error);
        if (!error.isEmpty())
            return failure(error);
        OpenBench openLarge(&host, largeTree, QStringLiteral("open (10000 rows)"), kLargeOpenWarmUps);
        if (!openLarge.run(options.trials(kLargeOpenTrials), table))
            return failure(openLarge.error());
        qputenv("DIAG_PLUGIN_LIBRARY_PATH", QFile::encodeName(shippedFolder));
    }
    if (options.wants(QStringLiteral("parse"))) {
        ParseBench parse(shipped, work.path() + QStringLiteral("/parse"));
        if (!parse.run(options.trials(kParseTrials), table))
            return failure(parse.error());
    }
    if (options.wants(QStringLiteral("refresh"))) {
        RefreshBench refresh(&host, shipped, work.path());
        if (!refresh.run(options.trials(0), table))
            return failure(refresh.error());
    }
    if (options.wants(QStringLiteral("export"))) {
        const QString folder = work.path() + QStringLiteral("/export");
        QDir().mkpath(folder);
        ExportBench exportBench(tree, options.shippedConfig(), folder);
        if (!exportBench.run(options.trials(kExportTrials), table))
            return failure(exportBench.error());
    }
    if (options.wants(QStringLiteral("memory"))) {
        // The children read the shipped configuration, as the dialog measured above did.
        qputenv("DIAG_PLUGIN_LIBRARY_PATH", QFile::encodeName(shippedFolder));
        MemoryBench memory(tree, work.path());
        if (!memory.run(options.trials(kMemoryRuns), table))
            return failure(memory.error());
    }
    table.print();
    return 0;
}
