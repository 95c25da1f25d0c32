// The plugin object the host loads: host interfaces and lifecycle, and the tabbed network
// diagnostics dialog for WCDMA, TD-SCDMA and LTE devices (building, values, refresh, export).
#include "DiagnosticsUIPlugin.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DiagnosticsBusyCursor.h"
#include "DiagnosticsCdmaUI.h"
#include "DiagnosticsCommon.h"
#include "DiagnosticsConfigParse.h"
#include "DiagnosticsDialogFit.h"
#include "DiagnosticsExportFile.h"
#include "DiagnosticsLiveUpdate.h"
#include "DiagnosticsLoadPass.h"
#include "DiagnosticsLog.h"
#include "DiagnosticsPageScroll.h"
#include "DiagnosticsRadioText.h"
#include "DiagnosticsRedaction.h"
#include "DiagnosticsReport.h"
#include "DiagnosticsSaveDialog.h"
#include "DiagnosticsSignalPlot.h"
#include "DiagnosticsSignalReader.h"
#include "DiagnosticsUILogic.h"
#include "DiagnosticsValueLabel.h"
#include "host/Change.h"
#include "host/CommonUtils.h"
#include "host/ExtendDialog.h"

static const char kSourcePath[] = "../../src/DiagnosisPlugin/DiagnosticsUIPlugin";

namespace
{
// The one code Notify() acts on; with a different code it logs the call and returns 0 without
// touching a dialog.
const unsigned int kNotifyCloseDialog = 4100;
// These two numbers fill the %d of the "Arg is NULL" log lines in onTabChange() and
// reloadCurrentPage(). They are plain constants, so they stay the same when code is added or
// moved.
const int kSourceLineTabChange = 529;
const int kSourceLineRefresh = 1174;

// The frame's fixed size and what fits the tabs and the button row inside it.
const int kFrameWidth = 500;
const int kFrameHeight = 426;
// Both limits sit inside the fixed frame: 500 - 490 leaves 10 pixels beside the tabs, and 426 -
// 365 leaves 61 pixels of height for the button row and margins. Change the frame size and these
// together.
const int kTabsMaxWidth = 490;
const int kTabsMaxHeight = 365;
const int kNameLabelWidth = 230;
const int kButtonSpacing = 26;
const int kButtonRowRightMargin = 15;

// The tab's configured name, not its title. It selects getNetSetTabItemValue(), makes loadRow()
// rebuild the page's layout for the current network, and keeps onTabChange() from marking the page
// as loaded.
const char kNetworkStatusTab[] = "Network status";
const char* const kRadioTab = DiagnosticsRadioText::kTabName;
// What GetPinStatus() may return, with the English text shown when the host's translation of that
// key is empty. Without the fallback the row would end up as Unknown, since getValueLabelVal()
// replaces an empty value.
const char kPinNotInitializedKey[] = "IDS_LANG_PIN_NOT_INITIALIZED";
const char kPinNotInitializedText[] = "the PIN doesn't Initialized";
const char kSimPromptKey[] = "simmsgprompt";
// Used in two ways by applyDeviceCustomization(): as the wording that means the device needs no
// change, and as the part of the row labels that gets replaced when it does.
const char kSimWording[] = "SIM/USIM";

// Builds the object name that ties a configured tab to its page, so "Device" gives
// "DiagnosticsUIPlugin_DeviceTab". Creation, loading, Refresh and tab switching all find the page
// through this name; a page named in another way would not be found by them. Two tabs with the
// same configured name share one object name, and a search then yields the first page.
QString pageName(const QString& tabName)
{
    return QStringLiteral("DiagnosticsUIPlugin_") + tabName + QStringLiteral("Tab");
}

// Rows that only mean something on one kind of network: the registration rows outside LTE,
// the LTE measurements on LTE.
const char* const kRowsOffLte[] = {"CS network registration", "PS network registration"};
// Both row lists are matched against TabItem::strName, the configured name, so translating a row's
// label does not affect them. nameLabels() turns the same lists into label object names for the
// dialog's size fitting.
const char* const kRowsOnLteOnly[] = {"RSRP", "RSRQ", "PCI"};

// N is deduced from the array, so a row can be added to one of the lists without a count to keep
// in step. The comparison is exact and case-sensitive: "rsrp" would not match "RSRP".
template <size_t N>
bool isOneOf(const QString& itemName, const char* const (&names)[N])
{
    for (const char* name : names) {
        if (itemName == QLatin1String(name))
            return true;
    }
    return false;
}

// True means leave the row out. With lte false, "RSRP" gives true and "PS network registration"
// gives false; with lte true it is the other way round. "Cell ID" is in neither list and stays in
// both cases. setNewLayout() and writeReport() both ask here, which keeps the page and the export
// in agreement about the rows.
bool isRowForOtherNetwork(const QString& itemName, bool lte)
{
    return lte ? isOneOf(itemName, kRowsOffLte) : isOneOf(itemName, kRowsOnLteOnly);
}

// The name labels of the rows each kind of network leaves out, for fitting the dialog to either.
template <size_t N>
QStringList nameLabels(const char* const (&names)[N])
{
    QStringList labels;
    for (const char* name : names)
        labels << DiagnosticsCommon::nameLabelObjectName(QLatin1String(name));
    return labels;
}

// Gives one Refresh or one first load of a page its pass, and puts back whatever was there before.
class LoadPassScope
{
public:
    // m_pOuter takes the slot's old content in the initializer list, before the body overwrites
    // the slot. The pass is a member of this object, so the slot's pointer is valid just as long
    // as the scope lives. While it is set, findLabel(), findPage() and setNewLayout() use what the
    // pass remembers.
    LoadPassScope(DiagnosticsLoadPass** slot, QWidget* root) : m_ppSlot(slot), m_pOuter(*slot), m_pass(root)
    {
        *m_ppSlot = &m_pass;
    }
    // The destructor's body runs before m_pass is destroyed, so the slot is off the pass by the
    // time the pass is gone. With nested scopes the inner one puts back the outer one's pass; the
    // outermost puts back what it found, normally null.
    ~LoadPassScope() { *m_ppSlot = m_pOuter; }
    // A copy would leave the slot pointing at the first object's pass and would write the old
    // pointer back a second time, at whatever moment the copy ended.
    LoadPassScope(const LoadPassScope&) = delete;
    LoadPassScope& operator=(const LoadPassScope&) = delete;

private:
    DiagnosticsLoadPass** m_ppSlot;
    DiagnosticsLoadPass* m_pOuter;
    DiagnosticsLoadPass m_pass;
};
}

// Qt 4 hosts check this text before loading a plugin; it names the Qt and processor built for. Qt 6's
// loader reads the metadata alone, so a Qt 6 build exports nothing more than that.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#if defined(__x86_64__)
#define DIAG_BUILD_ARCH "x86_64"
#elif defined(__i386__)
// These macros must stay string literals: the verification text below is put together by joining
// adjacent literals, which does not work with a variable.
#define DIAG_BUILD_ARCH "i386"
#else
#error "The plugin is built for x86_64 or i386 only"
#endif

#ifdef QT_NO_DEBUG
#define DIAG_BUILD_DEBUG "false"
#else
#define DIAG_BUILD_DEBUG "true"
#endif

// C linkage keeps the exported name unmangled, which is the name the Qt 4 loader looks up. The
// text lies in one static array, beginning with the pattern line, so that it can also be found by
// scanning the library file. The field names, their order and the line breaks are the format the
// loader parses.
extern "C" Q_DECL_EXPORT const char* qt_plugin_query_verification_data()
{
    static const char verificationData[] = "pattern=QT_PLUGIN_VERIFICATION_DATA\n"
                                           "version=" QT_VERSION_STR "\n"
                                           "debug=" DIAG_BUILD_DEBUG "\n"
                                           "buildkey=" DIAG_BUILD_ARCH " linux g++-4 full-config";
    return verificationData;
}
#endif

// Takes no reference to the logic or configuration objects; Init() does that, so ShowWindow()
// returns false until Init() has run. The device counts as present until a DeviceUnavailable event
// says otherwise, so a dialog opened before an event arrives does query it.
DiagnosticsUIPlugin::DiagnosticsUIPlugin()
    : QObject(nullptr),
      m_pDiagnosticsUILogic(nullptr),
      m_pDiagnosticsConfigParse(nullptr),
      m_pDiagnosticsCdmaUI(nullptr),
      m_bDeviceAvailable(true),
      m_pdialogDiagnostics(nullptr),
      m_pwidgetDiagnostic(nullptr),
      m_pvboxLayoutMain(nullptr),
      m_phboxLayoutTop(nullptr),
      m_phboxLayoutBottom(nullptr),
      m_ptabWidgetDiag(nullptr),
      m_ppushButtonSave(nullptr),
      m_ppushButtonCancel(nullptr),
      m_ppushButtonRefresh(nullptr),
      m_pbTabLoaded(nullptr),
      m_pLoadPass(nullptr),
      m_bJsonReport(false),
      m_bRedact(false),
      m_pstrValueKey(nullptr),
      m_pLiveUpdate(nullptr),
      m_pSignalPlot(nullptr),
      m_bLiveMovesMinus(true)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
}

