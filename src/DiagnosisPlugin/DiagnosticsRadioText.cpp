// Text of the radio values. The table is in columns padded with spaces: it reads the same in the
// dialog (a fixed-pitch font), in a copied page and in a saved report.
#include "DiagnosticsRadioText.h"

#include "DiagnosticsCommon.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include <algorithm>

const char DiagnosticsRadioText::kNoCellsKey[] = "IDS_DIAG_NO_CELLS";
const char DiagnosticsRadioText::kTabName[] = "Radio";

namespace
{

const QString kNoField = QStringLiteral("-");

// The table's columns, in their order, and the member each becomes where the report reads one back.
struct Column
{
    const char* header;
    const char* member;
};

const Column kColumns[] = {
    {"Cell", "role"}, {"Tech", "technology"}, {"Band", "band"}, {"ARFCN", "channel"}, {"MHz", "bandwidthMHz"},
    {"PCI", "pci"},   {"RSRP", "rsrp"},       {"RSRQ", "rsrq"}, {"SINR", "sinr"},     {"ID", "cellId"},
};
// Only the carriers' table has the first column: every neighbour is a neighbour.
const char kRoleHeader[] = "Cell";

QString tenthsText(int tenths)
{
    if (tenths % 10 == 0)
        return QString::number(tenths / 10);
    return QString::number(double(tenths) / 10.0, 'f', 1);
}

QString number(int value)
{
    return value == KORA_NO_VALUE ? kNoField : QString::number(value);
}

QString tenths(int value)
{
    return value == KORA_NO_VALUE ? kNoField : tenthsText(value);
}

// 27.007 <AcT> numbers between the named ones: 1 GSM compact, 3 GSM with EGPRS, 4 to 6 UTRAN with
// HSDPA and/or HSUPA, 8 EC-GSM-IoT, 9 E-UTRAN NB-S1 (NB-IoT).
bool isGsm(int act)
{
    return act == KORA_ACT_GSM || act == 1 || act == 3 || act == 8;
}

bool isUtran(int act)
{
    return act == KORA_ACT_UTRAN || (act >= 4 && act <= 6);
}

bool isLte(int act)
{
    return act == KORA_ACT_EUTRAN || act == 9 || act == KORA_ACT_EUTRAN_5GCN;
}

bool isNr(int act)
{
    return act == KORA_ACT_NR_5GCN || act == KORA_ACT_NGRAN;
}

QString technology(int act)
{
    if (isGsm(act))
        return QStringLiteral("GSM");
    if (isUtran(act))
        return QStringLiteral("UMTS");
    if (isLte(act))
        return QStringLiteral("LTE");
    if (isNr(act))
        return QStringLiteral("NR");
    return kNoField;
}

// 3GPP writes LTE bands as B3 and NR bands as n78.
QString band(int act, int value)
{
    if (value == KORA_NO_VALUE || value < 0)
        return kNoField;
    if (isLte(act))
        return QStringLiteral("B") + QString::number(value);
    if (isNr(act))
        return QStringLiteral("n") + QString::number(value);
    return QString::number(value);
}

// kHz as MHz: 20000 is "20", 1400 is "1.4".
QString bandwidth(int kHz)
{
    if (kHz == KORA_NO_VALUE || kHz <= 0)
        return kNoField;
    return tenthsText(kHz / 100);
}

// A device's text in a table cell: letters and digits only, so that no byte it sends can break a line
// or the columns.
QString identity(const char (&buffer)[KORA_REG_TEXT_SIZE])
{
    const QByteArray bytes = DiagnosticsCommon::boundedText(buffer, KORA_REG_TEXT_SIZE);
    QString text;
    for (const char byte : bytes)
        text += (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
                    ? QLatin1Char(byte)
                    : QLatin1Char('?');
    return text.isEmpty() ? kNoField : text;
}

QStringList cellFields(const RadioCellInfo& cell, bool serving)
{
    QStringList fields;
    if (serving)
        fields << (cell.nRole == KORA_CELL_PRIMARY ? QStringLiteral("PCell") : QStringLiteral("SCell"));
    fields << technology(cell.nAcT) << band(cell.nAcT, cell.nBand) << number(cell.nChannel)
           << bandwidth(cell.nBandwidth) << number(cell.nPCI) << tenths(cell.nRsrp) << tenths(cell.nRsrq)
           << tenths(cell.nSinr) << identity(cell.szCellID);
    return fields;
}

QString tableText(const QVector<QStringList>& rows)
{
    QVector<int> widths(rows.first().size(), 0);
    for (const QStringList& row : rows) {
        for (int column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], int(row.at(column).size()));
    }
    QStringList lines;
    for (const QStringList& row : rows) {
        QString line;
        for (int column = 0; column < row.size(); ++column) {
            if (column > 0)
                line += QLatin1Char(' ');
            line += row.at(column).leftJustified(widths.at(column));
        }
        // Trailing padding would only make the report's lines ragged at the end.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    return QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

} // namespace

QString DiagnosticsRadioText::level(int value, const char* unit)
{
    if (value == KORA_NO_VALUE)
        return QString();
    return tenthsText(value) + QLatin1String(unit);
}

QString DiagnosticsRadioText::accessTechnologyKey(int act)
{
    if (isGsm(act))
        return QStringLiteral("IDS_DIAG_ACT_GSM");
    if (isUtran(act))
        return QStringLiteral("IDS_DIAG_ACT_UMTS");
    switch (act) {
    case KORA_ACT_EUTRAN:
    case 9:
        return QStringLiteral("IDS_DIAG_ACT_LTE");
    case KORA_ACT_EUTRAN_5GCN:
        return QStringLiteral("IDS_DIAG_ACT_LTE_5GC");
    case KORA_ACT_NR_5GCN:
    case KORA_ACT_NGRAN:
        return QStringLiteral("IDS_DIAG_ACT_NR");
    case KORA_ACT_EUTRA_NR:
        return QStringLiteral("IDS_DIAG_ACT_ENDC");
    default:
        return QString();
    }
}

QString DiagnosticsRadioText::cellTable(const RadioCellList& list, bool serving)
{
    QStringList header;
    for (const Column& column : kColumns) {
        if (serving || qstrcmp(column.header, kRoleHeader) != 0)
            header << QLatin1String(column.header);
    }
    // A source that cannot list neighbours at all leaves them Unknown, not "none reported".
    if (!serving && list.nNeighboursListed == 0)
        return QString();
    QVector<QStringList> rows{header};
    // The count comes from the device library: never trusted beyond the record's size.
    const int count = std::max(0, std::min(list.nCount, int(KORA_CELL_LIST_SIZE)));
    for (int i = 0; i < count; ++i) {
        const RadioCellInfo& cell = list.cells[i];
        const bool servingCell = cell.nRole == KORA_CELL_PRIMARY || cell.nRole == KORA_CELL_SECONDARY;
        if (serving ? servingCell : cell.nRole == KORA_CELL_NEIGHBOUR)
            rows << cellFields(cell, serving);
    }
    if (rows.size() == 1)
        return QLatin1String(kNoCellsKey);
    return tableText(rows);
}

bool DiagnosticsRadioText::isTableRow(const QString& itemName)
{
    return itemName == QLatin1String("Carriers") || itemName == QLatin1String("Neighbour cells");
}

namespace
{
// A field of a table line as its member's value; undefined for a field the line cannot hold.
QJsonValue fieldValue(const QString& member, const QString& field)
{
    if (member == QLatin1String("role")) {
        if (field == QLatin1String("PCell"))
            return QStringLiteral("primary");
        if (field == QLatin1String("SCell"))
            return QStringLiteral("secondary");
        return QJsonValue(QJsonValue::Undefined);
    }
    if (member == QLatin1String("technology") || member == QLatin1String("cellId"))
        return field;
    QString digits = field;
    // "B3" and "n78": the band's number, the technology says which.
    if (member == QLatin1String("band") && (digits.startsWith(QLatin1Char('B')) || digits.startsWith(QLatin1Char('n'))))
        digits.remove(0, 1);
    // Band, channel and PCI whole; levels and MHz whole or in tenths: any number the table can show,
    // the device's as it gave it.
    const bool whole = member == QLatin1String("band") || member == QLatin1String("channel") || member == QLatin1String("pci");
    static const QRegularExpression wholeShape(QStringLiteral("^-?[0-9]{1,10}$"));
    static const QRegularExpression levelShape(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9])?$"));
    if (!(whole ? wholeShape : levelShape).match(digits).hasMatch())
        return QJsonValue(QJsonValue::Undefined);
    bool ok = false;
    if (digits.contains(QLatin1Char('.'))) {
        const double number = digits.toDouble(&ok);
        return ok ? QJsonValue(number) : QJsonValue(QJsonValue::Undefined);
    }
    const int number = digits.toInt(&ok);
    return ok ? QJsonValue(number) : QJsonValue(QJsonValue::Undefined);
}
} // namespace

bool DiagnosticsRadioText::readTable(const QString& table, QJsonArray* cells)
{
    QStringList lines = table.split(QLatin1Char('\n'));
    if (lines.size() < 3 || !lines.first().isEmpty())
        return false;
    lines.removeFirst();
    // The header names the columns; one this reader does not know means a table of another kind.
    QStringList members;
    for (const QString& name : lines.takeFirst().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const Column* found = nullptr;
        for (const Column& column : kColumns) {
            if (name == QLatin1String(column.header))
                found = &column;
        }
        if (!found || members.contains(QLatin1String(found->member)))
            return false;
        members << QLatin1String(found->member);
    }
    const bool serving = members.contains(QStringLiteral("role"));
    QJsonArray read;
    for (const QString& line : qAsConst(lines)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != members.size())
            return false;
        QJsonObject cell;
        if (!serving)
            cell.insert(QStringLiteral("role"), QStringLiteral("neighbour"));
        for (int i = 0; i < fields.size(); ++i) {
            // Every line of the carriers' table names its role.
            if (fields.at(i) == kNoField && members.at(i) != QLatin1String("role"))
                continue;
            const QJsonValue value = fieldValue(members.at(i), fields.at(i));
            if (value.isUndefined())
                return false;
            cell.insert(members.at(i), value);
        }
        read.append(cell);
    }
    *cells = read;
    return true;
}
