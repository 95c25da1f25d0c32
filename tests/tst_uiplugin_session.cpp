// Shared set-up of the plugin and network dialog suites (see the header).
#include "tst_uiplugin_session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QWidget>

#include "DiagnosticsUIPlugin.h"
#include "PluginLifetime.h"
#include "host/ExtendDialog.h"

// Prepares the surroundings a plugin test needs: environment variables select configuration,
// device profile and trace file, and the harness then builds a host window and an initialised
// plugin. Call traces are read back from a file, while message boxes arrive through a sink in
// HostCore. These settings are process-wide, so the helper objects' lifetimes matter.
QString PluginFixture::dataPath(const QString& name)
{
    return QStringLiteral(DIAG_TEST_DATA_DIR "/plugin/") + name;
}

void PluginFixture::useConfig(const QString& name)
{
    qputenv("DIAG_PLUGIN_LIBRARY_PATH", QFile::encodeName(QDir::isAbsolutePath(name) ? name : dataPath(name)));
}

void PluginFixture::useProfile(const QString& name)
{
    // Only relative names get the suffix: "a" becomes "a.json" in the data folder, while an
    // absolute path is used unchanged.
    const QString path = QDir::isAbsolutePath(name) ? name : dataPath(name + QStringLiteral(".json"));
    qputenv("DIAG_DEVICE_PROFILE", QFile::encodeName(path));
}

bool PluginFixture::loadTranslations()
{
    return HostCore::loadTranslations(QStringLiteral(DIAG_PLUGIN_TEST_QM));
}

PluginHarness::PluginHarness(const QString& config, const QString& profile)
{
    // Both variables are set before the plugin is constructed, so its constructor and Init()
    // already run with them.
    PluginFixture::useConfig(config);
    PluginFixture::useProfile(profile);
    m_pHost = new QWidget;
    m_pHost->setObjectName(QStringLiteral("hostMainWindow"));
    m_pHost->resize(800, 600);
    m_pHost->show();
    m_pPlugin = new DiagnosticsUIPlugin;
    m_pPlugin->Init();
}

PluginHarness::~PluginHarness()
{
    // Events are unregistered while the plugin still exists; the singletons are released only
    // after plugin and window are gone.
    m_pPlugin->UnSDKRegisterEvent();
    delete m_pPlugin;
    delete m_pHost;
    PluginLifetime::releaseSingletons();
}

bool PluginHarness::showWindow()
{
    QRect rect(0, 0, 500, 426);
    return m_pPlugin->ShowWindow(m_pHost, rect);
}

ExtendDialog* PluginHarness::frame() const
{
    const QList<ExtendDialog*> frames = m_pHost->findChildren<ExtendDialog*>(QString(), Qt::FindDirectChildrenOnly);
    return frames.isEmpty() ? nullptr : frames.last();
}

// The old value is saved before being overwritten; the flag tells an unset variable from an empty
// one.
CallTrace::CallTrace()
    : m_hadVariable(qEnvironmentVariableIsSet("DIAG_SIM_TRACE")), m_previous(qgetenv("DIAG_SIM_TRACE"))
{
    // A QTemporaryFile has no file name until it is opened.
    m_file.open();
    qputenv("DIAG_SIM_TRACE", QFile::encodeName(m_file.fileName()));
}

CallTrace::~CallTrace()
{
    if (m_hadVariable)
        qputenv("DIAG_SIM_TRACE", m_previous);
    else
        qunsetenv("DIAG_SIM_TRACE");
}

int CallTrace::count(const QString& call) const
{
    QFile file(m_file.fileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    int n = 0;
    // The trailing space ends the name, so "Open" doesn't count a line starting "OpenPort ".
    const QByteArray prefix = call.toUtf8() + ' ';
    while (!file.atEnd()) {
        if (file.readLine().startsWith(prefix))
            ++n;
    }
    return n;
}

MessageLog::MessageLog()
{
    // The lambda captures this, so the destructor must clear the sink before records goes away.
    HostCore::setMessageSink([this](const HostMessageRecord& record) { records << record; });
}

MessageLog::~MessageLog()
{
    HostCore::setMessageSink(nullptr);
}
