// The CDMA diagnostics dialog: chooses the CDMA rows from the configuration and the device, shows
// their values, refreshes them and saves them to a text file.
#include "DiagnosticsCdmaUI.h"

#include "DiagnosticsBusyCursor.h"
#include "DiagnosticsCommon.h"
#include "DiagnosticsConfigParse.h"
#include "DiagnosticsDialogFit.h"
#include "DiagnosticsExportFile.h"
#include "DiagnosticsLiveUpdate.h"
#include "DiagnosticsLog.h"
#include "DiagnosticsRedaction.h"
#include "DiagnosticsReport.h"
#include "DiagnosticsSaveDialog.h"
#include "DiagnosticsUILogic.h"
#include "DiagnosticsValueLabel.h"

#include "host/Change.h"
#include "host/CommonUtils.h"
#include "host/ExtendDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Builds one dialog at a time from a list of row keys. The settings and the device's answers
// decide which keys enter the list, and each key then names its labels, picks the device query and
// sets the row's place in the export. ShowCdmaDiagWidget refills the list, creates the widgets and
// starts the live update; Refresh, the live update and the exports walk the same list later and
// read each value again through getLabelValuebyName. The widget pointers are valid only while the
// dialog lives, so forgetDialog clears them together.
static const char kSourcePath[] = "../../src/DiagnosisPlugin/DiagnosticsCdmaUI";

namespace
{
const char kRoaming[] = "Roaming";
const int kRowFrameWidth = 420;
// The frame gets a fixed height from this value times the number of rows shown, so 11 rows give
// 385 pixels.
const int kRowFrameHeightPerRow = 35;
const int kNameLabelMinWidth = 230;
const int kFormVerticalSpacing = 20;
const int kButtonSpacing = 5;

// The CDMA rows in display order: translation key (also the row's identity in object names) and
// the English label under which the configuration switches the row on.
struct CdmaRow
{
    const char* key;
    // Also the name under which redaction knows the row and the row's name in the machine-readable
    // report, so a changed text here affects settings, redaction and report together.
    const char* settingLabel;
};

// Positions in kCdmaRows, so both must keep the same order. populateList also loops from
// RowDeviceMessages to RowVoltage, which means a row put between those two is offered without a
// condition of its own.
enum CdmaRowIndex
{
    RowSimMessages,
    RowSimContacts,
    RowDeviceMessages,
    RowDeviceContacts,
    RowImsi,
    RowFirmware,
    RowHardware,
    RowVoltage,
    RowPrl,
    RowCarriers,
    RowEsn,
    RowMeid,
    // Stays last: its value, 12, is the size of the table and also the "not found" answer of
    // rowIndex.
    RowCount
};

const CdmaRow kCdmaRows[RowCount] = {
    {"IDS_MAINFRM_SIM_MESSAGE_CONTENT_PROMPT", "Messages in SIM/USIM"},
    {"IDS_MAINFRM_SIM_CONTACT_CONTENT", "Contacts in SIM/USIM"},
    {"IDS_MAINFRM_NV_MESSAGE_CONTENT", "Messages in device"},
    {"IDS_MAINFRM_NV_CONTACT_CONTENT", "Contacts in device"},
    {"IDS_MAINFRM_IMSI", "IMSI Number"},
    {"IDS_MAINFRM_FIRMWARE_VERSION", "Firmware Version"},
    {"IDS_MAINFRM_HARDWARE_VERSION", "Hardware Version"},
    {"IDS_MAINFRM_VOLTAGE", "Voltage(Millivolt)"},
    {"IDS_DIAGNOSE_PRL_VER", "PRL Version"},
    {"IDS_NUM_CARRIERS_PROMPT", "Carriers"},
    {"IDS_MAINFRM_ESN", "ESN"},
    {"IDS_DIAGNOSE_MEID", "MEID"},
};

// Index of a catalogue key, or RowCount for a key outside the catalogue.
int rowIndex(const QString& key)
{
    // A linear search that compares the whole key. Callers must test the result against RowCount
    // before they index the table with it, because RowCount is one past the last entry.
    for (int i = 0; i < RowCount; ++i) {
        if (key == QLatin1String(kCdmaRows[i].key))
            return i;
    }
    return RowCount;
}
}

DiagnosticsCdmaUI* DiagnosticsCdmaUI::m_pDiagCDMAInstance = nullptr;

