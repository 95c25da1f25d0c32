<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A small translation for the Change::tr tests: two contexts that share one key. -->
<TS version="2.1" language="en_GB">
<context>
    <name>DiagnosisPlugin</name>
    <message>
        <source>IDS_ONE</source>
        <translation>One</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>Fine</translation>
    </message>
</context>
<context>
    <name>Other</name>
    <message>
        <source>IDS_ONE</source>
        <translation>Another one</translation>
    </message>
    <message>
        <source>IDS_ONLY_OTHER</source>
        <translation>Only elsewhere</translation>
    </message>
</context>
</TS>
