// The device library's logging categories. Debug lines (what a backend asks and gets) are off unless
// turned on (diagnostics-host --verbose, DIAG_VERBOSE, QT_LOGGING_RULES="diag.device*=true"); a warning
// is a line for the person, which the host shows once.
#ifndef DEVICELOG_H
#define DEVICELOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDevice)
Q_DECLARE_LOGGING_CATEGORY(lcDeviceAt)
Q_DECLARE_LOGGING_CATEGORY(lcDeviceMm)

#endif