DiagnosticsUIPlugin::~DiagnosticsUIPlugin()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The host may already have called OnDestroy(), which runs the same destroy(). Each step there
    // checks its pointer and clears it, so a second run releases nothing twice.
    destroy();
    forgetDialogWidgets();
}

// ---- Host operations ----

void DiagnosticsUIPlugin::Release()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
}

int DiagnosticsUIPlugin::GetLastError()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return 0;
}

void DiagnosticsUIPlugin::OnDestroy()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    destroy();
}

void DiagnosticsUIPlugin::UnSDKRegisterEvent()
{
    // Untimed log lines have a format with two %s where the timed ones have three; mixing the two
    // calls and formats would leave the arguments out of step with the text.
    DiagnosticsLog::writeUntimed(kSourcePath, __func__, "%s: %s called");
    // Asked afresh, not through the stored reference: OnDestroy may already have dropped it.
    DiagnosticsUILogic* logic = DiagnosticsUILogic::GetInstance();
    if (logic) {
        // Unregistering comes first because it needs the object: once the reference is released,
        // this pointer must no longer be used.
        logic->UnRegisterDevice();
        // The reference taken here is released here; the host's teardown must leave nothing alive.
        DiagnosticsUILogic::Destroy();
    }
    DiagnosticsLog::writeUntimed(kSourcePath, __func__, "%s: %s exit");
}

// Returns 1 once both the logic and the configuration object are at hand and the device events are
// wired up, and 0 if either is missing. On 0 nothing has been registered with the device.
int DiagnosticsUIPlugin::Init()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsUILogic || !m_pDiagnosticsConfigParse) {
        m_pDiagnosticsUILogic = DiagnosticsUILogic::GetInstance();
        m_pDiagnosticsConfigParse = DiagnosticsConfigParse::GetInstance();
    }
    if (!m_pDiagnosticsUILogic || !m_pDiagnosticsConfigParse)
        return 0;
    // SetRedaction() may have been called before there was a logic object to tell, so the stored
    // choice is passed on here. It comes before the registration, so that log lines written from
    // then on already follow it.
    m_pDiagnosticsUILogic->setLogHidesIdentifiers(m_bRedact);
    m_pDiagnosticsUILogic->RegisterWithDevice();
    // Device events are raised on the library's thread; the automatic connection queues them here.
    connect(m_pDiagnosticsUILogic, &DiagnosticsUILogic::DeviceAvailable, this,
            &DiagnosticsUIPlugin::onDeviceAvailable, Qt::AutoConnection);
    connect(m_pDiagnosticsUILogic, &DiagnosticsUILogic::DeviceUnavailable, this,
            &DiagnosticsUIPlugin::onDeviceUnavailable, Qt::AutoConnection);
    return 1;
}

int DiagnosticsUIPlugin::GetPluginType()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return 0;
}

QString DiagnosticsUIPlugin::GetCLSID()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return QString();
}

int DiagnosticsUIPlugin::GetVersion()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return 0;
}

QString DiagnosticsUIPlugin::GetPluginName()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return QStringLiteral("DiagnosticsUIPlugin");
}

bool DiagnosticsUIPlugin::IsAllowRelease()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return false;
}

// Offers no further interfaces: it returns 0 whatever id is asked for and leaves *ppObject as the
// caller set it, so a caller must not read the pointer after the call without having initialised
// it.
int DiagnosticsUIPlugin::QueryInterface(int iid, QObject** ppObject)
{
    Q_UNUSED(iid);
    Q_UNUSED(ppObject);
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return 0;
}

bool DiagnosticsUIPlugin::ShowWindow(QWidget* parent, QRect& rect)
{
    Q_UNUSED(rect);
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsUILogic)
        return false;
    // Only the exact text "CDMA" leads to the separate CDMA dialog. Any other answer, an empty one
    // included, opens the tabbed dialog.
    const QString deviceType = m_pDiagnosticsUILogic->GetDeviceType();
    if (deviceType == QLatin1String("CDMA")) {
        if (!m_pDiagnosticsCdmaUI)
            m_pDiagnosticsCdmaUI = DiagnosticsCdmaUI::CreateInstance();
        if (!m_pDiagnosticsCdmaUI)
            return false;
        // Passed on at each opening, because the CDMA object may have been created after
        // SetReportFormat() or SetRedaction() was called and would otherwise keep its own
        // defaults.
        m_pDiagnosticsCdmaUI->setReportOptions(m_bJsonReport, m_bRedact);
        return m_pDiagnosticsCdmaUI->ShowCdmaDiagWidget(parent);
    }
    return createWcdmaDialog(parent);
}

int DiagnosticsUIPlugin::DoModal()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return 0;
}

void DiagnosticsUIPlugin::Hide()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
}

void DiagnosticsUIPlugin::FitSize(QRect& rect)
{
    Q_UNUSED(rect);
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
}

bool DiagnosticsUIPlugin::IsReady()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return false;
}

// Reports whether a language was named, without storing it or retranslating an open dialog. Texts
// go through tr() when they are built, so an open dialog keeps its titles and labels until it is
// opened again.
bool DiagnosticsUIPlugin::ChangeLang(const QString& lang)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    return !lang.isEmpty();
}

int DiagnosticsUIPlugin::Notify(unsigned int code, unsigned int param1, unsigned int param2)
{
    Q_UNUSED(param1);
    Q_UNUSED(param2);
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (code != kNotifyCloseDialog)
        return 0;
    // Closing emits dlgCloseEvent(); onDlgClose then deletes the frame and drops the reference.
    if (m_pdialogDiagnostics)
        m_pdialogDiagnostics->close();
    // The CDMA dialog is closed while its object still exists, and only then is the reference
    // released and the pointer cleared. The next ShowWindow() for a CDMA device sees the null
    // pointer and creates the object again. An object whose dialog is not visible is left for
    // destroy().
    if (m_pDiagnosticsCdmaUI && m_pDiagnosticsCdmaUI->visible()) {
        m_pDiagnosticsCdmaUI->CloseCdmaDiagWidget();
        DiagnosticsCdmaUI::DestroyInstance();
        m_pDiagnosticsCdmaUI = nullptr;
    }
    return 0;
}

// Accepts exactly "text" or "json", in lower case. For anything else it returns false and the
// format chosen earlier stays in force. The choice decides what the Save button writes;
// ReadReport() gives JSON in either case for the network dialog.
bool DiagnosticsUIPlugin::SetReportFormat(const QString& format)
{
    if (format != QLatin1String("text") && format != QLatin1String("json"))
        return false;
    m_bJsonReport = format == QLatin1String("json");
    if (m_pDiagnosticsCdmaUI)
        m_pDiagnosticsCdmaUI->setReportOptions(m_bJsonReport, m_bRedact);
    return true;
}

// Redaction acts in three places: this object's values and reports, the logic object's log lines,
// and the CDMA dialog. Whichever of the other two does not exist yet gets the setting later, from
// Init() or ShowWindow(). Values already on screen keep their text until their row is loaded
// again.
void DiagnosticsUIPlugin::SetRedaction(bool redact)
{
    m_bRedact = redact;
    if (m_pDiagnosticsUILogic)
        m_pDiagnosticsUILogic->setLogHidesIdentifiers(redact);
    if (m_pDiagnosticsCdmaUI)
        m_pDiagnosticsCdmaUI->setReportOptions(m_bJsonReport, m_bRedact);
}

// A visible CDMA dialog answers first. Otherwise the network dialog must be open, since the tab
// widget pointer is null without one, and an empty object is the answer when it is not. The values
// are queried anew during the call, so it takes as long as the device needs to answer.
QJsonObject DiagnosticsUIPlugin::ReadReport()
{
    if (m_pDiagnosticsCdmaUI && m_pDiagnosticsCdmaUI->visible())
        return m_pDiagnosticsCdmaUI->readReport();
    if (!m_pDiagnosticsConfigParse || !m_ptabWidgetDiag || !m_pDiagnosticsConfigParse->GetTabInformation())
        return QJsonObject();
    DiagnosticsReport report(DiagnosticsReport::Dialog::Network, m_bRedact);
    writeReport(*m_pDiagnosticsConfigParse->GetTabInformation(), nullptr, &report);
    return report.toJson();
}

// Callers pass the key as a QString: a bare string literal would pick the tr() that Q_OBJECT
// declares, which asks Qt's own translators instead of the host.
QString DiagnosticsUIPlugin::tr(QString key)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The second argument is the plugin's name in the host's translations, not a fallback text. A
    // key without a translation may therefore give an empty text, which the PIN row has to allow
    // for.
    return Change::tr(key, QStringLiteral("DiagnosisPlugin"));
}

