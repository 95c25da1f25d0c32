// Reader of DiagnosisConfig.xml: the tabs and rows of the network dialog, the plugin settings and
// the device's wording customization.
#ifndef DIAGNOSTICSCONFIGPARSE_H
#define DIAGNOSTICSCONFIGPARSE_H

#include <QHash>
#include <QList>
#include <QString>

class QXmlStreamReader;

// One row of a tab.
struct TabItem
{
    QString strName;
    QString strResourceID;
    bool bShow = false;
};

// One tab; copies share the item list, which only the parser frees.
struct TabDetails
{
    QString strName;
    QString strResourceID;
    bool bShow = false;
    QList<TabItem>* pItemList = nullptr;
};

class DiagnosticsConfigParse
{
public:
    // Rows a tab keeps; later ones are left out. Every row is a pair of labels on its page, and Qt paints
    // a page's labels by recursing once per label: some 28,000 of them overflow the GUI thread's stack.
    // Far below that on every build (i386 and the sanitizers included), far above any real tab. Tabs of
    // one name share one page, and so this limit too.
    static constexpr int kMaxItemsPerTab = 4000;
    // The configuration as a whole, earlier loads included: every tab is a page of its own and every row
    // costs some 4 KB of widgets, so 100 full tabs take 1.4 GB and 200,000 tabs hang the dialog for
    // minutes. Tabs and rows past these are left out; of a larger file only its first bytes are read,
    // as of a file cut short.
    static constexpr int kMaxTabs = 256;
    static constexpr int kMaxItems = 16000;
    static constexpr qint64 kMaxFileSize = qint64(32) * 1024 * 1024;

    static DiagnosticsConfigParse* GetInstance();
    static void DestroyInstance();

    int LoadFile(QString fileName);
    QList<TabDetails>* GetTabInformation();
    QHash<QString, QString>* GetSettingInformation();
    QHash<QString, QString>* GetDeviceCustomizationInformation();
    void ReleaseData();

private:
    DiagnosticsConfigParse();
    ~DiagnosticsConfigParse();
    DiagnosticsConfigParse(const DiagnosticsConfigParse&) = delete;
    DiagnosticsConfigParse& operator=(const DiagnosticsConfigParse&) = delete;

    bool readFile(QXmlStreamReader& reader);
    void populateHash(QXmlStreamReader& reader);
    void readTabInfo(QXmlStreamReader& reader);
    QString getCustomizeName();

    QList<TabDetails>* m_listDiagTab;
    QHash<QString, QString>* m_pHashSetting;
    QString m_strItemName;
    QString m_strItemValue;
    QString m_strSection;
    QString m_strCustomizeMatch;
    // Each limit of the configuration as a whole is logged once a file.
    bool m_bTabLimitLogged = false;
    bool m_bItemLimitLogged = false;
    QHash<QString, QString>* m_pHashDeviceCustomization;

    static DiagnosticsConfigParse* m_pInstance;
    static int m_iInstanceCount;
};

#endif
