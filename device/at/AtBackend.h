// The device library answered by a modem on one AT port (DIAG_MODEM_PORT names it), and the library's
// monitor thread that looks after that modem between calls.
#ifndef ATBACKEND_H
#define ATBACKEND_H

#include "AtModem.h"
#include "DeviceBackend.h"

#include <QByteArray>

class AtBackend : public DeviceBackend
{
public:
    // Opens nothing yet; the modem is asked at the first call. It becomes the monitor thread's modem.
    explicit AtBackend(const QByteArray& path);

    int failureReason(int code) const override;

    int registerCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback) override;
    int unregisterCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback) override;

    int devStatus(int* pStatus) override;
    int productType(int* pType) override;
    int customizeName(char* szName) override;
    int simStatus(int* pStatus) override;
    int imsi(char* szImsi) override;
    int pinStatus(unsigned char ucSelector, unsigned int* pStatus, unsigned char* pValue1, unsigned char* pValue2,
                  unsigned char* pValue3) override;
    int userNumMemAbility(int* pValue1, int* pValue2, int* pValue3, int* pValue4, int* pValue5) override;
    int readUserNumItem(int nIndex, UserNumItem* pItem) override;
    int firmwareVersion(VersionInfo* pVersion) override;
    int imei(char* szImei) override;
    int serialNumber(char* szSerialNumber) override;
    int portInfo(int nPortType, DevicePortInfo* pPort) override;
    int deviceName(char* szDeviceName) override;
    int numberOfCarrier(unsigned int* pCount) override;
    int esn(EsnInfo* pEsn) override;
    int voltage(unsigned int* pMillivolt) override;

    int csRegState(RegStateInfo* pState) override;
    int psRegState(RegStateInfo* pState) override;
    int setCsRegReport(int nMode) override;
    int setPsRegReport(int nMode) override;
    int psState(int* pState) override;
    int lteScInfo(LteScInfo* pInfo) override;
    int currentPlmn(int* pMode, PlmnInfo* pPlmn) override;
    int rowRssi(RowRssiInfo* pRssi) override;
    int signalQuality(SignalQualityInfo* pQuality) override;
    int lteSignalQuality(LteSignalQualityInfo* pQuality) override;
    int accessTechnology(int* pAcT) override;
    int radioSignal(RadioSignalInfo* pSignal) override;
    int radioCells(RadioCellList* pList) override;
    int ipAddress(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize) override;
    int dns(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize) override;
    int efFile(int nFile, char* szBuffer) override;
    int prlVersion(char* szPrlVersion) override;

    int smsCentre(int* pValue, unsigned short* szNumber, int nValue) override;
    int messageCount(int* pCount, int nStorage) override;
    int messageInfo(int* pInfo1, int* pInfo2, int nStorage) override;
    int phonebookAbility(int* pUsed, int* pTotal) override;
    int phonebookSize(int nPhonebook, int* pSize) override;
    int phonebookCapacity(int nPhonebook, int* pCapacity) override;

    // The status bar shows the network the modem is on (+COPS).
    int serviceName(QString* pName) override;
    int networkType(QString* pType) override;
    bool isLteNetwork() override;
    // The APN of the context the modem has active; without one, the host's setting where one was given.
    int profileApn(const QString& profileName, QString* pApn) override;

    // Stops the monitor thread; the modems stay (a late call from another thread stays safe).
    static void shutdown();
    AtModem& modem() { return m_modem; } // for SimDevice_ModemReadingComplete: the state of its reading

private:
    // The operator and access technology; ucRAT stays kNoRat when the modem names none.
    int network(PlmnInfo* pPlmn);

    AtModem m_modem;
};

#endif
