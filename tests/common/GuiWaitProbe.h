// Measures how long the GUI thread went without turning its event loop: a timer that asks to run
// every millisecond or two, and the longest time between two of its runs beyond that interval.
#ifndef GUIWAITPROBE_H
#define GUIWAITPROBE_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class GuiWaitProbe : public QObject
{
public:
    explicit GuiWaitProbe(int intervalMs = 2);
    void start();
    void stop();
    // The longest wait so far, in milliseconds, and how many times the loop turned.
    double longestWaitMs() const { return double(m_longestNs) / 1e6; }
    int turns() const { return m_turns; }

    // Runs the event loop itself (QTest::qWait sleeps between its rounds, which would count as waits)
    // until done() is true or timeoutMs passed; true when done.
    static bool runUntil(const std::function<bool()>& done, int timeoutMs);

private:
    void onTimeout();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
    int m_turns = 0;
};

#endif
