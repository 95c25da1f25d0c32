// Combined command lines and their replies told apart. A line is joined only of commands whose answers
// can be told apart: one information-bringing command per prefix, the prefix-less ones given their
// lines in order and only when each brought exactly one.
#include "AtCommandLine.h"

#include "AtFields.h"
#include "AtUrcFilter.h"

namespace
{

const char* const kReadingSetCommands[] = {"AT+CGPADDR=", "AT+CGCONTRDP=", "AT+CRSM=", "AT+CGSN="};
const char* const kWithoutPrefix[] = {"AT+CGMM", "AT+CGMR", "AT+CGSN", "AT+CIMI", "AT+CGMI", "AT+GSN"};
const char* const kInformationActions[] = {"AT+CGMR", "AT+CGMM", "AT+CGSN", "AT+CIMI", "AT+GCAP",
                                           "AT+CSQ",  "AT+CESQ", "AT+GSN",  "AT+CNUM", "AT+CGMI"};
const char* const kInformationSets[] = {"AT+CRSM=", "AT+CGPADDR", "AT+CPMS=", "AT+CGCONTRDP"};
// Lists that may be empty (no context defined or active, no own number, no address): their OK alone is an
// answer. Every other command that brings information brings at least one line.
const char* const kMayBeEmpty[] = {"AT+CGDCONT?", "AT+CGACT?", "AT+CNUM", "AT+CGPADDR", "AT+CGCONTRDP"};

bool mayBeEmpty(const QByteArray& upper)
{
    for (const char* list : kMayBeEmpty) {
        if (upper.startsWith(list))
            return true;
    }
    return false;
}

QByteArray upperOf(const QByteArray& command)
{
    return command.trimmed().toUpper();
}

// The text a command adds to a line: "+CSQ" of "AT+CSQ".
QByteArray bodyOf(const QByteArray& command)
{
    return command.trimmed().mid(2);
}

} // namespace

bool AtCommandLine::changesState(const QByteArray& command)
{
    const QByteArray upper = upperOf(command);
    if (upper.endsWith("=?"))
        return false;
    if (!upper.contains('='))
        return upper.startsWith("ATE") || upper.startsWith("ATV") || upper.startsWith("ATZ")
               || upper.startsWith("AT&F");
    for (const char* reading : kReadingSetCommands) {
        if (upper.startsWith(reading))
            return false;
    }
    return true;
}

QByteArray AtCommandLine::changedKind(const QByteArray& command)
{
    const QByteArray prefix = AtUrcFilter::commandPrefix(command);
    if (prefix == "+CMEE" || prefix == "+CSCS")
        return QByteArray();
    return prefix;
}

bool AtCommandLine::answersWithoutPrefix(const QByteArray& command)
{
    const QByteArray upper = upperOf(command);
    for (const char* bare : kWithoutPrefix) {
        if (upper == bare)
            return true;
    }
    return false;
}

bool AtCommandLine::bringsInformation(const QByteArray& command)
{
    const QByteArray upper = upperOf(command);
    if (upper.startsWith("AT+") && upper.endsWith('?') && !upper.endsWith("=?"))
        return true;
    for (const char* exact : kInformationActions) {
        if (upper == exact)
            return true;
    }
    for (const char* prefix : kInformationSets) {
        if (upper.startsWith(prefix))
            return true;
    }
    return false;
}

bool AtCommandLine::fits(const QList<QByteArray>& commands, const QByteArray& command)
{
    // Only extended commands ("AT+...") join a line; a basic one ("ATE0") changes how the rest reads.
    if (!upperOf(command).startsWith("AT+"))
        return commands.isEmpty();
    int length = 2;
    const QByteArray prefix = AtUrcFilter::commandPrefix(command);
    const bool informs = bringsInformation(command);
    for (const QByteArray& other : commands) {
        if (!upperOf(other).startsWith("AT+"))
            return false;
        length += bodyOf(other).size() + 1;
        if (informs && bringsInformation(other) && AtUrcFilter::commandPrefix(other) == prefix)
            return false;
    }
    length += bodyOf(command).size();
    return length <= kMaxLength;
}

QByteArray AtCommandLine::join(const QList<QByteArray>& commands)
{
    QByteArray line = "AT";
    for (int i = 0; i < commands.size(); ++i) {
        if (i > 0)
            line += ';';
        line += bodyOf(commands.at(i));
    }
    return line;
}

QList<QByteArray> AtCommandLine::commandsOf(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    if (!upperOf(trimmed).startsWith("AT+") || !trimmed.contains(';'))
        return {trimmed};
    QList<QByteArray> commands;
    QByteArray current;
    bool quoted = false;
    for (int i = 2; i < trimmed.size(); ++i) {
        const char c = trimmed.at(i);
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            commands.append("AT" + current);
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.isEmpty())
        commands.append("AT" + current);
    return commands;
}

bool AtCommandLine::split(const AtReply& reply, const QList<QByteArray>& commands, QList<AtReply>* replies)
{
    if (!reply.ok())
        return false;
    QList<AtReply> split;
    QList<int> bare; // the commands whose lines carry no prefix, in order
    for (int i = 0; i < commands.size(); ++i) {
        AtReply own;
        own.status = AtReply::Status::Ok;
        split.append(own);
        if (answersWithoutPrefix(commands.at(i)))
            bare.append(i);
    }
    QList<QByteArray> bareLines;
    for (const QByteArray& line : reply.lines) {
        const QByteArray prefix = AtFields::parse(line).prefix().toUpper();
        int owner = -1;
        for (int i = 0; i < commands.size() && !prefix.isEmpty(); ++i) {
            if (bringsInformation(commands.at(i)) && AtUrcFilter::commandPrefix(commands.at(i)) == prefix)
                owner = i;
        }
        if (owner >= 0)
            split[owner].lines.append(line);
        else if (prefix.isEmpty())
            bareLines.append(line);
        else
            return false; // a "+X:" line of no command on the line
    }
    // One line each, in order, to those that did not repeat their name: anything else cannot be given
    // to its command for sure.
    QList<int> unfilled;
    for (int i : bare) {
        if (split.at(i).lines.isEmpty())
            unfilled.append(i);
    }
    if (bareLines.size() != unfilled.size())
        return false;
    for (int i = 0; i < unfilled.size(); ++i)
        split[unfilled.at(i)].lines.append(bareLines.at(i));
    // A read that always answers and brought nothing: the modem ran only part of the line (some run
    // just its first command), and an empty answer would be taken for the modem's value.
    for (int i = 0; i < commands.size(); ++i) {
        if (split.at(i).lines.isEmpty() && bringsInformation(commands.at(i)) && !mayBeEmpty(upperOf(commands.at(i))))
            return false;
    }
    split.first().unsolicited = reply.unsolicited;
    *replies = split;
    return true;
}
