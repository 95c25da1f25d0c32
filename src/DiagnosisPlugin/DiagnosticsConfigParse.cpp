// Reader of DiagnosisConfig.xml: fills the tab list, the settings hash and the device customization
// hash that the dialogs read.
#include "DiagnosticsConfigParse.h"

#include "DiagnosticsCommon.h"
#include "DiagnosticsLog.h"
#include "host/CommonUtils.h"
#include "host/kora_sdk.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <cstring>

static const char kSourcePath[] = "../../src/DiagnosisPlugin/DiagnosticsConfigParse";

DiagnosticsConfigParse* DiagnosticsConfigParse::m_pInstance = nullptr;
int DiagnosticsConfigParse::m_iInstanceCount = 0;

namespace
{
// Only the exact lower-case word hides a tab or a row.
bool isShown(const QXmlStreamAttributes& attributes)
{
    return attributes.value(QLatin1String("show")) != QLatin1String("false");
}
}

DiagnosticsConfigParse::DiagnosticsConfigParse()
    : m_listDiagTab(nullptr), m_pHashSetting(nullptr), m_pHashDeviceCustomization(nullptr)
{
    DiagnosticsLog::write(kSourcePath, "DiagnosticsConfigParse", "%s: %s: %s: called");
    m_listDiagTab = new QList<TabDetails>();
    m_pHashDeviceCustomization = new QHash<QString, QString>();
    m_pHashSetting = new QHash<QString, QString>();
    if (!m_pHashSetting || !m_listDiagTab || !m_pHashDeviceCustomization)
        DiagnosticsLog::write(kSourcePath, "DiagnosticsConfigParse",
                              "%s: %s: %s: m_pHashSetting/m_listDiagTab is NULL");
}

DiagnosticsConfigParse::~DiagnosticsConfigParse()
{
    DiagnosticsLog::write(kSourcePath, "~DiagnosticsConfigParse", "%s: %s: %s: called");
    ReleaseData();
}

DiagnosticsConfigParse* DiagnosticsConfigParse::GetInstance()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pInstance)
        m_pInstance = new DiagnosticsConfigParse();
    ++m_iInstanceCount;
    return m_pInstance;
}

void DiagnosticsConfigParse::DestroyInstance()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pInstance)
        return;
    // Every holder releases exactly what it took: the last release deletes the instance, so the
    // host's teardown leaves nothing behind and a later Init reads the file afresh.
    if (m_iInstanceCount > 0)
        --m_iInstanceCount;
    if (m_iInstanceCount == 0) {
        delete m_pInstance;
        m_pInstance = nullptr;
    }
}

int DiagnosticsConfigParse::LoadFile(QString fileName)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    const QString path = CommonUtils::GetPluginLibraryPath() + "/plugins/DiagnosisPlugin/" + fileName;
    if (!QFile::exists(path))
        return DiagnosticsCommon::kResultFileError;

    QFile file(path);
    // As bytes: the XML reader handles line ends itself, and a text-mode open would drop every 0x0D
    // byte before decoding (a UTF-16 file holds them inside characters). Only a regular file is
    // opened: the open of a named pipe would wait for a writer for as long as the host runs.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Error open file:%s",
                              path.toLocal8Bit().constData());
        return DiagnosticsCommon::kResultFileError;
    }
    // Read up to the limit and one byte more, to know whether there was more.
    QByteArray content = file.read(kMaxFileSize + 1);
    file.close();
    if (content.size() > kMaxFileSize) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: %s is larger than %lld bytes: only those are read",
                              path.toLocal8Bit().constData(), static_cast<long long>(kMaxFileSize));
        content.truncate(int(kMaxFileSize));
    }
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    m_bTabLimitLogged = false;
    m_bItemLimitLogged = false;
    const bool ok = readFile(reader);
    return ok ? DiagnosticsCommon::kResultOk : DiagnosticsCommon::kResultFileError;
}

