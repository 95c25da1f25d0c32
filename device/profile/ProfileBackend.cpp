// The simulated device's answers: each function finds its entry in the profile, writes the out-values
// the entry names and returns the entry's code.
#include "ProfileBackend.h"

#include "HostProfile.h"
#include "SimCall.h"
#include "SimRegReport.h"

#include <QJsonArray>

#include <algorithm>
#include <vector>

namespace
{

// Answers the device library's calls from the profile: a method makes a SimCall under the
// function's name, sets a selector where the entry may be keyed, writes the named out-values and
// returns the entry's code. Registering a callback also schedules the profile's events, which are
// turned into ScheduledEvent records here. The report mode is state kept between calls: a
// successful set is remembered through SimRegReport and replaces the profile's mode in later
// registration answers. Status bar, dial-up and APN questions go to HostProfile instead of a
// SimCall.
std::vector<DeviceEvents::ScheduledEvent> profileEvents(const DeviceProfile& profile)
{
    std::vector<DeviceEvents::ScheduledEvent> events;
    const QJsonArray list = profile.value(QStringLiteral("events")).toArray();
    for (const QJsonValue& item : list) {
        const QJsonObject event = item.toObject();
        // A missing after_ms gives 0. The code goes through qint64 and quint32 because the schema
        // admits values up to 4294967295, which an int cannot hold: 4294967295 becomes 0xFFFFFFFF
        // and then -1, the same result as writing -1 in the profile. Converting the double
        // straight to int would be undefined for such values.
        events.push_back({event.value(QLatin1String("after_ms")).toInt(0),
                          int(quint32(qint64(event.value(QLatin1String("code")).toDouble())))});
    }
    return events;
}

// Serves the functions whose single out-value is a text stored under "text"; size is the limit
// handed on for the buffer.
int readText(const char* function, char* buffer, int size)
{
    const SimCall call(function);
    call.writeText("text", buffer, size);
    return call.returnCode();
}

int readInt(const char* function, const char* name, int* out)
{
    const SimCall call(function);
    call.writeInt(name, out);
    return call.returnCode();
}

int readUInt(const char* function, const char* name, unsigned int* out)
{
    const SimCall call(function);
    call.writeUInt(name, out);
    return call.returnCode();
}

// Fills one domain's registration record from the profile, then lets a remembered report mode take
// precedence.
int regState(const char* function, SimRegReport::Domain domain, RegStateInfo* pState)
{
    const SimCall call(function);
    // Without an entry the record keeps what the caller put there, and no remembered mode is
    // written either.
    if (pState && call.found()) {
        call.writeInt("nReportMode", &pState->nReportMode);
        call.writeInt("nRegState", &pState->nRegState);
        call.writeText("szLAC", pState->szLAC, KORA_REG_TEXT_SIZE);
        call.writeText("szCellID", pState->szCellID, KORA_REG_TEXT_SIZE);
        // The recall has to follow the writeInt() for nReportMode, or the profile's value would
        // overwrite the remembered one. With the built-in profile's 2 and a remembered 0, the
        // record ends with 0.
        int mode = 0;
        if (SimRegReport::recall(domain, call.profile(), &mode))
            pState->nReportMode = mode;
    }
    return call.returnCode();
}

// Counterpart of regState(): the mode given here is what that function recalls for the same
// domain.
int setRegReport(const char* function, SimRegReport::Domain domain, int nMode)
{
    const SimCall call(function);
    const int code = call.returnCode();
    // A refused request leaves the remembered mode alone, so later state answers do not show a
    // mode the device declined.
    if (code == 0)
        SimRegReport::remember(domain, call.profile(), nMode);
    return code;
}

int phonebookValue(const char* function, int nPhonebook, int* pValue)
{
    SimCall call(function);
    // The selector must be set before anything is read, since the entry may hold one object per
    // phonebook number.
    call.select(nPhonebook);
    call.writeInt("value", pValue);
    return call.returnCode();
}

} // namespace

// InitEvent picks one pair of function names and the other audience the DevMgr pair;
// unregisterCallback() makes the same choice, so the two must stay in step.
int ProfileBackend::registerCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    const SimCall call(audience == DeviceEvents::Audience::InitEvent ? "DevSrv_RegisterDevInitEventCallback"
                                                                       : "DevSrv_RegisterDevMgrCallback");
    const int code = call.returnCode();
    // The conditions run left to right: a failing code or a null callback never reaches add(), and
    // the events are scheduled only when add() returns true.
    if (code == 0 && callback && DeviceEvents::instance().add(audience, callback))
        DeviceEvents::instance().schedule(profileEvents(*call.profile()));
    return code;
}