// Creates the object on the first call and hands out the same one until DestroyInstance. There is
// no lock around the test and the creation, so calls have to come from one thread.
DiagnosticsCdmaUI* DiagnosticsCdmaUI::CreateInstance()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Entered");
    if (!m_pDiagCDMAInstance)
        m_pDiagCDMAInstance = new DiagnosticsCdmaUI();
    return m_pDiagCDMAInstance;
}

void DiagnosticsCdmaUI::DestroyInstance()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Entered");
    if (m_pDiagCDMAInstance) {
        delete m_pDiagCDMAInstance;
        // Cleared so that a later CreateInstance builds a new object instead of returning the
        // deleted one.
        m_pDiagCDMAInstance = nullptr;
    }
}

DiagnosticsCdmaUI::DiagnosticsCdmaUI()
    : QObject(nullptr),
      m_pDiagnosticsUILogic(nullptr),
      m_pDiagnosticsConfigParse(nullptr),
      m_pExtendDialog(nullptr),
      m_pdialogCdmaDiagnostics(nullptr),
      m_pvboxLayoutCdmaMain(nullptr),
      m_phboxLayoutCdmaTop(nullptr),
      m_phboxLayoutCdmaBottom(nullptr),
      m_pframeCdmaDiag(nullptr),
      m_ppushButtonCdmaSave(nullptr),
      m_ppushButtonCdmaCancel(nullptr),
      m_ppushButtonCdmaRefresh(nullptr),
      m_plistCdma(nullptr),
      m_bPesn(false),
      m_iLabelCount(0),
      m_pHashSetting(nullptr),
      m_bJsonReport(false),
      m_bRedact(false),
      m_pLiveUpdate(nullptr)
{
    m_pDiagnosticsConfigParse = DiagnosticsConfigParse::GetInstance();
    m_pDiagnosticsUILogic = DiagnosticsUILogic::GetInstance();
    m_plistCdma = new QList<QString>();
    if (m_pDiagnosticsConfigParse && m_pDiagnosticsUILogic && m_plistCdma) {
        m_bPesn = false;
        // Has to be set before populateList, which looks up every row's switch in it; with a null
        // hash no row is listed.
        m_pHashSetting = m_pDiagnosticsConfigParse->GetSettingInformation();
        populateList();
    } else {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Memory allocation is null");
    }
}

// Gives up the two shared helper instances that the constructor obtained, and deletes only the key
// list itself. m_pHashSetting came from the configuration object, so it is dropped here without a
// delete.
DiagnosticsCdmaUI::~DiagnosticsCdmaUI()
{
    if (m_pDiagnosticsConfigParse)
        DiagnosticsConfigParse::DestroyInstance();
    if (m_pDiagnosticsUILogic)
        DiagnosticsUILogic::Destroy();
    delete m_plistCdma;
    m_plistCdma = nullptr;
    m_pDiagnosticsConfigParse = nullptr;
    m_pDiagnosticsUILogic = nullptr;
    m_pHashSetting = nullptr;
}

// Hides QObject::tr: the argument is a translation key, not a source text, and it is looked up in
// the plugin's own context.
QString DiagnosticsCdmaUI::tr(QString key)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return Change::tr(key, QStringLiteral("DiagnosisPlugin"));
}

// Returns true once the dialog is on screen, and false after a failed build, with the partly built
// dialog already deleted. The list is filled before the widgets are created, and relabelling and
// live update come afterwards because they need the finished labels and the button row.
bool DiagnosticsCdmaUI::ShowCdmaDiagWidget(QWidget* parent)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The row choice and the first values are read from the device while the dialog is built.
    const DiagnosticsBusyCursor busy;
    // This object tracks one dialog; an earlier one still open would keep buttons wired to it.
    closeEarlierDialog();
    forgetDialog();
    // createCdmaLabels only counts upwards, so without this reset a second opening with 11 rows
    // would reach 22 and make the frame twice as high.
    m_iLabelCount = 0;
    // populateList only ever sets this flag to true; a value left from an earlier device would
    // wrongly relabel the ESN row.
    m_bPesn = false;

    if (m_plistCdma) {
        // Rows are appended, so the old ones must go first or each would appear twice. Filling the
        // list again also takes up a SIM status, PRL version or pseudo ESN state that has changed
        // since the constructor ran.
        m_plistCdma->clear();
        populateList();
    }

    if (createCdmaDialog(parent) != 0) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Creation of dialog is failed");
        discardUnfinishedDialog();
        return false;
    }
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Creation of dialog is successful");
    changeSimString();
    attachLiveUpdate();
    DiagnosticsDialogFit::watchRows(m_pframeCdmaDiag);
    DiagnosticsValueLabel::offerKeyboard(m_pExtendDialog);

    // Taken only after relabelling and the optional Pause button, since both can change the size
    // the content asks for.
    m_pExtendDialog->changeSize(m_pdialogCdmaDiagnostics->sizeHint());
    m_pExtendDialog->setWindowModality(Qt::WindowModal);
    m_pExtendDialog->setWindowTitle(tr(QStringLiteral("IDS_PLUGIN_NAME")));
    m_pExtendDialog->show();
    CommonUtils::MoveCentre(m_pExtendDialog);
    // From here on, closing the dialog deletes it and its child widgets, so the stored pointers
    // must not be used after a close.
    m_pExtendDialog->setAttribute(Qt::WA_DeleteOnClose);
    return true;
}

