// Identifier rows and their stable hash. The hash keeps a casual reader (a forum post, a support
// ticket) from learning the number; whoever already knows a number can still confirm it, which is
// what lets two reports of one modem be matched.
#include "DiagnosticsRedaction.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace
{
const char kPrefix[] = "redacted:";
const int kHashBytes = 6;

// Network dialog rows by configured name, CDMA rows by their English name: the modem's IMEI, serial
// number, ESN and MEID, the SIM's IMSI and ICCID, the owner's number.
const char* const kIdentifierRows[] = {
    "Serial number", "IMEI", "IMSI number", "Own number(MSISDN)", "ICCID", "IMSI Number", "ESN", "MEID",
};
}

bool DiagnosticsRedaction::coversRow(const QString& row)
{
    for (const char* name : kIdentifierRows) {
        if (row == QLatin1String(name))
            return true;
    }
    return false;
}

QString DiagnosticsRedaction::hide(const QString& value)
{
    const QByteArray digest = QCryptographicHash::hash(value.toUtf8(), QCryptographicHash::Sha256);
    return QLatin1String(kPrefix) + QString::fromLatin1(digest.left(kHashBytes).toHex());
}

bool DiagnosticsRedaction::isHidden(const QString& text)
{
    static const QRegularExpression hidden(QStringLiteral("^redacted:[0-9a-f]{12}$"));
    return hidden.match(text).hasMatch();
}
