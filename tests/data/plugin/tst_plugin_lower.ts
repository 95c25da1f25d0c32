<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A language that writes the card tab's title in lower case; the device wording must still find it. -->
<TS version="2.1" language="fr_FR">
<context>
    <name>DiagnosisPlugin</name>
    <message>
        <source>IDS_TAB_DEVICE</source>
        <translation>Appareil</translation>
    </message>
    <message>
        <source>IDS_TAB_SIM</source>
        <translation>carte sim</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIM_MESSAGES</source>
        <translation>messages sur SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIM_CONTACTS</source>
        <translation>contacts sur SIM/USIM</translation>
    </message>
</context>
</TS>