bool DiagnosticsCdmaUI::visible()
{
    if (!m_pExtendDialog)
        return false;
    return m_pExtendDialog->isVisible();
}

// Takes the same path as the Cancel button and returns true even when no dialog is open.
bool DiagnosticsCdmaUI::CloseCdmaDiagWidget()
{
    onCancelClicked();
    return true;
}

// Returns 0 on success or kResultMissing. A failure leaves the members pointing at whatever was
// built so far, and the caller must then run discardUnfinishedDialog.
int DiagnosticsCdmaUI::createCdmaDialog(QWidget* parent)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsConfigParse) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Config instance is null");
        return DiagnosticsCommon::kResultMissing;
    }

    m_pExtendDialog = new ExtendDialog(parent, Qt::WindowCloseButtonHint, WIDGET_TYPE_DIALOG);
    if (!m_pExtendDialog) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Memory Allocation Failed for main dialog");
        return DiagnosticsCommon::kResultMissing;
    }
    // Registered directly after creation, before any other widget exists, so the frame is watched
    // during the rest of the build too.
    DiagnosticsCommon::watchFrame(this, m_pExtendDialog, &DiagnosticsCdmaUI::m_pExtendDialog,
                                  &DiagnosticsCdmaUI::forgetDialog);

    m_pdialogCdmaDiagnostics = new QWidget(m_pExtendDialog);
    if (m_pdialogCdmaDiagnostics)
        m_pExtendDialog->AddMainWidget(m_pdialogCdmaDiagnostics);
    m_pvboxLayoutCdmaMain = new QVBoxLayout();
    m_phboxLayoutCdmaTop = new QHBoxLayout();
    m_phboxLayoutCdmaBottom = new QHBoxLayout();
    m_pframeCdmaDiag = new QFrame(m_pdialogCdmaDiagnostics);
    // The buttons start as children of the row frame, but adding them to the bottom layout below
    // moves them to the widget that owns that layout, so they don't lie inside the frame.
    m_ppushButtonCdmaCancel = new QPushButton(m_pframeCdmaDiag);
    m_ppushButtonCdmaRefresh = new QPushButton(m_pframeCdmaDiag);
    if (!m_pdialogCdmaDiagnostics || !m_pvboxLayoutCdmaMain || !m_phboxLayoutCdmaTop || !m_phboxLayoutCdmaBottom
        || !m_pframeCdmaDiag || !m_ppushButtonCdmaCancel || !m_ppushButtonCdmaRefresh) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Memory Allocation Failed");
        return DiagnosticsCommon::kResultMissing;
    }

    m_pframeCdmaDiag->setFrameStyle(QFrame::Box);
    m_pExtendDialog->setObjectName(QStringLiteral("DiagnosticsUIPlugin_dialogCdma"));
    m_pdialogCdmaDiagnostics->setObjectName(QStringLiteral("DiagnosticsUIPlugin_widgetCdmaDiagnostic"));
    m_pvboxLayoutCdmaMain->setObjectName(QStringLiteral("DiagnosticsUIPlugin_vboxLayoutCdmaMain"));
    m_phboxLayoutCdmaTop->setObjectName(QStringLiteral("DiagnosticsUIPlugin_hboxLayoutCdmaTop"));
    m_phboxLayoutCdmaBottom->setObjectName(QStringLiteral("DiagnosticsUIPlugin_hboxLayoutCdmaBottom"));
    m_pframeCdmaDiag->setObjectName(QStringLiteral("DiagnosticsUIPlugin_frameCdmaDiag"));
    m_ppushButtonCdmaCancel->setObjectName(QStringLiteral("DiagnosticsUIPlugin_pushButtonCdmaCancel"));
    m_ppushButtonCdmaRefresh->setObjectName(QStringLiteral("DiagnosticsUIPlugin_pushButtonCdmaRefresh"));

    m_pvboxLayoutCdmaMain->addLayout(m_phboxLayoutCdmaTop, 0);
    m_pvboxLayoutCdmaMain->addLayout(m_phboxLayoutCdmaBottom, 0);
    m_pdialogCdmaDiagnostics->setLayout(m_pvboxLayoutCdmaMain);
    m_phboxLayoutCdmaTop->addWidget(m_pframeCdmaDiag, 0);

    if (createCdmaLabels() != 0) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: dynamic Tab creation Failed");
        return DiagnosticsCommon::kResultMissing;
    }
    // Must follow createCdmaLabels, which does the counting; before it the count is 0 and the
    // frame would have no height.
    m_pframeCdmaDiag->setFixedHeight(m_iLabelCount * kRowFrameHeightPerRow);
    m_pframeCdmaDiag->setFixedWidth(kRowFrameWidth);

    // Only the exact text "true" adds the Save button, whereas the row switches accept any letter
    // case. Without the setting, the pointer stays null.
    const QString saveSetting = m_pHashSetting ? m_pHashSetting->value(QStringLiteral("SaveButton")) : QString();
    if (saveSetting == QLatin1String("true")) {
        m_ppushButtonCdmaSave = new QPushButton(m_pframeCdmaDiag);
        if (!m_ppushButtonCdmaSave) {
            DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Creation of Save Button Failed");
            return DiagnosticsCommon::kResultMissing;
        }
        m_ppushButtonCdmaSave->setObjectName(QStringLiteral("DiagnosticsUIPlugin_pushButtonCdmaSave"));
        m_ppushButtonCdmaSave->setText(tr(QStringLiteral("IDS_MAINFRM_SAVE_PROMPT")));
        connect(m_ppushButtonCdmaSave, &QPushButton::clicked, this, &DiagnosticsCdmaUI::onSaveClicked);
    }

    m_ppushButtonCdmaRefresh->setText(tr(QStringLiteral("IDS_MAINFRM_REFRESH_PROMPT")));
    m_ppushButtonCdmaCancel->setText(tr(QStringLiteral("IDS_MAINFRM_CANCEL_PROMPT")));
    connect(m_ppushButtonCdmaRefresh, &QPushButton::clicked, this, &DiagnosticsCdmaUI::onRefreshClicked);
    connect(m_ppushButtonCdmaCancel, &QPushButton::clicked, this, &DiagnosticsCdmaUI::onCancelClicked);
    connect(m_pExtendDialog, &ExtendDialog::dlgCloseEvent, this, &DiagnosticsCdmaUI::onDlgClose);

    // The order of these calls is the order on screen: Save if present, then Refresh, then Cancel.
    // attachLiveUpdate later puts its button in front of them.
    if (m_ppushButtonCdmaSave)
        m_phboxLayoutCdmaBottom->addWidget(m_ppushButtonCdmaSave);
    m_phboxLayoutCdmaBottom->addSpacing(kButtonSpacing);
    m_phboxLayoutCdmaBottom->addWidget(m_ppushButtonCdmaRefresh);
    m_phboxLayoutCdmaBottom->addSpacing(kButtonSpacing);
    m_phboxLayoutCdmaBottom->addWidget(m_ppushButtonCdmaCancel);
    m_phboxLayoutCdmaBottom->setAlignment(Qt::AlignRight);
    return 0;
}

