// The device library's functions answered by a modem that ModemManager manages ("mm": the first one,
// "mm:N": /org/freedesktop/ModemManager1/Modem/N). Every answer comes from the objects the store keeps
// in memory; the modem appearing or going away gives the device events 6000 and 6601.
#ifndef MMMODEM_H
#define MMMODEM_H

#include "MmValue.h"
#include "SimEventQueue.h"
#include "host/kora_sdk.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

class MmObjectStore;

class MmModem
{
public:
    enum Code
    {
        Success = 0,
        NoAnswer = 1,     // ModemManager is not running, or has no such modem
        NotAvailable = 4, // ModemManager offers no such value
        NotKnown = 5      // the modem has not reported the value (yet)
    };

    // setting: "mm" or "mm:N". DIAG_MM_BUS=session reads the session bus instead of the system bus.
    explicit MmModem(const QByteArray& setting);
    ~MmModem();
    MmModem(const MmModem&) = delete;
    MmModem& operator=(const MmModem&) = delete;

    int registerCallback(SimEventQueue::Audience audience, KORA_DevEventCallback callback);
    int unregisterCallback(SimEventQueue::Audience audience, KORA_DevEventCallback callback);

    int devStatus(int* pStatus);
    int productType(int* pType);
    int simStatus(int* pStatus);
    int imsi(char* szImsi);
    int pinStatus(unsigned char ucSelector, unsigned int* pStatus, unsigned char* pValue1, unsigned char* pValue2,
                  unsigned char* pValue3);
    int userNumMemAbility(int* pValue1, int* pValue2, int* pValue3, int* pValue4, int* pValue5);
    int readUserNumItem(int nIndex, UserNumItem* pItem);
    int firmwareVersion(VersionInfo* pVersion);
    int imei(char* szImei);
    int serialNumber(char* szSerialNumber);
    int portInfo(int nPortType, DevicePortInfo* pPort);
    int deviceName(char* szDeviceName);
    int esn(EsnInfo* pEsn);

    int csRegState(RegStateInfo* pState);
    int psRegState(RegStateInfo* pState);
    int setCsRegReport(int nMode);
    int setPsRegReport(int nMode);
    int psState(int* pState);
    int currentPlmn(int* pMode, PlmnInfo* pPlmn);
    int rowRssi(RowRssiInfo* pRssi);
    int signalQuality(SignalQualityInfo* pQuality);
    int lteSignalQuality(LteSignalQualityInfo* pQuality);
    int ipAddress(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize);
    int dns(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize);
    int efFile(int nFile, char* szBuffer);

    int smsCentre(int* pValue, unsigned short* szNumber, int nValue);
    int messageCount(int* pCount, int nStorage);
    int messageInfo(int* pInfo1, int* pInfo2, int nStorage);
    int phonebookAbility(int* pUsed, int* pTotal);
    int phonebookSize(int nPhonebook, int* pSize);
    int phonebookCapacity(int nPhonebook, int* pCapacity);

    // The status bar's network name and type and the APN of the connected bearer.
    int serviceName(QString* pName);
    int networkType(QString* pType);
    bool isLteNetwork();
    int connectedApn(QString* pApn);

private:
    class View;

    View view() const;
    void onReadingChanged();
    void sayOnce(const QString& line);

    const QString m_wantedPath; // empty: the first modem
    std::unique_ptr<MmObjectStore> m_store;
    std::mutex m_mutex;
    bool m_available = false;
    bool m_announced = false;
    QString m_lastSaid;
};

#endif
