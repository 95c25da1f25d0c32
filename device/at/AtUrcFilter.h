// Tells unsolicited result lines (+CREG, +CMTI, RING and the like) and the command's own echo apart
// from the reply to the command in flight.
#ifndef ATURCFILTER_H
#define ATURCFILTER_H

#include <QByteArray>

class AtUrcFilter
{
public:
    // True when line is not part of the reply to command (the full command text, "AT+CREG?").
    static bool isUnsolicited(const QByteArray& line, const QByteArray& command);
    // True when line is command echoed back (echo still on, or turned on again by a reset).
    static bool isEcho(const QByteArray& line, const QByteArray& command);
    // "+CREG" for "AT+CREG?", "AT+CREG=2" and "AT+CREG"; empty for a command without one ("ATE0").
    static QByteArray commandPrefix(const QByteArray& command);

private:
    static bool looksLikeRegistrationRead(const QByteArray& line);
};

#endif
