// Process set-up shared by the fuzz targets: one offscreen application, quiet logging, a scratch folder.
#include "FuzzEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{
QTemporaryDir* g_scratch = nullptr;
bool g_verbose = false;
// Device events log from the library's thread.
std::atomic<int> g_liveParsers{0};

void countLifetimes(const QString& message)
{
    if (message.endsWith(QLatin1String("/DiagnosticsConfigParse: DiagnosticsConfigParse: called")))
        ++g_liveParsers;
    else if (message.endsWith(QLatin1String("/DiagnosticsConfigParse: ~DiagnosticsConfigParse: called")))
        --g_liveParsers;
}

// Every call of the code under test logs several lines; printing them would dominate the run time.
void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    countLifetimes(message);
    if (g_verbose || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

// Every input rewrites a file: in a folder in memory that costs less than the parse itself, on a disk
// file system the truncation alone costs more. TMPDIR, when set, still decides.
QTemporaryDir* makeScratch()
{
    const QString pattern = QStringLiteral("/diag-fuzz-XXXXXX");
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (qEnvironmentVariableIsEmpty("TMPDIR") && memory.isDir() && memory.isWritable()) {
        QTemporaryDir* scratch = new QTemporaryDir(memory.filePath() + pattern);
        if (scratch->isValid())
            return scratch;
        delete scratch;
    }
    return new QTemporaryDir(QDir::tempPath() + pattern);
}

void removeScratch()
{
    delete g_scratch;
    g_scratch = nullptr;
}
}

void FuzzEnvironment::start(const char* programName)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A trace file would grow by a line per device call for the whole run.
    qunsetenv("DIAG_SIM_TRACE");
    // Log lines carry the local time; without TZ the C library checks the zone file for every one.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    g_verbose = !qEnvironmentVariableIsEmpty("DIAG_FUZZ_VERBOSE");
    qInstallMessageHandler(handler);

    // Qt keeps argc and argv by reference: both live as long as the application, which is the process.
    static int argc = 1;
    static char name[256];
    std::snprintf(name, sizeof name, "%s", programName ? programName : "fuzz");
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);

    g_scratch = makeScratch();
    if (!g_scratch->isValid())
        fail("cannot create a scratch folder");
    std::atexit(removeScratch);
}

QString FuzzEnvironment::scratchFolder()
{
    return g_scratch ? g_scratch->path() : QString();
}

bool FuzzEnvironment::writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 written = size ? file.write(reinterpret_cast<const char*>(data), qint64(size)) : 0;
    return written == qint64(size) && file.flush();
}

void FuzzEnvironment::setVariable(const char* name, const QString& value)
{
    qputenv(name, QFile::encodeName(value));
}

void FuzzEnvironment::flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int FuzzEnvironment::liveParsers()
{
    return g_liveParsers;
}

void FuzzEnvironment::fail(const char* what)
{
    std::fprintf(stderr, "fuzz harness: %s\n", what);
    std::abort();
}
