// OpenMetrics text of a report. Only values the dialog shows go out, read from the same rows as the
// JSON report; an Unknown value is no sample at all (a gauge of a made-up number would be a guess), and
// diag_value_unknown says which row is missing and why.
#include "MetricsPage.h"

#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QStringList>

namespace
{
// Ties one report row to one metric family. The row text must equal the "name" of the report row
// exactly; a mismatch raises no error, the family simply goes out without a sample. The unit is
// also the ending of the family name, as OpenMetrics requires, so the two have to change together.
struct Gauge
{
    const char* row;
    const char* family;
    const char* unit;
    const char* help;
};

const Gauge kSignalGauges[] = {
    {"RSSI", "diag_rssi_dbm", "dbm", "Received signal strength as the dialog shows it."},
    {"RSCP", "diag_rscp_dbm", "dbm", "Received signal code power (UMTS)."},
    {"Ec/Io", "diag_ecio_db", "db", "Energy per chip over interference (UMTS)."},
    {"Ec/No", "diag_ecno_db", "db", "Energy per chip over noise (UMTS)."},
    {"RSRP", "diag_rsrp_dbm", "dbm", "Reference signal received power (LTE)."},
    {"RSRQ", "diag_rsrq_db", "db", "Reference signal received quality (LTE)."},
    {"LTE SINR", "diag_lte_sinr_db", "db", "Signal to interference and noise ratio (LTE)."},
    {"NR SS-RSRP", "diag_nr_rsrp_dbm", "dbm", "Synchronisation signal received power (5G NR)."},
    {"NR SS-RSRQ", "diag_nr_rsrq_db", "db", "Synchronisation signal received quality (5G NR)."},
    {"NR SS-SINR", "diag_nr_sinr_db", "db", "Synchronisation signal to interference and noise ratio (5G NR)."},
};

// Maps the "valueKey" of a registration row to the text of the state label.
struct State
{
    const char* key;
    const char* name;
};

// A key that is not listed here matches no entry, so its domain would go out with 0 for all the
// states.
const State kRegistrationStates[] = {
    {"IDS_LANG_NOT_REGISTERED", "not_registered"}, {"IDS_LANG_REGISTERED", "registered"},
    {"IDS_LANG_REGISTERING", "searching"},         {"IDS_LANG_REG_DENIED", "denied"},
    {"IDS_LANG_ROAMING", "roaming"},
};

using Labels = QList<QPair<QString, QString>>;

// Control characters would end or bend the line; the rest is escaped as the format asks.
QString labelValue(const QString& text)
{
    // The limit counts UTF-16 units of the raw text and is applied before escaping, so the escaped
    // label can be longer than kMaxLabelChars.
    QString cut = text.left(MetricsPage::kMaxLabelChars);
    // The cut may fall between the two halves of a surrogate pair; a lone high half has no valid
    // UTF-8 form, so it is dropped too.
    if (cut.size() == MetricsPage::kMaxLabelChars && QChar(cut.back()).isHighSurrogate())
        cut.chop(1);
    QString escaped;
    for (const QChar c : qAsConst(cut)) {
        if (c == QLatin1Char('\\'))
            escaped += QLatin1String("\\\\");
        else if (c == QLatin1Char('"'))
            escaped += QLatin1String("\\\"");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            escaped += QLatin1Char(' ');
        else
            escaped += c;
    }
    return escaped;
}

// Builds the page in m_text in call order. Each family() call has to come directly before the
// samples of that family, and finish() comes last and once, since it appends the end marker every
// time it is called.
class Writer
{
public:
    explicit Writer(const Labels& common) : m_common(common) {}

    void family(const char* name, const char* type, const char* help, const char* unit = nullptr)
    {
        m_text += QStringLiteral("# TYPE %1 %2\n").arg(QLatin1String(name), QLatin1String(type));
        if (unit)
            m_text += QStringLiteral("# UNIT %1 %2\n").arg(QLatin1String(name), QLatin1String(unit));
        m_text += QStringLiteral("# HELP %1 %2\n").arg(QLatin1String(name), QLatin1String(help));
    }

    void sample(const char* name, double value, const Labels& own = Labels())
    {
        QStringList parts;
        // Both arguments go into a single arg() call, so a "%1" or "%2" inside a label value is
        // kept as text; chained calls would substitute into it. The labels in own must not reuse a
        // name from m_common, because nothing here removes duplicates.
        for (const auto& label : m_common + own)
            parts.append(QStringLiteral("%1=\"%2\"").arg(label.first, labelValue(label.second)));
        // QString::number ignores the locale, so the decimal separator is a point: -97.5 is
        // written as "-97.5".
        m_text += QLatin1String(name) + QLatin1Char('{') + parts.join(QLatin1Char(',')) + QStringLiteral("} ") +
                  QString::number(value, 'g', 10) + QLatin1Char('\n');
    }

