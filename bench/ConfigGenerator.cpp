// Writes benchmark configurations derived from the shipped DiagnosisConfig.xml.
#include "ConfigGenerator.h"

#include <QDir>
#include <QSaveFile>
#include <QVector>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace
{
// Copies the shipped XML from a stream reader to a stream writer and changes only the item rows of
// the chosen tabs. generate() holds those rows back while inside a tab and lets writeRows() put
// out the wanted number just before the tab closes. generateSpread() works out a count per tab
// from tabNames() and passes it to generate(), and writePluginFolder() stores such a result on
// disk.
void writeRows(QXmlStreamWriter& writer, const QVector<QXmlStreamAttributes>& rows, int count)
{
    // A tab without rows has nothing to repeat and stays empty whatever count says; the modulo
    // below would also divide by zero.
    if (rows.isEmpty())
        return;
    for (int i = 0; i < count; ++i) {
        // With 3 rows and a count of 7, i = 6 takes row 0 in round 2 and adds " #3". A count below
        // the number of rows keeps just the first ones.
        const QXmlStreamAttributes& source = rows.at(i % rows.size());
        const int round = i / rows.size();
        writer.writeEmptyElement(QStringLiteral("item"));
        for (const QXmlStreamAttribute& attribute : source) {
            QString value = attribute.value().toString();
            if (attribute.qualifiedName() == QLatin1String("name") && round > 0)
                value += QStringLiteral(" #%1").arg(round + 1);
            writer.writeAttribute(attribute.qualifiedName().toString(), value);
        }
    }
}
}

QByteArray ConfigGenerator::generate(const QHash<QString, int>& rowsPerTab) const
{
    QByteArray out;
    QXmlStreamReader reader(m_shipped);
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);

    int tabDepth = 0;
    int depth = 0;
    QString tabName;
    QVector<QXmlStreamAttributes> tabRows;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            // tabDepth is 0 outside a tab, else the depth of the open one, so a tab nested in
            // another is copied like any element.
            if (reader.name() == QLatin1String("tab") && tabDepth == 0) {
                tabDepth = depth;
                tabName = reader.attributes().value(QLatin1String("name")).toString();
                tabRows.clear();
            } else if (tabDepth > 0 && reader.name() == QLatin1String("item")
                       && rowsPerTab.contains(tabName)) {
                // Collected, written when the tab ends.
                tabRows.append(reader.attributes());
                // This also consumes the item's end tag, so the EndElement case never sees it and
                // depth must be lowered here. Otherwise the tab's end would no longer match
                // tabDepth.
                reader.skipCurrentElement();
                --depth;
                break;
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            writer.writeAttributes(reader.attributes());
            break;
        case QXmlStreamReader::EndElement:
            // Must come before writeEndElement(), or the rows would land outside the tab.
            if (depth == tabDepth && rowsPerTab.contains(tabName))
                writeRows(writer, tabRows, rowsPerTab.value(tabName));
            if (depth == tabDepth)
                tabDepth = 0;
            --depth;
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // The writer makes its own indentation, so the source's is dropped.
            if (!reader.isWhitespace())
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            break;
        }
    }
    // Malformed input gives an empty result, not the part copied so far.
    if (reader.hasError())
        return QByteArray();
    return out;
}

QStringList ConfigGenerator::tabNames() const
{
    QStringList names;
    QXmlStreamReader reader(m_shipped);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("tab"))
            names << reader.attributes().value(QLatin1String("name")).toString();
    }
    return names;
}

QByteArray ConfigGenerator::generateSpread(int totalRows) const
{
    const QStringList names = tabNames();
    if (names.isEmpty())
        return QByteArray();
    QHash<QString, int> rows;
    // The remainder goes to the first tabs: 10 rows over 4 tabs become 3, 3, 2, 2.
    for (int i = 0; i < names.size(); ++i)
        rows.insert(names.at(i), totalRows / names.size() + (i < totalRows % names.size() ? 1 : 0));
    return generate(rows);
}

QString ConfigGenerator::writePluginFolder(const QString& folder, const QByteArray& data)
{
    const QString pluginFolder = folder + QStringLiteral("/plugins/DiagnosisPlugin");
    if (!QDir().mkpath(pluginFolder))
        return QString();
    // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier file as
    // it was.
    QSaveFile file(pluginFolder + QStringLiteral("/DiagnosisConfig.xml"));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return QString();
    return file.fileName();
}