// Creates one name and value pair for each listed key and reads the first values from the device
// on the way. Returns 0, or kResultMissing if something it needs is absent.
int DiagnosticsCdmaUI::createCdmaLabels()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    QFormLayout* form = new QFormLayout();
    if (!form || !m_plistCdma || !m_pframeCdmaDiag) {
        delete form;
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Memory allocation failed");
        return DiagnosticsCommon::kResultMissing;
    }

    // The loop runs over a copy, so a change to the member list during the device reads can't
    // disturb it.
    const QList<QString> keys = *m_plistCdma;
    for (const QString& key : keys) {
        ++m_iLabelCount;
        QLabel* nameLabel = new QLabel(m_pframeCdmaDiag);
        QLabel* valueLabel = new DiagnosticsValueLabel(m_pframeCdmaDiag);
        if (!nameLabel || !valueLabel) {
            DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: labelName is null");
            delete form;
            delete nameLabel;
            delete valueLabel;
            return DiagnosticsCommon::kResultMissing;
        }
        const QString labelText = tr(key);
        nameLabel->setText(labelText);

        int textWidth = 0;
        int rowHeight = 0;
        // Both results come back through the last two arguments. Only the height is used, to give
        // the two labels of a row the same measure; the width has a fixed minimum instead.
        CommonUtils::GetApplicationStringHeightAndWidth(labelText, textWidth, rowHeight);

        nameLabel->setMinimumSize(kNameLabelMinWidth, rowHeight);
        // The object names are the only link from a key back to its labels: Refresh, relabelling
        // and export find them by these names, so they must be built by the same helpers
        // everywhere.
        nameLabel->setObjectName(DiagnosticsCommon::nameLabelObjectName(key));
        valueLabel->setText(getLabelValuebyName(key));
        valueLabel->setFixedHeight(rowHeight);
        valueLabel->setObjectName(DiagnosticsCommon::valueLabelObjectName(key));

        form->addRow(nameLabel, valueLabel);
        form->setVerticalSpacing(kFormVerticalSpacing);
    }
    // The frame takes ownership of the form here. Until then the form has no parent, which is why
    // the error path above deletes it by hand.
    m_pframeCdmaDiag->setLayout(form);
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s:  label creation successful");
    return 0;
}