// Releases the references held by this object and the loaded flags, but no widgets: those belong
// to the dialog frame. Slots of a dialog that is still open then find null pointers and return
// early; onTabChange(), for one, stops at the missing flags. Each pointer is cleared right after
// its release, so calling this again does nothing.
void DiagnosticsUIPlugin::destroy()
{
    if (m_pDiagnosticsUILogic) {
        DiagnosticsUILogic::Destroy();
        m_pDiagnosticsUILogic = nullptr;
    }
    if (m_pDiagnosticsConfigParse) {
        DiagnosticsConfigParse::DestroyInstance();
        m_pDiagnosticsConfigParse = nullptr;
    }
    if (m_pDiagnosticsCdmaUI) {
        DiagnosticsCdmaUI::DestroyInstance();
        m_pDiagnosticsCdmaUI = nullptr;
    }
    delete[] m_pbTabLoaded;
    m_pbTabLoaded = nullptr;
}

// ---- Dialog construction ----

bool DiagnosticsUIPlugin::createWcdmaDialog(QWidget* parent)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // Must run before the members are cleared below, as it finds the earlier frame through
    // m_pdialogDiagnostics. Clearing first would leave that dialog open with its slots still
    // connected to this object.
    closeEarlierDialog();
    const DiagnosticsBusyCursor busy;
    m_pdialogDiagnostics = nullptr;
    m_ppushButtonRefresh = nullptr;
    m_ppushButtonCancel = nullptr;
    m_phboxLayoutBottom = nullptr;
    m_phboxLayoutTop = nullptr;
    m_pvboxLayoutMain = nullptr;
    m_ppushButtonSave = nullptr;
    m_pLiveUpdate = nullptr;
    m_pSignalPlot = nullptr;
    // The first page is loaded while the dialog is built, with the minus sign moved for
    // right-to-left layouts, so live updates begin with the same form.
    m_bLiveMovesMinus = true;
    // The CDMA dialog reference stays: Notify must still close that dialog, and destroy() release it.
    m_statusBarLookup = DiagnosticsUILogic::StatusBarLookup();

    if (createDiagWidget(parent) != DiagnosticsCommon::kResultOk) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Creation of dialog is failed");
        return false;
    }
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Creation of dialog is successful");
    // Has to follow createDiagWidget(): it puts the Pause button into the bottom row, which
    // createLayout() makes as the last step, and adds the history page behind the configured ones
    // so that their indices do not shift.
    attachLiveUpdate();
    m_pdialogDiagnostics->setWindowTitle(tr(QStringLiteral("IDS_PLUGIN_NAME")));
    m_pdialogDiagnostics->setWindowModality(Qt::WindowModal);
    m_pdialogDiagnostics->setFixedSize(kFrameWidth, kFrameHeight);
    DiagnosticsValueLabel::offerKeyboard(m_pdialogDiagnostics);
    DiagnosticsDialogFit::watchTabs(m_pdialogDiagnostics, m_ptabWidgetDiag,
                                    {nameLabels(kRowsOffLte), nameLabels(kRowsOnLteOnly)});
    m_pdialogDiagnostics->show();
    CommonUtils::MoveCentre(m_pdialogDiagnostics);
    m_pdialogDiagnostics->setAttribute(Qt::WA_DeleteOnClose);
    return true;
}

// Builds the dialog from the frame inwards: tabs and their rows, the device's SIM wording, the
// buttons, and finally the layout. The first step that fails ends the work with an error code. The
// widgets made so far are children of the frame or of the main widget, so they are freed together
// with the frame.
int DiagnosticsUIPlugin::createDiagWidget(QWidget* parent)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsConfigParse) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Config instance is null");
        return DiagnosticsCommon::kResultMissing;
    }
    m_pdialogDiagnostics = new ExtendDialog(parent, Qt::WindowCloseButtonHint, WIDGET_TYPE_DIALOG);
    if (!m_pdialogDiagnostics) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Memory Allocation Failed for main dialog");
        return DiagnosticsCommon::kResultMissing;
    }
    DiagnosticsCommon::watchFrame(this, m_pdialogDiagnostics, &DiagnosticsUIPlugin::m_pdialogDiagnostics,
                                  &DiagnosticsUIPlugin::forgetDialogWidgets);
    // This widget is the root for label searches: findLabel() is called with it, and each load
    // pass is created on it. Pages and labels have to be somewhere below it to be found.
    m_pwidgetDiagnostic = new QWidget(m_pdialogDiagnostics);
    m_pdialogDiagnostics->AddMainWidget(m_pwidgetDiagnostic);
    m_ptabWidgetDiag = new QTabWidget(m_pwidgetDiagnostic);
    m_ppushButtonCancel = new QPushButton(m_pwidgetDiagnostic);
    m_ppushButtonRefresh = new QPushButton(m_pwidgetDiagnostic);
    if (!m_pwidgetDiagnostic || !m_ptabWidgetDiag || !m_ppushButtonCancel || !m_ppushButtonRefresh) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Memory Allocation Failed");
        return DiagnosticsCommon::kResultMissing;
    }
    m_pwidgetDiagnostic->setObjectName(QStringLiteral("DiagnosticsUIPlugin_widgetDiagnostic"));
    m_ptabWidgetDiag->setObjectName(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag"));
    m_ppushButtonCancel->setObjectName(QStringLiteral("DiagnosticsUIPlugin_pushButtonCancel"));
    m_ppushButtonRefresh->setObjectName(QStringLiteral("DiagnosticsUIPlugin_pushButtonRefresh"));
    m_ptabWidgetDiag->setMaximumSize(kTabsMaxWidth, kTabsMaxHeight);

    if (dynamicTabCreation() != DiagnosticsCommon::kResultOk) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: dynamic Tab creation Failed");
        return DiagnosticsCommon::kResultMissing;
    }
    // Comes after the tabs because it changes the titles and labels they created; run earlier, it
    // would find nothing to reword.
    if (applyDeviceCustomization() != DiagnosticsCommon::kResultOk) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Applying Device Customization Failed");
        return DiagnosticsCommon::kResultMissing;
    }

    const QHash<QString, QString>* settings = m_pDiagnosticsConfigParse->GetSettingInformation();
    // The button appears only if the setting is exactly "true". Missing settings or a missing
    // entry give an empty string, hence no button, and createLayout() accepts m_ppushButtonSave
    // being null.
    const QString saveButton = settings ? settings->value(QStringLiteral("SaveButton")) : QString();
    if (saveButton == QLatin1String("true")) {
        m_ppushButtonSave = new QPushButton(m_pwidgetDiagnostic);
        if (!m_ppushButtonSave) {
            DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Creation of Save Button Failed");
            return DiagnosticsCommon::kResultMissing;
        }
        m_ppushButtonSave->setObjectName(QStringLiteral("DiagnosticsUIPlugin_pushButtonSave"));
        m_ppushButtonSave->setText(tr(QStringLiteral("IDS_MAINFRM_SAVE_PROMPT")));
        connect(m_ppushButtonSave, &QPushButton::clicked, this, &DiagnosticsUIPlugin::onButtonSaveClicked);
    }

    m_ppushButtonRefresh->setText(tr(QStringLiteral("IDS_MAINFRM_REFRESH_PROMPT")));
    connect(m_ppushButtonRefresh, &QPushButton::clicked, this, &DiagnosticsUIPlugin::onButtonRefreshClicked);
    m_ppushButtonCancel->setText(tr(QStringLiteral("IDS_MAINFRM_CANCEL_PROMPT")));
    connect(m_ppushButtonCancel, &QPushButton::clicked, this, &DiagnosticsUIPlugin::onButtonCancelClicked);
    connect(m_pdialogDiagnostics, &ExtendDialog::dlgCloseEvent, this, &DiagnosticsUIPlugin::onDlgClose);
    // Connected only now, so that adding the pages above never ran a tab switch.
    connect(m_ptabWidgetDiag, &QTabWidget::currentChanged, this, &DiagnosticsUIPlugin::onTabChange);

    if (createLayout() == DiagnosticsCommon::kResultOk)
        return DiagnosticsCommon::kResultOk;
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Layout creation failed");
    return DiagnosticsCommon::kResultMissing;
}

