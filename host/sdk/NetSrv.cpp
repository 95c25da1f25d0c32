// Network service functions: answered by the modem on DIAG_MODEM_PORT when it is set, otherwise by the
// simulated device from its profile.
#include "host/kora_sdk.h"

#include "SimCall.h"
#include "SimRegReport.h"
#include "at/AtBackend.h"
#include "at/AtModem.h"

namespace
{

// Answers registration, operator, signal and address queries, from the modem if there is one and
// otherwise from a SimCall. Registration is the part with memory: setRegReport stores an accepted
// report mode in SimRegReport for its domain, and regState reads it back over the profile's value.
// Circuit-switched and packet-switched calls share these helpers and are kept apart by the Domain
// argument. The remaining simulated functions copy profile values into the caller's structure and
// return the code from finish().
int regState(const char* function, SimRegReport::Domain domain, RegStateInfo* pState)
{
    const SimCall call(function);
    // Without an entry for this call the structure stays as the caller left it, and a remembered
    // mode is not applied either.
    if (pState && call.found()) {
        call.writeInt("nReportMode", &pState->nReportMode);
        call.writeInt("nRegState", &pState->nRegState);
        call.writeText("szLAC", pState->szLAC, KORA_REG_TEXT_SIZE);
        call.writeText("szCellID", pState->szCellID, KORA_REG_TEXT_SIZE);
        int mode = 0;
        // Has to follow the writes above, or the profile's mode would replace the remembered one.
        // If the profile says 0 and a mode of 2 was accepted earlier, recall yields 2 and the
        // caller sees 2.
        if (SimRegReport::recall(domain, call.profile(), &mode))
            pState->nReportMode = mode;
    }
    return call.finish();
}

// Simulated route of both report setters; the mode takes effect in later regState calls for the
// same domain.
int setRegReport(const char* function, SimRegReport::Domain domain, int nMode)
{
    SimCall call(function);
    call.arg(nMode);
    const int code = call.finish();
    // Only an accepted mode is stored, so a refused request leaves what regState reports
    // unchanged.
    if (code == 0)
        SimRegReport::remember(domain, call.profile(), nMode);
    return code;
}

// nSize is both a traced argument and the write limit, so it must be the real capacity of
// szBuffer.
int readAddress(const char* function, const char* szDeviceName, const char* szProfileName, char* szBuffer,
                int nSize)
{
    SimCall call(function);
    call.arg(szDeviceName).arg(szProfileName).arg(nSize);
    call.writeText("text", szBuffer, nSize);
    return call.finish();
}

} // namespace

extern "C" {

int KORA_NetSrv_GetCSRegState(RegStateInfo* pState)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetCSRegState", modem->csRegState(pState));
    return regState("NetSrv_GetCSRegState", SimRegReport::Domain::CircuitSwitched, pState);
}

int KORA_NetSrv_GetPSRegState(RegStateInfo* pState)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetPSRegState", modem->psRegState(pState));
    return regState("NetSrv_GetPSRegState", SimRegReport::Domain::PacketSwitched, pState);
}

int KORA_NetSrv_SetCSRegReport(int nMode)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_SetCSRegReport", modem->setCsRegReport(nMode));
    return setRegReport("NetSrv_SetCSRegReport", SimRegReport::Domain::CircuitSwitched, nMode);
}

int KORA_NetSrv_SetPSRegReport(int nMode)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_SetPSRegReport", modem->setPsRegReport(nMode));
    return setRegReport("NetSrv_SetPSRegReport", SimRegReport::Domain::PacketSwitched, nMode);
}

int KORA_NetSrv_GetPSState(int* pState)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetPSState", modem->psState(pState));
    const SimCall call("NetSrv_GetPSState");
    call.writeInt("state", pState);
    return call.finish();
}