QList<TabDetails>* DiagnosticsConfigParse::GetTabInformation()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return m_listDiagTab;
}

QHash<QString, QString>* DiagnosticsConfigParse::GetSettingInformation()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return m_pHashSetting;
}

QHash<QString, QString>* DiagnosticsConfigParse::GetDeviceCustomizationInformation()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return m_pHashDeviceCustomization;
}

void DiagnosticsConfigParse::ReleaseData()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (m_listDiagTab) {
        // Every copy of a record shares its item list; the stored record is the one that frees it.
        for (TabDetails& tab : *m_listDiagTab) {
            delete tab.pItemList;
            tab.pItemList = nullptr;
        }
        delete m_listDiagTab;
        m_listDiagTab = nullptr;
    }
    if (m_pHashDeviceCustomization) {
        delete m_pHashDeviceCustomization;
        m_pHashDeviceCustomization = nullptr;
    }
    if (m_pHashSetting) {
        delete m_pHashSetting;
        m_pHashSetting = nullptr;
    }
}

bool DiagnosticsConfigParse::readFile(QXmlStreamReader& reader)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!reader.device()) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s:Stream reader not bind with device");
        return false;
    }

    bool result = true;
    while (!reader.atEnd()) {
        reader.readNext();
        // The configuration never needs a DTD; its entities could expand a small file into gigabytes.
        if (reader.hasError() || reader.isDTD()) {
            DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Read Error: n");
            return false;
        }
        if (reader.isStartElement() && reader.name() == QLatin1String("koradoc")) {
            reader.readNext();
            while (!reader.atEnd()) {
                if (reader.isStartElement())
                    populateHash(reader);
                reader.readNext();
                if (reader.hasError()) {
                    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: GroupInfo Read Error");
                    result = false;
                    break;
                }
            }
        }
    }
    return result;
}

void DiagnosticsConfigParse::populateHash(QXmlStreamReader& reader)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    const QStringView name = reader.name();
    if (name == QLatin1String("function")) {
        m_strSection = "function";
    } else if (name == QLatin1String("CDMADiagnostics")) {
        m_strSection = "CDMADiagnostics";
    } else if (name == QLatin1String("tab")) {
        readTabInfo(reader);
    } else if (name == QLatin1String("item") && m_pHashSetting) {
        const QXmlStreamAttributes attributes = reader.attributes();
        if (m_strSection == QLatin1String("function")) {
            m_strItemName = attributes.value(QLatin1String("name")).toString();
            m_strItemValue = attributes.value(QLatin1String("value")).toString();
            m_pHashSetting->insert(m_strItemName, m_strItemValue);
        } else if (m_strSection == QLatin1String("CDMADiagnostics")) {
            m_strItemName = attributes.value(QLatin1String("name")).toString();
            m_strItemValue = attributes.value(QLatin1String("show")).toString();
            m_pHashSetting->insert(m_strItemName, m_strItemValue);
        }
    } else if (name == QLatin1String("common")) {
        m_strCustomizeMatch = "true";
    } else if (name == QLatin1String("customize")) {
        const QString attribute = reader.attributes().value(QLatin1String("name")).toString();
        if (attribute == getCustomizeName())
            m_strCustomizeMatch = "true";
    } else if (name == QLatin1String("simmsgprompt") && m_strCustomizeMatch == QLatin1String("true")) {
        m_strCustomizeMatch = "false";
        // Markup inside the wording (UIM<b>x</b>card) is read as its text, not taken as a broken file.
        m_strItemValue = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        // A wording cut short by a broken file must not replace one read in full before it.
        if (m_pHashDeviceCustomization && !reader.hasError())
            m_pHashDeviceCustomization->insert("simmsgprompt", m_strItemValue);
    }
}

