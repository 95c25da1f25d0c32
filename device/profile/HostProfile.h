// The host side of the device profile: the answers of the status bar, dial-up service and connection
// settings plugins as the profile's "StatusBar", "DialupUIService" and "NetConnectSetting" objects give them.
#ifndef HOSTPROFILE_H
#define HOSTPROFILE_H

#include <QString>

class HostProfile
{
public:
    // operation: "IGetServiceName" or "IGetNetworkType". The value is written whatever the code, as a
    // faulty plugin may do; 1 when the profile has no such answer.
    static int statusBarText(const QString& operation, QString* pText);
    static bool statusBarIsLte();
    static int currentProfileName(QString* pName);
    static int profileApn(QString* pApn);
    // True when a device profile file was given: only then are its host objects this host's settings
    // beside a real modem (the built-in profile's belong to the simulated device).
    static bool given();
};

#endif
