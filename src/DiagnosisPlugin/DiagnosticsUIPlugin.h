// The object the host loads: host interfaces, lifecycle, and the tabbed network diagnostics dialog.
#ifndef DIAGNOSTICSUIPLUGIN_H
#define DIAGNOSTICSUIPLUGIN_H

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include "DiagnosticsUILogic.h"
#include "host/DiagnosticsReportInterface.h"
#include "host/UIPluginInterfaces.h"

class DiagnosticsCdmaUI;
class DiagnosticsConfigParse;
class DiagnosticsExportFile;
class DiagnosticsLiveUpdate;
class DiagnosticsLoadPass;
class DiagnosticsReport;
class DiagnosticsSignalPlot;
class ExtendDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;
struct TabDetails;
struct TabItem;

class DiagnosticsUIPlugin : public QObject, public IUIPlugin, public INotify, public IDiagnosticsReport
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IUIPlugin_iid FILE "DiagnosisPlugin.json")
    Q_INTERFACES(IBasePlugin IUIPlugin INotify IDiagnosticsReport)

public:
    DiagnosticsUIPlugin();
    ~DiagnosticsUIPlugin() override;

    // IBaseInterface
    void Release() override;
    int GetLastError() override;
    // IDestroyEvent
    void OnDestroy() override;
    void UnSDKRegisterEvent() override;
    // IBasePlugin
    int Init() override;
    int GetPluginType() override;
    QString GetCLSID() override;
    int GetVersion() override;
    QString GetPluginName() override;
    bool IsAllowRelease() override;
    int QueryInterface(int iid, QObject** ppObject) override;
    // IUIPlugin
    bool ShowWindow(QWidget* parent, QRect& rect) override;
    int DoModal() override;
    void Hide() override;
    void FitSize(QRect& rect) override;
    bool IsReady() override;
    bool ChangeLang(const QString& lang) override;
    // INotify
    int Notify(unsigned int code, unsigned int param1, unsigned int param2) override;
    // IDiagnosticsReport, asked only by a host that knows it
    bool SetReportFormat(const QString& format) override;
    void SetRedaction(bool redact) override;
    QJsonObject ReadReport() override;

    QString tr(QString key);
    void destroy();

    // Network diagnostics dialog: construction
    bool createWcdmaDialog(QWidget* parent);
    int createDiagWidget(QWidget* parent);
    int dynamicTabCreation();
    int createTab(TabDetails* tab);
    int applyDeviceCustomization();
    int createLayout();
    void setNewLayout(QWidget* page, QList<TabItem>* items, bool lte);

    // Network diagnostics dialog: values and export
    void getValueLabelVal(QString tabName, QString itemName, QString* value);
    QString getDeviceNetTabItemValue(QString itemName);
    QString getSimTabItemValue(QString itemName);
    QString getNetSetTabItemValue(QString itemName);
    QString getNetSetTabItemValueVer2(QString itemName);
    QString getRadioTabItemValue(QString itemName);
    bool isLTENetwork();
    int saveToFile(QString path);

private slots:
    void onTabChange(int index);
    void onButtonCancelClicked();
    void onButtonSaveClicked();
    void onButtonRefreshClicked();
    void onDeviceAvailable();
    void onDeviceUnavailable();
    void onDlgClose();

private:
    // Not a slot: the object's slots are the host's to see, and this one is reached by a connection only.
    void onLiveUpdate();
    QString rowValue(const QString& tabName, const QString& itemName);
    QString translatedValue(const QString& key);
    void writeReport(const QList<TabDetails>& tabs, DiagnosticsExportFile* file, DiagnosticsReport* report);
    void loadRow(const TabDetails& tab, const TabItem& item, QWidget* page, QLabel* valueLabel, bool moveMinus,
                 bool live = false);
    QString unknownText();
    void showExportMessage(const QString& caption, const QString& text);
    void forgetDialogWidgets();
    void closeEarlierDialog();
    QLabel* findLabel(QWidget* below, const QString& name);
    QWidget* findPage(const QString& name);
    bool isLTENetworkForDialog();
    void reloadCurrentPage(bool live);
    void attachLiveUpdate();
    bool isSignalHistoryPage(int index) const;
    void sampleSignalHistory();
    bool isTabBuilt(const TabDetails& tab) const;

    DiagnosticsUILogic* m_pDiagnosticsUILogic;
    DiagnosticsConfigParse* m_pDiagnosticsConfigParse;
    DiagnosticsCdmaUI* m_pDiagnosticsCdmaUI;
    bool m_bDeviceAvailable;
    ExtendDialog* m_pdialogDiagnostics;
    QWidget* m_pwidgetDiagnostic;
    QVBoxLayout* m_pvboxLayoutMain;
    QHBoxLayout* m_phboxLayoutTop;
    QHBoxLayout* m_phboxLayoutBottom;
    QTabWidget* m_ptabWidgetDiag;
    QPushButton* m_ppushButtonSave;
    QPushButton* m_ppushButtonCancel;
    QPushButton* m_ppushButtonRefresh;
    bool* m_pbTabLoaded;
    // Whether this dialog has the Radio tab: its device library and device give radio values.
    bool m_bRadioTab = false;
    // Set while one Refresh or one first load of a page runs, null otherwise.
    DiagnosticsLoadPass* m_pLoadPass;
    DiagnosticsUILogic::StatusBarLookup m_statusBarLookup;
    bool m_bJsonReport;
    bool m_bRedact;
    // Set while a machine-readable report reads one row: receives the key a translated value came from.
    QString* m_pstrValueKey;
    // Only while the configuration asks for live updates: the dialog's timer and pause button, and
    // its signal history page; both belong to the dialog's widgets.
    DiagnosticsLiveUpdate* m_pLiveUpdate;
    DiagnosticsSignalPlot* m_pSignalPlot;
    // Whether the last load of a page moved the minus signs (a tab switch does, Refresh does not):
    // live updates keep the page as the person last saw it.
    bool m_bLiveMovesMinus;
};

#endif
