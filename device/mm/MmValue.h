// ModemManager's property values as plain Qt values: what D-Bus delivers as a QDBusArgument (structs,
// arrays of structs, dictionaries, object paths) becomes lists, maps and strings that any thread may read.
#ifndef MMVALUE_H
#define MMVALUE_H

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Object path -> interface name -> property name -> value.
using MmInterfaces = QHash<QString, QVariantMap>;
using MmObjects = QHash<QString, MmInterfaces>;

class MmValue
{
public:
    // A peer may send anything: no array or dictionary keeps more entries than this, and no byte array
    // more bytes. Texts are cleaned and cut as DeviceText says.
    static const int kMaxEntries = 4096;
    static const int kMaxBytes = 4096;

    // Structs and arrays become QVariantList, dictionaries QVariantMap (keys as text), object paths
    // and signatures QString; texts are cleaned and cut (DeviceText); basic values stay as they are.
    static QVariant plain(const QVariant& value);
    static QVariantMap plainMap(const QVariantMap& map);
    // a{sa{sv}} as InterfacesAdded and GetManagedObjects carry it.
    static MmInterfaces interfaces(const QVariant& value);
    // The paths of an "o" or "ao" value ("/" stands for none and is left out).
    static QStringList paths(const QVariant& value);
};

#endif
