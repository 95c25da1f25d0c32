// One plugin object driven as the host drives it, plus shared event settling and closing.
#include "PluginSession.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "DiagnosticsUIPlugin.h"
#include "PluginLifetime.h"
#include "host/ExtendDialog.h"

namespace
{
// Posted events can post more (a layout request posts the paint): a few rounds reach the end.
const int kSettleRounds = 3;
}

PluginSession::PluginSession(QWidget* host) : m_pHost(host), m_pPlugin(new DiagnosticsUIPlugin)
{
    m_pPlugin->Init();
}

PluginSession::~PluginSession()
{
    m_pPlugin->UnSDKRegisterEvent();
    m_pPlugin->OnDestroy();
    delete m_pPlugin;
    settle();
    PluginLifetime::releaseSingletons();
}

bool PluginSession::showWindow()
{
    QRect rect(0, 0, 500, 426);
    return m_pPlugin->ShowWindow(m_pHost, rect);
}

QDialog* PluginSession::frame() const
{
    const QList<ExtendDialog*> frames = m_pHost->findChildren<ExtendDialog*>(QString(), Qt::FindDirectChildrenOnly);
    return frames.isEmpty() ? nullptr : frames.last();
}

void PluginSession::settle()
{
    for (int round = 0; round < kSettleRounds; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool PluginSession::closeAndDelete(QDialog* frame)
{
    QPointer<QDialog> guard(frame);
    if (frame)
        frame->close();
    for (int round = 0; guard && round < kSettleRounds; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
    return guard.isNull();
}
