// Serial port access for the AT channel: O_NOCTTY|O_NONBLOCK, TIOCEXCL and an advisory lock, no other
// process with the device open, raw termios.
#include "AtSerialPort.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace
{

bool makeRaw(int fd)
{
    termios settings;
    if (::tcgetattr(fd, &settings) != 0)
        return false;
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::cfsetispeed(&settings, B115200);
    ::cfsetospeed(&settings, B115200);
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

// True when one of the open files of the process in /proc/pidText is the character device device.
bool holds(const char* pidText, dev_t device)
{
    const QByteArray folder = QByteArray("/proc/") + pidText + "/fd";
    DIR* files = ::opendir(folder.constData());
    if (!files)
        return false; // gone, or another user's
    bool found = false;
    while (const dirent* file = ::readdir(files)) {
        if (file->d_name[0] == '.')
            continue;
        struct stat target;
        const QByteArray link = folder + '/' + file->d_name;
        if (::stat(link.constData(), &target) == 0 && S_ISCHR(target.st_mode) && target.st_rdev == device) {
            found = true;
            break;
        }
    }
    ::closedir(files);
    return found;
}

QString systemError(const char* what, const QByteArray& path)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), QString::fromLocal8Bit(path),
                                           QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

AtSerialPort::~AtSerialPort()
{
    close();
}

bool AtSerialPort::open(const QByteArray& path, QString* error)
{
    close();
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError("cannot open", path);
        return false;
    }
    if (!::isatty(fd)) {
        *error = QStringLiteral("%1 is not a serial port").arg(QString::fromLocal8Bit(path));
        ::close(fd);
        return false;
    }
    // Another program talking on the same port would steal our replies.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        *error = systemError("cannot get exclusive access to", path);
        ::close(fd);
        return false;
    }
    QString holder;
    if (const long pid = otherHolder(fd, &holder)) {
        *error = QStringLiteral("cannot get exclusive access to %1: %2 (process %3) has it open")
                     .arg(QString::fromLocal8Bit(path), holder)
                     .arg(pid);
        ::close(fd);
        return false;
    }
    if (!makeRaw(fd)) {
        *error = systemError("cannot set raw mode on", path);
        ::close(fd);
        return false;
    }
    ::tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    return true;
}

long AtSerialPort::otherHolder(int fd, QString* name)
{
    struct stat own;
    if (::fstat(fd, &own) != 0 || !S_ISCHR(own.st_mode))
        return 0;
    const long self = long(::getpid());
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return 0;
    long holder = 0;
    while (const dirent* entry = ::readdir(processes)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == self || !holds(entry->d_name, own.st_rdev))
            continue;
        holder = pid;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        *name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll().trimmed()) : QString();
        if (name->isEmpty())
            *name = QStringLiteral("another program");
        break;
    }
    ::closedir(processes);
    return holder;
}

void AtSerialPort::close()
{
    if (m_fd < 0)
        return;
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

int AtSerialPort::remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    return left > 60000 ? 60000 : int(left);
}

AtSerialPort::Status AtSerialPort::writeAll(const QByteArray& bytes, Clock::time_point deadline)
{
    if (m_fd < 0)
        return Status::Gone;
    int done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0) {
            done += int(written);
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return Status::Gone;
        pollfd waiting{m_fd, POLLOUT, 0};
        const int ready = ::poll(&waiting, 1, remainingMs(deadline));
        if (ready == 0)
            return Status::Timeout;
        if (ready < 0 && errno != EINTR)
            return Status::Gone;
        if (waiting.revents & (POLLHUP | POLLERR | POLLNVAL))
            return Status::Gone;
    }
    return Status::Ready;
}

AtSerialPort::Status AtSerialPort::readAvailable(QByteArray* bytes)
{
    char chunk[512];
    for (;;) {
        const ssize_t count = ::read(m_fd, chunk, sizeof chunk);
        if (count > 0) {
            bytes->append(chunk, int(count));
            return Status::Ready;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Status::Timeout;
        return Status::Gone; // EIO after a hang-up, or end of file
    }
}

AtSerialPort::Status AtSerialPort::read(QByteArray* bytes, Clock::time_point deadline)
{
    if (m_fd < 0)
        return Status::Gone;
    for (;;) {
        pollfd waiting{m_fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Status::Gone;
        if (ready == 0)
            return Status::Timeout;
        if (waiting.revents & POLLIN) {
            const Status status = readAvailable(bytes);
            if (status != Status::Timeout)
                return status;
        } else if (waiting.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            return Status::Gone;
        }
        if (remainingMs(deadline) == 0)
            return Status::Timeout;
    }
}

void AtSerialPort::discardInput()
{
    if (m_fd >= 0)
        ::tcflush(m_fd, TCIFLUSH);
}
