// Scans files for quoted resource keys (see the header).
#include "TranslationKeys.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

QStringList TranslationKeys::quotedIn(const QString& path)
{
    // At least one character after the prefix: a bare "IDS_" is a prefix being joined, not a key.
    static const QRegularExpression quotedKey(QStringLiteral("\"(IDS_[A-Za-z0-9_]+)\""));
    QStringList keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    QRegularExpressionMatchIterator matches = quotedKey.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext())
        keys.append(matches.next().captured(1));
    return keys;
}

QStringList TranslationKeys::inSources(const QString& folder)
{
    const QDir dir(folder);
    QStringList keys;
    for (const QString& name : dir.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDir::Name))
        keys += quotedIn(dir.filePath(name));
    keys.sort();
    keys.removeDuplicates();
    return keys;
}
