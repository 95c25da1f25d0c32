// The built-in device profile used when no profile file is named: a registered LTE device whose
// every value can be read.
#include "DeviceProfile.h"

// Supplies the JSON text that DeviceProfile::current() parses when DIAG_DEVICE_PROFILE is unset or
// empty. It passes through the same parsing and ProfileSchema::validate() as a profile file, so a
// member name or value outside the schema would leave the profile empty and the device functions
// without entries. Device functions are keyed by name and hold their code under "ret" beside the
// out-values; those that take a selector, such as DevSrv_GetPortInfo, hold one such object per
// selector. "StatusBar", "DialupUIService" and "NetConnectSetting" carry the host plugins' answers
// instead.
QByteArray DeviceProfile::defaultProfileJson()
{
    // The raw string lets the JSON keep its quotes unescaped. In a keyed entry a selector that is
    // not listed has no answer: DevSrv_GetPortInfo with selector 2 yields /dev/ttyUSB2, while
    // selector 3 finds nothing, because the key "2" marks the whole object as keyed. An entry with
    // only "ret": 1, such as NetSrv_GetRadioCells, is found and answers code 1 without naming
    // out-values, which differs from having no entry.
    return QByteArrayLiteral(R"json({
  "description": "Built-in device: a registered LTE modem, every value readable",
  "DevSrv_RegisterDevMgrCallback": {"ret": 0},
  "DevSrv_RegisterDevInitEventCallback": {"ret": 0},
  "DevSrv_UnRegisterDevInitEventCallback": {"ret": 0},
  "DevSrv_UnRegisterDevMgrCallback": {"ret": 0},
  "DevSrv_GetDevStatus": {"ret": 0, "status": 3},
  "DevSrv_GetProductType": {"ret": 0, "type": 0},
  "DevSrv_GetCustomizeName": {"ret": 0, "name": "generic"},
  "DevSrv_GetSimStatus": {"ret": 0, "status": 1},
  "DevSrv_GetImsiInfo": {"ret": 0, "text": "262019876543210"},
  "DevSrv_GetPinStatus": {"ret": 0, "status": 1, "v1": 3, "v2": 10, "v3": 3},
  "DevSrv_GetUserNumMemAbility": {"ret": 0, "v1": 1, "v2": 1, "v3": 1, "v4": 40, "v5": 128},
  "DevSrv_ReadUserNumItem": {"1": {"ret": 0, "szAlpha": "Own number", "nNumberType": 145, "szNumber": "+4915112345678"}},
  "DevSrv_GetFirmwareVersion": {"ret": 0, "szFirmwareVersion": "22.315.01.00.00", "szHardwareVersion": "LT4G-M2 Ver.B"},
  "DevSrv_GetImeiInfo": {"ret": 0, "text": "356938035643809"},
  "DevSrv_GetSN": {"ret": 0, "text": "L4M2B7C1906524"},
  "DevSrv_GetPortInfo": {"2": {"ret": 0, "szPort": "/dev/ttyUSB2", "nPortStatus": 1}},
  "DevSrv_GetDeviceName": {"ret": 0, "text": "LT4G-M2"},
  "DevSrv_GetNumberOfCarrier": {"ret": 0, "value": 1},
  "DevSrv_GetESN": {"ret": 0, "szEsn": "", "szMeid": ""},
  "DevSrv_GetVoltage": {"ret": 0, "value": 3900},
  "NetSrv_GetCSRegState": {"ret": 0, "nReportMode": 2, "nRegState": 1, "szLAC": "A1F2", "szCellID": "0C34D201"},
  "NetSrv_GetPSRegState": {"ret": 0, "nReportMode": 2, "nRegState": 1, "szLAC": "A1F2", "szCellID": "01A2B3C4"},
  "NetSrv_SetCSRegReport": {"ret": 0},
  "NetSrv_SetPSRegReport": {"ret": 0},
  "NetSrv_GetPSState": {"ret": 0, "state": 1},
  "NetSrv_GetLteScInfo": {"ret": 0, "nPCI": 287, "nEARFCN": 6300, "nBand": 20},
  "NetSrv_GetCurPlmn": {"ret": 0, "mode": 0, "szLongName": "Nordwelle Mobil", "szShortName": "NW Mobil", "szNumeric": "26201", "ucRAT": 7},
  "NetSrv_GetRowRSSI": {"ret": 0, "sRSSI": 24, "sQuality": 99},
  "NetSrv_GetSignalQuality": {"ret": 0, "sRSCP": -81, "sEcIo": -6},
  "NetSrv_GetLteSignalQuality": {"ret": 0, "sRSRP": -94, "sRSRQ": -9},
  "NetSrv_GetAccessTechnology": {"ret": 1},
  "NetSrv_GetRadioSignal": {"ret": 1},
  "NetSrv_GetRadioCells": {"ret": 1},
  "NetSrv_GetIPAddress": {"ret": 0, "text": "10.142.37.18"},
  "NetSrv_GetDNS": {"ret": 0, "text": "10.74.210.210"},
  "NetSrv_GetEFFile": {"1": {"ret": 0, "text": "89490200001234567894"}},
  "NetSrv_GetPrlVer": {"ret": 0, "text": ""},
  "SMSSrv_GetSMSCentreNumber": {"ret": 0, "value": 7, "text": "+491710760000"},
  "SMSSrv_SMSRecordSetGetRecordCount": {"1": {"ret": 0, "count": 3}, "2": {"ret": 0, "count": 41}},
  "SMSSrv_GetRecordInfo": {"1": {"ret": 0, "info1": 30, "info2": 3}, "2": {"ret": 0, "info1": 500, "info2": 41}},
  "PBSrv_PBGetMemAbility": {"ret": 0, "used": 12, "total": 250},
  "PBSrv_GetSize": {"1": {"ret": 0, "value": 57}},
  "PBSrv_GetCapacity": {"1": {"ret": 0, "value": 1000}},
  "StatusBar": {
    "IGetServiceName": {"ret": 0, "value": "Nordwelle Mobil"},
    "IGetNetworkType": {"ret": 0, "value": "LTE"},
    "IIsLTENetwork": true
  },
  "DialupUIService": {"GetCurrentProfileName": "Nordwelle Internet"},
  "NetConnectSetting": {"GetProfile": {"ret": 0, "strAPN": "internet.nordwelle.example"}},
  "Settings": {"version": "2.4.1"}
}
)json");
}
