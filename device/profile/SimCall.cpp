// Answers of the simulated device taken from the profile.
#include "SimCall.h"

#include "CallFailure.h"
#include "ProfileSchema.h"
#include "host/kora_sdk.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QVector>

#include <algorithm>
#include <cstring>

namespace
{

// A JSON string gives its UTF-8 bytes; {"hex": "..."} gives exactly the bytes it spells.
QByteArray textBytes(const QJsonValue& value)
{
    if (value.isObject())
        return QByteArray::fromHex(value.toObject().value(QLatin1String("hex")).toString().toLatin1());
    return value.toString().toUtf8();
}

// Gives a text value as UTF-16 code units, reusing textBytes for the hex form; a value that is
// neither object nor string ends up as an empty text.
QVector<unsigned short> textUnits(const QJsonValue& value)
{
    QVector<unsigned short> units;
    if (value.isObject()) {
        const QByteArray bytes = textBytes(value);
        // The division drops an odd trailing byte, so 5 bytes give 2 units. The bytes are copied
        // as they stand, so each pair is read in the host's byte order.
        units.resize(bytes.size() / 2);
        std::memcpy(units.data(), bytes.constData(), size_t(units.size()) * 2);
    } else {
        const QString text = value.toString();
        units.resize(text.size());
        std::memcpy(units.data(), text.utf16(), size_t(units.size()) * 2);
    }
    return units;
}

} // namespace

SimCall::SimCall(const char* function)
    : m_function(QString::fromLatin1(function))
    , m_profile(DeviceProfile::current())
{
    m_entry = m_profile->entry(m_function, &m_found);
}

SimCall& SimCall::select(int selector)
{
    // Looks the function up in the profile again instead of searching m_entry, and overwrites
    // m_found, so found() and every later write refer to this selector's answer.
    m_entry = m_profile->entry(m_function, selector, &m_found);
    return *this;
}

bool SimCall::found() const
{
    return m_found;
}

int SimCall::returnCode() const
{
    if (!m_found)
        return 1;
    qint64 code = 0;
    if (!number("ret", &code))
        return 0;
    // A failing answer may say why, as a real library would know it.
    const int reason = ProfileSchema::failureReason(m_entry.value(QLatin1String("reason")).toString());
    // A reason beside a zero "ret" is ignored. With a non-zero one, each call of returnCode()
    // reports the reason again, though the method is const.
    if (code != 0 && reason != KORA_REASON_NONE)
        CallFailure::explain(reason);
    // Going through quint32 lets a profile write a code either way: 4294967295 and -1 both return
    // -1.
    return int(quint32(code));
}

const std::shared_ptr<const DeviceProfile>& SimCall::profile() const
{
    return m_profile;
}

bool SimCall::number(const char* name, qint64* value) const
{
    if (!m_found)
        return false;
    // A missing member reads as undefined and fails the isDouble test, so absent and non-numeric
    // values both leave the caller's variable untouched.
    const QJsonValue field = m_entry.value(QLatin1String(name));
    if (!field.isDouble())
        return false;
    *value = qint64(field.toDouble());
    return true;
}

void SimCall::writeShort(const char* name, short* out) const
{
    qint64 value = 0;
    // The value wraps to 16 bits: 65535 is stored as -1, and -1 stays -1.
    if (out && number(name, &value))
        *out = short(quint16(value));
}

void SimCall::writeInt(const char* name, int* out) const
{
    qint64 value = 0;
    if (out && number(name, &value))
        *out = int(quint32(value));
}

void SimCall::writeUInt(const char* name, unsigned int* out) const
{
    qint64 value = 0;
    if (out && number(name, &value))
        *out = quint32(value);
}

void SimCall::writeUChar(const char* name, unsigned char* out) const
{
    qint64 value = 0;
    if (out && number(name, &value))
        *out = quint8(value);
}

void SimCall::writeText(const char* name, char* buffer, int size) const
{
    // The contains test separates a missing text, which leaves the buffer alone, from an empty
    // one, which still writes the terminator. A negative size must stop here, before it is
    // converted to size_t.
    if (!m_found || !buffer || size <= 0 || !m_entry.contains(QLatin1String(name)))
        return;
    const QByteArray bytes = textBytes(m_entry.value(QLatin1String(name)));
    // With size 4, "abc" copies 3 bytes and adds a NUL, while "abcd" fills the buffer. The cut
    // counts bytes and can split a multi-byte UTF-8 character.
    const int length = std::min(int(bytes.size()), size);
    std::memcpy(buffer, bytes.constData(), size_t(length));
    if (length < size)
        buffer[length] = '\0';
}

int SimCall::listSize(const char* name) const
{
    const QJsonValue list = m_entry.value(QLatin1String(name));
    // An empty array gives 0, distinct from the -1 for a missing or non-array member.
    return m_found && list.isArray() ? list.toArray().size() : -1;
}

SimCall SimCall::listItem(const char* name, int index) const
{
    // The copy keeps m_found and the profile; only the entry is swapped. An index out of range
    // yields an empty entry, whose writes do nothing.
    SimCall item(*this);
    item.m_entry = m_entry.value(QLatin1String(name)).toArray().at(index).toObject();
    return item;
}

void SimCall::writeUtf16(const char* name, unsigned short* buffer, int units) const
{
    if (!m_found || !buffer || units <= 0 || !m_entry.contains(QLatin1String(name)))
        return;
    const QVector<unsigned short> text = textUnits(m_entry.value(QLatin1String(name)));
    const int length = std::min(int(text.size()), units);
    // length counts units, hence the doubling for memcpy; a cut can separate the halves of a
    // surrogate pair.
    std::memcpy(buffer, text.constData(), size_t(length) * 2);
    if (length < units)
        buffer[length] = 0;
}