// Works in two passes over the configuration: first an empty page for each tab that is built, then
// the rows, which createTab() adds to the page it finds by name. At the end the first page is
// loaded. A failure in either pass stops that pass and is returned, which makes createDiagWidget()
// fail.
int DiagnosticsUIPlugin::dynamicTabCreation()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    int result = DiagnosticsCommon::kResultOk;
    if (!m_pDiagnosticsConfigParse) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Config instance is null");
        return DiagnosticsCommon::kResultMissing;
    }
    QList<TabDetails>* tabs = m_pDiagnosticsConfigParse->GetTabInformation();
    if (!tabs) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Memory Allocation Failed");
        return DiagnosticsCommon::kResultMissing;
    }

    // One flag per configured tab; pages already in the tab widget keep their indices in front of
    // the new ones, so they are counted too and no page index can reach past the array.
    const int existingPages = m_ptabWidgetDiag ? m_ptabWidgetDiag->count() : 0;
    // The array of an earlier dialog is freed here, as closing a dialog leaves it allocated. The
    // trailing () sets each new flag to false, meaning not loaded. Hidden tabs are counted as
    // well: with 5 configured tabs of which 3 are shown there are 5 flags, and page indices 0 to 2
    // use the first three.
    delete[] m_pbTabLoaded;
    m_pbTabLoaded = new bool[tabs->count() + existingPages]();

    // The Radio tab only where there is something to show: a host library without the radio functions,
    // or a device that does not even tell its access technology, gets the dialog it always had.
    m_bRadioTab = false;
    for (const TabDetails& tab : qAsConst(*tabs)) {
        if (tab.bShow && tab.strName == QLatin1String(kRadioTab)) {
            // Decided once per dialog, so that the pages and the export agree on the tab through
            // isTabBuilt(). The device is asked only if the configuration shows the tab and the
            // device is present; an event that arrives later does not add or remove the page.
            m_bRadioTab = m_bDeviceAvailable && m_pDiagnosticsUILogic
                          && !m_pDiagnosticsUILogic->GetAccessTechnology().isEmpty();
            break;
        }
    }

    for (const TabDetails& tab : qAsConst(*tabs)) {
        if (!isTabBuilt(tab))
            continue;
        QWidget* page = m_ptabWidgetDiag ? new QWidget(m_ptabWidgetDiag) : nullptr;
        if (!page) {
            result = DiagnosticsCommon::kResultMissing;
            DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: tabWidget is null");
            break;
        }
        page->setObjectName(pageName(tab.strName));
        // A page's index counts the pages added, not the configured tabs. If the second configured
        // tab is hidden, the third one gets index 1. That is why onTabChange() and
        // reloadCurrentPage() match pages to tabs by object name and not by position.
        m_ptabWidgetDiag->addTab(page, tr(tab.strResourceID));
    }

    for (int i = 0; i < tabs->count(); ++i) {
        TabDetails& tab = (*tabs)[i];
        if (!isTabBuilt(tab))
            continue;
        if (createTab(&tab) != DiagnosticsCommon::kResultOk) {
            DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: tab creation failed");
            result = DiagnosticsCommon::kResultMissing;
            break;
        }
    }

    // currentChanged is not connected until later in createDiagWidget(), so nobody else would load
    // the first page. With no page in the tab widget the call logs that and returns.
    onTabChange(0);
    return result;
}

// Fills a page that dynamicTabCreation() has already added with one name and value label per shown
// row. The value labels stay empty here; loadRow() fills them when the page is first shown.
int DiagnosticsUIPlugin::createTab(TabDetails* tab)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_ptabWidgetDiag) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Diag widget is null");
        return DiagnosticsCommon::kResultMissing;
    }
    if (!tab) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Input Parameter has a problem");
        return DiagnosticsCommon::kResultMissing;
    }
    // The search has to go through all levels: addTab() hands the page to the tab widget's inner
    // stack, so it is no longer a direct child.
    QWidget* page = m_ptabWidgetDiag->findChild<QWidget*>(pageName(tab->strName));
    if (!page) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Memory Allocation Failed");
        return DiagnosticsCommon::kResultMissing;
    }
    QFormLayout* layout = new QFormLayout(page);
    // A missing list counts as an error and makes the whole dialog fail, whereas an empty list is
    // accepted and gives a page without rows.
    if (!tab->pItemList) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Input Parameter has a problem");
        delete layout;
        return DiagnosticsCommon::kResultMissing;
    }
    for (const TabItem& item : qAsConst(*tab->pItemList)) {
        if (!item.bShow)
            continue;
        QLabel* nameLabel = new QLabel(page);
        auto* valueLabel = new DiagnosticsValueLabel(page);
        if (!nameLabel || !valueLabel) {
            DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: tabItemNameLabel is null");
            delete layout;
            delete nameLabel;
            delete valueLabel;
            return DiagnosticsCommon::kResultMissing;
        }
        nameLabel->setText(tr(item.strResourceID));
        nameLabel->setFixedWidth(kNameLabelWidth);
        // Both object names come from the configured row name, without the tab's name in them. A
        // row name used on two tabs therefore gives two labels with the same object name, and
        // setNewLayout() has to reckon with that. The names must not depend on the label's text,
        // which is translated and may be reworded.
        nameLabel->setObjectName(DiagnosticsCommon::nameLabelObjectName(item.strName));
        valueLabel->setObjectName(DiagnosticsCommon::valueLabelObjectName(item.strName));
        valueLabel->setWordWrap(true);
        if (tab->strName == QLatin1String(kRadioTab) && DiagnosticsRadioText::isTableRow(item.strName)) {
            // A table takes the page's width under its name.
            valueLabel->showAsTable();
            // The policy belongs to the whole form, so one table row sets it for the other rows of
            // the page too; those wrap only if they do not fit beside their name.
            layout->setRowWrapPolicy(QFormLayout::WrapLongRows);
        }
        layout->addRow(nameLabel, valueLabel);
    }
    // A second tab of the same name finds the first one's page, which keeps its own layout: this
    // one was never installed and nothing else would free it. The labels stay on the page.
    if (page->layout() != layout)
        delete layout;
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: %s Tab creation successful",
                          qPrintable(tab->strName));
    return DiagnosticsCommon::kResultOk;
}

// Replaces the standard SIM wording with the one configured for this device, in the tab's title
// and in two row labels. Object names are left alone, so loading, Refresh and the export still
// find the page and rows under their configured names. Without customization data it returns an
// error and the dialog is not built; data without a wording for SIM is fine.
int DiagnosticsUIPlugin::applyDeviceCustomization()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsConfigParse) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: config instance is NULL");
        return DiagnosticsCommon::kResultMissing;
    }
    const QHash<QString, QString>* customization = m_pDiagnosticsConfigParse->GetDeviceCustomizationInformation();
    if (!customization) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: No customization for Device: ");
        return DiagnosticsCommon::kResultMissing;
    }
    const QString prompt = customization->value(QLatin1String(kSimPromptKey));
    // No wording (none applies to this device, or an empty one) keeps the standard one: an empty
    // title would also match every tab on a tab switch.
    if (prompt == QLatin1String(kSimWording) || prompt.isEmpty()) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: No customization for Device: ");
        return DiagnosticsCommon::kResultOk;
    }
    if (!m_ptabWidgetDiag) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: tab widget is null: ");
        return DiagnosticsCommon::kResultMissing;
    }

    int simTab = 0;
    for (int i = 0; i < m_ptabWidgetDiag->count(); ++i) {
        if (m_ptabWidgetDiag->tabText(i).contains(QLatin1String("sim"), Qt::CaseInsensitive)) {
            simTab = i;
            break;
        }
    }
    m_ptabWidgetDiag->setTabText(simTab, prompt);

    // Only the wording inside the translated label is exchanged: with the prompt "UIM", a label
    // "Messages in SIM/USIM" becomes "Messages in UIM". A translation that does not contain
    // "SIM/USIM" in exactly this spelling stays as it is, and a hidden row has no label to change.
    const char* const simRows[] = {"Messages in SIM/USIM", "Contacts in SIM/USIM"};
    for (const char* row : simRows) {
        const QString labelName = DiagnosticsCommon::nameLabelObjectName(QLatin1String(row));
        QLabel* label = m_ptabWidgetDiag->findChild<QLabel*>(labelName);
        if (label)
            label->setText(label->text().replace(QLatin1String(kSimWording), prompt, Qt::CaseSensitive));
    }
    return DiagnosticsCommon::kResultOk;
}

// Puts the tabs above the button row. Save and Refresh are added only if they exist, while the tab
// widget must have been created before the call. attachLiveUpdate() later inserts its button at
// the front of the bottom row, so it relies on this row being a member.
int DiagnosticsUIPlugin::createLayout()
{
    // cppcheck-suppress publicAllocationError ; the main widget owns its layouts once installed
    m_pvboxLayoutMain = new QVBoxLayout;
    m_phboxLayoutTop = new QHBoxLayout;
    m_phboxLayoutBottom = new QHBoxLayout;
    if (!m_pvboxLayoutMain || !m_phboxLayoutTop || !m_phboxLayoutBottom || !m_pwidgetDiagnostic
        || !m_ppushButtonCancel) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Memory assignment Failed");
        return DiagnosticsCommon::kResultMissing;
    }
    m_pvboxLayoutMain->setObjectName(QStringLiteral("DiagnosticsUIPlugin_vboxLayoutMain"));
    m_phboxLayoutTop->setObjectName(QStringLiteral("DiagnosticsUIPlugin_hboxLayoutTop"));
    m_phboxLayoutBottom->setObjectName(QStringLiteral("DiagnosticsUIPlugin_hboxLayoutBottom"));
    m_pvboxLayoutMain->addLayout(m_phboxLayoutTop, 0);
    m_pvboxLayoutMain->addLayout(m_phboxLayoutBottom, 0);
    // Installing the main layout gives the widget ownership of it and of the two rows nested in
    // it; they need no delete of their own.
    m_pwidgetDiagnostic->setLayout(m_pvboxLayoutMain);

    m_phboxLayoutTop->addWidget(m_ptabWidgetDiag, 0);

    if (m_ppushButtonSave)
        m_phboxLayoutBottom->addWidget(m_ppushButtonSave);
    m_phboxLayoutBottom->addSpacing(kButtonSpacing);
    if (m_ppushButtonRefresh)
        m_phboxLayoutBottom->addWidget(m_ppushButtonRefresh);
    m_phboxLayoutBottom->addSpacing(kButtonSpacing);
    m_phboxLayoutBottom->addWidget(m_ppushButtonCancel);
    m_phboxLayoutBottom->setContentsMargins(0, 0, kButtonRowRightMargin, 0);
    m_phboxLayoutBottom->setAlignment(Qt::AlignRight);

    m_ppushButtonCancel->setFocus();
    return DiagnosticsCommon::kResultOk;
}

