<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the diagnostics plugin's resource keys. -->
<TS version="2.1" language="en_GB">
<context>
    <name>DiagnosisPlugin</name>
    <message>
        <source>IDS_PLUGIN_NAME</source>
        <translation>Diagnostics</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_PROMPT_CAPTION</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>IDS_ERROR_CAPTION</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>IDS_EXPORTSUCCESS_PROMPT</source>
        <translation>The diagnostic information has been saved.</translation>
    </message>
    <message>
        <source>IDS_EXPORTFAILURE_PROMPT</source>
        <translation>The diagnostic information could not be saved.</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_UNKNOWN</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_CANCEL_PROMPT</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>IDS_DIAG_COPY</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>IDS_DIAG_COPY_ALL</source>
        <translation>Copy all</translation>
    </message>
    <message>
        <source>IDS_DIAG_PAUSE</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>IDS_TAB_SIGNAL_HISTORY</source>
        <translation>History</translation>
    </message>
    <message>
        <source>IDS_DIAG_MINUTES_AGO</source>
        <translation>minutes ago</translation>
    </message>
    <message>
        <source>IDS_DIAG_NO_HISTORY</source>
        <translation>No signal values yet</translation>
    </message>
    <message>
        <source>IDS_DIAG_BAND</source>
        <translation>Band</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_REFRESH_PROMPT</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_SAVE_PROMPT</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>IDS_TAB_DEVICE</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>IDS_TAB_NETWORK_SETTINGS</source>
        <translation>Network settings</translation>
    </message>
    <message>
        <source>IDS_TAB_SIM</source>
        <translation>SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_TAB_NETWORK_STATUS</source>
        <translation>Network status</translation>
    </message>
    <message>
        <source>IDS_DIAG_DEVICE_NAME</source>
        <translation>Device name</translation>
    </message>
    <message>
        <source>IDS_DIAG_APPLICATION_PORT</source>
        <translation>Application port</translation>
    </message>
    <message>
        <source>IDS_DIAG_SERIAL_NUMBER</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>IDS_DIAG_IMEI</source>
        <translation>IMEI</translation>
    </message>
    <message>
        <source>IDS_DIAG_HARDWARE_VERSION</source>
        <translation>Hardware version</translation>
    </message>
    <message>
        <source>IDS_DIAG_FIRMWARE_VERSION</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>IDS_DIAG_SOFTWARE_VERSION</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>IDS_DIAG_APN</source>
        <translation>APN</translation>
    </message>
    <message>
        <source>IDS_DIAG_SELECTION_MODE</source>
        <translation>Network selection mode</translation>
    </message>
    <message>
        <source>IDS_DIAG_IMSI</source>
        <translation>IMSI number</translation>
    </message>
    <message>
        <source>IDS_DIAG_OWN_NUMBER</source>
        <translation>Own number (MSISDN)</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIM_MESSAGES</source>
        <translation>Messages in SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIM_CONTACTS</source>
        <translation>Contacts in SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_DIAG_SMSC</source>
        <translation>SMSC (message centre number)</translation>
    </message>
    <message>
        <source>IDS_DIAG_PIN_STATUS</source>
        <translation>PIN code status</translation>
    </message>
    <message>
        <source>IDS_DIAG_ICCID</source>
        <translation>ICCID</translation>
    </message>
    <message>
        <source>IDS_DIAG_NETWORK_NAME</source>
        <translation>Network name</translation>
    </message>
    <message>
        <source>IDS_DIAG_NETWORK_TYPE</source>
        <translation>Network type</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIGNAL_STRENGTH</source>
        <translation>Signal strength</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSSI</source>
        <translation>RSSI</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSQUAL</source>
        <translation>RSQUAL (BER)</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSCP</source>
        <translation>RSCP</translation>
    </message>
    <message>
        <source>IDS_DIAG_ECIO</source>
        <translation>Ec/Io</translation>
    </message>
    <message>
        <source>IDS_DIAG_ECNO</source>
        <translation>Ec/No</translation>
    </message>
    <message>
        <source>IDS_DIAG_CELL_ID</source>
        <translation>Cell ID</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSRP</source>
        <translation>RSRP</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSRQ</source>
        <translation>RSRQ</translation>
    </message>
    <message>
        <source>IDS_DIAG_PCI</source>
        <translation>PCI</translation>
    </message>
    <message>
        <source>IDS_DIAG_LAC</source>
        <translation>LAC code</translation>
    </message>
    <message>
        <source>IDS_DIAG_CS_REGISTRATION</source>
        <translation>CS network registration</translation>
    </message>
    <message>
        <source>IDS_DIAG_PS_REGISTRATION</source>
        <translation>PS network registration</translation>
    </message>
    <message>
        <source>IDS_DIAG_PS_ATTACHMENT</source>
        <translation>PS network attachment</translation>
    </message>
    <message>
        <source>IDS_DIAG_IP_ADDRESS</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>IDS_DIAG_DNS_SERVER</source>
        <translation>DNS server</translation>
    </message>
    <message>
        <source>IDS_LANG_NOT_REGISTERED</source>
        <translation>Not registered</translation>
    </message>
    <message>
        <source>IDS_LANG_REGISTERED</source>
        <translation>Registered</translation>
    </message>
    <message>
        <source>IDS_LANG_REGISTERING</source>
        <translation>Searching</translation>
    </message>
    <message>
        <source>IDS_LANG_REG_DENIED</source>
        <translation>Registration denied</translation>
    </message>
    <message>
        <source>IDS_LANG_ROAMING</source>
        <translation>Roaming</translation>
    </message>
    <message>
        <source>IDS_LANG_ATTACHED</source>
        <translation>Attached</translation>
    </message>
    <message>
        <source>IDS_LANG_NOT_ATTACHED</source>
        <translation>Not attached</translation>
    </message>
    <message>
        <source>IDS_LANG_AUTOMATIC</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>IDS_LANG_MANUAL</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN_NOT_INITIALIZED</source>
        <translation>PIN not initialized</translation>
    </message>
    <message>
        <source>IDS_LANG_READY</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN_REQUIRED</source>
        <translation>PIN required</translation>
    </message>
    <message>
        <source>IDS_LANG_PUK_REQUIRED</source>
        <translation>PUK required</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN_BLOCKED</source>
        <translation>PIN blocked</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN2_REQUIRED</source>
        <translation>PIN2 required</translation>
    </message>
    <message>
        <source>IDS_LANG_PUK2_REQUIRED</source>
        <translation>PUK2 required</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_SIM_MESSAGE_CONTENT_PROMPT</source>
        <translation>Messages in SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_SIM_CONTACT_CONTENT</source>
        <translation>Contacts in SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_NV_MESSAGE_CONTENT</source>
        <translation>Messages in device</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_NV_CONTACT_CONTENT</source>
        <translation>Contacts in device</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_IMSI</source>
        <translation>IMSI number</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_FIRMWARE_VERSION</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_HARDWARE_VERSION</source>
        <translation>Hardware version</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_VOLTAGE</source>
        <translation>Voltage(Millivolt)</translation>
    </message>
    <message>
        <source>IDS_DIAGNOSE_PRL_VER</source>
        <translation>PRL version</translation>
    </message>
    <message>
        <source>IDS_NUM_CARRIERS_PROMPT</source>
        <translation>Carriers</translation>
    </message>
    <message>
        <source>IDS_CARRIERS_NUM_NA</source>
        <translation>Not available</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_ESN</source>
        <translation>ESN</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_PESN</source>
        <translation>Pseudo ESN</translation>
    </message>
    <message>
        <source>IDS_DIAGNOSE_MEID</source>
        <translation>MEID</translation>
    </message>
    <message>
        <source>IDS_TAB_RADIO</source>
        <translation>Radio</translation>
    </message>
    <message>
        <source>IDS_DIAG_ACCESS_TECHNOLOGY</source>
        <translation>Access technology</translation>
    </message>
    <message>
        <source>IDS_DIAG_LTE_SINR</source>
        <translation>LTE SINR</translation>
    </message>
    <message>
        <source>IDS_DIAG_NR_RSRP</source>
        <translation>NR SS-RSRP</translation>
    </message>
    <message>
        <source>IDS_DIAG_NR_RSRQ</source>
        <translation>NR SS-RSRQ</translation>
    </message>
    <message>
        <source>IDS_DIAG_NR_SINR</source>
        <translation>NR SS-SINR</translation>
    </message>
    <message>
        <source>IDS_DIAG_CARRIERS</source>
        <translation>Carriers</translation>
    </message>
    <message>
        <source>IDS_DIAG_NEIGHBOUR_CELLS</source>
        <translation>Neighbour cells</translation>
    </message>
    <message>
        <source>IDS_DIAG_NO_CELLS</source>
        <translation>None reported</translation>
    </message>
    <message>
        <source>IDS_DIAG_ACT_GSM</source>
        <translation>GSM</translation>
    </message>
    <message>
        <source>IDS_DIAG_ACT_UMTS</source>
        <translation>UMTS</translation>
    </message>
    <message>
        <source>IDS_DIAG_ACT_LTE</source>
        <translation>LTE</translation>
    </message>
    <message>
        <source>IDS_DIAG_ACT_LTE_5GC</source>
        <translation>LTE with 5G core</translation>
    </message>
    <message>
        <source>IDS_DIAG_ACT_NR</source>
        <translation>5G SA (NR)</translation>
    </message>
    <message>
        <source>IDS_DIAG_ACT_ENDC</source>
        <translation>5G NSA (LTE + NR, EN-DC)</translation>
    </message>
</context>
</TS>
