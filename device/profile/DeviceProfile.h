// The simulated device's profile (a JSON file, or the built-in default), shared by the stand-in
// device library and the stand-in host core and plugins.
#ifndef DEVICEPROFILE_H
#define DEVICEPROFILE_H

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <memory>

class DeviceProfile
{
public:
    // The largest profile file read, in bytes; the example profiles are some 20 KB.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    // The profile named by DIAG_DEVICE_PROFILE, or the built-in default when it is unset. Read at
    // first use and again whenever the variable or the file's modification time changes. A profile
    // that cannot be read or is malformed yields an empty profile (every function then fails) and
    // puts the message into *error.
    static std::shared_ptr<const DeviceProfile> current(QString* error = nullptr);

    // Checks a profile file; the empty text when it is sound, otherwise one line naming the file and
    // the member or, for a syntax error, the offset.
    static QString check(const QString& path);

    // The built-in default profile: a registered LTE device, every value readable.
    static QByteArray defaultProfileJson();

    // The entry of a member (a device function without its prefix, or "StatusBar" and the like).
    bool has(const QString& member) const;
    QJsonValue value(const QString& member) const;
    // The entry of a device function; for selector-keyed entries the object under the selector in
    // decimal. An empty object with *found false when there is none.
    QJsonObject entry(const QString& function, bool* found) const;
    QJsonObject entry(const QString& function, int selector, bool* found) const;

    const QJsonObject& root() const;

private:
    explicit DeviceProfile(const QJsonObject& root);
    QJsonObject m_root;
};

// One line per device library or host plugin call to the file named by DIAG_SIM_TRACE, if set.
class SimTrace
{
public:
    static void write(const QString& line);
};

#endif
