// The plugin's gateway to the device: registration for device events, the device type and one
// getter per diagnostic value, each returning display text.
#ifndef DIAGNOSTICSUILOGIC_H
#define DIAGNOSTICSUILOGIC_H

#include <QObject>
#include <QPointer>
#include <QString>

#include "host/kora_sdk.h"

class DiagnosticsConfigParse;
class IStatusBarUI;

class DiagnosticsUILogic : public QObject
{
    Q_OBJECT
public:
    static DiagnosticsUILogic* GetInstance();
    static void Destroy();
    static int m_iInstanceCount;

    void RegisterWithDevice();
    void UnRegisterDevice();
    static int OnDevEvents(int event, void* data);
    void loadConfigFile();
    QString GetDeviceType();
    bool isLTENetwork();

    // The status bar plugin as one dialog found it: the dialog asks the LTE question for every row,
    // and looks the plugin up for the first question only.
    struct StatusBarLookup
    {
        bool bDone = false;
        QPointer<QObject> pPlugin;
        IStatusBarUI* pStatusBar = nullptr;
    };
    bool isLTENetwork(StatusBarLookup* lookup);

    // Network registration, operator and cell
    QString GetCsRegister();
    QString GetPsRegister();
    QString GetPsAttachment();
    QString GetLACCode();
    QString GetCellID();
    QString GetLTECellID();
    QString GetLtePCI();
    QString GetNetworkType();
    QString GetSelectionMode();
    QString getNetwork();

    // Signal measurements
    QString GetRSSI();
    QString GetSignalStrength();
    QString GetRSQUAL();
    QString GetRSCP();
    QString GetECIO();
    QString GetECNO();
    QString GetRSRP();
    QString GetRSRQ();

    // Connection settings through host plugins
    QString GetNetworkName();
    QString GetAPN();
    QString GetIPAddress();
    QString GetDNSServer();

    // SIM, messaging and phonebook
    QString GetSimStatus();
    QString GetIMSINumber();
    QString GetICCID();
    QString GetPinStatus();
    QString GetSMSC();
    QString GetContactCountinSim();
    QString GetContactCountinDevice();
    QString GetMessageCount(int storage);
    QString GetOwnNumber();

    // Device identity
    QString GetSoftwareVersion();
    QString GetFirmwareVersion();
    QString GetHardwareVersion();
    QString GetIMEI();
    QString GetSerialNumber();
    QString GetApplicationPort();
    QString GetDeviceName();

    // CDMA identity and status
    QString GetMulticarrier();
    QString GetEsn();
    bool IsPesn();
    QString GetMeid();
    QString GetVoltage();
    QString GetPrlVersion();

    // Why the device library calls since the last ask left a value Unknown: a DiagnosticsReport::Reason.
    // Asked only for the machine-readable report; a library that cannot tell gives ReasonNoAnswer.
    int takeUnknownReason();
    // While set, the log lines of the identifier queries (IMEI, serial number, IMSI, ICCID, own number,
    // ESN, MEID) show each value as its DiagnosticsRedaction hash.
    void setLogHidesIdentifiers(bool hidden) { m_bLogHidesIdentifiers = hidden; }
    // Radio values from the device library's optional functions (5G NR, carriers, cells). Each is
    // empty, and neither calls nor logs anything, when the library lacks its function.
    QString GetAccessTechnology();
    QString GetLteSinr();
    QString GetNrRsrp();
    QString GetNrRsrq();
    QString GetNrSinr();
    QString GetCarriers();
    QString GetNeighbourCells();

signals:
    void DeviceAvailable();
    void DeviceUnavailable();

private:
    DiagnosticsUILogic();
    ~DiagnosticsUILogic() override;

    void switchCase(int code, QString* out);
    QString returnString(int level);
    IStatusBarUI* getStatusBarInstance(QPointer<QObject>* plugin = nullptr);
    QString getProfileName();
    QString radioLevel(const char* function, int RadioSignalInfo::*field, const char* unit);
    QString cellTable(const char* function, bool serving);

    DiagnosticsConfigParse* m_pConfigParse;
    QString m_strDeviceName;
    // The name's bytes as the library wrote them: what the address queries hand back. Its text may be
    // read as UTF-8, and Latin-1 of that text would then be other bytes than the library's.
    QByteArray m_deviceNameBytes;
    bool m_bLogHidesIdentifiers = false;
};

#endif
