// Keeps an open dialog following the device (see the header).
#include "DiagnosticsLiveUpdate.h"

#include "DiagnosticsCommon.h"
#include "DiagnosticsLog.h"

#include <QPushButton>
#include <QWidget>

const char DiagnosticsLiveUpdate::kSettingName[] = "LiveUpdateMs";

int DiagnosticsLiveUpdate::periodFromSettings(const QHash<QString, QString>* settings, const char* sourcePath)
{
    if (!settings || !settings->contains(QLatin1String(kSettingName)))
        return 0;
    const QString text = settings->value(QLatin1String(kSettingName));
    bool ok = false;
    const qlonglong period = text.trimmed().toLongLong(&ok);
    if (ok && period >= kMinPeriodMs && period <= kMaxPeriodMs)
        return int(period);
    DiagnosticsLog::write(sourcePath, __func__,
                          "%s: %s: %s: %s \"%s\" is not a period in milliseconds from %d to %d: no live updates",
                          kSettingName, qPrintable(text.left(40)), kMinPeriodMs, kMaxPeriodMs);
    return 0;
}

DiagnosticsLiveUpdate::DiagnosticsLiveUpdate(int periodMs, QWidget* owner, const QString& pauseButtonName)
    : QObject(owner), m_timer(this), m_pPauseButton(new QPushButton(owner)), m_bInUpdate(false)
{
    m_pPauseButton->setObjectName(pauseButtonName);
    m_pPauseButton->setText(DiagnosticsCommon::translatedOr("IDS_DIAG_PAUSE", "Pause"));
    // Pressed while paused: the text stays, so the button row does not shift under the pointer.
    m_pPauseButton->setCheckable(true);
    connect(m_pPauseButton, &QPushButton::toggled, this, &DiagnosticsLiveUpdate::onPauseToggled);
    m_timer.setInterval(periodMs);
    connect(&m_timer, &QTimer::timeout, this, &DiagnosticsLiveUpdate::onTimeout);
    m_timer.start();
}

bool DiagnosticsLiveUpdate::isPaused() const
{
    return m_pPauseButton->isChecked();
}

void DiagnosticsLiveUpdate::onPauseToggled(bool paused)
{
    if (paused) {
        m_timer.stop();
        return;
    }
    // Whatever the page shows is as old as the pause: it follows the device again at once.
    onTimeout();
    m_timer.start();
}

void DiagnosticsLiveUpdate::onTimeout()
{
    // An update that waits on the device must not be overtaken by the next one.
    if (m_bInUpdate || isPaused())
        return;
    m_bInUpdate = true;
    emit due();
    m_bInUpdate = false;
}