int ProfileBackend::unregisterCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    const SimCall call(audience == DeviceEvents::Audience::InitEvent ? "DevSrv_UnRegisterDevInitEventCallback"
                                                                       : "DevSrv_UnRegisterDevMgrCallback");
    // Removed whatever the answer: a caller that is about to unload must never be called again.
    if (callback)
        DeviceEvents::instance().remove(audience, callback);
    // The profile may answer an error here although the callback has already been removed above.
    return call.returnCode();
}

int ProfileBackend::devStatus(int* pStatus)
{
    return readInt("DevSrv_GetDevStatus", "status", pStatus);
}

int ProfileBackend::productType(int* pType)
{
    return readInt("DevSrv_GetProductType", "type", pType);
}

// Not built on readText(), because this text sits under "name". No size is passed in, so szName
// must have room for KORA_CUSTOMIZE_NAME_SIZE characters.
int ProfileBackend::customizeName(char* szName)
{
    const SimCall call("DevSrv_GetCustomizeName");
    call.writeText("name", szName, KORA_CUSTOMIZE_NAME_SIZE);
    return call.returnCode();
}

int ProfileBackend::simStatus(int* pStatus)
{
    return readInt("DevSrv_GetSimStatus", "status", pStatus);
}

// The signature carries no size, so the caller's buffer must hold KORA_IMSI_SIZE characters.
// imei(), serialNumber(), deviceName(), prlVersion() and efFile() make the same demand with their
// own constants.
int ProfileBackend::imsi(char* szImsi)
{
    return readText("DevSrv_GetImsiInfo", szImsi, KORA_IMSI_SIZE);
}

// The first argument is ignored, so the PIN asked about makes no difference to the answer.
int ProfileBackend::pinStatus(unsigned char, unsigned int* pStatus, unsigned char* pValue1, unsigned char* pValue2,
                              unsigned char* pValue3)
{
    const SimCall call("DevSrv_GetPinStatus");
    call.writeUInt("status", pStatus);
    call.writeUChar("v1", pValue1);
    call.writeUChar("v2", pValue2);
    call.writeUChar("v3", pValue3);
    return call.returnCode();
}

int ProfileBackend::userNumMemAbility(int* pValue1, int* pValue2, int* pValue3, int* pValue4, int* pValue5)
{
    const SimCall call("DevSrv_GetUserNumMemAbility");
    call.writeInt("v1", pValue1);
    call.writeInt("v2", pValue2);
    call.writeInt("v3", pValue3);
    call.writeInt("v4", pValue4);
    call.writeInt("v5", pValue5);
    return call.returnCode();
}

int ProfileBackend::readUserNumItem(int nIndex, UserNumItem* pItem)
{
    SimCall call("DevSrv_ReadUserNumItem");
    call.select(nIndex);
    // The record is tested here because addresses of its members are formed below; plain
    // out-pointers elsewhere go to SimCall as they come.
    if (pItem) {
        // sizeof gives the array's own length, which holds only while szAlpha is an array inside
        // the record and not a pointer.
        call.writeText("szAlpha", pItem->szAlpha, int(sizeof pItem->szAlpha));
        call.writeInt("nNumberType", &pItem->nNumberType);
        call.writeText("szNumber", pItem->szNumber, KORA_USER_NUMBER_SIZE);
    }
    return call.returnCode();
}

int ProfileBackend::firmwareVersion(VersionInfo* pVersion)
{
    const SimCall call("DevSrv_GetFirmwareVersion");
    if (pVersion) {
        call.writeText("szFirmwareVersion", pVersion->szFirmwareVersion, KORA_VERSION_TEXT_SIZE);
        call.writeText("szHardwareVersion", pVersion->szHardwareVersion, KORA_VERSION_TEXT_SIZE);
    }
    return call.returnCode();
}

int ProfileBackend::imei(char* szImei)
{
    return readText("DevSrv_GetImeiInfo", szImei, KORA_IMEI_SIZE);
}

int ProfileBackend::serialNumber(char* szSerialNumber)
{
    return readText("DevSrv_GetSN", szSerialNumber, KORA_SN_SIZE);
}

// The port type is the selector: with the built-in profile, type 2 gives /dev/ttyUSB2 with status
// 1.
int ProfileBackend::portInfo(int nPortType, DevicePortInfo* pPort)
{
    SimCall call("DevSrv_GetPortInfo");
    call.select(nPortType);
    if (pPort) {
        call.writeText("szPort", pPort->szPort, KORA_PORT_PATH_SIZE);
        call.writeInt("nPortStatus", &pPort->nPortStatus);
    }
    return call.returnCode();
}

int ProfileBackend::deviceName(char* szDeviceName)
{
    return readText("DevSrv_GetDeviceName", szDeviceName, KORA_DEVICE_NAME_SIZE);
}

int ProfileBackend::numberOfCarrier(unsigned int* pCount)
{
    return readUInt("DevSrv_GetNumberOfCarrier", "value", pCount);
}