// Appends the keys in display order. Being offered is not enough: each row must also be switched
// on in the settings, which offerRow leaves to PrintCDMAList.
void DiagnosticsCdmaUI::populateList()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsUILogic || !m_plistCdma)
        return;

    // While the status is "Roaming" the two card rows are left out, whatever the settings say.
    if (m_pDiagnosticsUILogic->GetSimStatus() != QLatin1String(kRoaming)) {
        offerRow(RowSimMessages);
        offerRow(RowSimContacts);
    }
    // Covers the six neighbouring rows from device messages to voltage, which depend on their
    // setting alone.
    for (int row = RowDeviceMessages; row <= RowVoltage; ++row)
        offerRow(row);
    // The PRL row appears only if the device gives a version now. One that turns up later is shown
    // when the dialog is next opened, because Refresh doesn't choose the rows again.
    if (!m_pDiagnosticsUILogic->GetPrlVersion().isEmpty())
        offerRow(RowPrl);
    offerRow(RowCarriers);
    offerRow(RowEsn);
    if (m_pDiagnosticsUILogic->IsPesn()) {
        offerRow(RowMeid);
        // Set even if the settings keep the MEID row hidden, since the flag also decides whether
        // the ESN row is labelled as a pseudo ESN.
        m_bPesn = true;
    }
}

void DiagnosticsCdmaUI::offerRow(int row)
{
    PrintCDMAList(QLatin1String(kCdmaRows[row].settingLabel), QLatin1String(kCdmaRows[row].key));
}

void DiagnosticsCdmaUI::PrintCDMAList(QString label, QString key)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_plistCdma)
        return;
    const QString show = m_pHashSetting ? m_pHashSetting->value(label) : QString();
    // A missing setting gives an empty text and so hides the row. "TRUE" switches it on, and so
    // does "true" with spaces around it.
    if (show.contains(QLatin1String("true"), Qt::CaseInsensitive))
        m_plistCdma->append(key);
}

