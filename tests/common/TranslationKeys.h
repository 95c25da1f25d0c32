// The resource keys a file names: string literals in double quotes that are a whole key ("IDS_..."),
// the way the plugin's code and its configuration name the texts it translates.
#ifndef TRANSLATIONKEYS_H
#define TRANSLATIONKEYS_H

#include <QString>
#include <QStringList>

namespace TranslationKeys
{
// The keys quoted in one file, in order of appearance; empty if it cannot be read.
QStringList quotedIn(const QString& path);
// The keys quoted in a folder's .cpp and .h files, sorted, each once.
QStringList inSources(const QString& folder);
}

#endif
