// Reads, validates and caches the simulated device's profile; re-reads it when the file changes.
#include "DeviceProfile.h"

#include "ProfileSchema.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// A profile that cannot be read is said once, as a warning the host shows to the person.
Q_LOGGING_CATEGORY(lcDeviceProfile, "diag.device.profile", QtWarningMsg)

namespace
{

const char kProfileVariable[] = "DIAG_DEVICE_PROFILE";
const char kTraceVariable[] = "DIAG_SIM_TRACE";

// What identifies one version of the profile: the variable and the file's identity, time and size.
struct ProfileStamp
{
    QByteArray path;
    bool exists = false;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 size = 0;
    quint64 inode = 0;

    bool operator==(const ProfileStamp& other) const
    {
        return path == other.path && exists == other.exists && modifiedSeconds == other.modifiedSeconds
               && modifiedNanoseconds == other.modifiedNanoseconds && size == other.size
               && inode == other.inode;
    }
};

ProfileStamp stampOf(const QByteArray& path)
{
    ProfileStamp stamp;
    stamp.path = path;
    struct stat info;
    if (!path.isEmpty() && ::stat(path.constData(), &info) == 0) {
        stamp.exists = true;
        stamp.modifiedSeconds = info.st_mtim.tv_sec;
        stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
        stamp.size = info.st_size;
        stamp.inode = info.st_ino;
    }
    return stamp;
}

// Parses and validates; the empty text and *root filled when sound, otherwise the one-line message.
QString parse(const QByteArray& json, const QString& label, QJsonObject* root)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        return QStringLiteral("%1: not valid JSON at offset %2: %3")
            .arg(label)
            .arg(error.offset)
            .arg(error.errorString());
    }
    if (!document.isObject())
        return label + QStringLiteral(": expected a JSON object at the top level");
    const QString problem = ProfileSchema::validate(document.object());
    if (!problem.isEmpty())
        return label + QStringLiteral(": ") + problem;
    *root = document.object();
    return QString();
}

QString readAndParse(const QString& path, QJsonObject* root)
{
    // Without blocking: a FIFO would wait for a writer that never comes, before anything could refuse it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("%1: cannot be read: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString());
    }
    // A device or a FIFO can be endless (/dev/zero), and so can a file still being written.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return path + QStringLiteral(": not a regular file");
    const QByteArray json = file.read(DeviceProfile::kMaxFileSize + 1);
    if (info.st_size > DeviceProfile::kMaxFileSize || json.size() > DeviceProfile::kMaxFileSize)
        return QStringLiteral("%1: larger than a device profile may be (%2 bytes)").arg(path).arg(DeviceProfile::kMaxFileSize);
    return parse(json, path, root);
}

struct ProfileCache
{
    std::mutex mutex;
    bool loaded = false;
    ProfileStamp stamp;
    std::shared_ptr<const DeviceProfile> profile;
    QString error;
};

ProfileCache& cache()
{
    // Never destroyed: the device library's thread may still ask while the process exits.
    static ProfileCache* instance = new ProfileCache;
    return *instance;
}

} // namespace

DeviceProfile::DeviceProfile(const QJsonObject& root)
    : m_root(root)
{
}

std::shared_ptr<const DeviceProfile> DeviceProfile::current(QString* error)
{
    ProfileCache& state = cache();
    std::lock_guard<std::mutex> lock(state.mutex);
    const ProfileStamp stamp = stampOf(qgetenv(kProfileVariable));
    if (!state.loaded || !(stamp == state.stamp)) {
        QJsonObject root;
        state.error = stamp.path.isEmpty() ? parse(defaultProfileJson(), QStringLiteral("built-in profile"), &root)
                                           : readAndParse(QString::fromLocal8Bit(stamp.path), &root);
        if (!state.error.isEmpty())
            qCWarning(lcDeviceProfile, "%s", qUtf8Printable(state.error));
        state.profile = std::shared_ptr<const DeviceProfile>(new DeviceProfile(root));
        state.stamp = stamp;
        state.loaded = true;
    }
    if (error)
        *error = state.error;
    return state.profile;
}

QString DeviceProfile::check(const QString& path)
{
    QJsonObject root;
    return readAndParse(path, &root);
}

bool DeviceProfile::has(const QString& member) const
{
    return m_root.contains(member);
}

QJsonValue DeviceProfile::value(const QString& member) const
{
    return m_root.value(member);
}

QJsonObject DeviceProfile::entry(const QString& function, bool* found) const
{
    const QJsonValue entryValue = m_root.value(function);
    *found = entryValue.isObject();
    return entryValue.toObject();
}

QJsonObject DeviceProfile::entry(const QString& function, int selector, bool* found) const
{
    const QJsonObject whole = entry(function, found);
    const ProfileSchema::Function* schema = ProfileSchema::function(function);
    if (!*found || !schema || !schema->selectorKeyed)
        return whole;
    // A keyed entry names at least one selector; a plain entry answers every selector alike.
    if (!ProfileSchema::isSelectorKeyed(whole))
        return whole;
    const QJsonValue selected = whole.value(QString::number(selector));
    *found = selected.isObject();
    return selected.toObject();
}

const QJsonObject& DeviceProfile::root() const
{
    return m_root;
}

void SimTrace::write(const QString& line)
{
    const QByteArray path = qgetenv(kTraceVariable);
    if (path.isEmpty())
        return;
    const QByteArray data = line.toUtf8() + '\n';
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // One write() per line: with O_APPEND the kernel keeps lines from several threads and processes whole.
    ssize_t written = -1;
    do {
        written = ::write(fd, data.constData(), size_t(data.size()));
    } while (written < 0 && errno == EINTR);
    ::close(fd);
}