// Rebuilds a page's form so that it holds just the rows that fit the current network, and hides
// the labels of the others. The labels are reused, not created anew, so their texts survive.
// Called by loadRow() for each row of the Network status page.
void DiagnosticsUIPlugin::setNewLayout(QWidget* page, QList<TabItem>* items, bool lte)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Enterd");
    if (!page || !m_pwidgetDiagnostic || !items)
        return;
    // Every row of a load asks for this rebuild; unless something changed in between, the layout
    // it would build is the one already installed.
    if (m_pLoadPass && m_pLoadPass->sameAsLastRebuild(page, items, lte)) {
        // The end-of-rebuild log line is written for a skipped rebuild as well, as long as the
        // remembered one ran to its end. On a page with 12 rows there are 12 calls but, if nothing
        // changes, one rebuild.
        if (m_pLoadPass->lastRebuildCompleted())
            DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Leaved");
        return;
    }
    // The labels are children of the page, not of the layout: they outlive it.
    delete page->layout();
    // A widget accepts a new layout only while it has none, so the old one has to be deleted
    // before this line; otherwise the form would not be installed and the rows would stay as they
    // were.
    QFormLayout* layout = new QFormLayout(page);
    bool movedLabel = false;
    for (const TabItem& item : qAsConst(*items)) {
        if (!item.bShow)
            continue;
        QLabel* nameLabel = findLabel(m_pwidgetDiagnostic, DiagnosticsCommon::nameLabelObjectName(item.strName));
        QLabel* valueLabel = findLabel(m_pwidgetDiagnostic, DiagnosticsCommon::valueLabelObjectName(item.strName));
        // A shown row without its labels ends the rebuild at that point, leaving the rows before
        // it laid out and the later ones out of the form. The pass records it as incomplete, so
        // repeated calls in the same load return the same way.
        if (!nameLabel || !valueLabel) {
            if (m_pLoadPass)
                m_pLoadPass->rebuilt(page, items, lte, movedLabel, false);
            return;
        }
        // Leaving the labels out of the new form is not enough: as children of the page they would
        // still be drawn at their old place. They are hidden, and shown again by the lines below
        // when the network changes back.
        if (isRowForOtherNetwork(item.strName, lte)) {
            nameLabel->hide();
            valueLabel->hide();
            continue;
        }
        nameLabel->setVisible(true);
        valueLabel->setVisible(true);
        // A label of the same name found on another page is taken over by this page's layout.
        const bool moves = nameLabel->parent() != page || valueLabel->parent() != page;
        // The parents are compared above before this call, because addRow() makes both labels
        // children of the page; afterwards the move could no longer be detected. A moved label
        // makes the pass's label index out of date, hence the invalidation that follows.
        layout->addRow(nameLabel, valueLabel);
        if (moves && m_pLoadPass)
            m_pLoadPass->labels().invalidate();
        movedLabel = movedLabel || moves;
    }
    if (m_pLoadPass)
        m_pLoadPass->rebuilt(page, items, lte, movedLabel, true);
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Leaved");
}

// ---- Item values ----

QString DiagnosticsUIPlugin::unknownText()
{
    return tr(QLatin1String(DiagnosticsCommon::kUnknownKey));
}

// The one place where a row's text is obtained, for the page and the export alike. The configured
// tab name picks the getter, and the getter matches the configured row name. A tab name without a
// getter leaves the value as passed in, which both callers pass empty, so it becomes Unknown.
void DiagnosticsUIPlugin::getValueLabelVal(QString tabName, QString itemName, QString* value)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!value)
        return;
    if (tabName == QLatin1String("Device") || tabName == QLatin1String("Network settings"))
        *value = getDeviceNetTabItemValue(itemName);
    else if (tabName == QLatin1String("SIM/USIM"))
        *value = getSimTabItemValue(itemName);
    else if (tabName == QLatin1String(kNetworkStatusTab))
        *value = getNetSetTabItemValue(itemName);
    else if (tabName == QLatin1String(kRadioTab))
        *value = getRadioTabItemValue(itemName);
    // The result is never empty unless the translation of Unknown is. The order matters: Unknown
    // is put in first and is exempt from hashing, so a missing identifier still reads as Unknown,
    // and writeReport() can recognise it by comparing the text.
    if (value->isEmpty())
        *value = unknownText();
    else if (m_bRedact && DiagnosticsRedaction::coversRow(itemName) && *value != unknownText())
        *value = DiagnosticsRedaction::hide(*value);
}

// Row names are compared letter for letter with the configured names, which are independent of the
// display language. A name not listed here gives Unknown and no error. An empty answer from the
// device is passed on as it is and replaced in getValueLabelVal().
QString DiagnosticsUIPlugin::getDeviceNetTabItemValue(QString itemName)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsUILogic)
        return unknownText();
    if (itemName == QLatin1String("Device name"))
        return m_pDiagnosticsUILogic->GetDeviceName();
    if (itemName == QLatin1String("Application port"))
        return m_pDiagnosticsUILogic->GetApplicationPort();
    if (itemName == QLatin1String("Serial number"))
        return m_pDiagnosticsUILogic->GetSerialNumber();
    if (itemName == QLatin1String("IMEI"))
        return m_pDiagnosticsUILogic->GetIMEI();
    if (itemName == QLatin1String("Hardware version"))
        return m_pDiagnosticsUILogic->GetHardwareVersion();
    // The spelling is part of the match with the configuration. What the user reads comes from the
    // row's resource ID, so changing this text alone would turn the row into Unknown.
    if (itemName == QLatin1String("Fireware version"))
        return m_pDiagnosticsUILogic->GetFirmwareVersion();
    if (itemName == QLatin1String("Software version"))
        return m_pDiagnosticsUILogic->GetSoftwareVersion();
    if (itemName == QLatin1String("APN"))
        return m_pDiagnosticsUILogic->GetAPN();
    // The logic object returns a translation key for this row, not display text. Without
    // translatedValue() the key itself would be shown, and the report would lack its
    // language-independent form.
    if (itemName == QLatin1String("Network selection mode"))
        return translatedValue(m_pDiagnosticsUILogic->GetSelectionMode());
    return unknownText();
}

QString DiagnosticsUIPlugin::getSimTabItemValue(QString itemName)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsUILogic)
        return unknownText();
    if (itemName == QLatin1String("IMSI number"))
        return m_pDiagnosticsUILogic->GetIMSINumber();
    if (itemName == QLatin1String("Own number(MSISDN)"))
        return m_pDiagnosticsUILogic->GetOwnNumber();
    if (itemName == QLatin1String("Messages in SIM/USIM"))
        return m_pDiagnosticsUILogic->GetMessageCount(1);
    if (itemName == QLatin1String("Contacts in SIM/USIM"))
        return m_pDiagnosticsUILogic->GetContactCountinSim();
    if (itemName == QLatin1String("SMSC(Message center number)"))
        return m_pDiagnosticsUILogic->GetSMSC();
    if (itemName == QLatin1String("PIN code status")) {
        // The key is kept beside its translation because the fallback applies to that one key
        // only. Any other key with an empty translation is returned empty and ends up as Unknown.
        const QString key = m_pDiagnosticsUILogic->GetPinStatus();
        const QString text = translatedValue(key);
        if (key == QLatin1String(kPinNotInitializedKey) && text.isEmpty())
            return QLatin1String(kPinNotInitializedText);
        return text;
    }
    if (itemName == QLatin1String("ICCID"))
        return m_pDiagnosticsUILogic->GetICCID();
    return unknownText();
}

