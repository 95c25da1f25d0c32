// One information line of an AT reply split into its prefix and comma-separated fields, quoted or not.
#ifndef ATFIELDS_H
#define ATFIELDS_H

#include <QByteArray>
#include <QList>

class AtFields
{
public:
    // "+CREG: 2,1,"A1F2"" gives the prefix "+CREG" and three fields; a line without "prefix:" gives
    // an empty prefix and the whole line split as fields.
    static AtFields parse(const QByteArray& line);

    QByteArray prefix() const { return m_prefix; }
    int count() const { return m_fields.size(); }
    // The field without its quotes and without blanks around it; empty for a field that is not there.
    QByteArray text(int index) const;
    bool isQuoted(int index) const;
    bool isEmpty(int index) const;
    // An unquoted or quoted whole number (leading zeros and blanks allowed) in the base given.
    bool number(int index, int* value, int base = 10) const;

private:
    struct Field
    {
        QByteArray text;
        bool quoted = false;
    };

    QByteArray m_prefix;
    QList<Field> m_fields;
};

#endif
