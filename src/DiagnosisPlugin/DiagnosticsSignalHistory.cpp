// The signal values an open dialog read over the last minutes (see the header).
#include "DiagnosticsSignalHistory.h"

#include "DiagnosticsCommon.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

#include <cmath>
#include <limits>

namespace
{
// Pairs a series' printed name with the scale that decides its unit.
struct SeriesInfo
{
    const char* name;
    DiagnosticsSignalHistory::Scale scale;
};

// The rows stand in the order of the Series enum, because seriesName() and seriesScale() index
// this table with it. A new series needs its row here, and an entry in the plot's colour and dash
// tables, at the same position.
const SeriesInfo kSeries[DiagnosticsSignalHistory::SeriesCount] = {
    {"RSSI", DiagnosticsSignalHistory::Power},     {"RSCP", DiagnosticsSignalHistory::Power},
    {"RSRP", DiagnosticsSignalHistory::Power},     {"RSRQ", DiagnosticsSignalHistory::Quality},
    {"SINR", DiagnosticsSignalHistory::Quality},   {"NR RSRP", DiagnosticsSignalHistory::Power},
    {"NR RSRQ", DiagnosticsSignalHistory::Quality}, {"NR SINR", DiagnosticsSignalHistory::Quality},
};

// One kind of change: the new text against the last one known. Unknown in between is a gap, not a change.
bool noteChange(const QString& label, const QString& now, QString* lastKnown, QStringList* changes)
{
    // An empty text leaves lastKnown alone: "LTE", "", "LTE" reports nothing, while "LTE", "",
    // "WCDMA" reports the change on the third sample.
    if (now.isEmpty())
        return false;
    // The first known text has nothing to differ from, so it is stored without counting as a
    // change.
    const bool changed = !lastKnown->isEmpty() && *lastKnown != now;
    if (changed)
        changes->append(label + QLatin1Char(' ') + *lastKnown + QStringLiteral(" \u2192 ") + now);
    *lastKnown = now;
    return changed;
}
}

DiagnosticsSignalHistory::Sample::Sample()
{
    // A zero would read as a real level of 0 dBm, so a fresh sample starts with NaN, which the
    // rest of the class takes as Unknown.
    values.fill(std::numeric_limits<float>::quiet_NaN());
    bounds.fill(0);
}

const char* DiagnosticsSignalHistory::seriesName(Series series)
{
    return kSeries[series].name;
}

DiagnosticsSignalHistory::Scale DiagnosticsSignalHistory::seriesScale(Series series)
{
    return kSeries[series].scale;
}

// Strips the bound marker, then the unit, and reads what is left: "<= -113dBm" becomes " -113dBm",
// then " -113", giving -113 with bound -1. The outputs are written only on success, so a caller's
// values survive a false.
bool DiagnosticsSignalHistory::parseLevel(const QString& text, float* value, qint8* bound)
{
    QString number = text.trimmed();
    qint8 capped = 0;
    if (number.startsWith(QLatin1String("<="))) {
        capped = -1;
        number.remove(0, 2);
    } else if (number.startsWith(QLatin1String(">="))) {
        capped = 1;
        number.remove(0, 2);
    }
    // The unit is dropped without being compared with a series: "-95", "-95dB" and "-95dBm" all
    // give -95.
    if (number.endsWith(QLatin1String("dBm")))
        number.chop(3);
    else if (number.endsWith(QLatin1String("dB")))
        number.chop(2);
    bool ok = false;
    const float parsed = number.trimmed().toFloat(&ok);
    // toFloat() also accepts "nan" and "inf"; NaN would pass for Unknown later and an infinity
    // would ruin the plot's scale, so both are refused.
    if (!ok || !std::isfinite(parsed))
        return false;
    *value = parsed;
    *bound = capped;
    return true;
}

