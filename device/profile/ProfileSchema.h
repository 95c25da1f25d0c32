// The shape a device profile must have: every device function with the out-values it may name, and
// the host parts. A typo in a member name is refused, so it cannot silently do nothing.
#ifndef PROFILESCHEMA_H
#define PROFILESCHEMA_H

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <vector>

class ProfileSchema
{
public:
    enum class Kind
    {
        Short,
        Int,
        UInt,
        UChar,
        Text,     // 8-bit text buffer: a string (written as UTF-8) or {"hex": "..."}
        Utf16Text, // UTF-16 buffer: a string, or {"hex": "..."} holding whole code units
        CellList   // an array of at most KORA_CELL_LIST_SIZE objects, each naming cell record fields
    };

    struct OutValue
    {
        const char* name;
        Kind kind;
    };

    struct Function
    {
        const char* name;         // without the library prefix
        bool selectorKeyed;       // may hold entries keyed by its by-value selector in decimal
        std::vector<OutValue> outValues;
    };

    static const std::vector<Function>& functions();
    static const Function* function(const QString& name);

    // Accepted range of a number kind: the field's own range plus its two's-complement wrap.
    static void range(Kind kind, qint64* minimum, qint64* maximum);

    // Whether a function's entry holds answers keyed by selector (at least one member named in decimal).
    static bool isSelectorKeyed(const QJsonObject& entry);

    // An answer's "reason" ("not-authorised", ...): why its failing call gave no value, as a
    // KORA_REASON_ number; 0 (none) for a name that is not one.
    static int failureReason(const QString& name);

    // Empty when the profile is sound, otherwise `member "A.b": what was expected`.
    static QString validate(const QJsonObject& root);
};

#endif
