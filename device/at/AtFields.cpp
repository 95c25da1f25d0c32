// Field splitting of AT information lines: commas inside quotes stay in the field.
#include "AtFields.h"

AtFields AtFields::parse(const QByteArray& line)
{
    AtFields fields;
    QByteArray rest = line.trimmed();
    const int colon = rest.indexOf(':');
    const int quote = rest.indexOf('"');
    // A colon counts as the end of a prefix only before the first quote and on a line starting
    // with + or ^, so an answer such as 10:20 stays a field.
    if (colon > 0 && (quote < 0 || colon < quote) && (rest.startsWith('+') || rest.startsWith('^'))) {
        fields.m_prefix = rest.left(colon).trimmed();
        rest = rest.mid(colon + 1);
    }
    // Nothing after the prefix means no fields at all, not one empty field.
    if (rest.trimmed().isEmpty())
        return fields;

    Field current;
    bool inQuotes = false;
    QByteArray raw;
    auto finish = [&]() {
        // Quoted text keeps its inner blanks; unquoted text is trimmed.
        current.text = current.quoted ? current.text : raw.trimmed();
        fields.m_fields.append(current);
        current = Field();
        raw.clear();
    };
    for (const char byte : rest) {
        if (inQuotes) {
            if (byte == '"')
                inQuotes = false;
            else
                current.text.append(byte);
        } else if (byte == '"') {
            inQuotes = true;
            current.quoted = true;
        } else if (byte == ',') {
            finish();
        } else if (!current.quoted) {
            // Whatever follows a closing quote is dropped up to the next comma.
            raw.append(byte);
        }
    }
    // No comma ends the last field, so "1," gives two fields, the second empty; an unclosed quote
    // takes in the rest of the line.
    finish();
    return fields;
}

QByteArray AtFields::text(int index) const
{
    if (index < 0 || index >= m_fields.size())
        return QByteArray();
    return m_fields.at(index).quoted ? m_fields.at(index).text : m_fields.at(index).text.trimmed();
}

bool AtFields::isQuoted(int index) const
{
    return index >= 0 && index < m_fields.size() && m_fields.at(index).quoted;
}

bool AtFields::isEmpty(int index) const
{
    return text(index).trimmed().isEmpty();
}

// On failure value stays untouched, and a null value only tests the field. In base 16, A1F2 gives
// 41458.
bool AtFields::number(int index, int* value, int base) const
{
    const QByteArray digits = text(index).trimmed();
    if (digits.isEmpty())
        return false;
    bool ok = false;
    const int parsed = digits.toInt(&ok, base);
    if (ok && value)
        *value = parsed;
    return ok;
}