// Works on its own copy of the sample, because changed, change and afterGap are filled in here and
// overwrite whatever the caller set.
void DiagnosticsSignalHistory::append(Sample sample)
{
    // The samples must stay in ascending time: trimming from the front and the plot's binary
    // search for its cursor both rely on it. Equal times are accepted.
    if (!m_samples.isEmpty() && sample.atMs < m_samples.constLast().atMs)
        clear();
    QStringList changes;
    if (!m_samples.isEmpty()) {
        // Equal texts share one copy: a long history of one cell costs no more than its values.
        const Sample& last = m_samples.constLast();
        if (sample.technology == last.technology)
            sample.technology = last.technology;
        if (sample.band == last.band)
            sample.band = last.band;
        if (sample.cell == last.cell)
            sample.cell = last.cell;
    }
    sample.changed = 0;
    // The three comparisons run against the last known texts, not the previous sample, and each
    // one updates its text. A sample where the technology and the cell both differ gets the flags
    // 1 | 4 = 5 and two texts joined by "; ".
    if (noteChange(DiagnosticsCommon::translatedOr("IDS_DIAG_NETWORK_TYPE", "Network type"), sample.technology,
                   &m_lastTechnology, &changes))
        sample.changed |= TechnologyChanged;
    if (noteChange(DiagnosticsCommon::translatedOr("IDS_DIAG_BAND", "Band"), sample.band, &m_lastBand, &changes))
        sample.changed |= BandChanged;
    if (noteChange(DiagnosticsCommon::translatedOr("IDS_DIAG_CELL_ID", "Cell ID"), sample.cell, &m_lastCell, &changes))
        sample.changed |= CellChanged;
    sample.change = changes.join(QStringLiteral("; "));
    // A reading that came far later than the one before (the computer slept, the GUI was held up) has
    // nothing known between: a gap, not a straight line across.
    bool late = false;
    if (m_samples.size() >= 2) {
        // The last two samples give the usual period. With samples at 0 and 2000 ms, one at 9000
        // ms is 7000 ms later and still joined, one at 11000 ms exceeds 4 * 2000 and starts after
        // a gap. A step of zero is ignored, as it would make any later reading look late.
        const qint64 step = m_samples.at(m_samples.size() - 1).atMs - m_samples.at(m_samples.size() - 2).atMs;
        late = step > 0 && sample.atMs - m_samples.constLast().atMs > 4 * step;
    }
    // The first sample has nothing before it to be cut off from, so a pending gap is used up there
    // without a mark.
    sample.afterGap = (m_bGapPending || late) && !m_samples.isEmpty();
    m_bGapPending = false;

    const qint64 oldest = sample.atMs - kWindowMs;
    int drop = 0;
    // A sample exactly as old as the window is kept.
    while (drop < m_samples.size() && m_samples.at(drop).atMs < oldest)
        ++drop;
    // Leaves room for the new sample: with 2401 held, 2401 + 1 - 2401 = 1 must go. With 100 held
    // the result is negative and the time limit alone decides.
    drop = std::max(drop, int(m_samples.size()) + 1 - kMaxSamples);
    if (drop > 0)
        m_samples.remove(0, drop);
    m_samples.append(sample);
}

// The last known texts go too, so the next sample is not compared with a place from before the
// reset.
void DiagnosticsSignalHistory::clear()
{
    m_samples.clear();
    m_lastTechnology.clear();
    m_lastBand.clear();
    m_lastCell.clear();
    m_bGapPending = false;
}

bool DiagnosticsSignalHistory::hasValues(Series series) const
{
    for (const Sample& sample : m_samples) {
        if (!std::isnan(sample.values[series]))
            return true;
    }
    return false;
}

// Gives an empty text for Unknown and leaves the wording to the caller. A value of -113 with bound
// -1 on the power scale becomes "<= -113 dBm".
QString DiagnosticsSignalHistory::valueText(const Sample& sample, Series series)
{
    const float value = sample.values[series];
    if (std::isnan(value))
        return QString();
    QString text = QString::number(double(value), 'g', 6) + QLatin1Char(' ')
                   + QLatin1String(seriesScale(series) == Power ? "dBm" : "dB");
    if (sample.bounds[series] < 0)
        text.prepend(QStringLiteral("<= "));
    else if (sample.bounds[series] > 0)
        text.prepend(QStringLiteral(">= "));
    return text;
}

