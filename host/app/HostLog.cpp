// Drops Qt's message output unless the run is verbose; only a fatal message, which ends the run, passes.
// The device library's warnings are its lines for the person: they are shown either way, as they are.
// The host's own messages do not go through it: they are written to standard error directly.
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
bool g_redact = false;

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
    // They show what the modem answered, its IMEI and the SIM's numbers too: no hash can be put in.
    if (g_redact && fromDeviceLibrary(context))
        return;
    // Qt reports a system call it could not make as a critical line ("inotify_add_watch(...) failed"):
    // a note for whoever debugs, not for the person, whose run goes on.
    if (!g_verbose && type != QtFatalMsg)
        return;
    g_previous(type, context, message);
}
}

bool HostLog::verboseFromEnvironment()
{
    const QByteArray value = qgetenv("DIAG_VERBOSE");
    return !value.isEmpty() && value != "0";
}

void HostLog::install(bool verbose, bool redact)
{
    g_verbose = verbose;
    g_redact = redact;
    // QT_LOGGING_RULES, read after these rules, still narrows or widens them.
    if (verbose && !redact)
        QLoggingCategory::setFilterRules(QStringLiteral("diag.device*=true"));
    g_previous = qInstallMessageHandler(hostHandler);
}
