// Host dialog frame: a QDialog holding one main widget that reports every kind of close once.
#include "host/ExtendDialog.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

ExtendDialog::ExtendDialog(QWidget* parent, Qt::WindowFlags flags, enWidgetType type)
    : QDialog(parent, flags)
    , m_pLayout(new QVBoxLayout(this))
    , m_pMainWidget(nullptr)
    , m_enType(type)
    , m_bCloseNotified(false)
{
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
}

ExtendDialog::~ExtendDialog()
{
    // A frame destroyed with its parent, never closed, still tells its owner it is gone.
    notifyClosed();
}

void ExtendDialog::AddMainWidget(QWidget* widget)
{
    if (!widget || widget == m_pMainWidget)
        return;
    if (m_pMainWidget) {
        // The earlier content stays the frame's child and dies with it.
        m_pLayout->removeWidget(m_pMainWidget);
        m_pMainWidget->hide();
    }
    m_pMainWidget = widget;
    m_pLayout->addWidget(widget);
}

void ExtendDialog::changeSize(QSize size)
{
    // No margins around the content: the frame's client area is the widget's size.
    resize(size);
    if (m_pMainWidget)
        m_pMainWidget->resize(size);
}

void ExtendDialog::setWindowTitle(const QString& title)
{
    QDialog::setWindowTitle(title);
}

void ExtendDialog::closeEvent(QCloseEvent* event)
{
    // A shown frame that closes again after an earlier close is a new close to report.
    if (isVisible())
        m_bCloseNotified = false;
    QDialog::closeEvent(event);
    if (event->isAccepted())
        notifyClosed();
}

void ExtendDialog::done(int result)
{
    if (isVisible())
        m_bCloseNotified = false;
    QDialog::done(result);
    // Qt 5's QDialog::done() hides without a close event; closing (a no-op while a close is under way)
    // honours Qt::WA_DeleteOnClose on the accept(), reject() and Escape paths. Qt 6's closes the dialog
    // itself but keeps the close event from it, so the close is reported here when closeEvent() was not
    // reached. The owner may delete the frame on the report.
    const QPointer<ExtendDialog> alive(this);
    close();
    if (alive)
        notifyClosed();
}

void ExtendDialog::notifyClosed()
{
    if (m_bCloseNotified)
        return;
    m_bCloseNotified = true;
    emit dlgCloseEvent();
}
