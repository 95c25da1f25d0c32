// The modem's AT port as a file descriptor: opened without becoming the controlling terminal, for this
// process alone, in raw mode and flushed; every wait is a poll() with a deadline.
#ifndef ATSERIALPORT_H
#define ATSERIALPORT_H

#include <QByteArray>
#include <QString>

#include <chrono>

#include <sys/types.h>

class AtSerialPort
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Status
    {
        Ready,   // bytes were read or written
        Timeout, // the deadline passed first
        Gone     // hang-up or I/O error: the port went away
    };

    AtSerialPort() = default;
    ~AtSerialPort();
    AtSerialPort(const AtSerialPort&) = delete;
    AtSerialPort& operator=(const AtSerialPort&) = delete;

    // False with *error set when the port cannot be opened, is not a terminal or is in use elsewhere.
    bool open(const QByteArray& path, QString* error);
    // Another process that has the device of fd open (as root any process, otherwise one's own), or
    // 0: a program that takes neither the lock nor exclusive mode would still steal our replies. A
    // process holding the master of this pseudo-terminal is its far end (a bridge), not another.
    static long otherHolder(int fd, QString* name);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }

    Status writeAll(const QByteArray& bytes, Clock::time_point deadline);
    // Waits until bytes arrive or the deadline passes; appends what could be read at once.
    Status read(QByteArray* bytes, Clock::time_point deadline);
    // Discards unread input.
    void discardInput();

    static int remainingMs(Clock::time_point deadline);

private:
    Status readAvailable(QByteArray* bytes);
    static long holderOf(dev_t device, QString* name);
    // "; NAME (process PID) has it open", or empty when /proc shows no other holder.
    static QString holderOf(const QByteArray& path);

    int m_fd = -1;
};

#endif
