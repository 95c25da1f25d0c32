// The machine-readable report. Numbers are read back from the text the dialog shows, so a report can
// never give a number the dialog's conversion did not; the unit belongs to the row, since some rows
// show their number without one.
#include "DiagnosticsReport.h"

#include "DiagnosticsRadioText.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace
{
const char kFormat[] = "diagnostics-report";
const int kVersion = 1;

// Ties a row to the one unit its number may have; addMeasurement both writes that unit and checks
// the shown text against it.
struct Measurement
{
    const char* row;
    const char* unit;
};

// Network dialog rows by configured name, CDMA rows by their English name.
const Measurement kMeasurements[] = {
    {"RSSI", "dBm"},       {"RSCP", "dBm"},       {"RSRP", "dBm"},     {"Ec/Io", "dB"},
    {"Ec/No", "dB"},       {"RSRQ", "dB"},        {"LTE SINR", "dB"},  {"NR SS-RSRP", "dBm"},
    {"NR SS-RSRQ", "dB"},  {"NR SS-SINR", "dB"},  {"Voltage(Millivolt)", "mV"},
};

struct ReasonName
{
    const char* code;
    const char* text;
};

// Indexed by the reason's number, so the order here must follow the enum. A reason added to the
// enum without an entry here still compiles but leaves null pointers in its place.
const ReasonName kReasons[DiagnosticsReport::ReasonCount] = {
    {"", ""},
    {"no-answer", "the device library refused the call or had no answer"},
    {"not-authorised", "ModemManager did not authorise this user to read the modem"},
    {"other-technology", "the value does not exist on the network technology in use"},
    {"modem-disabled", "the modem is disabled"},
    {"not-over-at", "the modem's AT port does not give this value"},
};

// Null and empty differ here: QString() becomes JSON null, while an empty but non-null string
// stays "".
QJsonValue textOrNull(const QString& text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}
}

DiagnosticsReport::DiagnosticsReport(Dialog dialog, bool redacted) : m_enDialog(dialog), m_bRedacted(redacted) {}

// Rows gather in m_rows and join their section only here, because a QJsonObject holds its own copy
// of an inserted array and would miss rows appended later. Does nothing when no section is open; a
// section without rows is still written, with an empty array.
void DiagnosticsReport::closeSection()
{
    if (!m_bOpenSection)
        return;
    m_section.insert(QStringLiteral("rows"), m_rows);
    m_sections.append(m_section);
    m_section = QJsonObject();
    m_rows = QJsonArray();
    m_bOpenSection = false;
}

void DiagnosticsReport::beginSection(const QString& name, const QString& key, const QString& title)
{
    // Must come before the inserts, which would otherwise overwrite the heading of the section
    // still open.
    closeSection();
    m_section.insert(QStringLiteral("name"), textOrNull(name));
    m_section.insert(QStringLiteral("key"), textOrNull(key));
    m_section.insert(QStringLiteral("title"), textOrNull(title));
    m_bOpenSection = true;
}

void DiagnosticsReport::beginUntitledSection()
{
    beginSection(QString(), QString(), QString());
}

// Adds "number", "unit" and, for a limit, "bound", or leaves the object as it is when the text
// does not fit. For an RSSI row, "<= -113dBm" gives -113, "dBm" and "at-most".
void DiagnosticsReport::addMeasurement(const DiagnosticsReportRow& row, QJsonObject* object)
{
    const char* unit = nullptr;
    for (const Measurement& measurement : kMeasurements) {
        if (row.strName == QLatin1String(measurement.row))
            unit = measurement.unit;
    }
    if (!unit || row.bUnknown)
        return;
    // "-71dBm", "-81", "<= -113dBm", ">=-25dBm", "13.5dB", "3912": a bound, the number (whole, or in
    // tenths or hundredths), the unit or none.
    static const QRegularExpression shape(QStringLiteral("^(<=|>=)?\\s*(-?[0-9]{1,6}(?:\\.[0-9]{1,2})?)\\s*([A-Za-z]*)$"));
    const QRegularExpressionMatch match = shape.match(row.strValue);
    if (!match.hasMatch())
        return;
    // A text without a unit is accepted, as the row fixes it; another unit is not: "-71dB" in an
    // RSSI row gives no number.
    const QString shownUnit = match.captured(3);
    if (!shownUnit.isEmpty() && shownUnit != QLatin1String(unit))
        return;
    const QString number = match.captured(2);
    // At most six digits stand before the point, so a whole number fits an int.
    if (number.contains(QLatin1Char('.')))
        object->insert(QStringLiteral("number"), number.toDouble());
    else
        object->insert(QStringLiteral("number"), number.toInt());
    object->insert(QStringLiteral("unit"), QLatin1String(unit));
    const QString bound = match.captured(1);
    if (!bound.isEmpty())
        object->insert(QStringLiteral("bound"), bound == QLatin1String("<=") ? QStringLiteral("at-most")
                                                                            : QStringLiteral("at-least"));
}

