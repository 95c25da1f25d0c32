// What the host's stand-in plugins (status bar, dial-up service, connection settings) ask the device
// library's backend. C names, so that the library exports these and no C++ symbol of its own.
#ifndef HOSTANSWERS_H
#define HOSTANSWERS_H

#include <QString>

extern "C" {

// The network's name and type as the status bar shows them; 0 on success.
int HostAnswers_ServiceName(QString* pName);
int HostAnswers_NetworkType(QString* pType);
// 1 when the current network is LTE, else 0.
int HostAnswers_IsLteNetwork(void);
// The dial-up profile in use, and a profile's APN (pApn may be null); 0 on success.
int HostAnswers_CurrentProfileName(QString* pName);
int HostAnswers_ProfileApn(const QString* pProfileName, QString* pApn);
}

#endif
