// Measures how long the GUI thread went without turning its event loop (see the header).
#include "GuiWaitProbe.h"

#include <QEventLoop>

#include <algorithm>

// A repeating timer records how much later than its interval each run came; start resets the
// figures, and stop takes one last reading so that a wait still under way counts.
GuiWaitProbe::GuiWaitProbe(int intervalMs)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &GuiWaitProbe::onTimeout);
}

void GuiWaitProbe::start()
{
    m_longestNs = 0;
    m_turns = 0;
    m_clock.start();
    m_lastNs = 0;
    m_timer.start();
}

void GuiWaitProbe::stop()
{
    m_timer.stop();
    onTimeout();
}

void GuiWaitProbe::onTimeout()
{
    const qint64 now = m_clock.nsecsElapsed();
    // At a 2 ms interval, a run 50 ms after the previous one counts as 48 ms.
    const qint64 waited = now - m_lastNs - qint64(m_timer.interval()) * 1000000;
    m_longestNs = std::max(m_longestNs, waited);
    m_lastNs = now;
    ++m_turns;
}

bool GuiWaitProbe::runUntil(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&]() {
        if (done() || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    check.start();
    if (!done())
        loop.exec();
    // Asked again, so a condition met just at the timeout still counts.
    return done();
}
