<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Same texts in both direction_*.ts files: only the language, and so the layout direction, differs. -->
<TS version="2.1" language="ar">
<context>
    <name>DiagnosisPlugin</name>
    <message>
        <source>IDS_TAB_DEVICE</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>IDS_DIAG_DEVICE_NAME</source>
        <translation>Device name</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_CANCEL_PROMPT</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
