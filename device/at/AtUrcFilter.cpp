// URC and echo detection. A registration line is a reply only to the read command of its own kind, and
// only in the read layout (n,stat,...): the unsolicited layout (stat,lac,ci,...) is taken out.
#include "AtUrcFilter.h"

#include "AtCommandLine.h"
#include "AtFields.h"

namespace
{

const char* const kUnsolicitedPrefixes[] = {
    "+CREG",  "+CGREG", "+CEREG", "+C5GREG", "+CMTI", "+CMT",  "+CDSI", "+CDS",  "+CBMI",  "+CBM",
    "+CGEV",  "+CIEV",  "+CUSD",  "+CLIP",   "+CRING", "+CCWA", "+CTZV", "+CTZE", "+CTZEU", "+CSSI",
    "+CSSU",
};

bool isRegistrationPrefix(const QByteArray& prefix)
{
    return prefix == "+CREG" || prefix == "+CGREG" || prefix == "+CEREG" || prefix == "+C5GREG";
}

bool isKnownUnsolicited(const QByteArray& prefix)
{
    for (const char* known : kUnsolicitedPrefixes) {
        if (prefix == known)
            return true;
    }
    return false;
}

} // namespace

QByteArray AtUrcFilter::commandPrefix(const QByteArray& command)
{
    const QByteArray upper = command.trimmed().toUpper();
    if (!upper.startsWith("AT+") && !upper.startsWith("AT^"))
        return QByteArray();
    int end = 3;
    while (end < upper.size() && upper.at(end) != '=' && upper.at(end) != '?')
        ++end;
    return upper.mid(2, end - 2);
}

bool AtUrcFilter::isEcho(const QByteArray& line, const QByteArray& command)
{
    return line.trimmed().toUpper() == command.trimmed().toUpper();
}

bool AtUrcFilter::looksLikeRegistrationRead(const QByteArray& line)
{
    // Read layout: n,stat[,lac,ci[,act...]]; unsolicited layout: stat[,lac,ci[,act...]].
    const AtFields fields = AtFields::parse(line);
    if (fields.count() < 2 || fields.count() == 3)
        return false;
    int mode = -1;
    int state = -1;
    if (fields.isQuoted(0) || fields.isQuoted(1) || !fields.number(0, &mode) || !fields.number(1, &state))
        return false;
    return mode >= 0 && mode <= 5 && state >= 0 && state <= 11;
}

bool AtUrcFilter::isUnsolicited(const QByteArray& line, const QByteArray& command)
{
    // On a combined line, a line is the reply's when it belongs to any of its commands.
    const QList<QByteArray> commands = AtCommandLine::commandsOf(command);
    if (commands.size() > 1) {
        for (const QByteArray& one : commands) {
            if (!isUnsolicited(line, one))
                return false;
        }
        return true;
    }
    const QByteArray trimmed = line.trimmed();
    if (trimmed == "RING")
        return true;
    const QByteArray prefix = AtFields::parse(trimmed).prefix().toUpper();
    if (prefix.isEmpty())
        return false;
    const QByteArray own = commandPrefix(command);
    const bool readCommand = command.trimmed().endsWith('?');
    if (isRegistrationPrefix(prefix))
        return !(prefix == own && readCommand && looksLikeRegistrationRead(trimmed));
    if (prefix == own)
        return false;
    return isKnownUnsolicited(prefix);
}