QString DiagnosticsCdmaUI::getLabelValue(QString key)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsUILogic)
        return tr(QLatin1String(DiagnosticsCommon::kUnknownKey));

    // The key is turned into an index so that the compiler can switch on it. A key outside the
    // table becomes RowCount and ends in the default case with the unknown text.
    switch (rowIndex(key)) {
    case RowSimMessages:
        // The argument selects the store: 1 serves the card row here and 2 the device row below.
        return m_pDiagnosticsUILogic->GetMessageCount(1);
    case RowSimContacts:
        return m_pDiagnosticsUILogic->GetContactCountinSim();
    case RowDeviceMessages:
        return m_pDiagnosticsUILogic->GetMessageCount(2);
    case RowDeviceContacts:
        return m_pDiagnosticsUILogic->GetContactCountinDevice();
    case RowImsi:
        return m_pDiagnosticsUILogic->GetIMSINumber();
    case RowFirmware:
        return m_pDiagnosticsUILogic->GetFirmwareVersion();
    case RowHardware:
        return m_pDiagnosticsUILogic->GetHardwareVersion();
    case RowVoltage:
        return m_pDiagnosticsUILogic->GetVoltage();
    case RowPrl:
        return m_pDiagnosticsUILogic->GetPrlVersion();
    case RowCarriers: {
        const QString carriers = m_pDiagnosticsUILogic->GetMulticarrier();
        // An empty answer gets a text of its own here, before getLabelValuebyName would replace it
        // with the general unknown text.
        return carriers.isEmpty() ? tr(QStringLiteral("IDS_CARRIERS_NUM_NA")) : carriers;
    }
    case RowEsn:
        return m_pDiagnosticsUILogic->GetEsn();
    case RowMeid:
        return m_pDiagnosticsUILogic->GetMeid();
    default:
        return tr(QLatin1String(DiagnosticsCommon::kUnknownKey));
    }
}

// The text that dialog, refresh and export all use for a row, so redaction and the unknown text
// are the same in each of them.
QString DiagnosticsCdmaUI::getLabelValuebyName(QString key)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    const QString value = getLabelValue(key);
    if (value.isEmpty())
        return tr(QLatin1String(DiagnosticsCommon::kUnknownKey));
    const int row = rowIndex(key);
    // The range test has to come before coversRow because it guards the table access. The unknown
    // text is left as it is: hiding it would look as though the device had given a value.
    if (m_bRedact && row < RowCount && DiagnosticsRedaction::coversRow(QLatin1String(kCdmaRows[row].settingLabel)) &&
        value != tr(QLatin1String(DiagnosticsCommon::kUnknownKey)))
        return DiagnosticsRedaction::hide(value);
    return value;
}

// Changes only the name labels on screen. The keys and object names stay, so later lookups still
// work, and the export picks up the new wording because it reads these labels.
void DiagnosticsCdmaUI::changeSimString()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    relabelCardRow(QLatin1String(kCdmaRows[RowSimMessages].key));
    relabelCardRow(QLatin1String(kCdmaRows[RowSimContacts].key));
    if (m_bPesn) {
        const QString esnKey = QLatin1String(kCdmaRows[RowEsn].key);
        QLabel* esnLabel = findDialogLabel(DiagnosticsCommon::nameLabelObjectName(esnKey));
        if (esnLabel)
            esnLabel->setText(tr(QStringLiteral("IDS_MAINFRM_PESN")));
    }
}

void DiagnosticsCdmaUI::relabelCardRow(const QString& key)
{
    // Finds nothing when the row was not listed, for example the card rows while roaming, and then
    // there is nothing to relabel.
    QLabel* label = findDialogLabel(DiagnosticsCommon::nameLabelObjectName(key));
    if (!label)
        return;
    QString text = label->text();
    // Works on the translated text: "Messages in SIM/USIM" becomes "Messages in UIM", while a
    // translation without that exact part stays unchanged. A second run changes nothing, as the
    // result no longer contains the search text.
    text.replace(QLatin1String("SIM/USIM"), QLatin1String("UIM"), Qt::CaseSensitive);
    label->setText(text);
}

QLabel* DiagnosticsCdmaUI::findDialogLabel(const QString& objectName) const
{
    if (!m_pdialogCdmaDiagnostics)
        return nullptr;
    // Searches all levels below the dialog's widget, so it doesn't matter that the labels sit
    // inside the frame.
    return m_pdialogCdmaDiagnostics->findChild<QLabel*>(objectName);
}

