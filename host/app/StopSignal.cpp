// The signal handler only writes the signal's number into a pipe; the event loop reads it.
#include "StopSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
int g_pipe[2] = {-1, -1};
// SIGHUP: the terminal the dialog was started from closed.
const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int number)
{
    const auto byte = static_cast<unsigned char>(number);
    // Nothing else is safe in a handler; a full pipe already holds a request to stop.
    const ssize_t written = ::write(g_pipe[1], &byte, 1);
    (void)written;
}
}

StopSignal::StopSignal(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_pNotifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &StopSignal::drain);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kStopSignals) {
        // A signal ignored by whoever started us (nohup, a script's background job) stays ignored.
        struct sigaction before = {};
        if (::sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
        m_caught.push_back(number);
    }
}

StopSignal::~StopSignal()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : m_caught)
        ::sigaction(number, &action, nullptr);
}

void StopSignal::drain()
{
    unsigned char byte = 0;
    int last = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        last = byte;
    if (last)
        emit stopRequested(last);
}
