// Interfaces of the host plugins the diagnostics plugin reads from (status bar, dial-up service,
// connection settings) and the host's dial-up profile record.
#ifndef HOST_HOSTPLUGININTERFACES_H
#define HOST_HOSTPLUGININTERFACES_H

#include <QtPlugin>
#include <QString>

// Class identifiers and container codes under which the host registers the three plugins.
#define STATUSBAR_PLUGIN_CLSID "881EA87E-882C-4f22-961C-466E0686F707"
#define STATUSBAR_PLUGIN_CODE 4100
#define DIALUP_SERVICE_PLUGIN_CLSID "92804312-432E-401F-96BB-1C20D852815D"
#define DIALUP_SERVICE_PLUGIN_CODE 16401
#define NETCONNECT_SETTING_PLUGIN_CLSID "84CC0B43-5AEB-4de3-9FA1-98B97D73E13E"
#define NETCONNECT_SETTING_PLUGIN_CODE 28689

// One dial-up profile as the host keeps it: nineteen texts, the access point name the ninth.
struct DialupProfile
{
    QString strProfileName;
    QString strUserName;
    QString strPassword;
    QString strPhoneNumber;
    QString strAuthMode;
    QString strIPMode;
    QString strIPAddress;
    QString strDNSMode;
    QString strAPN;
    QString strPrimaryDNS;
    QString strSecondaryDNS;
    QString strPrimaryWINS;
    QString strSecondaryWINS;
    QString strAPNMode;
    QString strPDPType;
    QString strDefaultFlag;
    QString strReadOnly;
    QString strConnectionType;
    QString strReserved;
};

class IStatusBarUI
{
public:
    virtual ~IStatusBarUI() {}
    virtual int IGetServiceName(QString* pServiceName) = 0;
    virtual int IGetNetworkType(QString* pNetworkType) = 0;
    virtual bool IIsLTENetwork() = 0;
};

class IDialupUIService
{
public:
    virtual ~IDialupUIService() {}
    virtual int GetCurrentProfileName(QString* pProfileName) = 0;
};

class INetConnectSetting
{
public:
    virtual ~INetConnectSetting() {}
    virtual int GetProfile(QString profileName, DialupProfile* pProfile) = 0;
};

#define IStatusBarUI_iid "com.vexant.tessaview.plugin.IStatusBarUI"
#define IDialupUIService_iid "com.vexant.tessaview.plugin.IDialupUIService"
#define INetConnectSetting_iid "com.vexant.tessaview.plugin.INetConnectSetting"

Q_DECLARE_INTERFACE(IStatusBarUI, IStatusBarUI_iid)
Q_DECLARE_INTERFACE(IDialupUIService, IDialupUIService_iid)
Q_DECLARE_INTERFACE(INetConnectSetting, INetConnectSetting_iid)

#endif