// The one walk over the export's rows, for the text file and the machine-readable report alike. The
// labels are the dialog's own (relabelled for a UIM card and a pseudo ESN), as the text export has them.
void DiagnosticsCdmaUI::writeReport(DiagnosticsExportFile* file, DiagnosticsReport* report)
{
    const QString unknown = report ? tr(QLatin1String(DiagnosticsCommon::kUnknownKey)) : QString();
    if (report)
        report->beginUntitledSection();
    const QList<QString> keys = *m_plistCdma;
    for (const QString& key : keys) {
        // Must come before the row's value is read. Otherwise a reason left by an earlier row
        // could be reported for this one.
        if (report && m_pDiagnosticsUILogic)
            m_pDiagnosticsUILogic->takeUnknownReason(); // what earlier rows left behind
        DiagnosticsReportRow row;
        row.strValue = getLabelValuebyName(key);
        const QLabel* nameLabel = findDialogLabel(DiagnosticsCommon::nameLabelObjectName(key));
        row.strLabel = nameLabel ? nameLabel->text() : tr(key);
        if (file) {
            file->writeLine(row.strLabel + QLatin1Char(' ') + row.strValue);
            // An empty line separates the rows in the text file.
            file->writeLine(QString());
        }
        if (!report)
            continue;
        const int index = rowIndex(key);
        // The report carries the untranslated name and the key beside the translated label, so a
        // program can recognise a row in any language.
        row.strName = index < RowCount ? QLatin1String(kCdmaRows[index].settingLabel) : key;
        row.strKey = key;
        // Unknown is recognised by comparing with the translated text, as getLabelValuebyName
        // returns nothing but a string.
        row.bUnknown = row.strValue == unknown;
        // Repeats the conditions under which getLabelValuebyName hides a value; a change to one
        // must be made to the other, or the mark would no longer match the value.
        row.bRedacted = m_bRedact && !row.bUnknown && DiagnosticsRedaction::coversRow(row.strName);
        if (row.bUnknown && m_pDiagnosticsUILogic)
            row.iReason = m_pDiagnosticsUILogic->takeUnknownReason();
        report->addRow(row);
    }
}

// Takes effect with the next read or save. Values already on screen keep their form until they are
// refreshed.
void DiagnosticsCdmaUI::setReportOptions(bool json, bool redact)
{
    m_bJsonReport = json;
    m_bRedact = redact;
}

// Gives an empty object when no dialog is open, because the rows and their labels belong to an
// open dialog. It returns JSON whatever the save format is set to.
QJsonObject DiagnosticsCdmaUI::readReport()
{
    if (!m_plistCdma || !m_pdialogCdmaDiagnostics)
        return QJsonObject();
    DiagnosticsReport report(DiagnosticsReport::Dialog::Cdma, m_bRedact);
    writeReport(nullptr, &report);
    return report.toJson();
}

// Returns 0, kResultMissing or kResultFileError. It reports success to the user itself but leaves
// a failure message to the caller, so each save ends in one message.
int DiagnosticsCdmaUI::saveFile(QString path)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_plistCdma || !m_pdialogCdmaDiagnostics) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: m_plistCdma/ m_pdialogCdmaDiagnostics is null");
        return DiagnosticsCommon::kResultMissing;
    }

    DiagnosticsExportFile file(path);
    if (!file.open()) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Error in opening file");
        return DiagnosticsCommon::kResultFileError;
    }

    if (m_bJsonReport) {
        DiagnosticsReport report(DiagnosticsReport::Dialog::Cdma, m_bRedact);
        // The report is completed in memory first and reaches the file as one text, unlike the
        // plain export, which writes row by row.
        writeReport(nullptr, &report);
        file.writeLine(report.toText());
    } else {
        writeReport(&file, nullptr);
    }

    // A write that failed part-way (a full disk) must not be reported as a saved report.
    if (!file.commit()) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Error in writing file");
        return DiagnosticsCommon::kResultFileError;
    }
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: file writing success");
    showExportMessage(true);
    return 0;
}

void DiagnosticsCdmaUI::showExportMessage(bool success)
{
    const QString caption = success ? tr(QStringLiteral("IDS_PROMPT_CAPTION")) : tr(QStringLiteral("IDS_ERROR_CAPTION"));
    const QString text = success ? tr(QStringLiteral("IDS_EXPORTSUCCESS_PROMPT")) : tr(QStringLiteral("IDS_EXPORTFAILURE_PROMPT"));
    DiagnosticsCommon::showExportMessage(m_pdialogCdmaDiagnostics, caption, text);
}

// Clears the pointers and deletes nothing. A new member that points into the dialog has to be
// cleared here as well, or it would dangle once the dialog closes.
void DiagnosticsCdmaUI::forgetDialog()
{
    m_pExtendDialog = nullptr;
    m_pdialogCdmaDiagnostics = nullptr;
    m_pvboxLayoutCdmaMain = nullptr;
    m_phboxLayoutCdmaTop = nullptr;
    m_phboxLayoutCdmaBottom = nullptr;
    m_pframeCdmaDiag = nullptr;
    m_ppushButtonCdmaSave = nullptr;
    m_ppushButtonCdmaCancel = nullptr;
    m_ppushButtonCdmaRefresh = nullptr;
    m_pLiveUpdate = nullptr;
}

