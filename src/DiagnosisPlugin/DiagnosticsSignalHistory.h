// The signal values an open dialog read over the last minutes: a record bounded in time and size,
// with the moments where the technology, band or cell changed, and texts of its exact values.
#ifndef DIAGNOSTICSSIGNALHISTORY_H
#define DIAGNOSTICSSIGNALHISTORY_H

#include <QJsonObject>
#include <QString>
#include <QVector>

#include <array>

class DiagnosticsSignalHistory
{
public:
    enum Series { Rssi, Rscp, Rsrp, Rsrq, Sinr, NrRsrp, NrRsrq, NrSinr, SeriesCount };
    // Values in dBm share one scale, values in dB another.
    enum Scale { Power, Quality };
    enum Changed { TechnologyChanged = 1, BandChanged = 2, CellChanged = 4 };

    struct Sample
    {
        qint64 atMs = 0; // wall clock, milliseconds since the epoch
        // Unknown is NaN. A capped level ("<= -113dBm") keeps its bound: -1 at most, +1 at least.
        std::array<float, SeriesCount> values;
        std::array<qint8, SeriesCount> bounds;
        QString technology;
        QString band;
        QString cell;
        // What changed since the sample before ("LTE -> WCDMA"), empty when nothing did, and which
        // of the three did (Changed flags).
        QString change;
        quint8 changed = 0;
        // No reading between the sample before and this one (paused, or the device away): a gap.
        bool afterGap = false;

        Sample();
    };

    static constexpr qint64 kWindowMs = qint64(10) * 60 * 1000;
    // Ten minutes at the shortest live period, whatever a clock does.
    static constexpr int kMaxSamples = 2401;

    static const char* seriesName(Series series);
    static Scale seriesScale(Series series);

    // A level as the dialog shows it ("-71dBm", "<= -113dBm", "-95") into value and bound; false
    // for anything else (the Unknown text, an empty one), which the history keeps as Unknown.
    static bool parseLevel(const QString& text, float* value, qint8* bound);

    // Drops what fell out of the window and marks what changed; a clock that went back starts anew.
    void append(Sample sample);
    // No reading for a while from now on: the next sample starts after a gap.
    void markGap() { m_bGapPending = true; }
    void clear();

    const QVector<Sample>& samples() const { return m_samples; }
    bool hasValues(Series series) const;

    // One sample as a person reads it: time, technology, band, cell and every series with a value
    // in the history, Unknown ones as unknown.
    QString sampleText(int index, const QString& unknown) const;
    // The whole history as tab-separated lines with a header, for a spreadsheet; Unknown is empty.
    QString tableText() const;
    static QString valueText(const Sample& sample, Series series);
    // The history for the machine-readable report: each sample's time (UTC), technology, band, cell,
    // known levels with number, unit and bound, the change it follows and whether a gap came before.
    QJsonObject toJson() const;

private:
    QVector<Sample> m_samples;
    QString m_lastTechnology;
    QString m_lastBand;
    QString m_lastCell;
    bool m_bGapPending = false;
};

#endif