QString DiagnosticsUIPlugin::getNetSetTabItemValue(QString itemName)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsUILogic)
        return unknownText();
    if (itemName == QLatin1String("Network name"))
        return m_pDiagnosticsUILogic->GetNetworkName();
    if (itemName == QLatin1String("Network type"))
        return m_pDiagnosticsUILogic->GetNetworkType();
    if (itemName == QLatin1String("Signal strength"))
        return m_pDiagnosticsUILogic->GetSignalStrength();
    if (itemName == QLatin1String("RSSI")) {
        const QString rssi = m_pDiagnosticsUILogic->GetRSSI();
        // GetRSSI() can answer with the key for Unknown instead of a reading, and only that answer
        // is translated. Something like "-75dBm" passes through unchanged. It does not go through
        // translatedValue(), so no value key is recorded for the report.
        return rssi == QLatin1String(DiagnosticsCommon::kUnknownKey) ? tr(rssi) : rssi;
    }
    if (itemName == QLatin1String("RSQUAL(BER)"))
        return m_pDiagnosticsUILogic->GetRSQUAL();
    if (itemName == QLatin1String("RSCP"))
        return m_pDiagnosticsUILogic->GetRSCP();
    if (itemName == QLatin1String("Ec/Io"))
        return m_pDiagnosticsUILogic->GetECIO();
    if (itemName == QLatin1String("Ec/No"))
        return m_pDiagnosticsUILogic->GetECNO();
    if (itemName == QLatin1String("Cell ID"))
        return m_pDiagnosticsUILogic->GetCellID();
    if (itemName == QLatin1String("RSRP"))
        return m_pDiagnosticsUILogic->GetRSRP();
    if (itemName == QLatin1String("RSRQ"))
        return m_pDiagnosticsUILogic->GetRSRQ();
    if (itemName == QLatin1String("PCI"))
        return m_pDiagnosticsUILogic->GetLtePCI();
    // Names not matched above are handed on to the second half of the list, which is the one that
    // decides on Unknown. A new row can be added to either half.
    return getNetSetTabItemValueVer2(itemName);
}

QString DiagnosticsUIPlugin::getNetSetTabItemValueVer2(QString itemName)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsUILogic)
        return unknownText();
    if (itemName == QLatin1String("LAC Code"))
        return m_pDiagnosticsUILogic->GetLACCode();
    if (itemName == QLatin1String("CS network registration"))
        return translatedValue(m_pDiagnosticsUILogic->GetCsRegister());
    if (itemName == QLatin1String("PS network registration"))
        return translatedValue(m_pDiagnosticsUILogic->GetPsRegister());
    if (itemName == QLatin1String("PS network attachment"))
        return translatedValue(m_pDiagnosticsUILogic->GetPsAttachment());
    if (itemName == QLatin1String("IP address"))
        return m_pDiagnosticsUILogic->GetIPAddress();
    if (itemName == QLatin1String("DNS server"))
        return m_pDiagnosticsUILogic->GetDNSServer();
    return unknownText();
}

// Translates a key and, while writeReport() is building a report row, also stores the untranslated
// key in that row. m_pstrValueKey points there only during that one query; for labels on screen
// and the text export it is null and nothing is recorded.
QString DiagnosticsUIPlugin::translatedValue(const QString& key)
{
    if (m_pstrValueKey)
        *m_pstrValueKey = key;
    return tr(key);
}

QString DiagnosticsUIPlugin::getRadioTabItemValue(QString itemName)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsUILogic)
        return unknownText();
    if (itemName == QLatin1String("Access technology"))
        return translatedValue(m_pDiagnosticsUILogic->GetAccessTechnology());
    if (itemName == QLatin1String("LTE SINR"))
        return m_pDiagnosticsUILogic->GetLteSinr();
    if (itemName == QLatin1String("NR SS-RSRP"))
        return m_pDiagnosticsUILogic->GetNrRsrp();
    if (itemName == QLatin1String("NR SS-RSRQ"))
        return m_pDiagnosticsUILogic->GetNrRsrq();
    if (itemName == QLatin1String("NR SS-SINR"))
        return m_pDiagnosticsUILogic->GetNrSinr();
    QString cells;
    if (itemName == QLatin1String("Carriers"))
        cells = m_pDiagnosticsUILogic->GetCarriers();
    else if (itemName == QLatin1String("Neighbour cells"))
        cells = m_pDiagnosticsUILogic->GetNeighbourCells();
    else
        return unknownText();
    // The two cell rows return either a finished table or the key that says there are no cells.
    // Only the key is translated; the table text must reach the label and the report unchanged.
    return cells == QLatin1String(DiagnosticsRadioText::kNoCellsKey) ? translatedValue(cells) : cells;
}

// Used for building pages and for the export, so a Radio tab that was left out of the dialog is
// left out of the saved file too. Tab switching and Refresh need no such check, since they look
// for an existing page.
bool DiagnosticsUIPlugin::isTabBuilt(const TabDetails& tab) const
{
    return tab.bShow && (m_bRadioTab || tab.strName != QLatin1String(kRadioTab));
}

bool DiagnosticsUIPlugin::isLTENetwork()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Enterd");
    // Answers false while there is no logic object. Unlike isLTENetworkForDialog(), this asks
    // without the dialog's remembered status bar lookup.
    const bool lte = m_pDiagnosticsUILogic ? m_pDiagnosticsUILogic->isLTENetwork() : false;
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Leaved");
    return lte;
}

// ---- Refresh, tab switching and closing ----

QString DiagnosticsUIPlugin::rowValue(const QString& tabName, const QString& itemName)
{
    // While the device is away only the rows that do not come from it are still read.
    if (!m_bDeviceAvailable && itemName != QLatin1String("Software version") && itemName != QLatin1String("APN"))
        return unknownText();
    // Starts out empty on purpose: getValueLabelVal() turns an empty text into Unknown, so a row
    // on a tab it does not know still gets a readable value.
    QString value;
    getValueLabelVal(tabName, itemName, &value);
    return value;
}

// Finds a label by object name below a widget and returns null if there is none. During a load it
// uses the pass's label index, provided that index covers the widget asked about; otherwise it
// searches the widget tree directly. The index has to be invalidated when labels change parents,
// as setNewLayout() does.
QLabel* DiagnosticsUIPlugin::findLabel(QWidget* below, const QString& name)
{
    if (!below)
        return nullptr;
    if (m_pLoadPass && m_pLoadPass->labels().covers(below))
        return m_pLoadPass->labels().findBelow(below, name);
    return below->findChild<QLabel*>(name);
}

QWidget* DiagnosticsUIPlugin::findPage(const QString& name)
{
    if (!m_ptabWidgetDiag)
        return nullptr;
    if (m_pLoadPass)
        return m_pLoadPass->page(m_ptabWidgetDiag, name);
    return m_ptabWidgetDiag->findChild<QWidget*>(name);
}

bool DiagnosticsUIPlugin::isLTENetworkForDialog()
{
    // Uses the logic object without a null check, so callers must have made sure it exists. The
    // lookup it passes is reset in createWcdmaDialog(), so each dialog looks for the status bar
    // plugin afresh.
    return m_pDiagnosticsUILogic->isLTENetwork(&m_statusBarLookup);
}

// Loads one row: settle the layout for the current network, read the value, then write it to the
// label. moveMinus asks for the right-to-left form of negative values; live marks a timed update,
// which must not disturb a text selection. The caller guarantees that the logic object and the
// label exist.
void DiagnosticsUIPlugin::loadRow(const TabDetails& tab, const TabItem& item, QWidget* page, QLabel* valueLabel,
                                  bool moveMinus, bool live)
{
    // Asked anew for each row, so if the device changes between LTE and another network in the
    // middle of a load, the next row already rebuilds the form to match.
    const bool lte = isLTENetworkForDialog();
    if (tab.strName == QLatin1String(kNetworkStatusTab))
        setNewLayout(page, tab.pItemList, lte);
    const QString value = rowValue(tab.strName, item.strName);
    // A right-to-left layout would show "-75dBm" as "dBm75-"; the sign goes behind the unit instead.
    // Only on screen: copying gives the value as the report writes it.
    QString shown = value;
    // With a right-to-left layout "-75dBm" becomes "75dBm-". Only a minus in first place is moved;
    // positive readings, Unknown and texts with a minus further in stay as read.
    if (moveMinus && QApplication::isRightToLeft() && shown.startsWith(QLatin1Char('-'))) {
        shown.remove(0, 1);
        shown.append(QLatin1Char('-'));
    }
    // A new text would drop the part a person selected to copy: that row waits until it is let go.
    if (live && valueLabel->hasSelectedText())
        return;
    DiagnosticsValueLabel::setValue(valueLabel, value, shown);
}