// The row goes to the section begun last, so beginSection has to come first.
void DiagnosticsReport::addRow(const DiagnosticsReportRow& row)
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), row.strName);
    object.insert(QStringLiteral("key"), row.strKey);
    object.insert(QStringLiteral("label"), row.strLabel);
    object.insert(QStringLiteral("value"), row.strValue);
    object.insert(QStringLiteral("unknown"), row.bUnknown);
    if (!row.strValueKey.isEmpty() && !row.bUnknown)
        object.insert(QStringLiteral("valueKey"), row.strValueKey);
    if (row.bRedacted)
        object.insert(QStringLiteral("redacted"), true);
    if (row.bUnknown) {
        // A reason outside the table falls back to ReasonNoAnswer, so an unknown row carries a
        // reason even if its caller set none.
        const int reason = row.iReason > ReasonNone && row.iReason < ReasonCount ? row.iReason : ReasonNoAnswer;
        object.insert(QStringLiteral("reason"), reasonCode(reason));
        object.insert(QStringLiteral("reasonText"), reasonText(reason));
    }
    addMeasurement(row, &object);
    addCells(row, &object);
    m_rows.append(object);
}

// Reads the section's name from m_section, so it works only while that section is open;
// closeSection empties it.
void DiagnosticsReport::addCells(const DiagnosticsReportRow& row, QJsonObject* object) const
{
    // The CDMA list has a "Carriers" row too: a count, not a table.
    if (m_enDialog != Dialog::Network || row.bUnknown || !DiagnosticsRadioText::isTableRow(row.strName)
        || m_section.value(QStringLiteral("name")).toString() != QLatin1String(DiagnosticsRadioText::kTabName))
        return;
    // Stays empty for the no-cells key, so "cells": [] means none were listed, while a table that
    // cannot be read gets no "cells" at all.
    QJsonArray cells;
    // "None reported" in the run's language: the device listed none.
    if (row.strValueKey == QLatin1String(DiagnosticsRadioText::kNoCellsKey) || DiagnosticsRadioText::readTable(row.strValue, &cells))
        object->insert(QStringLiteral("cells"), cells);
}

QJsonObject DiagnosticsReport::toJson() const
{
    // The last section is closed in a copy, so this object keeps it open: rows can still be added
    // and the report asked for again.
    DiagnosticsReport copy(*this);
    copy.closeSection();
    QJsonObject report;
    report.insert(QStringLiteral("format"), QLatin1String(kFormat));
    report.insert(QStringLiteral("version"), kVersion);
    report.insert(QStringLiteral("dialog"), m_enDialog == Dialog::Cdma ? QStringLiteral("cdma") : QStringLiteral("network"));
    report.insert(QStringLiteral("redacted"), m_bRedacted);
    report.insert(QStringLiteral("sections"), copy.m_sections);
    if (!m_signalHistory.isEmpty())
        report.insert(QStringLiteral("signalHistory"), m_signalHistory);
    return report;
}

QString DiagnosticsReport::toText() const
{
    QString text = QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// The range check keeps the index inside kReasons; ReasonNone and numbers outside the enum give a
// null string.
QString DiagnosticsReport::reasonCode(int reason)
{
    return reason > ReasonNone && reason < ReasonCount ? QLatin1String(kReasons[reason].code) : QString();
}

QString DiagnosticsReport::reasonText(int reason)
{
    return reason > ReasonNone && reason < ReasonCount ? QLatin1String(kReasons[reason].text) : QString();
}
