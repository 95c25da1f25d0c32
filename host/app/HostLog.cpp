// Drops debug, info and warning output unless the run is verbose; errors and fatal messages always pass.
// The device library's warnings are its lines for the person: they are shown either way, as they are.
#include "HostLog.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace
{
QtMessageHandler g_previous = nullptr;
bool g_verbose = false;

bool fromDeviceLibrary(const QMessageLogContext& context)
{
    return context.category && std::strncmp(context.category, "diag.device", std::strlen("diag.device")) == 0;
}

void hostHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && fromDeviceLibrary(context)) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    if (!g_verbose && (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg))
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
    g_verbose = verbose;
    // QT_LOGGING_RULES, read after these rules, still narrows or widens them.
    if (verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("diag.device*=true"));
    g_previous = qInstallMessageHandler(hostHandler);
}
