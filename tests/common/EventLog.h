// The device events a test's callback received, with the thread each came on; the library calls
// back from its own threads, so every access is locked.
#ifndef EVENTLOG_H
#define EVENTLOG_H

#include <QByteArray>

#include <mutex>
#include <thread>
#include <vector>

class EventLog
{
public:
    void add(int code);
    void clear();
    std::vector<int> codes() const;
    // "6000 6601": the codes so far, in order.
    QByteArray joined() const;
    // Whether any event came on the given thread (the library must not call back on its caller's).
    bool cameOn(std::thread::id thread) const;

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_codes;
    std::vector<std::thread::id> m_threads;
};

#endif
