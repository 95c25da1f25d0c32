<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- German texts of the diagnostics plugin's resource keys. -->
<TS version="2.1" language="de_DE">
<context>
    <name>DiagnosisPlugin</name>
    <message>
        <source>IDS_PLUGIN_NAME</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>IDS_PROMPT_CAPTION</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>IDS_ERROR_CAPTION</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>IDS_EXPORTSUCCESS_PROMPT</source>
        <translation>Die Diagnosedaten wurden gespeichert.</translation>
    </message>
    <message>
        <source>IDS_EXPORTFAILURE_PROMPT</source>
        <translation>Die Diagnosedaten konnten nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_UNKNOWN</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_CANCEL_PROMPT</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>IDS_DIAG_COPY</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>IDS_DIAG_COPY_ALL</source>
        <translation>Alles kopieren</translation>
    </message>
    <message>
        <source>IDS_DIAG_PAUSE</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>IDS_TAB_SIGNAL_HISTORY</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>IDS_DIAG_MINUTES_AGO</source>
        <translation>Minuten zuvor</translation>
    </message>
    <message>
        <source>IDS_DIAG_NO_HISTORY</source>
        <translation>Noch keine Signalwerte</translation>
    </message>
    <message>
        <source>IDS_DIAG_BAND</source>
        <translation>Band</translation>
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
        <source>IDS_TAB_DEVICE</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>IDS_TAB_NETWORK_SETTINGS</source>
        <translation>Netzeinstellungen</translation>
    </message>
    <message>
        <source>IDS_TAB_SIM</source>
        <translation>SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_TAB_NETWORK_STATUS</source>
        <translation>Netzstatus</translation>
    </message>
    <message>
        <source>IDS_DIAG_DEVICE_NAME</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>IDS_DIAG_APPLICATION_PORT</source>
        <translation>Anwendungsschnittstelle</translation>
    </message>
    <message>
        <source>IDS_DIAG_SERIAL_NUMBER</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>IDS_DIAG_IMEI</source>
        <translation>IMEI</translation>
    </message>
    <message>
        <source>IDS_DIAG_HARDWARE_VERSION</source>
        <translation>Hardwareversion</translation>
    </message>
    <message>
        <source>IDS_DIAG_FIRMWARE_VERSION</source>
        <translation>Firmwareversion</translation>
    </message>
    <message>
        <source>IDS_DIAG_SOFTWARE_VERSION</source>
        <translation>Softwareversion</translation>
    </message>
    <message>
        <source>IDS_DIAG_APN</source>
        <translation>APN (Zugangspunkt)</translation>
    </message>
    <message>
        <source>IDS_DIAG_SELECTION_MODE</source>
        <translation>Netzauswahl</translation>
    </message>
    <message>
        <source>IDS_DIAG_IMSI</source>
        <translation>IMSI-Nummer</translation>
    </message>
    <message>
        <source>IDS_DIAG_OWN_NUMBER</source>
        <translation>Eigene Rufnummer (MSISDN)</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIM_MESSAGES</source>
        <translation>Nachrichten auf der SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIM_CONTACTS</source>
        <translation>Kontakte auf der SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_DIAG_SMSC</source>
        <translation>SMSC (Nummer der SMS-Zentrale)</translation>
    </message>
    <message>
        <source>IDS_DIAG_PIN_STATUS</source>
        <translation>PIN-Status</translation>
    </message>
    <message>
        <source>IDS_DIAG_ICCID</source>
        <translation>ICCID</translation>
    </message>
    <message>
        <source>IDS_DIAG_NETWORK_NAME</source>
        <translation>Netzname</translation>
    </message>
    <message>
        <source>IDS_DIAG_NETWORK_TYPE</source>
        <translation>Netztyp</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIGNAL_STRENGTH</source>
        <translation>Signalstärke</translation>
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
        <translation>Zellen-ID</translation>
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
        <translation>LAC-Code</translation>
    </message>
    <message>
        <source>IDS_DIAG_CS_REGISTRATION</source>
        <translation>Registrierung im CS-Netz</translation>
    </message>
    <message>
        <source>IDS_DIAG_PS_REGISTRATION</source>
        <translation>Registrierung im PS-Netz</translation>
    </message>
    <message>
        <source>IDS_DIAG_PS_ATTACHMENT</source>
        <translation>Anmeldung am PS-Netz</translation>
    </message>
    <message>
        <source>IDS_DIAG_IP_ADDRESS</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>IDS_DIAG_DNS_SERVER</source>
        <translation>DNS-Server</translation>
    </message>
    <message>
        <source>IDS_LANG_NOT_REGISTERED</source>
        <translation>Nicht registriert</translation>
    </message>
    <message>
        <source>IDS_LANG_REGISTERED</source>
        <translation>Registriert</translation>
    </message>
    <message>
        <source>IDS_LANG_REGISTERING</source>
        <translation>Netzsuche</translation>
    </message>
    <message>
        <source>IDS_LANG_REG_DENIED</source>
        <translation>Registrierung abgelehnt</translation>
    </message>
    <message>
        <source>IDS_LANG_ROAMING</source>
        <translation>Roaming</translation>
    </message>
    <message>
        <source>IDS_LANG_ATTACHED</source>
        <translation>Angemeldet</translation>
    </message>
    <message>
        <source>IDS_LANG_NOT_ATTACHED</source>
        <translation>Nicht angemeldet</translation>
    </message>
    <message>
        <source>IDS_LANG_AUTOMATIC</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>IDS_LANG_MANUAL</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN_NOT_INITIALIZED</source>
        <translation>PIN nicht eingerichtet</translation>
    </message>
    <message>
        <source>IDS_LANG_READY</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN_REQUIRED</source>
        <translation>PIN erforderlich</translation>
    </message>
    <message>
        <source>IDS_LANG_PUK_REQUIRED</source>
        <translation>PUK erforderlich</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN_BLOCKED</source>
        <translation>PIN gesperrt</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN2_REQUIRED</source>
        <translation>PIN2 erforderlich</translation>
    </message>
    <message>
        <source>IDS_LANG_PUK2_REQUIRED</source>
        <translation>PUK2 erforderlich</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_SIM_MESSAGE_CONTENT_PROMPT</source>
        <translation>Nachrichten auf der SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_SIM_CONTACT_CONTENT</source>
        <translation>Kontakte auf der SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_NV_MESSAGE_CONTENT</source>
        <translation>Nachrichten im Gerät</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_NV_CONTACT_CONTENT</source>
        <translation>Kontakte im Gerät</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_IMSI</source>
        <translation>IMSI-Nummer</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_FIRMWARE_VERSION</source>
        <translation>Firmwareversion</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_HARDWARE_VERSION</source>
        <translation>Hardwareversion</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_VOLTAGE</source>
        <translation>Spannung (Millivolt)</translation>
    </message>
    <message>
        <source>IDS_DIAGNOSE_PRL_VER</source>
        <translation>PRL-Version</translation>
    </message>
    <message>
        <source>IDS_NUM_CARRIERS_PROMPT</source>
        <translation>Anzahl der Träger</translation>
    </message>
    <message>
        <source>IDS_CARRIERS_NUM_NA</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_ESN</source>
        <translation>ESN</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_PESN</source>
        <translation>Pseudo-ESN</translation>
    </message>
    <message>
        <source>IDS_DIAGNOSE_MEID</source>
        <translation>MEID</translation>
    </message>
</context>
</TS>
