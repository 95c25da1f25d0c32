// Keeps an open dialog following the device: the period the configuration names, a pause control,
// and one signal per period that the dialog answers by reading its page again.
#ifndef DIAGNOSTICSLIVEUPDATE_H
#define DIAGNOSTICSLIVEUPDATE_H

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class QPushButton;
class QWidget;

class DiagnosticsLiveUpdate : public QObject
{
    Q_OBJECT
public:
    // The settings item ("function" section) that names the period in milliseconds.
    static const char kSettingName[];
    // Faster would keep the modem's port busy; slower than an hour is not live.
    static constexpr int kMinPeriodMs = 250;
    static constexpr int kMaxPeriodMs = 3600000;

    // The period the settings ask for, or 0 for none: the item absent (the dialog then stays as it
    // always was), or not a whole number of milliseconds within the bounds (logged once, then none).
    static int periodFromSettings(const QHash<QString, QString>* settings, const char* sourcePath);

    // Starts at once; the timer and the pause button are owner's and die with it.
    DiagnosticsLiveUpdate(int periodMs, QWidget* owner, const QString& pauseButtonName);

    QPushButton* pauseButton() const { return m_pPauseButton; }
    bool isPaused() const;
    int periodMs() const { return m_timer.interval(); }

signals:
    // Time to read the page again; never raised while paused, nor while an earlier update still runs.
    void due();

private slots:
    void onPauseToggled(bool paused);
    void onTimeout();

private:
    QTimer m_timer;
    QPushButton* m_pPauseButton;
    bool m_bInUpdate;
};

#endif