    QByteArray finish()
    {
        // OpenMetrics requires this marker as the last line; a reader takes a page without it as
        // cut short.
        m_text += QStringLiteral("# EOF\n");
        return m_text.toUtf8();
    }

private:
    Labels m_common;
    QString m_text;
};

// Flattens the rows of the sections into one list, in report order. A missing or wrongly typed
// member turns into an empty array or object, so an empty report gives an empty list.
QList<QJsonObject> rowsOf(const QJsonObject& report)
{
    QList<QJsonObject> rows;
    const QJsonArray sections = report.value(QStringLiteral("sections")).toArray();
    for (const QJsonValue& section : sections) {
        const QJsonArray sectionRows = section.toObject().value(QStringLiteral("rows")).toArray();
        for (const QJsonValue& row : sectionRows)
            rows.append(row.toObject());
    }
    return rows;
}

// The first row with the name wins. Without a match the result is an empty object, on which
// contains() is false and toString() gives an empty string, so callers can read from it unchecked.
QJsonObject rowNamed(const QList<QJsonObject>& rows, const char* name)
{
    for (const QJsonObject& row : rows) {
        if (row.value(QStringLiteral("name")).toString() == QLatin1String(name))
            return row;
    }
    return QJsonObject();
}

// The shown text of a known row, empty otherwise.
QString knownValue(const QList<QJsonObject>& rows, const char* name)
{
    const QJsonObject row = rowNamed(rows, name);
    // A redacted row counts as not known, so its "value" text does not reach a label.
    if (row.isEmpty() || row.value(QStringLiteral("unknown")).toBool() || row.value(QStringLiteral("redacted")).toBool())
        return QString();
    return row.value(QStringLiteral("value")).toString();
}

void writeSignals(Writer* writer, const QList<QJsonObject>& rows)
{
    for (const Gauge& gauge : kSignalGauges) {
        const QJsonObject row = rowNamed(rows, gauge.row);
        writer->family(gauge.family, "gauge", gauge.help, gauge.unit);
        if (row.contains(QStringLiteral("number")))
            writer->sample(gauge.family, row.value(QStringLiteral("number")).toDouble());
    }
}

void writeRegistration(Writer* writer, const QList<QJsonObject>& rows)
{
    writer->family("diag_registration_state", "gauge",
                   "1 for the registration state the modem is in, 0 for the others; absent while Unknown.");
    const struct
    {
        const char* row;
        const char* domain;
    } domains[] = {{"CS network registration", "cs"}, {"PS network registration", "ps"}};
    for (const auto& domain : domains) {
        // With "IDS_LANG_ROAMING" in the PS row, the loop below writes five samples for
        // domain="ps": roaming is 1 and the other four are 0. A missing row or key skips the
        // domain.
        const QString key = rowNamed(rows, domain.row).value(QStringLiteral("valueKey")).toString();
        if (key.isEmpty())
            continue;
        for (const State& state : kRegistrationStates) {
            writer->sample("diag_registration_state", key == QLatin1String(state.key) ? 1 : 0,
                           {{QStringLiteral("domain"), QLatin1String(domain.domain)},
                            {QStringLiteral("state"), QLatin1String(state.name)}});
        }
    }
    writer->family("diag_ps_attached", "gauge", "1 when the modem is attached to the packet domain, 0 when not.");
    const QString attached = rowNamed(rows, "PS network attachment").value(QStringLiteral("valueKey")).toString();
    // Both keys are tested by name, so any other key, or none, leaves the sample out instead of
    // being reported as 0.
    if (attached == QLatin1String("IDS_LANG_ATTACHED") || attached == QLatin1String("IDS_LANG_NOT_ATTACHED"))
        writer->sample("diag_ps_attached", attached == QLatin1String("IDS_LANG_ATTACHED") ? 1 : 0);
}

void writeUnknown(Writer* writer, const QList<QJsonObject>& rows)
{
    writer->family("diag_value_unknown", "gauge", "1 for each row of the report whose value is Unknown, with why.");
    for (const QJsonObject& row : rows) {
        if (!row.value(QStringLiteral("unknown")).toBool())
            continue;
        writer->sample("diag_value_unknown", 1,
                       {{QStringLiteral("row"), row.value(QStringLiteral("name")).toString()},
                        {QStringLiteral("reason"), row.value(QStringLiteral("reason")).toString()}});
    }
}
}

// The charset matches the toUtf8() in Writer::finish(), and the media type matches the syntax
// Writer produces, "# EOF" included.
const char MetricsPage::kContentType[] = "application/openmetrics-text; version=1.0.0; charset=utf-8";

QByteArray MetricsPage::render(const QJsonObject& report, const QString& modem)
{
    const QList<QJsonObject> rows = rowsOf(report);
    // A CDMA report gets a fixed technology label and has its model read from "Hardware Version"
    // instead of "Device name".
    const bool cdma = report.value(QStringLiteral("dialog")).toString() == QLatin1String("cdma");
    const QString technology = cdma ? QStringLiteral("CDMA") : knownValue(rows, "Network type");
    // These labels go on every sample. An unknown operator or network type stays as an empty
    // label, as in operator="", so the set of label names does not change.
    const Labels common = {{QStringLiteral("modem"), modem},
                           {QStringLiteral("technology"), technology},
                           {QStringLiteral("operator"), knownValue(rows, "Network name")}};
    Writer writer(common);
    writer.family("diag_modem_present", "gauge", "1 while the dialog's report can be read; the modem's model in a label.");
    // For an empty report the family header stands without a sample, and the writers below find no
    // rows, so the page consists of header lines and the end marker.
    if (!report.isEmpty()) {
        const QString model = knownValue(rows, cdma ? "Hardware Version" : "Device name");
        writer.sample("diag_modem_present", 1, {{QStringLiteral("model"), model}});
    }
    writeSignals(&writer, rows);
    writeRegistration(&writer, rows);
    writeUnknown(&writer, rows);
    return writer.finish();
}
