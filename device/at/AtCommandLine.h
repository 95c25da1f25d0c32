// Several AT commands on one command line (V.250: "AT+CSQ;+CREG?;+CGREG?") and the one reply such a line
// brings, told apart again into the reply of each command. Pure functions; no I/O, no modem state.
#ifndef ATCOMMANDLINE_H
#define ATCOMMANDLINE_H

#include "AtReply.h"

#include <QByteArray>
#include <QList>

class AtCommandLine
{
public:
    // Longest command line sent, "AT" included: modems take far longer ones, old ones not always.
    static const int kMaxLength = 120;

    // Whether command may join commands on one line without its answer getting mixed up with theirs:
    // its information lines must be told apart from theirs by prefix ("+CSQ:"), or, for answers
    // without one (+CGMM, +CGSN, ...), by their order; the line must stay within kMaxLength.
    static bool fits(const QList<QByteArray>& commands, const QByteArray& command);
    // {"AT+CSQ", "AT+CREG?"} -> "AT+CSQ;+CREG?".
    static QByteArray join(const QList<QByteArray>& commands);
    // The extended commands of a line, each as a line of its own would send it: "AT+CSQ;+CREG?" gives
    // AT+CSQ and AT+CREG?; ';' inside quotes is part of the argument. A line of basic commands stays whole.
    static QList<QByteArray> commandsOf(const QByteArray& line);
    // The reply of each command of the line, from the reply to the line. False when the line failed
    // (ERROR: which command refused is not known, nor whether the rest ran), when the information
    // lines cannot be given to their commands for sure, or when a command that always answers (all but
    // the lists that may be empty) got none; the commands must then be sent one by one.
    static bool split(const AtReply& reply, const QList<QByteArray>& commands, QList<AtReply>* replies);

    // Set commands change the modem ("AT+CREG=2", "AT+CPBS=..."), except the few that only read with
    // an argument (+CGPADDR=, +CGCONTRDP=, +CRSM=, +CGSN=) and tests ("=?").
    static bool changesState(const QByteArray& command);
    // The kind of answers command changes ("+CREG" for "AT+CREG=2"); empty when it changes how every
    // answer reads (echo, error mode, character set, reset).
    static QByteArray changedKind(const QByteArray& command);
    // Commands that answer with text lines of no prefix of their own (the modem's model, IMEI, ...).
    static bool answersWithoutPrefix(const QByteArray& command);
    // Commands whose successful answer carries information lines (reads, +CSQ, the identities, ...).
    static bool bringsInformation(const QByteArray& command);
};

#endif
