// Hides the values that identify a modem, its SIM card or its owner behind a short stable hash, so a
// report can be shared and two reports of one modem still match.
#ifndef DIAGNOSTICSREDACTION_H
#define DIAGNOSTICSREDACTION_H

#include <QString>

class DiagnosticsRedaction
{
public:
    // True for the rows that carry an identifier: a network dialog row by its configured name, a CDMA
    // row by its English name ("IMSI Number").
    static bool coversRow(const QString& row);
    // The text shown instead of value: "redacted:" and 12 hex digits of its SHA-256, the same for the
    // same value in every run and every format.
    static QString hide(const QString& value);
    // True for a text hide() gave.
    static bool isHidden(const QString& text);
};

#endif
