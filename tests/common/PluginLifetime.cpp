// A shown host window before the plugin object, a clean slate after it (see the header).
#include "PluginLifetime.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

#include "DiagnosticsCdmaUI.h"
#include "DiagnosticsConfigParse.h"
#include "DiagnosticsUILogic.h"
#include "DiagnosticsUIPlugin.h"
#include "HostCore.h"

namespace
{
// Each release counts one reference down or deletes the instance; a deleted singleton ignores the
// rest. Far more than the references a suite or a benchmark session takes.
const int kReleaseRounds = 64;
}

QWidget* PluginLifetime::openHost()
{
    HostCore::unloadTranslations();
    QWidget* host = new QWidget;
    host->resize(800, 600);
    host->show();
    return host;
}

void PluginLifetime::releaseSingletons()
{
    DiagnosticsCdmaUI::DestroyInstance();
    // The service holds a reference on the parser: it goes first.
    for (int i = 0; i < kReleaseRounds; ++i)
        DiagnosticsUILogic::Destroy();
    for (int i = 0; i < kReleaseRounds; ++i)
        DiagnosticsConfigParse::DestroyInstance();
}

void PluginLifetime::close(DiagnosticsUIPlugin*& plugin, QWidget*& host)
{
    if (plugin) {
        plugin->UnSDKRegisterEvent();
        delete plugin;
        plugin = nullptr;
    }
    delete host;
    host = nullptr;
    releaseSingletons();
    // The queued device signals first, then what close() and deleteLater() left for later.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}