int ProfileBackend::esn(EsnInfo* pEsn)
{
    const SimCall call("DevSrv_GetESN");
    if (pEsn) {
        call.writeText("szEsn", pEsn->szEsn, KORA_ESN_TEXT_SIZE);
        call.writeText("szMeid", pEsn->szMeid, KORA_ESN_TEXT_SIZE);
    }
    return call.returnCode();
}

int ProfileBackend::voltage(unsigned int* pMillivolt)
{
    return readUInt("DevSrv_GetVoltage", "value", pMillivolt);
}

int ProfileBackend::csRegState(RegStateInfo* pState)
{
    return regState("NetSrv_GetCSRegState", SimRegReport::Domain::CircuitSwitched, pState);
}

int ProfileBackend::psRegState(RegStateInfo* pState)
{
    return regState("NetSrv_GetPSRegState", SimRegReport::Domain::PacketSwitched, pState);
}

// Remembered under the circuit-switched domain, so it changes what csRegState() reports and leaves
// psRegState() as it was.
int ProfileBackend::setCsRegReport(int nMode)
{
    return setRegReport("NetSrv_SetCSRegReport", SimRegReport::Domain::CircuitSwitched, nMode);
}

int ProfileBackend::setPsRegReport(int nMode)
{
    return setRegReport("NetSrv_SetPSRegReport", SimRegReport::Domain::PacketSwitched, nMode);
}

int ProfileBackend::psState(int* pState)
{
    return readInt("NetSrv_GetPSState", "state", pState);
}

int ProfileBackend::lteScInfo(LteScInfo* pInfo)
{
    const SimCall call("NetSrv_GetLteScInfo");
    if (pInfo) {
        call.writeInt("nPCI", &pInfo->nPCI);
        call.writeInt("nEARFCN", &pInfo->nEARFCN);
        call.writeInt("nBand", &pInfo->nBand);
    }
    return call.returnCode();
}

int ProfileBackend::currentPlmn(int* pMode, PlmnInfo* pPlmn)
{
    const SimCall call("NetSrv_GetCurPlmn");
    // The mode has its own pointer and is written outside the record test, so a caller passing no
    // record still gets it.
    call.writeInt("mode", pMode);
    if (pPlmn) {
        call.writeText("szLongName", pPlmn->szLongName, int(sizeof pPlmn->szLongName));
        call.writeText("szShortName", pPlmn->szShortName, int(sizeof pPlmn->szShortName));
        call.writeText("szNumeric", pPlmn->szNumeric, int(sizeof pPlmn->szNumeric));
        call.writeUChar("ucRAT", &pPlmn->ucRAT);
    }
    return call.returnCode();
}

int ProfileBackend::rowRssi(RowRssiInfo* pRssi)
{
    const SimCall call("NetSrv_GetRowRSSI");
    if (pRssi) {
        call.writeShort("sRSSI", &pRssi->sRSSI);
        call.writeShort("sQuality", &pRssi->sQuality);
    }
    return call.returnCode();
}

int ProfileBackend::signalQuality(SignalQualityInfo* pQuality)
{
    const SimCall call("NetSrv_GetSignalQuality");
    if (pQuality) {
        call.writeShort("sRSCP", &pQuality->sRSCP);
        call.writeShort("sEcIo", &pQuality->sEcIo);
    }
    return call.returnCode();
}

int ProfileBackend::lteSignalQuality(LteSignalQualityInfo* pQuality)
{
    const SimCall call("NetSrv_GetLteSignalQuality");
    if (pQuality) {
        call.writeShort("sRSRP", &pQuality->sRSRP);
        call.writeShort("sRSRQ", &pQuality->sRSRQ);
    }
    return call.returnCode();
}

// Both leading strings are ignored: the profile holds one address, whichever connection is asked
// about. dns() works alike.
int ProfileBackend::ipAddress(const char*, const char*, char* szBuffer, int nSize)
{
    return readText("NetSrv_GetIPAddress", szBuffer, nSize);
}

int ProfileBackend::dns(const char*, const char*, char* szBuffer, int nSize)
{
    return readText("NetSrv_GetDNS", szBuffer, nSize);
}

int ProfileBackend::efFile(int nFile, char* szBuffer)
{
    SimCall call("NetSrv_GetEFFile");
    call.select(nFile);
    call.writeText("text", szBuffer, KORA_EF_FILE_SIZE);
    return call.returnCode();
}

int ProfileBackend::prlVersion(char* szPrlVersion)
{
    return readText("NetSrv_GetPrlVer", szPrlVersion, KORA_PRL_VERSION_SIZE);
}

// The last argument is ignored; the text's limit comes from the constant alone.
int ProfileBackend::smsCentre(int* pValue, unsigned short* szNumber, int)
{
    const SimCall call("SMSSrv_GetSMSCentreNumber");
    call.writeInt("value", pValue);
    // The number is written as 16-bit units, hence the separate writer and a limit of half
    // KORA_SMSC_SIZE.
    call.writeUtf16("text", szNumber, KORA_SMSC_SIZE / 2);
    return call.returnCode();
}

