// The CDMA diagnostics dialog: a single list of CDMA values with Refresh and Save.
#ifndef DIAGNOSTICSCDMAUI_H
#define DIAGNOSTICSCDMAUI_H

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

class DiagnosticsConfigParse;
class DiagnosticsExportFile;
class DiagnosticsLiveUpdate;
class DiagnosticsReport;
class DiagnosticsUILogic;
class ExtendDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

class DiagnosticsCdmaUI : public QObject
{
    Q_OBJECT
public:
    static DiagnosticsCdmaUI* CreateInstance();
    static void DestroyInstance();

    bool ShowCdmaDiagWidget(QWidget* parent);
    bool visible();
    bool CloseCdmaDiagWidget();
    QString tr(QString key);

    int createCdmaDialog(QWidget* parent);
    int createCdmaLabels();
    void populateList();
    void PrintCDMAList(QString label, QString key);
    QString getLabelValue(QString key);
    QString getLabelValuebyName(QString key);
    void changeSimString();
    int saveFile(QString path);

    // What Save writes (the text export, or the machine-readable report) and whether identifiers are hidden.
    void setReportOptions(bool json, bool redact);
    // The rows of the open dialog, read afresh; empty while no dialog is open.
    QJsonObject readReport();

private slots:
    void onCancelClicked();
    void onSaveClicked();
    void onRefreshClicked();
    void onDlgClose();

private:
    // Not a slot: the object's slots are the host's to see, and this one is reached by a connection only.
    void onLiveUpdate();
    DiagnosticsCdmaUI();
    ~DiagnosticsCdmaUI() override;

    void offerRow(int row);
    void writeReport(DiagnosticsExportFile* file, DiagnosticsReport* report);
    void relabelCardRow(const QString& key);
    QLabel* findDialogLabel(const QString& objectName) const;
    void showExportMessage(bool success);
    void forgetDialog();
    void closeEarlierDialog();
    void discardUnfinishedDialog();
    void refreshValues(bool live);
    void attachLiveUpdate();

    DiagnosticsUILogic* m_pDiagnosticsUILogic;
    DiagnosticsConfigParse* m_pDiagnosticsConfigParse;
    ExtendDialog* m_pExtendDialog;
    QWidget* m_pdialogCdmaDiagnostics;
    QVBoxLayout* m_pvboxLayoutCdmaMain;
    QHBoxLayout* m_phboxLayoutCdmaTop;
    QHBoxLayout* m_phboxLayoutCdmaBottom;
    QFrame* m_pframeCdmaDiag;
    QPushButton* m_ppushButtonCdmaSave;
    QPushButton* m_ppushButtonCdmaCancel;
    QPushButton* m_ppushButtonCdmaRefresh;
    QList<QString>* m_plistCdma;
    bool m_bPesn;
    int m_iLabelCount;
    QHash<QString, QString>* m_pHashSetting;
    bool m_bJsonReport;
    bool m_bRedact;
    // Only while the configuration asks for live updates; it belongs to the dialog's widgets.
    DiagnosticsLiveUpdate* m_pLiveUpdate;

    static DiagnosticsCdmaUI* m_pDiagCDMAInstance;
};

#endif
