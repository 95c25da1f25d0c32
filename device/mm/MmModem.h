// The device library's functions answered by a modem that ModemManager manages ("mm": the first one,
// "mm:N": /org/freedesktop/ModemManager1/Modem/N). Every answer comes from the objects the store keeps
// in memory; the modem appearing or going away gives the device events 6000 and 6601.
#ifndef MMMODEM_H
#define MMMODEM_H

#include "DeviceAvailability.h"
#include "DeviceBackend.h"
#include "MmMapping.h"
#include "MmValue.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

class MmObjectStore;

class MmModem : public DeviceBackend
{
public:
    // setting: "mm" or "mm:N". DIAG_MM_BUS=session reads the session bus instead of the system bus.
    explicit MmModem(const QByteArray& setting);
    ~MmModem() override;

    int registerCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback) override;
    int unregisterCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback) override;

    int devStatus(int* pStatus) override;
    int productType(int* pType) override;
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
    int esn(EsnInfo* pEsn) override;
    // The serving cells of the daemon's cell list.
    int numberOfCarrier(unsigned int* pCount) override;

    int csRegState(RegStateInfo* pState) override;
    int psRegState(RegStateInfo* pState) override;
    int setCsRegReport(int nMode) override;
    int setPsRegReport(int nMode) override;
    int psState(int* pState) override;
    int currentPlmn(int* pMode, PlmnInfo* pPlmn) override;
    int rowRssi(RowRssiInfo* pRssi) override;
    int signalQuality(SignalQualityInfo* pQuality) override;
    int lteSignalQuality(LteSignalQualityInfo* pQuality) override;
    // The LTE serving cell of the daemon's cell list.
    int lteScInfo(LteScInfo* pInfo) override;
    int ipAddress(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize) override;
    int dns(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize) override;
    int efFile(int nFile, char* szBuffer) override;

    int smsCentre(int* pValue, unsigned short* szNumber, int nValue) override;
    int messageCount(int* pCount, int nStorage) override;
    int messageInfo(int* pInfo1, int* pInfo2, int nStorage) override;
    int phonebookAbility(int* pUsed, int* pTotal) override;
    int phonebookSize(int nPhonebook, int* pSize) override;
    int phonebookCapacity(int nPhonebook, int* pCapacity) override;

    // Modem.AccessTechnologies, Signal.Lte and Signal.Nr5g, and Modem.GetCellInfo.
    int accessTechnology(int* pAcT) override;
    int radioSignal(RadioSignalInfo* pSignal) override;
    int radioCells(RadioCellList* pList) override;

    // The status bar's network name and type; the connection's APN is the connected bearer's, where
    // one is connected, else the initial EPS bearer's, else the host's own setting where one is given.
    int serviceName(QString* pName) override;
    int networkType(QString* pType) override;
    bool isLteNetwork() override;
    int profileApn(const QString& profileName, QString* pApn) override;

    // A modem number was asked for and ModemManager, answering, has no such modem (the library has
    // said which it has).
    bool wantedModemMissing() const;

private:
    class View;
    // One level of a technology's Signal record: its key and what a receiver can measure of it.
    struct Level
    {
        const char* key;
        MmMapping::Measure measure;
        short* out;
    };
    // Both levels of the technology's Signal record in whole units, or neither: a value the modem does
    // not know, or one no receiver measures, must not show as a number. The UMTS and LTE queries alike.
    static int levelPair(const View& modem, const char* technology, bool otherTechnology, Level first,
                         Level second);

    View view() const;
    void onReadingChanged();
    void sayOnce(const QString& line);
    void sayRefusal(const QHash<QString, QString>& refused);

    const QString m_wantedPath; // empty: the first modem
    const QDBusConnection::BusType m_bus;
    std::unique_ptr<MmObjectStore> m_store;
    std::mutex m_mutex;
    DeviceAvailability m_availability;
    QString m_lastSaid;
};

#endif
