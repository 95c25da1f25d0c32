<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Translations for the dialog tests. IDS_LANG_PIN_NOT_INITIALIZED is left out on purpose. -->
<TS version="2.1" language="de_DE">
<context>
    <name>DiagnosisPlugin</name>
    <message>
        <source>IDS_MAINFRM_UNKNOWN</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>IDS_TAB_DEVICE</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>IDS_TAB_NETWORK_SETTINGS</source>
        <translation>Network settings</translation>
    </message>
    <message>
        <source>IDS_TAB_SIM</source>
        <translation>SIM card</translation>
    </message>
    <message>
        <source>IDS_TAB_NETWORK_STATUS</source>
        <translation>Network status</translation>
    </message>
    <message>
        <source>IDS_DIAG_IMEI</source>
        <translation>IMEI</translation>
    </message>
    <message>
        <source>IDS_DIAG_SOFTWARE_VERSION</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>IDS_DIAG_FIRMWARE_VERSION</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>IDS_DIAG_APN</source>
        <translation>APN</translation>
    </message>
    <message>
        <source>IDS_DIAG_SELECTION_MODE</source>
        <translation>Selection mode</translation>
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
        <source>IDS_DIAG_PIN_STATUS</source>
        <translation>PIN code status</translation>
    </message>
    <message>
        <source>IDS_DIAG_NETWORK_NAME</source>
        <translation>Network name</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSSI</source>
        <translation>RSSI</translation>
    </message>
    <message>
        <source>IDS_DIAG_CS_REGISTRATION</source>
        <translation>CS registration</translation>
    </message>
    <message>
        <source>IDS_DIAG_PS_REGISTRATION</source>
        <translation>PS registration</translation>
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
        <source>IDS_DIAG_NETWORK_TYPE</source>
        <translation>Network type</translation>
    </message>
    <message>
        <source>IDS_LANG_REGISTERED</source>
        <translation>Registered</translation>
    </message>
    <message>
        <source>IDS_LANG_ROAMING</source>
        <translation>Roaming</translation>
    </message>
    <message>
        <source>IDS_LANG_READY</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>IDS_LANG_AUTOMATIC</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>IDS_PLUGIN_NAME</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_CANCEL_PROMPT</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_REFRESH_PROMPT</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_SAVE_PROMPT</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>IDS_PROMPT_CAPTION</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>IDS_EXPORTSUCCESS_PROMPT</source>
        <translation>Bericht gespeichert.</translation>
    </message>
    <message>
        <source>IDS_ERROR_CAPTION</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>IDS_EXPORTFAILURE_PROMPT</source>
        <translation>Bericht nicht gespeichert.</translation>
    </message>
</context>
</TS>
