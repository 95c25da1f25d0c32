// What answers the device library's functions and the host plugin stand-ins: one implementation per
// kind of device (the device profile, a modem's AT port, ...), chosen from DIAG_MODEM_PORT.
#ifndef DEVICEBACKEND_H
#define DEVICEBACKEND_H

#include "DeviceEvents.h"
#include "DeviceResult.h"
#include "host/kora_sdk.h"

#include <QString>

class DeviceBackend
{
public:
    virtual ~DeviceBackend();
    DeviceBackend(const DeviceBackend&) = delete;
    DeviceBackend& operator=(const DeviceBackend&) = delete;

    // The backend for DIAG_MODEM_PORT as it is now. It is chosen once per setting: a changed variable
    // takes effect at the next call, and a backend chosen earlier stays valid for a call still inside it.
    static DeviceBackend& current();

    // Device library functions, one each, with the library's arguments. Every one fails by default
    // (DeviceResult::NoAnswer) and writes nothing.
    virtual int registerCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback);
    virtual int unregisterCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback);

    virtual int devStatus(int* pStatus);
    virtual int productType(int* pType);
    virtual int customizeName(char* szName);
    virtual int simStatus(int* pStatus);
    virtual int imsi(char* szImsi);
    virtual int pinStatus(unsigned char ucSelector, unsigned int* pStatus, unsigned char* pValue1,
                          unsigned char* pValue2, unsigned char* pValue3);
    virtual int userNumMemAbility(int* pValue1, int* pValue2, int* pValue3, int* pValue4, int* pValue5);
    virtual int readUserNumItem(int nIndex, UserNumItem* pItem);
    virtual int firmwareVersion(VersionInfo* pVersion);
    virtual int imei(char* szImei);
    virtual int serialNumber(char* szSerialNumber);
    virtual int portInfo(int nPortType, DevicePortInfo* pPort);
    virtual int deviceName(char* szDeviceName);
    virtual int numberOfCarrier(unsigned int* pCount);
    virtual int esn(EsnInfo* pEsn);
    virtual int voltage(unsigned int* pMillivolt);

    virtual int csRegState(RegStateInfo* pState);
    virtual int psRegState(RegStateInfo* pState);
    virtual int setCsRegReport(int nMode);
    virtual int setPsRegReport(int nMode);
    virtual int psState(int* pState);
    virtual int lteScInfo(LteScInfo* pInfo);
    virtual int currentPlmn(int* pMode, PlmnInfo* pPlmn);
    virtual int rowRssi(RowRssiInfo* pRssi);
    virtual int signalQuality(SignalQualityInfo* pQuality);
    virtual int lteSignalQuality(LteSignalQualityInfo* pQuality);
    virtual int ipAddress(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize);
    virtual int dns(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize);
    virtual int efFile(int nFile, char* szBuffer);
    virtual int prlVersion(char* szPrlVersion);

    virtual int smsCentre(int* pValue, unsigned short* szNumber, int nValue);
    virtual int messageCount(int* pCount, int nStorage);
    virtual int messageInfo(int* pInfo1, int* pInfo2, int nStorage);
    virtual int phonebookAbility(int* pUsed, int* pTotal);
    virtual int phonebookSize(int nPhonebook, int* pSize);
    virtual int phonebookCapacity(int nPhonebook, int* pCapacity);

    // The KORA_REASON_ of a call of this backend that failed with code, when the call gave no reason of
    // its own (CallFailure::explain): by default, no answer.
    virtual int failureReason(int code) const;

    // The library's own additions (5G NR, carriers, cells).
    virtual int accessTechnology(int* pAcT);
    virtual int radioSignal(RadioSignalInfo* pSignal);
    virtual int radioCells(RadioCellList* pList);

    // Host plugin stand-ins. The status bar reports the device's network (it fails by default); the
    // dial-up profile and its APN are the host's own settings, so by default they come from a device
    // profile's host objects whatever answers the device, and are not there when no profile was given.
    virtual int serviceName(QString* pName);
    virtual int networkType(QString* pType);
    virtual bool isLteNetwork();
    virtual int currentProfileName(QString* pName);
    virtual int profileApn(const QString& profileName, QString* pApn);

protected:
    DeviceBackend() = default;
};

#endif
