// The language a run speaks when no --lang names one: the person's locale, where a translation ships.
#ifndef HOSTLOCALE_H
#define HOSTLOCALE_H

#include <QString>

class HostLocale
{
public:
    // The locale of messages as POSIX settles it (LC_ALL, else LC_MESSAGES, else LANG), as the code of a
    // DiagnosisPlugin_CODE.qm in folder: "de_DE" when that file is there, else "de" when that one is,
    // else "en". "C" and "POSIX" are English.
    static QString language(const QString& folder);
};

#endif