void DiagnosticsConfigParse::readTabInfo(QXmlStreamReader& reader)
{
    const QXmlStreamAttributes tabAttributes = reader.attributes();
    TabDetails tab;
    tab.pItemList = new QList<TabItem>();
    tab.strName = tabAttributes.value(QLatin1String("name")).toString();
    tab.strResourceID = tabAttributes.value(QLatin1String("resourceID")).toString();
    tab.bShow = isShown(tabAttributes);

    // A tab past the limit is read through to its end and left out.
    const bool tabKept = m_listDiagTab && m_listDiagTab->size() < kMaxTabs;
    if (!tabKept && m_listDiagTab && !m_bTabLimitLogged) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Too many tabs: only the first %d are read", kMaxTabs);
        m_bTabLimitLogged = true;
    }
    // Tabs of one name fill one page, so they share its row limit.
    int itemsLeft = kMaxItems;
    int pageItemsLeft = kMaxItemsPerTab;
    if (tabKept) {
        for (const TabDetails& earlier : *m_listDiagTab) {
            const int count = earlier.pItemList ? int(earlier.pItemList->size()) : 0;
            itemsLeft -= count;
            if (earlier.strName == tab.strName)
                pageItemsLeft -= count;
        }
    }

    reader.readNext();
    bool limitLogged = false;
    // A truncated or broken file never reaches the end tag: stop at the error instead of spinning.
    while (reader.name() != QLatin1String("tab") && !reader.hasError() && !reader.atEnd()) {
        const bool isItem = reader.isStartElement() && reader.name() == QLatin1String("item");
        if (isItem && tabKept && tab.pItemList->size() >= pageItemsLeft) {
            if (!limitLogged) {
                DiagnosticsLog::write(kSourcePath, __func__,
                                      "%s: %s: %s: Too many items in tab %s: only the first %d are read",
                                      tab.strName.left(64).toLocal8Bit().constData(), kMaxItemsPerTab);
                limitLogged = true;
            }
        } else if (isItem && tabKept && tab.pItemList->size() >= itemsLeft) {
            if (!m_bItemLimitLogged) {
                DiagnosticsLog::write(kSourcePath, __func__,
                                      "%s: %s: %s: Too many items in the configuration: only the first %d are read",
                                      kMaxItems);
                m_bItemLimitLogged = true;
            }
        } else if (isItem && tabKept) {
            const QXmlStreamAttributes attributes = reader.attributes();
            TabItem item;
            item.strName = attributes.value(QLatin1String("name")).toString();
            item.strResourceID = attributes.value(QLatin1String("resourceID")).toString();
            item.bShow = isShown(attributes);
            tab.pItemList->append(item);
        }
        reader.readNext();
    }

    if (tabKept) {
        m_listDiagTab->append(tab);
    } else {
        // Nobody would own the list once the record goes out of scope.
        delete tab.pItemList;
    }
}

QString DiagnosticsConfigParse::getCustomizeName()
{
    QString result;
    char szName[KORA_CUSTOMIZE_NAME_SIZE];
    std::memset(szName, 0, sizeof(szName));

    DiagnosticsLog::write(kSourcePath, __func__,
                          "=======> %s: %s: %s: Calling KORA_DevSrv_getCustomizeName: %s",
                          DiagnosticsCommon::boundedText(szName, KORA_CUSTOMIZE_NAME_SIZE).constData());
    const long ret = KORA_DevSrv_GetCustomizeName(szName);
    DiagnosticsLog::write(kSourcePath, __func__, "=======> %s: %s: %s: KORA_DevSrv_getCustomizeName returned %li",
                          ret);
    if (ret != 0)
        return result;

    const QByteArray name = DiagnosticsCommon::boundedText(szName, KORA_CUSTOMIZE_NAME_SIZE);
    DiagnosticsLog::write(kSourcePath, __func__, "=======> %s: %s: %s: KORA_DevSrv_getCustomizeName success: %s",
                          name.constData());
    result = QString::fromLatin1(name);
    return result;
}