// The out-pointer comes before the selector here, the reverse of phonebookSize(). In the built-in
// profile storage 1 counts 3 messages and storage 2 counts 41.
int ProfileBackend::messageCount(int* pCount, int nStorage)
{
    SimCall call("SMSSrv_SMSRecordSetGetRecordCount");
    call.select(nStorage);
    call.writeInt("count", pCount);
    return call.returnCode();
}

int ProfileBackend::messageInfo(int* pInfo1, int* pInfo2, int nStorage)
{
    SimCall call("SMSSrv_GetRecordInfo");
    call.select(nStorage);
    call.writeInt("info1", pInfo1);
    call.writeInt("info2", pInfo2);
    return call.returnCode();
}

int ProfileBackend::phonebookAbility(int* pUsed, int* pTotal)
{
    const SimCall call("PBSrv_PBGetMemAbility");
    call.writeInt("used", pUsed);
    call.writeInt("total", pTotal);
    return call.returnCode();
}

int ProfileBackend::phonebookSize(int nPhonebook, int* pSize)
{
    return phonebookValue("PBSrv_GetSize", nPhonebook, pSize);
}

int ProfileBackend::phonebookCapacity(int nPhonebook, int* pCapacity)
{
    return phonebookValue("PBSrv_GetCapacity", nPhonebook, pCapacity);
}

int ProfileBackend::accessTechnology(int* pAcT)
{
    return readInt("NetSrv_GetAccessTechnology", "nAcT", pAcT);
}

int ProfileBackend::radioSignal(RadioSignalInfo* pSignal)
{
    const SimCall call("NetSrv_GetRadioSignal");
    if (pSignal) {
        call.writeInt("nLteSinr", &pSignal->nLteSinr);
        call.writeInt("nNrRsrp", &pSignal->nNrRsrp);
        call.writeInt("nNrRsrq", &pSignal->nNrRsrq);
        call.writeInt("nNrSinr", &pSignal->nNrSinr);
    }
    return call.returnCode();
}

// Fills the cell list from the "cells" array, one record per element; the neighbour count is a
// separate member and is written even when there is no list.
int ProfileBackend::radioCells(RadioCellList* pList)
{
    const SimCall call("NetSrv_GetRadioCells");
    if (pList)
        call.writeInt("nNeighboursListed", &pList->nNeighboursListed);
    const int count = call.listSize("cells");
    // A negative size leaves nCount and the cells as the caller had them, whereas a size of 0 sets
    // nCount to 0.
    if (pList && count >= 0) {
        // The schema allows no more cells than the record holds; a profile read unchecked still stays inside.
        pList->nCount = std::min(count, int(KORA_CELL_LIST_SIZE));
        // Only the first nCount records are touched; those after them keep their earlier contents.
        for (int i = 0; i < pList->nCount; ++i) {
            // Each element is itself a SimCall, so its fields go through the same writers as a
            // top-level entry.
            const SimCall item = call.listItem("cells", i);
            RadioCellInfo& cell = pList->cells[i];
            item.writeInt("nRole", &cell.nRole);
            item.writeInt("nAcT", &cell.nAcT);
            item.writeInt("nBand", &cell.nBand);
            item.writeInt("nChannel", &cell.nChannel);
            item.writeInt("nBandwidth", &cell.nBandwidth);
            item.writeInt("nPCI", &cell.nPCI);
            item.writeInt("nRsrp", &cell.nRsrp);
            item.writeInt("nRsrq", &cell.nRsrq);
            item.writeInt("nSinr", &cell.nSinr);
            item.writeText("szCellID", cell.szCellID, KORA_REG_TEXT_SIZE);
            item.writeText("szTAC", cell.szTAC, KORA_REG_TEXT_SIZE);
        }
    }
    return call.returnCode();
}

// The answer lies inside the profile's "StatusBar" object rather than under a device function, and
// the code is 1 when that object has none.
int ProfileBackend::serviceName(QString* pName)
{
    return HostProfile::statusBarText(QStringLiteral("IGetServiceName"), pName);
}

int ProfileBackend::networkType(QString* pType)
{
    return HostProfile::statusBarText(QStringLiteral("IGetNetworkType"), pType);
}

bool ProfileBackend::isLteNetwork()
{
    return HostProfile::statusBarIsLte();
}

int ProfileBackend::currentProfileName(QString* pName)
{
    return HostProfile::currentProfileName(pName);
}

// The profile name is ignored, because the profile holds a single APN for all of them.
int ProfileBackend::profileApn(const QString&, QString* pApn)
{
    return HostProfile::profileApn(pApn);
}