// Loads a page when it is first shown, and on later visits returns at once because its flag is
// set. Visiting a loaded page again therefore shows the old values until Refresh or a live update.
// Also called directly by dynamicTabCreation() for the first page.
void DiagnosticsUIPlugin::onTabChange(int index)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The signal history is drawn from the live updates' readings: no configured rows to load.
    if (isSignalHistoryPage(index))
        return;
    const DiagnosticsBusyCursor busy;
    if (!m_pbTabLoaded) {
        DiagnosticsLog::write(kSourcePath, __func__, "Arg is NULL: %s: %s: %s %d", kSourceLineTabChange);
        return;
    }
    // The flags cover every page of the tab widget (see dynamicTabCreation), so a page index is in bounds.
    const bool existingTab = m_ptabWidgetDiag && index >= 0 && index < m_ptabWidgetDiag->count();
    if (existingTab && m_pbTabLoaded[index])
        return;
    if (!existingTab || !m_pDiagnosticsConfigParse) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: no more tab to switch or widget is null");
        return;
    }
    // Begins as the page's title and becomes the configured tab name once a match is found below.
    // The name is what the check for the Network status page needs at the end.
    QString workingText = m_ptabWidgetDiag->tabText(index);
    const QList<TabDetails>* tabs = m_pDiagnosticsConfigParse->GetTabInformation();
    if (!tabs) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: tabInfolst is null");
        return;
    }

    // The page is known by its object name, not its title: the device wording may retitle the SIM
    // page with a text its key's translation does not contain.
    const QString indexPageName = DiagnosticsPageScroll::page(m_ptabWidgetDiag, index)->objectName();
    // One pass for all rows of the page, so that labels and the page are looked up through it and
    // repeated rebuilds are skipped. It ends with the function, and after that no remembered
    // pointer is used.
    const LoadPassScope pass(&m_pLoadPass, m_pwidgetDiagnostic);
    for (const TabDetails& tab : *tabs) {
        if (!tab.bShow || pageName(tab.strName) != indexPageName)
            continue;
        workingText = tab.strName;
        if (tab.pItemList) {
            for (const TabItem& item : qAsConst(*tab.pItemList)) {
                if (!item.bShow || !m_pwidgetDiagnostic)
                    continue;
                const QString valueName = DiagnosticsCommon::valueLabelObjectName(item.strName);
                QLabel* valueLabel = findLabel(m_pwidgetDiagnostic, valueName);
                QLabel* nameLabel = findLabel(m_pwidgetDiagnostic, DiagnosticsCommon::nameLabelObjectName(item.strName));
                // A row that lacks a label, or has lost its objects, is skipped and the remaining
                // rows are still loaded. The conditions are tested for each row and not once
                // before the loop.
                if (!valueLabel || !nameLabel || !m_pDiagnosticsUILogic || !m_ptabWidgetDiag)
                    continue;
                QWidget* page = findPage(pageName(tab.strName));
                if (!page)
                    continue;
                loadRow(tab, item, page, valueLabel, true);
                // This page was just shown with the sign moved, so live updates must go on doing
                // so. Otherwise the first timed update would make the minus jump to the other
                // side.
                m_bLiveMovesMinus = true;
            }
        }
        break;
    }

    // The Network status page follows the network technology, so it is never marked as loaded. It is
    // known by its configured name: its title is in the person's language.
    if (workingText != QLatin1String(kNetworkStatusTab))
        m_pbTabLoaded[index] = true;
    // Values hundreds of lines long: the page scrolls rather than stretch or squeeze the dialog. The
    // first page, loaded while the dialog is built, is looked at when the dialog settles its size.
    if (m_pdialogDiagnostics && m_pdialogDiagnostics->isVisible())
        DiagnosticsPageScroll::scrollIfNeeded(m_ptabWidgetDiag, index);
}

void DiagnosticsUIPlugin::onButtonRefreshClicked()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    const DiagnosticsBusyCursor busy;
    reloadCurrentPage(false);
}

// Reads the rows of the page in front again, for the Refresh button (live false) and the timer
// (live true). Other pages keep their values. If the current page belongs to no configured tab,
// nothing is loaded.
void DiagnosticsUIPlugin::reloadCurrentPage(bool live)
{
    if (!m_pDiagnosticsConfigParse || !m_ptabWidgetDiag)
        return;
    // The current page is known by its object name, not its title: the device wording retitles the
    // SIM page, and the title would then match no configured tab.
    const QWidget* currentPage = DiagnosticsPageScroll::page(m_ptabWidgetDiag, m_ptabWidgetDiag->currentIndex());
    // Without a page the name is empty, and the comparison below rejects an empty name, so no tab
    // is taken for the current one.
    const QString currentPageName = currentPage ? currentPage->objectName() : QString();
    const QList<TabDetails>* tabs = m_pDiagnosticsConfigParse->GetTabInformation();
    if (!tabs) {
        DiagnosticsLog::write(kSourcePath, "onButtonRefreshClicked", "Arg is NULL: %s: %s: %s %d", kSourceLineRefresh);
        return;
    }
    const TabDetails* current = nullptr;
    for (const TabDetails& tab : *tabs) {
        if (tab.bShow && !currentPageName.isEmpty() && pageName(tab.strName) == currentPageName) {
            current = &tab;
            break;
        }
    }
    if (!current)
        return;
    if (!m_ptabWidgetDiag->findChild<QWidget*>(pageName(current->strName)) || !current->pItemList)
        return;

    const LoadPassScope pass(&m_pLoadPass, m_pwidgetDiagnostic);
    for (const TabItem& item : qAsConst(*current->pItemList)) {
        if (!item.bShow || !m_pwidgetDiagnostic || !m_pDiagnosticsUILogic || !m_ptabWidgetDiag)
            continue;
        QWidget* page = findPage(pageName(current->strName));
        if (!page)
            continue;
        // The value label is searched below this page only, while the name label is searched in
        // the whole dialog. If another page has a row of the same name, its value label is not the
        // one that gets refreshed.
        QLabel* valueLabel = findLabel(page, DiagnosticsCommon::valueLabelObjectName(item.strName));
        QLabel* nameLabel = findLabel(m_pwidgetDiagnostic, DiagnosticsCommon::nameLabelObjectName(item.strName));
        if (!valueLabel || !nameLabel)
            continue;
        // Refresh shows the values as read; a live update keeps the page as it was last shown.
        loadRow(*current, item, page, valueLabel, live && m_bLiveMovesMinus, live);
        // Refresh leaves the minus in front, and from now on live updates do the same: after it,
        // "-75dBm" stays "-75dBm" through each timed update until another page's first load
        // switches the moved form on again.
        if (!live)
            m_bLiveMovesMinus = false;
    }
    // A row's new value may need more room than the page has.
    if (m_ptabWidgetDiag)
        DiagnosticsPageScroll::scrollIfNeeded(m_ptabWidgetDiag, m_ptabWidgetDiag->currentIndex());
}

void DiagnosticsUIPlugin::onLiveUpdate()
{
    // Written before the quiet scope begins, so an update still leaves this one line in the log
    // while its queries leave none.
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The same reads as Refresh, every few seconds: their lines would bury the rest of the log.
    const DiagnosticsLog::Quiet quiet;
    reloadCurrentPage(true);
    sampleSignalHistory();
}

void DiagnosticsUIPlugin::attachLiveUpdate()
{
    m_pLiveUpdate = nullptr;
    m_pSignalPlot = nullptr;
    if (!m_pDiagnosticsConfigParse || !m_pwidgetDiagnostic || !m_ptabWidgetDiag || !m_phboxLayoutBottom)
        return;
    const int period =
        DiagnosticsLiveUpdate::periodFromSettings(m_pDiagnosticsConfigParse->GetSettingInformation(), kSourcePath);
    // A period of zero or less means no live updates, and then the Pause button and the history
    // page are not created either. Code that uses m_pLiveUpdate or m_pSignalPlot must therefore
    // allow for null.
    if (period <= 0)
        return;
    m_pLiveUpdate = new DiagnosticsLiveUpdate(period, m_pwidgetDiagnostic,
                                              QStringLiteral("DiagnosticsUIPlugin_pushButtonPause"));
    // Inserted at position 0 with the spacing at position 1, the button comes before whatever
    // createLayout() added: Pause, 26 pixels, then Save if there is one, Refresh and Cancel.
    m_phboxLayoutBottom->insertWidget(0, m_pLiveUpdate->pauseButton());
    m_phboxLayoutBottom->insertSpacing(1, kButtonSpacing);
    connect(m_pLiveUpdate, &DiagnosticsLiveUpdate::due, this, [this]() { onLiveUpdate(); });
    // Pausing marks a gap so that the readings before and after the pause are not taken as
    // continuous. Resuming needs no mark. The plot is checked at the time of the click, since the
    // pointer is cleared when the dialog is forgotten.
    connect(m_pLiveUpdate->pauseButton(), &QPushButton::toggled, this, [this](bool paused) {
        if (paused && m_pSignalPlot)
            m_pSignalPlot->markGap();
    });

    // The member is set before the page is added, because addTab() can emit currentChanged when
    // the tab widget was empty, and onTabChange() must then recognise the page. No loaded flag was
    // allocated for it; the early return in onTabChange() keeps its index away from the array.
    m_pSignalPlot = new DiagnosticsSignalPlot(m_ptabWidgetDiag);
    m_ptabWidgetDiag->addTab(m_pSignalPlot,
                             DiagnosticsCommon::translatedOr("IDS_TAB_SIGNAL_HISTORY", "History"));
    // The history starts with the dialog.
    const DiagnosticsLog::Quiet quiet;
    sampleSignalHistory();
}

bool DiagnosticsUIPlugin::isSignalHistoryPage(int index) const
{
    const QWidget* page = m_ptabWidgetDiag && m_pSignalPlot ? m_ptabWidgetDiag->widget(index) : nullptr;
    // The tab may hold the plot directly or hold a widget that contains it, so both cases are
    // tested. An index outside the range gives a null widget and the answer false, as does a
    // dialog without a history.
    return page && (page == m_pSignalPlot || page->isAncestorOf(m_pSignalPlot));
}

