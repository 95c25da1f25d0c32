// Silences debug lines and the offscreen platform's size-hint note (see the header).
#include "QuietLog.h"

#include <QString>

namespace
{
QtMessageHandler g_previousHandler = nullptr;
}

QuietLog::QuietLog()
{
    g_previousHandler = qInstallMessageHandler(&QuietLog::handler);
}

QuietLog::~QuietLog()
{
    qInstallMessageHandler(g_previousHandler);
}

void QuietLog::handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
