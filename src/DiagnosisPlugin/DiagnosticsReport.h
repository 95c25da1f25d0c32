// The machine-readable report: the rows of a dialog's text export, in the same order and with the same
// texts, each with what a script needs beside the text (its keys, a measurement's number and unit, a
// table's cells, why a value is Unknown).
#ifndef DIAGNOSTICSREPORT_H
#define DIAGNOSTICSREPORT_H

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One row as the text export writes it ("label value"), with where it came from.
struct DiagnosticsReportRow
{
    QString strName;     // the configured row name (network dialog) or the catalogue name (CDMA)
    QString strKey;      // translation key of the label
    QString strLabel;    // the label as written
    QString strValue;    // the value as written
    QString strValueKey; // translation key the value was translated from, if any
    bool bUnknown = false;
    bool bRedacted = false;
    int iReason = 0; // a DiagnosticsReport::Reason, for an Unknown value
};

class DiagnosticsReport
{
public:
    enum class Dialog
    {
        Network,
        Cdma
    };

    // Why a value is Unknown.
    enum Reason
    {
        ReasonNone = 0,
        ReasonNoAnswer,        // the device library refused the call or had no answer
        ReasonNotAuthorised,   // ModemManager did not authorise this user
        ReasonOtherTechnology, // the value does not exist on the network technology in use
        ReasonModemDisabled,   // the modem is switched off (disabled)
        ReasonNotOverAt,       // the modem's AT port does not give this value
        ReasonCount
    };

    DiagnosticsReport(Dialog dialog, bool redacted);

    // A section is a tab block of the text export (title line, rows, empty line); the CDMA export has
    // one untitled section.
    void beginSection(const QString& name, const QString& key, const QString& title);
    void beginUntitledSection();
    void addRow(const DiagnosticsReportRow& row);
    // The live dialog's signal history, a section of its own after the rows; none when empty.
    void setSignalHistory(const QJsonObject& history) { m_signalHistory = history; }

    QJsonObject toJson() const;
    // Indented JSON text without its last line feed: what the json Save writes as its one "line".
    QString toText() const;

    static QString reasonCode(int reason);
    static QString reasonText(int reason);

private:
    static void addMeasurement(const DiagnosticsReportRow& row, QJsonObject* object);
    // A carriers or neighbour cells table of the Radio tab also as records, read back from its text.
    void addCells(const DiagnosticsReportRow& row, QJsonObject* object) const;
    void closeSection();

    Dialog m_enDialog;
    bool m_bRedacted;
    QJsonArray m_sections;
    QJsonObject m_section;
    QJsonArray m_rows;
    bool m_bOpenSection = false;
    QJsonObject m_signalHistory;
};

#endif
