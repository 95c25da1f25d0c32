// Drops debug, info and warning output unless the run is verbose; errors and fatal messages always pass.
#include "HostLog.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace
{
QtMessageHandler g_previous = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    g_previous(type, context, message);
}
}

bool HostLog::verboseFromEnvironment()
{
    const QByteArray value = qgetenv("DIAG_VERBOSE");
    return !value.isEmpty() && value != "0";
}

void HostLog::install(bool verbose)
{
    if (verbose)
        return;
    g_previous = qInstallMessageHandler(quietHandler);
}