// The modem route does not receive pInfo, so its fields keep their former values there.
int KORA_NetSrv_GetLteScInfo(LteScInfo* pInfo)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetLteScInfo", modem->notAvailable());
    const SimCall call("NetSrv_GetLteScInfo");
    if (pInfo) {
        call.writeInt("nPCI", &pInfo->nPCI);
        call.writeInt("nEARFCN", &pInfo->nEARFCN);
        call.writeInt("nBand", &pInfo->nBand);
    }
    return call.finish();
}

int KORA_NetSrv_GetCurPlmn(int* pMode, PlmnInfo* pPlmn)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetCurPlmn", modem->currentPlmn(pMode, pPlmn));
    const SimCall call("NetSrv_GetCurPlmn");
    call.writeInt("mode", pMode);
    // The mode and the operator are separate outputs: a null pPlmn skips the names, the numeric
    // code and ucRAT, while the mode is still written.
    if (pPlmn) {
        // The limits come from the arrays themselves, so they follow a change of array length but
        // need the members to remain arrays.
        call.writeText("szLongName", pPlmn->szLongName, int(sizeof pPlmn->szLongName));
        call.writeText("szShortName", pPlmn->szShortName, int(sizeof pPlmn->szShortName));
        call.writeText("szNumeric", pPlmn->szNumeric, int(sizeof pPlmn->szNumeric));
        call.writeUChar("ucRAT", &pPlmn->ucRAT);
    }
    return call.finish();
}

int KORA_NetSrv_GetRowRSSI(RowRssiInfo* pRssi)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetRowRSSI", modem->rowRssi(pRssi));
    const SimCall call("NetSrv_GetRowRSSI");
    // Null is checked before member addresses are taken; the answer code is returned either way.
    if (pRssi) {
        call.writeShort("sRSSI", &pRssi->sRSSI);
        call.writeShort("sQuality", &pRssi->sQuality);
    }
    return call.finish();
}

int KORA_NetSrv_GetSignalQuality(SignalQualityInfo* pQuality)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetSignalQuality", modem->signalQuality(pQuality));
    const SimCall call("NetSrv_GetSignalQuality");
    if (pQuality) {
        call.writeShort("sRSCP", &pQuality->sRSCP);
        call.writeShort("sEcIo", &pQuality->sEcIo);
    }
    return call.finish();
}

int KORA_NetSrv_GetLteSignalQuality(LteSignalQualityInfo* pQuality)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetLteSignalQuality", modem->lteSignalQuality(pQuality));
    const SimCall call("NetSrv_GetLteSignalQuality");
    if (pQuality) {
        call.writeShort("sRSRP", &pQuality->sRSRP);
        call.writeShort("sRSRQ", &pQuality->sRSRQ);
    }
    return call.finish();
}

// Device and profile names matter on the simulated route only; the modem is given just the buffer
// and its size.
int KORA_NetSrv_GetIPAddress(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetIPAddress", modem->ipAddress(szBuffer, nSize));
    return readAddress("NetSrv_GetIPAddress", szDeviceName, szProfileName, szBuffer, nSize);
}

int KORA_NetSrv_GetDNS(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetDNS", modem->dns(szBuffer, nSize));
    return readAddress("NetSrv_GetDNS", szDeviceName, szProfileName, szBuffer, nSize);
}

// No size is passed in, so the caller must provide at least KORA_EF_FILE_SIZE characters.
int KORA_NetSrv_GetEFFile(int nFile, char* szBuffer)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetEFFile", modem->efFile(nFile, szBuffer));
    SimCall call("NetSrv_GetEFFile");
    // nFile selects the entry, so each file number can have its own text.
    call.arg(nFile).select(nFile);
    call.writeText("text", szBuffer, KORA_EF_FILE_SIZE);
    return call.finish();
}

// With a modem in use szPrlVersion is not written.
int KORA_NetSrv_GetPrlVer(char* szPrlVersion)
{
    if (AtModem* modem = AtBackend::modem())
        return AtBackend::traced("NetSrv_GetPrlVer", modem->notAvailable());
    const SimCall call("NetSrv_GetPrlVer");
    call.writeText("text", szPrlVersion, KORA_PRL_VERSION_SIZE);
    return call.finish();
}

} // extern "C"
