// Picks the run's language from the person's locale among the translations that ship.
#include "HostLocale.h"

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace
{
const char kEnglish[] = "en";

// The first of the variables that is set decides, even when it names a language that is not shipped.
QString messagesLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty())
            return QString::fromLocal8Bit(value);
    }
    return QString();
}

bool shipped(const QString& folder, const QString& code)
{
    return QFileInfo(folder + QStringLiteral("/DiagnosisPlugin_") + code + QStringLiteral(".qm")).isFile();
}
}

QString HostLocale::language(const QString& folder)
{
    // "de_DE.UTF-8@euro": the codeset and the modifier name no language.
    QString locale = messagesLocale();
    const int end = locale.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (end >= 0)
        locale.truncate(end);
    if (locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX"))
        return QLatin1String(kEnglish);
    const QString language = locale.left(locale.indexOf(QLatin1Char('_')));
    for (const QString& code : {locale, language}) {
        // The code becomes part of a file name: only a plain locale name is looked for.
        if (!code.isEmpty() && !code.contains(QLatin1Char('/')) && shipped(folder, code))
            return code;
    }
    return QLatin1String(kEnglish);
}
