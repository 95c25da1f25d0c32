<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>DiagnosisPlugin</name>
    <message>
        <source>IDS_MAINFRM_UNKNOWN</source>
        <translation>Unknown</translation>
    </message>
</context>
</TS>
