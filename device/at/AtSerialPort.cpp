// Serial port access for the AT channel: O_NOCTTY|O_NONBLOCK, TIOCEXCL and an advisory lock, no other
// process with the device open (a bridge holding a pseudo-terminal's master is its far end, not
// another user), raw termios.
#include "AtSerialPort.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// Linux's pseudo-terminal devices: the master multiplexer, and the majors of the slaves (256 each).
const unsigned kPtmxMajor = 5;
const unsigned kPtmxMinor = 2;
const unsigned kPtySlaveFirstMajor = 136;
const unsigned kPtySlaveMajors = 8;

// The number of the pseudo-terminal that device is the slave of, or -1 when it is none.
long ptyNumber(dev_t device)
{
    const unsigned majorNumber = major(device);
    if (majorNumber < kPtySlaveFirstMajor || majorNumber >= kPtySlaveFirstMajor + kPtySlaveMajors)
        return -1;
    return long(majorNumber - kPtySlaveFirstMajor) * 256 + long(minor(device));
}

// True when the open file fdName of the process in folder is the master of pseudo-terminal pty: a
// /dev/ptmx whose tty-index in fdinfo is that number.
bool isMasterOf(const QByteArray& folder, const char* fdName, const struct stat& target, long pty)
{
    if (pty < 0 || major(target.st_rdev) != kPtmxMajor || minor(target.st_rdev) != kPtmxMinor)
        return false;
    QFile info(QString::fromLocal8Bit(folder + "info/" + fdName));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : info.readAll().split('\n')) {
        if (line.startsWith("tty-index:"))
            return line.mid(int(sizeof "tty-index:") - 1).trimmed().toLong() == pty;
    }
    return false;
}

// True when one of the open files of the process in /proc/pidText is the character device device,
// unless the process also holds that pseudo-terminal's master: then it is the line's far end (a
// bridge such as socat keeps both ends open), not a rival.
bool holds(const char* pidText, dev_t device)
{
    const QByteArray folder = QByteArray("/proc/") + pidText + "/fd";
    DIR* files = ::opendir(folder.constData());
    if (!files)
        return false; // gone, or another user's
    const long pty = ptyNumber(device);
    bool found = false;
    bool farEnd = false;
    while (const dirent* file = ::readdir(files)) {
        if (file->d_name[0] == '.')
            continue;
        struct stat target;
        const QByteArray link = folder + '/' + file->d_name;
        if (::stat(link.constData(), &target) != 0 || !S_ISCHR(target.st_mode))
            continue;
        if (target.st_rdev == device)
            found = true;
        else if (isMasterOf(folder, file->d_name, target, pty))
            farEnd = true;
    }
    ::closedir(files);
    return found && !farEnd;
}

// "Permission denied": who may open the device is a matter of its group.
QString groupAdvice(const QByteArray& path)
{
    struct stat device;
    if (::stat(path.constData(), &device) != 0)
        return QString();
    const group* owner = ::getgrgid(device.st_gid);
    const QString name = owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(device.st_gid);
    return QStringLiteral(" (the device belongs to group %1: members of that group may open it)").arg(name);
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
        const int reason = errno;
        *error = systemError("cannot open", path);
        if (reason == EACCES)
            *error += groupAdvice(path);
        else if (reason == EBUSY)
            *error += holderOf(path); // in exclusive mode elsewhere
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
        QString holder;
        if (const long pid = otherHolder(fd, &holder))
            *error += QStringLiteral("; %1 (process %2) has it open").arg(holder).arg(pid);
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
    return holderOf(own.st_rdev, name);
}

QString AtSerialPort::holderOf(const QByteArray& path)
{
    struct stat device;
    QString holder;
    if (::stat(path.constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return QString();
    const long pid = holderOf(device.st_rdev, &holder);
    return pid ? QStringLiteral("; %1 (process %2) has it open").arg(holder).arg(pid) : QString();
}

long AtSerialPort::holderOf(dev_t device, QString* name)
{
    const long self = long(::getpid());
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return 0;
    long holder = 0;
    while (const dirent* entry = ::readdir(processes)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == self || !holds(entry->d_name, device))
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
