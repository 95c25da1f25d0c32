// Qt's own texts (file dialog, standard buttons) in the run's language, from the system's Qt translations.
#ifndef QTTRANSLATIONS_H
#define QTTRANSLATIONS_H

#include <QString>

class QtTranslations
{
public:
    // Installs qtbase_<language>.qm from Qt's translations folder, replacing an earlier one; an empty
    // language, or one Qt has no translation for, leaves Qt's texts in English. True when one was installed.
    static bool install(const QString& language);
};

#endif
