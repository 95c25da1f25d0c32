<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Arabic texts of the diagnostics plugin's resource keys; the application is laid out right to left. -->
<TS version="2.1" language="ar">
<context>
    <name>DiagnosisPlugin</name>
    <message>
        <source>IDS_PLUGIN_NAME</source>
        <translation>التشخيص</translation>
    </message>
    <message>
        <source>IDS_OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>IDS_PROMPT_CAPTION</source>
        <translation>معلومات</translation>
    </message>
    <message>
        <source>IDS_ERROR_CAPTION</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>IDS_EXPORTSUCCESS_PROMPT</source>
        <translation>تم حفظ معلومات التشخيص.</translation>
    </message>
    <message>
        <source>IDS_EXPORTFAILURE_PROMPT</source>
        <translation>تعذّر حفظ معلومات التشخيص.</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_UNKNOWN</source>
        <translation>غير معروف</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_CANCEL_PROMPT</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>IDS_DIAG_COPY</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>IDS_DIAG_COPY_ALL</source>
        <translation>نسخ الكل</translation>
    </message>
    <message>
        <source>IDS_DIAG_PAUSE</source>
        <translation>إيقاف مؤقت</translation>
    </message>
    <message>
        <source>IDS_TAB_SIGNAL_HISTORY</source>
        <translation>السجل</translation>
    </message>
    <message>
        <source>IDS_DIAG_MINUTES_AGO</source>
        <translation>دقائق مضت</translation>
    </message>
    <message>
        <source>IDS_DIAG_NO_HISTORY</source>
        <translation>لا توجد قيم للإشارة بعد</translation>
    </message>
    <message>
        <source>IDS_DIAG_BAND</source>
        <translation>النطاق</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_REFRESH_PROMPT</source>
        <translation>تحديث</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_SAVE_PROMPT</source>
        <translation>حفظ</translation>
    </message>
    <message>
        <source>IDS_TAB_DEVICE</source>
        <translation>الجهاز</translation>
    </message>
    <message>
        <source>IDS_TAB_NETWORK_SETTINGS</source>
        <translation>إعدادات الشبكة</translation>
    </message>
    <message>
        <source>IDS_TAB_SIM</source>
        <translation>بطاقة SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_TAB_NETWORK_STATUS</source>
        <translation>حالة الشبكة</translation>
    </message>
    <message>
        <source>IDS_DIAG_DEVICE_NAME</source>
        <translation>اسم الجهاز</translation>
    </message>
    <message>
        <source>IDS_DIAG_APPLICATION_PORT</source>
        <translation>منفذ التطبيق</translation>
    </message>
    <message>
        <source>IDS_DIAG_SERIAL_NUMBER</source>
        <translation>الرقم التسلسلي</translation>
    </message>
    <message>
        <source>IDS_DIAG_IMEI</source>
        <translation>رقم IMEI</translation>
    </message>
    <message>
        <source>IDS_DIAG_HARDWARE_VERSION</source>
        <translation>إصدار العتاد</translation>
    </message>
    <message>
        <source>IDS_DIAG_FIRMWARE_VERSION</source>
        <translation>إصدار البرنامج الثابت</translation>
    </message>
    <message>
        <source>IDS_DIAG_SOFTWARE_VERSION</source>
        <translation>إصدار البرنامج</translation>
    </message>
    <message>
        <source>IDS_DIAG_APN</source>
        <translation>نقطة الوصول (APN)</translation>
    </message>
    <message>
        <source>IDS_DIAG_SELECTION_MODE</source>
        <translation>وضع اختيار الشبكة</translation>
    </message>
    <message>
        <source>IDS_DIAG_IMSI</source>
        <translation>رقم IMSI</translation>
    </message>
    <message>
        <source>IDS_DIAG_OWN_NUMBER</source>
        <translation>الرقم الخاص (MSISDN)</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIM_MESSAGES</source>
        <translation>الرسائل في بطاقة SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIM_CONTACTS</source>
        <translation>جهات الاتصال في بطاقة SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_DIAG_SMSC</source>
        <translation>رقم مركز الرسائل (SMSC)</translation>
    </message>
    <message>
        <source>IDS_DIAG_PIN_STATUS</source>
        <translation>حالة رمز PIN</translation>
    </message>
    <message>
        <source>IDS_DIAG_ICCID</source>
        <translation>رقم ICCID</translation>
    </message>
    <message>
        <source>IDS_DIAG_NETWORK_NAME</source>
        <translation>اسم الشبكة</translation>
    </message>
    <message>
        <source>IDS_DIAG_NETWORK_TYPE</source>
        <translation>نوع الشبكة</translation>
    </message>
    <message>
        <source>IDS_DIAG_SIGNAL_STRENGTH</source>
        <translation>قوة الإشارة</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSSI</source>
        <translation>مؤشر قوة الإشارة (RSSI)</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSQUAL</source>
        <translation>جودة الإشارة (RSQUAL/BER)</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSCP</source>
        <translation>قدرة الرمز المستقبَلة (RSCP)</translation>
    </message>
    <message>
        <source>IDS_DIAG_ECIO</source>
        <translation>نسبة Ec/Io</translation>
    </message>
    <message>
        <source>IDS_DIAG_ECNO</source>
        <translation>نسبة Ec/No</translation>
    </message>
    <message>
        <source>IDS_DIAG_CELL_ID</source>
        <translation>معرّف الخلية</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSRP</source>
        <translation>قدرة الإشارة المرجعية (RSRP)</translation>
    </message>
    <message>
        <source>IDS_DIAG_RSRQ</source>
        <translation>جودة الإشارة المرجعية (RSRQ)</translation>
    </message>
    <message>
        <source>IDS_DIAG_PCI</source>
        <translation>معرّف الخلية الفيزيائي (PCI)</translation>
    </message>
    <message>
        <source>IDS_DIAG_LAC</source>
        <translation>رمز منطقة الموقع (LAC)</translation>
    </message>
    <message>
        <source>IDS_DIAG_CS_REGISTRATION</source>
        <translation>التسجيل في شبكة CS</translation>
    </message>
    <message>
        <source>IDS_DIAG_PS_REGISTRATION</source>
        <translation>التسجيل في شبكة PS</translation>
    </message>
    <message>
        <source>IDS_DIAG_PS_ATTACHMENT</source>
        <translation>الارتباط بشبكة PS</translation>
    </message>
    <message>
        <source>IDS_DIAG_IP_ADDRESS</source>
        <translation>عنوان IP</translation>
    </message>
    <message>
        <source>IDS_DIAG_DNS_SERVER</source>
        <translation>خادم DNS</translation>
    </message>
    <message>
        <source>IDS_LANG_NOT_REGISTERED</source>
        <translation>غير مسجّل</translation>
    </message>
    <message>
        <source>IDS_LANG_REGISTERED</source>
        <translation>مسجّل</translation>
    </message>
    <message>
        <source>IDS_LANG_REGISTERING</source>
        <translation>جارٍ البحث</translation>
    </message>
    <message>
        <source>IDS_LANG_REG_DENIED</source>
        <translation>رُفض التسجيل</translation>
    </message>
    <message>
        <source>IDS_LANG_ROAMING</source>
        <translation>تجوال</translation>
    </message>
    <message>
        <source>IDS_LANG_ATTACHED</source>
        <translation>مرتبط</translation>
    </message>
    <message>
        <source>IDS_LANG_NOT_ATTACHED</source>
        <translation>غير مرتبط</translation>
    </message>
    <message>
        <source>IDS_LANG_AUTOMATIC</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>IDS_LANG_MANUAL</source>
        <translation>يدوي</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN_NOT_INITIALIZED</source>
        <translation>رمز PIN غير مهيّأ</translation>
    </message>
    <message>
        <source>IDS_LANG_READY</source>
        <translation>جاهز</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN_REQUIRED</source>
        <translation>يلزم إدخال رمز PIN</translation>
    </message>
    <message>
        <source>IDS_LANG_PUK_REQUIRED</source>
        <translation>يلزم إدخال رمز PUK</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN_BLOCKED</source>
        <translation>رمز PIN مقفل</translation>
    </message>
    <message>
        <source>IDS_LANG_PIN2_REQUIRED</source>
        <translation>يلزم إدخال رمز PIN2</translation>
    </message>
    <message>
        <source>IDS_LANG_PUK2_REQUIRED</source>
        <translation>يلزم إدخال رمز PUK2</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_SIM_MESSAGE_CONTENT_PROMPT</source>
        <translation>الرسائل في بطاقة SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_SIM_CONTACT_CONTENT</source>
        <translation>جهات الاتصال في بطاقة SIM/USIM</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_NV_MESSAGE_CONTENT</source>
        <translation>الرسائل في الجهاز</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_NV_CONTACT_CONTENT</source>
        <translation>جهات الاتصال في الجهاز</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_IMSI</source>
        <translation>رقم IMSI</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_FIRMWARE_VERSION</source>
        <translation>إصدار البرنامج الثابت</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_HARDWARE_VERSION</source>
        <translation>إصدار العتاد</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_VOLTAGE</source>
        <translation>الجهد (ملّي فولت)</translation>
    </message>
    <message>
        <source>IDS_DIAGNOSE_PRL_VER</source>
        <translation>إصدار PRL</translation>
    </message>
    <message>
        <source>IDS_NUM_CARRIERS_PROMPT</source>
        <translation>عدد الموجات الحاملة</translation>
    </message>
    <message>
        <source>IDS_CARRIERS_NUM_NA</source>
        <translation>غير متاح</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_ESN</source>
        <translation>رقم ESN</translation>
    </message>
    <message>
        <source>IDS_MAINFRM_PESN</source>
        <translation>رقم ESN الزائف</translation>
    </message>
    <message>
        <source>IDS_DIAGNOSE_MEID</source>
        <translation>رقم MEID</translation>
    </message>
    <message>
        <source>IDS_TAB_RADIO</source>
        <translation>الراديو</translation>
    </message>
    <message>
        <source>IDS_DIAG_ACCESS_TECHNOLOGY</source>
        <translation>تقنية الوصول</translation>
    </message>
    <message>
        <source>IDS_DIAG_LTE_SINR</source>
        <translation>SINR لشبكة LTE</translation>
    </message>
    <message>
        <source>IDS_DIAG_NR_RSRP</source>
        <translation>SS-RSRP لشبكة NR</translation>
    </message>
    <message>
        <source>IDS_DIAG_NR_RSRQ</source>
        <translation>SS-RSRQ لشبكة NR</translation>
    </message>
    <message>
        <source>IDS_DIAG_NR_SINR</source>
        <translation>SS-SINR لشبكة NR</translation>
    </message>
    <message>
        <source>IDS_DIAG_CARRIERS</source>
        <translation>الموجات الحاملة</translation>
    </message>
    <message>
        <source>IDS_DIAG_NEIGHBOUR_CELLS</source>
        <translation>الخلايا المجاورة</translation>
    </message>
    <message>
        <source>IDS_DIAG_NO_CELLS</source>
        <translation>لم يُبلَّغ عن شيء</translation>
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
        <translation>LTE مع شبكة 5G الأساسية</translation>
    </message>
    <message>
        <source>IDS_DIAG_ACT_NR</source>
        <translation>5G SA (NR)</translation>
    </message>
    <message>
        <source>IDS_DIAG_ACT_ENDC</source>
        <translation>5G NSA (LTE + NR، EN-DC)</translation>
    </message>
</context>
</TS>