QString DiagnosticsSignalHistory::sampleText(int index, const QString& unknown) const
{
    // An index outside the history gives an empty text, which lets the plot pass -1 when it has no
    // cursor.
    if (index < 0 || index >= m_samples.size())
        return QString();
    const Sample& sample = m_samples.at(index);
    QStringList lines;
    QStringList place;
    place << QDateTime::fromMSecsSinceEpoch(sample.atMs).toString(QStringLiteral("HH:mm:ss"));
    if (!sample.technology.isEmpty())
        place << sample.technology;
    if (!sample.band.isEmpty())
        place << DiagnosticsCommon::translatedOr("IDS_DIAG_BAND", "Band") + QLatin1Char(' ') + sample.band;
    if (!sample.cell.isEmpty())
        place << DiagnosticsCommon::translatedOr("IDS_DIAG_CELL_ID", "Cell ID") + QLatin1Char(' ') + sample.cell;
    lines << place.join(QStringLiteral("  "));
    for (int s = 0; s < SeriesCount; ++s) {
        const auto series = Series(s);
        // A series without a value anywhere in the history gets no line; one that is merely
        // Unknown in this sample is listed with the unknown text.
        if (!hasValues(series))
            continue;
        const QString value = valueText(sample, series);
        lines << QLatin1String(seriesName(series)) + QStringLiteral(": ") + (value.isEmpty() ? unknown : value);
    }
    if (!sample.change.isEmpty())
        lines << sample.change;
    return lines.join(QLatin1Char('\n'));
}

QString DiagnosticsSignalHistory::tableText() const
{
    // The column names are fixed words and not translated, and a space in a series name becomes an
    // underscore: "NR RSRP" is NR_RSRP.
    QStringList header{QStringLiteral("time"), QStringLiteral("technology"), QStringLiteral("band"),
                       QStringLiteral("cell")};
    for (int s = 0; s < SeriesCount; ++s)
        header << QString::fromLatin1(seriesName(Series(s))).replace(QLatin1Char(' '), QLatin1Char('_'));
    QString text = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const Sample& sample : m_samples) {
        QStringList row{QDateTime::fromMSecsSinceEpoch(sample.atMs, Qt::UTC).toString(Qt::ISODateWithMs),
                        sample.technology, sample.band, sample.cell};
        for (int s = 0; s < SeriesCount; ++s) {
            const float value = sample.values[s];
            const char* bound = sample.bounds[s] < 0 ? "<=" : sample.bounds[s] > 0 ? ">=" : "";
            // Unknown still adds an empty cell, so the later columns stay under their headers. A
            // bound stands directly before the number, as in "<=-113", and the unit is left out.
            row << (std::isnan(value) ? QString() : QLatin1String(bound) + QString::number(double(value), 'g', 6));
        }
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QJsonObject DiagnosticsSignalHistory::toJson() const
{
    QJsonArray samples;
    for (const Sample& sample : m_samples) {
        QJsonObject entry{{QStringLiteral("time"),
                           QDateTime::fromMSecsSinceEpoch(sample.atMs, Qt::UTC).toString(Qt::ISODateWithMs)}};
        const QString texts[3][2] = {{QStringLiteral("technology"), sample.technology},
                                     {QStringLiteral("band"), sample.band},
                                     {QStringLiteral("cell"), sample.cell}};
        for (const auto& text : texts) {
            // An unknown text is left out of the entry instead of being written as an empty
            // string.
            if (!text[1].isEmpty())
                entry.insert(text[0], text[1]);
        }
        QJsonObject levels;
        for (int s = 0; s < SeriesCount; ++s) {
            if (std::isnan(sample.values[s]))
                continue;
            // A capped level comes out as number -113, unit "dBm" and bound "at-most"; an exact
            // one has no bound key.
            QJsonObject level{{QStringLiteral("number"), double(sample.values[s])},
                              {QStringLiteral("unit"), QLatin1String(seriesScale(Series(s)) == Power ? "dBm" : "dB")}};
            if (sample.bounds[s] != 0)
                level.insert(QStringLiteral("bound"), QLatin1String(sample.bounds[s] < 0 ? "at-most" : "at-least"));
            levels.insert(QString::fromLatin1(seriesName(Series(s))).replace(QLatin1Char(' '), QLatin1Char('_')), level);
        }
        // Inserted even when no level is known, so a reader finds the key in each sample.
        entry.insert(QStringLiteral("levels"), levels);
        if (sample.afterGap)
            entry.insert(QStringLiteral("afterGap"), true);
        if (!sample.change.isEmpty())
            entry.insert(QStringLiteral("change"), sample.change);
        samples.append(entry);
    }
    return QJsonObject{{QStringLiteral("windowSeconds"), int(kWindowMs / 1000)}, {QStringLiteral("samples"), samples}};
}
