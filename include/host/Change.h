// Host translation service: display text of a resource key.
#ifndef HOST_CHANGE_H
#define HOST_CHANGE_H

#include <QString>

class Change
{
public:
    // The translation of key in context; empty when the loaded translation lacks the key.
    static QString tr(const QString& key, const QString& context);
};

#endif