void DiagnosticsCdmaUI::closeEarlierDialog()
{
    DiagnosticsCommon::closeEarlierFrame(this, &DiagnosticsCdmaUI::m_pExtendDialog);
}

void DiagnosticsCdmaUI::discardUnfinishedDialog()
{
    // The pointer is kept aside because forgetDialog clears the member. Clearing first means that
    // anything triggered by the deletion finds no half-deleted widgets. If the build failed before
    // the frame existed, this deletes null, which does nothing.
    ExtendDialog* unfinished = m_pExtendDialog;
    forgetDialog();
    delete unfinished;
}

void DiagnosticsCdmaUI::onCancelClicked()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (m_pExtendDialog)
        m_pExtendDialog->close();
}

void DiagnosticsCdmaUI::onSaveClicked()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // Notify closes the dialog and destroys this object, possibly while the question is open: the
    // export is then abandoned and nothing is written.
    QPointer<DiagnosticsCdmaUI> self(this);
    const QString path = DiagnosticsSaveDialog::getSaveFileName(m_pdialogCdmaDiagnostics);
    // The object itself is tested first, since no member may be touched once it is gone. A null
    // path means the user chose no file.
    if (self.isNull() || path.isNull())
        return;
    if (saveFile(path) != 0)
        showExportMessage(false);
}

void DiagnosticsCdmaUI::onRefreshClicked()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_plistCdma || !m_pdialogCdmaDiagnostics) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: cdma list or dialog is null");
        return;
    }
    const DiagnosticsBusyCursor busy;
    refreshValues(false);
}

// Updates the value labels in place and leaves the name labels alone, so the UIM and pseudo ESN
// wording survives. The caller must have checked that the list exists. With live false, a text
// that is selected is replaced too.
void DiagnosticsCdmaUI::refreshValues(bool live)
{
    const QList<QString> keys = *m_plistCdma;
    for (const QString& key : keys) {
        QLabel* valueLabel = findDialogLabel(DiagnosticsCommon::valueLabelObjectName(key));
        if (!valueLabel)
            continue;
        const QString value = getLabelValuebyName(key);
        // A new text would drop the part a person selected to copy: that row waits until it is let go.
        if (!live || !valueLabel->hasSelectedText())
            valueLabel->setText(value);
    }
}

void DiagnosticsCdmaUI::onLiveUpdate()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_plistCdma || !m_pdialogCdmaDiagnostics)
        return;
    // The same reads as Refresh, every few seconds: their lines would bury the rest of the log.
    const DiagnosticsLog::Quiet quiet;
    refreshValues(true);
}

// Adds the timed refresh and its Pause button. A period of 0 or less means no live update, and the
// pointer then stays null.
void DiagnosticsCdmaUI::attachLiveUpdate()
{
    m_pLiveUpdate = nullptr;
    const int period = DiagnosticsLiveUpdate::periodFromSettings(m_pHashSetting, kSourcePath);
    if (period <= 0 || !m_pdialogCdmaDiagnostics || !m_phboxLayoutCdmaBottom)
        return;
    m_pLiveUpdate = new DiagnosticsLiveUpdate(period, m_pdialogCdmaDiagnostics,
                                              QStringLiteral("DiagnosticsUIPlugin_pushButtonCdmaPause"));
    // Position 0 puts Pause to the left of the other buttons; the spacing at position 1 then falls
    // between it and the next one.
    m_phboxLayoutCdmaBottom->insertWidget(0, m_pLiveUpdate->pauseButton());
    m_phboxLayoutCdmaBottom->insertSpacing(1, kButtonSpacing);
    // Passing this object as the context ends the connection when it is destroyed, so the captured
    // pointer is not used afterwards.
    connect(m_pLiveUpdate, &DiagnosticsLiveUpdate::due, this, [this]() { onLiveUpdate(); });
}

void DiagnosticsCdmaUI::onDlgClose()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The sender is compared with the current frame, so that a close signal from an earlier dialog
    // doesn't clear the pointers of the one now open.
    if (DiagnosticsCommon::releaseClosedFrame(sender(), m_pExtendDialog))
        forgetDialog();
}
