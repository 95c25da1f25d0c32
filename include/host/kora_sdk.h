/* Device service library: plain functions reaching the attached modem.
 * Every function returns 0 on success and any other value on failure. Out-values go by pointer;
 * texts come back in caller-owned buffers of the sizes below, NUL-terminated when they fit. */
#ifndef HOST_KORA_SDK_H
#define HOST_KORA_SDK_H

#ifdef __cplusplus
extern "C" {
#endif

/* Sizes of the text buffers the library fills; a text that fills its buffer has no NUL. */
enum
{
    KORA_CUSTOMIZE_NAME_SIZE = 128,
    KORA_IMSI_SIZE = 24,
    KORA_IMEI_SIZE = 24,
    KORA_SN_SIZE = 24,
    KORA_DEVICE_NAME_SIZE = 24,
    KORA_EF_FILE_SIZE = 256,
    KORA_SMSC_SIZE = 100, /* bytes: 50 UTF-16 code units */
    KORA_PRL_VERSION_SIZE = 64,
    KORA_REG_TEXT_SIZE = 16,
    KORA_VERSION_TEXT_SIZE = 40,
    KORA_PORT_PATH_SIZE = 260,
    KORA_ESN_TEXT_SIZE = 32,
    KORA_USER_NUMBER_SIZE = 128
};

enum
{
    KORA_EVENT_DEV_DEVICE_INIT_FINISH = 6014
};

/* Device event callback; may be called on a thread of the library. */
typedef int (*KORA_DevEventCallback)(int event, void* data);

typedef struct RegStateInfo
{
    int nReportMode; /* 2: LAC and cell identity are reported */
    int nRegState;
    char szLAC[KORA_REG_TEXT_SIZE];
    char szCellID[KORA_REG_TEXT_SIZE];
} RegStateInfo;

typedef struct LteScInfo
{
    int nPCI;
    int nEARFCN;
    int nBand;
} LteScInfo;

typedef struct PlmnInfo
{
    char szLongName[64];
    char szShortName[32];
    char szNumeric[40];
    unsigned char ucRAT; /* 2: a 3G network */
} PlmnInfo;

typedef struct RowRssiInfo
{
    short sRSSI;
    short sQuality;
} RowRssiInfo;

typedef struct SignalQualityInfo
{
    short sRSCP;
    short sEcIo;
} SignalQualityInfo;

typedef struct LteSignalQualityInfo
{
    short sRSRP;
    short sRSRQ;
} LteSignalQualityInfo;

typedef struct VersionInfo
{
    char szFirmwareVersion[KORA_VERSION_TEXT_SIZE];
    char szHardwareVersion[KORA_VERSION_TEXT_SIZE];
} VersionInfo;

typedef struct DevicePortInfo
{
    char szPort[KORA_PORT_PATH_SIZE];
    int nPortStatus;
} DevicePortInfo;

typedef struct EsnInfo
{
    char szEsn[KORA_ESN_TEXT_SIZE];
    char szMeid[KORA_ESN_TEXT_SIZE];
} EsnInfo;

typedef struct UserNumItem
{
    char szAlpha[256];
    int nNumberType;
    char szNumber[KORA_USER_NUMBER_SIZE];
} UserNumItem;

#ifdef __cplusplus
static_assert(sizeof(RegStateInfo) == 40, "RegStateInfo layout");
static_assert(__builtin_offsetof(RegStateInfo, nRegState) == 4, "RegStateInfo layout");
static_assert(__builtin_offsetof(RegStateInfo, szLAC) == 8, "RegStateInfo layout");
static_assert(__builtin_offsetof(RegStateInfo, szCellID) == 24, "RegStateInfo layout");
static_assert(__builtin_offsetof(LteScInfo, nPCI) == 0, "LteScInfo layout");
static_assert(sizeof(PlmnInfo) == 137, "PlmnInfo layout");
static_assert(__builtin_offsetof(PlmnInfo, ucRAT) == 136, "PlmnInfo layout");
static_assert(sizeof(RowRssiInfo) == 4 && __builtin_offsetof(RowRssiInfo, sQuality) == 2, "RowRssiInfo layout");
static_assert(sizeof(SignalQualityInfo) == 4 && __builtin_offsetof(SignalQualityInfo, sEcIo) == 2,
              "SignalQualityInfo layout");
static_assert(sizeof(LteSignalQualityInfo) == 4 && __builtin_offsetof(LteSignalQualityInfo, sRSRQ) == 2,
              "LteSignalQualityInfo layout");
static_assert(sizeof(VersionInfo) >= 80 && __builtin_offsetof(VersionInfo, szHardwareVersion) == 40,
              "VersionInfo layout");
static_assert(sizeof(DevicePortInfo) == 264 && __builtin_offsetof(DevicePortInfo, nPortStatus) == 260,
              "DevicePortInfo layout");
static_assert(sizeof(EsnInfo) >= 64 && __builtin_offsetof(EsnInfo, szMeid) == 32, "EsnInfo layout");
static_assert(sizeof(UserNumItem) == 388, "UserNumItem layout");
static_assert(__builtin_offsetof(UserNumItem, szNumber) == 260, "UserNumItem layout");
#endif

/* Device service */
int KORA_DevSrv_RegisterDevMgrCallback(KORA_DevEventCallback callback);
int KORA_DevSrv_RegisterDevInitEventCallback(KORA_DevEventCallback callback);
int KORA_DevSrv_UnRegisterDevInitEventCallback(KORA_DevEventCallback callback);
int KORA_DevSrv_UnRegisterDevMgrCallback(KORA_DevEventCallback callback);
int KORA_DevSrv_GetDevStatus(int* pStatus);
int KORA_DevSrv_GetProductType(int* pType);
int KORA_DevSrv_GetCustomizeName(char* szName);
int KORA_DevSrv_GetSimStatus(int* pStatus);
int KORA_DevSrv_GetImsiInfo(char* szImsi);
int KORA_DevSrv_GetPinStatus(unsigned char ucSelector, unsigned int* pStatus, unsigned char* pValue1,
                             unsigned char* pValue2, unsigned char* pValue3);
int KORA_DevSrv_GetUserNumMemAbility(int* pValue1, int* pValue2, int* pValue3, int* pValue4, int* pValue5);
int KORA_DevSrv_ReadUserNumItem(int nIndex, UserNumItem* pItem);
int KORA_DevSrv_GetFirmwareVersion(VersionInfo* pVersion);
int KORA_DevSrv_GetImeiInfo(char* szImei);
int KORA_DevSrv_GetSN(char* szSerialNumber);
int KORA_DevSrv_GetPortInfo(int nPortType, DevicePortInfo* pPort);
int KORA_DevSrv_GetDeviceName(char* szDeviceName);
int KORA_DevSrv_GetNumberOfCarrier(unsigned int* pCount);
int KORA_DevSrv_GetESN(EsnInfo* pEsn);
int KORA_DevSrv_GetVoltage(unsigned int* pMillivolt);

/* Network service */
int KORA_NetSrv_GetCSRegState(RegStateInfo* pState);
int KORA_NetSrv_GetPSRegState(RegStateInfo* pState);
int KORA_NetSrv_SetCSRegReport(int nMode);
int KORA_NetSrv_SetPSRegReport(int nMode);
int KORA_NetSrv_GetPSState(int* pState);
int KORA_NetSrv_GetLteScInfo(LteScInfo* pInfo);
int KORA_NetSrv_GetCurPlmn(int* pMode, PlmnInfo* pPlmn);
int KORA_NetSrv_GetRowRSSI(RowRssiInfo* pRssi);
int KORA_NetSrv_GetSignalQuality(SignalQualityInfo* pQuality);
int KORA_NetSrv_GetLteSignalQuality(LteSignalQualityInfo* pQuality);
int KORA_NetSrv_GetIPAddress(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize);
int KORA_NetSrv_GetDNS(const char* szDeviceName, const char* szProfileName, char* szBuffer, int nSize);
int KORA_NetSrv_GetEFFile(int nFile, char* szBuffer);
int KORA_NetSrv_GetPrlVer(char* szPrlVersion);

/* Message service */
int KORA_SMSSrv_GetSMSCentreNumber(int* pValue, unsigned short* szNumber, int nValue);
int KORA_SMSSrv_SMSRecordSetGetRecordCount(int* pCount, int nStorage);
int KORA_SMSSrv_GetRecordInfo(int* pInfo1, int* pInfo2, int nStorage);

/* Phonebook service */
int KORA_PBSrv_PBGetMemAbility(int* pUsed, int* pTotal);
int KORA_PBSrv_GetSize(int nPhonebook, int* pSize);
int KORA_PBSrv_GetCapacity(int nPhonebook, int* pCapacity);

/* ---------------------------------------------------------------------------------------------------
 * This project's additions, beyond the host's device library.
 * A host's library may lack every one of them: a caller looks each up at run time in the library that
 * serves the functions above and never links it. Each returns 0 on success like the others. The caller
 * presets every number to KORA_NO_VALUE; a library writes only the values its device gave.
 * ------------------------------------------------------------------------------------------------- */

enum
{
    KORA_NO_VALUE = -2147483647 - 1,
    KORA_CELL_LIST_SIZE = 16
};

/* Access technologies as 3GPP TS 27.007 numbers them in +COPS and +CxREG (<AcT>). */
enum
{
    KORA_ACT_GSM = 0,
    KORA_ACT_UTRAN = 2,
    KORA_ACT_EUTRAN = 7,
    KORA_ACT_EUTRAN_5GCN = 10,
    KORA_ACT_NR_5GCN = 11,
    KORA_ACT_NGRAN = 12,
    KORA_ACT_EUTRA_NR = 13 /* E-UTRA-NR dual connectivity: LTE anchor with NR carriers */
};

/* What a cell is to the device. */
enum
{
    KORA_CELL_PRIMARY = 0,   /* the serving cell, the primary carrier */
    KORA_CELL_SECONDARY = 1, /* a serving cell carrying a secondary carrier */
    KORA_CELL_NEIGHBOUR = 2
};

/* Signal values beyond the LTE RSRP and RSRQ; levels in tenths of a dB (dBm for RSRP). */
typedef struct RadioSignalInfo
{
    int nLteSinr;
    int nNrRsrp; /* SS-RSRP */
    int nNrRsrq; /* SS-RSRQ */
    int nNrSinr; /* SS-SINR */
} RadioSignalInfo;

/* One serving or neighbour cell; levels in tenths of a dB (dBm for RSRP). */
typedef struct RadioCellInfo
{
    int nRole;      /* KORA_CELL_ */
    int nAcT;       /* KORA_ACT_ */
    int nBand;      /* the 3GPP operating band number: 3 is LTE band 3, 78 with NR is n78 */
    int nChannel;   /* EARFCN, or NR-ARFCN */
    int nBandwidth; /* kHz */
    int nPCI;
    int nRsrp;
    int nRsrq;
    int nSinr;
    char szCellID[KORA_REG_TEXT_SIZE]; /* hexadecimal, as the network gives it */
    char szTAC[KORA_REG_TEXT_SIZE];    /* hexadecimal */
} RadioCellInfo;

/* The serving cells first, the primary carrier ahead of the secondary ones, then the neighbours. */
typedef struct RadioCellList
{
    int nCount;
    RadioCellInfo cells[KORA_CELL_LIST_SIZE];
    /* 0 when the source has no way of listing neighbour cells at all (27.007), so that none listed is
       not "none there"; left as preset otherwise. */
    int nNeighboursListed;
} RadioCellList;

#ifdef __cplusplus
static_assert(sizeof(RadioSignalInfo) == 16, "RadioSignalInfo layout");
static_assert(sizeof(RadioCellInfo) == 68 && __builtin_offsetof(RadioCellInfo, szCellID) == 36,
              "RadioCellInfo layout");
static_assert(__builtin_offsetof(RadioCellInfo, szTAC) == 52, "RadioCellInfo layout");
static_assert(sizeof(RadioCellList) == 4 + 16 * 68 + 4 && __builtin_offsetof(RadioCellList, cells) == 4,
              "RadioCellList layout");
#endif

/* The access technology of the registered network: *pAcT gets a KORA_ACT_ number. */
int KORA_NetSrv_GetAccessTechnology(int* pAcT);
int KORA_NetSrv_GetRadioSignal(RadioSignalInfo* pSignal);
/* pList->nCount gets the number of cells written, at most KORA_CELL_LIST_SIZE. */
int KORA_NetSrv_GetRadioCells(RadioCellList* pList);

/* Why a call gave no value. */
enum
{
    KORA_REASON_NONE = 0,             /* every call since the last ask answered */
    KORA_REASON_NO_ANSWER = 1,        /* the device refused the call or had no answer */
    KORA_REASON_NOT_AUTHORISED = 2,   /* the system (ModemManager, polkit) did not let this user read it */
    KORA_REASON_OTHER_TECHNOLOGY = 3, /* the value does not exist on the network technology in use */
    KORA_REASON_MODEM_DISABLED = 4,   /* the modem is switched off (disabled) */
    KORA_REASON_NOT_OVER_AT = 5       /* the modem's AT port does not give this value */
};

/* *pReason gets the KORA_REASON_ of the latest call on this thread that failed since the last ask, or
   that answered without a field its source never gives (the hardware version over AT); KORA_REASON_NONE
   when none did; asking starts afresh. */
int KORA_DevSrv_TakeFailureReason(int* pReason);

#ifdef __cplusplus
}
#endif

#endif
