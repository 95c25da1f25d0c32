// Keeps the plugin's debug log off the terminal during a run while still counting its lines.
#include "BenchLog.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<long> g_debugLines{0};

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        // The line has been formatted by the plugin already: that cost stays in the figures,
        // only the terminal write (which depends on where stderr goes) is left out.
        ++g_debugLines;
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
}

void BenchLog::install()
{
    qInstallMessageHandler(handleMessage);
}

long BenchLog::lines()
{
    return g_debugLines.load();
}
