// The device library's logging categories, warnings and above on by default.
#include "DeviceLog.h"

Q_LOGGING_CATEGORY(lcDevice, "diag.device", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDeviceAt, "diag.device.at", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDeviceMm, "diag.device.mm", QtWarningMsg)
