// How the radio values beyond the host library's read: levels with their unit, the access technology
// as a translation key, and the carriers and cells as a table of aligned columns (and, for scripts,
// that table's cells read back as records).
#ifndef DIAGNOSTICSRADIOTEXT_H
#define DIAGNOSTICSRADIOTEXT_H

#include "host/kora_sdk.h"

#include <QJsonArray>
#include <QString>

class DiagnosticsRadioText
{
public:
    // Shown, translated, when the device answered but lists no such cell.
    static const char kNoCellsKey[];

    // A level in tenths with its unit ("-95.5dBm", "13dB"); empty for KORA_NO_VALUE.
    static QString level(int tenths, const char* unit);
    // The key of the access technology's name (27.007 <AcT> numbers); empty for a number it does not know.
    static QString accessTechnologyKey(int act);
    // The carriers (serving cells, primary first) or the neighbour cells as table lines, a header line
    // first; the whole is led by a line feed, so that a report puts the table under its label.
    // kNoCellsKey when the list holds none of them; empty (Unknown) for neighbours of a source that
    // cannot list any.
    static QString cellTable(const RadioCellList& list, bool serving);
    // The tab whose rows these are.
    static const char kTabName[];
    // The rows whose values are such tables.
    static bool isTableRow(const QString& itemName);
    // The cells of a table cellTable wrote, one object a line: "role" ("primary", "secondary" or
    // "neighbour") and, where the line gives them, "technology", "band", "channel", "bandwidthMHz",
    // "pci", "rsrp", "rsrq", "sinr" and "cellId" (a field shown as "-" is left out). False, and cells
    // untouched, for a text that is not such a table.
    static bool readTable(const QString& table, QJsonArray* cells);
};

#endif