void DiagnosticsUIPlugin::sampleSignalHistory()
{
    if (!m_pSignalPlot || !m_pDiagnosticsUILogic)
        return;
    // While the device is away nothing is read, as on the page: the history has a gap.
    if (!m_bDeviceAvailable) {
        m_pSignalPlot->markGap();
        return;
    }
    // Each sample asks again whether the network is LTE, so the readings follow a change of
    // network while the dialog is open. The time is in milliseconds since the epoch in UTC and is
    // independent of the display's time zone.
    m_pSignalPlot->append(DiagnosticsSignalReader::read(m_pDiagnosticsUILogic, isLTENetworkForDialog(),
                                                        QDateTime::currentMSecsSinceEpoch()));
}

void DiagnosticsUIPlugin::onButtonCancelClicked()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // Goes through the frame's own close(), so Cancel ends the dialog on the same path as the
    // window's close button.
    if (m_pdialogDiagnostics)
        m_pdialogDiagnostics->close();
}

// sender() identifies the frame that is closing, so this works only as a slot called through the
// signal; a direct call would have no sender. The widget pointers are dropped only if the helper
// says that frame was the current one.
void DiagnosticsUIPlugin::onDlgClose()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The host may have opened a newer dialog while this one was still up.
    if (DiagnosticsCommon::releaseClosedFrame(sender(), m_pdialogDiagnostics))
        forgetDialogWidgets();
}

void DiagnosticsUIPlugin::closeEarlierDialog()
{
    // One network dialog at a time: an earlier one left open would drive the new one's widgets.
    if (DiagnosticsCommon::closeEarlierFrame(this, &DiagnosticsUIPlugin::m_pdialogDiagnostics))
        forgetDialogWidgets();
}

void DiagnosticsUIPlugin::forgetDialogWidgets()
{
    // An earlier dialog may still be open and wired to this object's slots: they must find no
    // widgets at all rather than the ones being deleted now.
    m_pdialogDiagnostics = nullptr;
    // Clears pointers without deleting anything: the widgets are owned by their frame. The loaded
    // flags are not touched here; destroy() or the next dynamicTabCreation() frees them.
    m_pwidgetDiagnostic = nullptr;
    m_pvboxLayoutMain = nullptr;
    m_phboxLayoutTop = nullptr;
    m_phboxLayoutBottom = nullptr;
    m_ptabWidgetDiag = nullptr;
    m_ppushButtonSave = nullptr;
    m_ppushButtonCancel = nullptr;
    m_ppushButtonRefresh = nullptr;
    m_pLiveUpdate = nullptr;
    m_pSignalPlot = nullptr;
}

// Only the flag changes. Values on screen stay as they are until their rows are next loaded, when
// rowValue() asks the device again; the signal history resumes with its next sample.
void DiagnosticsUIPlugin::onDeviceAvailable()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    m_bDeviceAvailable = true;
}

void DiagnosticsUIPlugin::onDeviceUnavailable()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // From now on rowValue() gives Unknown for device rows and each due history sample becomes a
    // gap. No label is updated at this moment.
    m_bDeviceAvailable = false;
}

// ---- Export ----

void DiagnosticsUIPlugin::showExportMessage(const QString& caption, const QString& text)
{
    DiagnosticsCommon::showExportMessage(m_pwidgetDiagnostic, caption, text);
}

void DiagnosticsUIPlugin::onButtonSaveClicked()
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    // The host may close the dialog, open another or delete this object while the question is open:
    // the export is then abandoned and nothing is written.
    QPointer<DiagnosticsUIPlugin> self(this);
    QPointer<ExtendDialog> frame(m_pdialogDiagnostics);
    const bool withFrame = !frame.isNull();
    const QString path = DiagnosticsSaveDialog::getSaveFileName(m_pwidgetDiagnostic);
    // The check on self must come first: if this object was deleted during the question, reading
    // any member would be invalid. The local path can still be read, and a null one means there is
    // no file to write.
    if (self.isNull() || path.isNull())
        return;
    if (withFrame && frame.data() != m_pdialogDiagnostics)
        return;
    // saveToFile() shows the success message itself, so only failures are reported here. That
    // includes a missing configuration or tab widget as well as an error while opening or writing
    // the file.
    if (saveToFile(path) != DiagnosticsCommon::kResultOk)
        showExportMessage(tr(QStringLiteral("IDS_ERROR_CAPTION")), tr(QStringLiteral("IDS_EXPORTFAILURE_PROMPT")));
}

// The one walk over the export's rows, for the text file and the machine-readable report alike.
// Written from the configuration and fresh queries, not from the labels: pages never shown and
// relabelled SIM wording make no difference to either.
void DiagnosticsUIPlugin::writeReport(const QList<TabDetails>& tabs, DiagnosticsExportFile* file,
                                      DiagnosticsReport* report)
{
    // Fetched once for all rows, and only when a report is built, since the text file does not
    // need to tell Unknown from other values.
    const QString unknown = report ? unknownText() : QString();
    for (const TabDetails& tab : tabs) {
        if (!isTabBuilt(tab))
            continue;
        const QString title = tr(tab.strResourceID);
        if (file)
            file->writeLine(title);
        if (report)
            report->beginSection(tab.strName, tab.strResourceID, title);
        if (tab.pItemList) {
            for (const TabItem& item : qAsConst(*tab.pItemList)) {
                if (!item.bShow || !m_pDiagnosticsUILogic)
                    continue;
                if (isRowForOtherNetwork(item.strName, isLTENetworkForDialog()))
                    continue;
                DiagnosticsReportRow row;
                if (report) {
                    // Reasons collect in the logic object until they are taken. Emptying them
                    // before the query makes sure that a reason found after it belongs to this
                    // row. It is also the moment to direct translatedValue() to this row's key
                    // field.
                    m_pDiagnosticsUILogic->takeUnknownReason(); // what earlier rows left behind
                    m_pstrValueKey = &row.strValueKey;
                }
                // Goes straight to the queries and not through rowValue(), so the device-available
                // flag is not consulted for an export.
                getValueLabelVal(tab.strName, item.strName, &row.strValue);
                // Must be cleared before the row goes out of scope at the end of this round;
                // otherwise a later translatedValue() would write into a row that no longer
                // exists.
                m_pstrValueKey = nullptr;
                row.strLabel = tr(item.strResourceID);
                // One line per row, label and value with a space between them, for example "RSSI
                // -75dBm". A value that contains line breaks, such as a cell table, is written as
                // it is.
                if (file)
                    file->writeLine(row.strLabel + QLatin1Char(' ') + row.strValue);
                if (!report)
                    continue;
                row.strName = item.strName;
                row.strKey = item.strResourceID;
                row.bUnknown = row.strValue == unknown;
                // Repeats the condition under which getValueLabelVal() hashed the value, so the
                // flag and the text agree. Unknown is not hashed and is therefore not marked as
                // redacted.
                row.bRedacted = m_bRedact && !row.bUnknown && DiagnosticsRedaction::coversRow(item.strName);
                if (row.bUnknown)
                    row.iReason = m_pDiagnosticsUILogic->takeUnknownReason();
                report->addRow(row);
            }
        }
        // An empty line closes each tab's block in the text file, the last one included.
        if (file)
            file->writeLine(QString());
    }
}

// Writes the export in the chosen format and shows the success message. The target is opened
// before the device is queried, so a path that cannot be written fails at once, without waiting
// for the values. Returns kResultMissing if there is no dialog or configuration and
// kResultFileError for file trouble.
int DiagnosticsUIPlugin::saveToFile(QString path)
{
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: called");
    if (!m_pDiagnosticsConfigParse || !m_ptabWidgetDiag) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: ConfigInstance or m_ptabWidgetDiag is null");
        return DiagnosticsCommon::kResultMissing;
    }
    const QList<TabDetails>* tabs = m_pDiagnosticsConfigParse->GetTabInformation();
    if (!tabs)
        return DiagnosticsCommon::kResultMissing;

    DiagnosticsExportFile file(path);
    if (!file.open()) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Error in opening file");
        return DiagnosticsCommon::kResultFileError;
    }
    if (m_bJsonReport) {
        DiagnosticsReport report(DiagnosticsReport::Dialog::Network, m_bRedact);
        // writeReport() gets either a file or a report, and the other argument is null. For JSON
        // the rows are collected first and the finished text is written in one go; for plain text
        // the lines go to the file as they are read.
        writeReport(*tabs, nullptr, &report);
        // The history once it holds more than the moment the dialog opened, which the rows already give;
        // a report saved at once stays the same from one run to the next.
        if (m_pSignalPlot && m_pSignalPlot->history().samples().size() > 1)
            report.setSignalHistory(m_pSignalPlot->history().toJson());
        file.writeLine(report.toText());
    } else {
        writeReport(*tabs, &file, nullptr);
    }
    // A write that failed part-way (a full disk) must not be reported as a saved report.
    if (!file.commit()) {
        DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: Error in writing file");
        return DiagnosticsCommon::kResultFileError;
    }
    DiagnosticsLog::write(kSourcePath, __func__, "%s: %s: %s: file writing success");
    showExportMessage(tr(QStringLiteral("IDS_PROMPT_CAPTION")), tr(QStringLiteral("IDS_EXPORTSUCCESS_PROMPT")));
    return DiagnosticsCommon::kResultOk;
}
