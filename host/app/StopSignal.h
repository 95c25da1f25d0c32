// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal, so a long-running host (the metrics server, the
// open dialog) ends through its own teardown instead of dying in the middle of a device call.
#ifndef STOPSIGNAL_H
#define STOPSIGNAL_H

#include <QObject>

#include <vector>

class QSocketNotifier;

class StopSignal : public QObject
{
    Q_OBJECT
public:
    explicit StopSignal(QObject* parent = nullptr);
    ~StopSignal() override;
    // False when the signals could not be caught (no pipe): the process then ends as it would by default.
    bool isValid() const { return m_pNotifier != nullptr; }

signals:
    void stopRequested(int signalNumber);

private:
    void drain();

    QSocketNotifier* m_pNotifier = nullptr;
    std::vector<int> m_caught; // the signals whose handler this object set
};

#endif
