// Unpacks D-Bus values once, on the thread that received them, so the stored copies hold no message.
#include "MmValue.h"

#include "DeviceText.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QStringList>

namespace
{

// Declared ahead because the two converters call each other: a variant may hold a container, and a
// container's elements may be variants, so nesting is followed by recursion.
QVariant fromArgument(const QDBusArgument& argument);

QVariant fromBasic(const QVariant& value)
{
    if (value.userType() == QMetaType::QString)
        return DeviceText::clean(value.toString());
    if (value.userType() == QMetaType::QStringList) {
        QStringList texts;
        for (const QString& text : value.toStringList().mid(0, MmValue::kMaxEntries))
            texts.append(DeviceText::clean(text));
        return texts;
    }
    if (value.userType() == QMetaType::QByteArray)
        return value.toByteArray().left(MmValue::kMaxBytes);
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (value.userType() == qMetaTypeId<QDBusSignature>())
        return value.value<QDBusSignature>().signature();
    // A variant inside a variant is unwrapped through plain() again, so no QDBusVariant is left in
    // the result at any depth.
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return MmValue::plain(value.value<QDBusVariant>().variant());
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return fromArgument(value.value<QDBusArgument>());
    return value;
}

QVariant fromArgument(const QDBusArgument& argument)
{
    // Reading moves the argument's cursor on, so each branch must consume its whole element and
    // pair every begin with its end, or the caller's next read starts in the wrong place.
    switch (argument.currentType()) {
    case QDBusArgument::BasicType:
    case QDBusArgument::VariantType:
        return fromBasic(argument.asVariant());
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        // The entries past the limit are still read through, unconverted, to reach the array's end.
        while (!argument.atEnd()) {
            // With 5000 entries, the first 4096 are converted and kept, and the other 904 are only
            // stepped over.
            if (list.size() < MmValue::kMaxEntries)
                list.append(fromArgument(argument));
            else
                (void)argument.asVariant();
        }
        argument.endArray();
        return list;
    }
    case QDBusArgument::StructureType: {
        QVariantList fields;
        argument.beginStructure();
        // No limit here: the fields are told apart by position, and the type signature fixes their
        // number.
        while (!argument.atEnd())
            fields.append(fromArgument(argument));
        argument.endStructure();
        return fields;
    }
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // Key first, then value, as they lie in the message. Both are read even when the map
            // is full, since the cursor must pass them. A numeric key becomes text: 2 is stored
            // under "2".
            const QString key = fromArgument(argument).toString();
            const QVariant entry = fromArgument(argument);
            if (map.size() < MmValue::kMaxEntries)
                map.insert(key, entry);
            argument.endMapEntry();
        }
        argument.endMap();
        return map;
    }
    default:
        return QVariant();
    }
}

} // namespace

QVariant MmValue::plain(const QVariant& value)
{
    if (value.userType() == QMetaType::QVariantMap)
        return plainMap(value.toMap());
    if (value.userType() == QMetaType::QVariantList) {
        QVariantList list;
        for (const QVariant& item : value.toList().mid(0, kMaxEntries))
            list.append(plain(item));
        return list;
    }
    return fromBasic(value);
}

QVariantMap MmValue::plainMap(const QVariantMap& map)
{
    QVariantMap result;
    // A QVariantMap iterates in key order, so past the limit the keys that sort last are dropped,
    // whereas fromArgument() keeps those that arrive first.
    for (auto it = map.begin(); it != map.end() && result.size() < kMaxEntries; ++it)
        result.insert(it.key(), plain(it.value()));
    return result;
}

MmInterfaces MmValue::interfaces(const QVariant& value)
{
    MmInterfaces result;
    const QVariantMap map = plain(value).toMap();
    // An interface whose value is not a dictionary stays listed, with an empty property map.
    for (auto it = map.begin(); it != map.end(); ++it)
        result.insert(it.key(), it.value().toMap());
    return result;
}

QStringList MmValue::paths(const QVariant& value)
{
    QStringList result;
    const QVariant item = plain(value);
    // A single path is treated as a list of one. A missing property gives an empty text, which the
    // loop drops, so the result is then an empty list.
    const bool many = item.userType() == QMetaType::QVariantList || item.userType() == QMetaType::QStringList;
    const QStringList list = many ? item.toStringList() : QStringList{item.toString()};
    for (const QString& text : list) {
        if (!text.isEmpty() && text != QLatin1String("/"))
            result.append(text);
    }
    return result;
}
