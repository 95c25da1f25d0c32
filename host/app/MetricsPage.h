// The OpenMetrics text of one machine-readable report: gauges for the signal measurements, the
// registration and attachment states and the rows that are Unknown, each labelled with the modem, its
// network technology and its operator. Identifiers are never labels.
#ifndef METRICSPAGE_H
#define METRICSPAGE_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class MetricsPage
{
public:
    static const char kContentType[];
    // A label value is cut to this many characters: a device's text may be of any length.
    static constexpr int kMaxLabelChars = 128;

    // modem: names this modem among the host's (its port, "mm:1", the device profile's file name).
    static QByteArray render(const QJsonObject& report, const QString& modem);
};

#endif
