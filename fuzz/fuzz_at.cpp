// Fuzz target: arbitrary bytes as what a modem sends on its AT port (a USB device can send anything).
// The first line of an input is the command in flight ("AT+CREG?"), the rest the port's bytes: they go
// through the line splitter, the echo and unsolicited-line filter, the final result classifier, the
// field splitter and every reply parser, as the channel and the device library take a reply apart
// (within the channel's reply limit), and the copy of every line and field into a caller's buffer. A
// command in flight with ';' is a combined line: its reply is also told apart into each command's.
#include "FuzzEnvironment.h"

#include "AtChannel.h"
#include "AtCommandLine.h"
#include "AtFields.h"
#include "AtLineSplitter.h"
#include "AtMapping.h"
#include "AtReplyParser.h"
#include "AtResultCode.h"
#include "AtUrcFilter.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
using Lines = QList<QByteArray>;

// What the splitter promises for every line, whatever the bytes.
void checkLine(const QByteArray& line)
{
    if (line.isEmpty())
        FuzzEnvironment::fail("the splitter gave an empty line");
    if (line.size() > AtLineSplitter::kMaxLineLength)
        FuzzEnvironment::fail("the splitter gave a line longer than its limit");
    if (line.contains('\r') || line.contains('\n') || line.contains('\0'))
        FuzzEnvironment::fail("a line still holds a terminator or a NUL byte");
    if (line != line.trimmed())
        FuzzEnvironment::fail("a line has blanks at an end");
}

// A port hands its bytes over in reads of any size: the lines must not depend on where they were cut.
Lines splitInPieces(const QByteArray& stream)
{
    AtLineSplitter whole;
    const Lines lines = whole.feed(stream);
    AtLineSplitter pieces;
    Lines pieceLines;
    // Piece sizes from 1 to 7 bytes, a different pattern for each input length.
    int piece = int(stream.size() % 7);
    for (int at = 0; at < stream.size(); at += piece) {
        piece = piece % 7 + 1;
        pieceLines += pieces.feed(stream.mid(at, piece));
    }
    if (lines != pieceLines || whole.pending() != pieces.pending())
        FuzzEnvironment::fail("the lines depend on how the bytes were cut into reads");
    if (whole.pending().size() >= AtLineSplitter::kMaxLineLength)
        FuzzEnvironment::fail("the splitter holds a line past its limit");
    for (const QByteArray& line : lines)
        checkLine(line);
    return lines;
}

// What the library writes into a caller's buffer holds no control character and no direction
// override of the modem's making, however the bytes are read: as UTF-8 or as the modem's 8-bit set.
void checkCopiedText(const QByteArray& text)
{
    char buffer[128];
    AtMapping::copyText(text, buffer, int(sizeof buffer));
    const QByteArray copied(buffer, int(strnlen(buffer, sizeof buffer)));
    for (int i = 0; i < copied.size(); ++i) {
        const auto byte = static_cast<unsigned char>(copied.at(i));
        const auto next = i + 1 < copied.size() ? static_cast<unsigned char>(copied.at(i + 1)) : 0u;
        const auto third = i + 2 < copied.size() ? static_cast<unsigned char>(copied.at(i + 2)) : 0u;
        if (byte < 0x20 || byte == 0x7f)
            FuzzEnvironment::fail("a copied text holds an ASCII control character");
        if (byte == 0xc2 && next >= 0x80 && next <= 0x9f)
            FuzzEnvironment::fail("a copied text holds a C1 control character");
        if (byte == 0xe2 && ((next == 0x80 && third >= 0xaa && third <= 0xae) || (next == 0x81 && third >= 0xa6 && third <= 0xa9)))
            FuzzEnvironment::fail("a copied text holds a direction override or isolate");
        if (byte == 0xe2 && next == 0x80 && (third == 0xa8 || third == 0xa9))
            FuzzEnvironment::fail("a copied text holds a line or paragraph separator");
    }
    unsigned short units[64];
    AtMapping::copyUtf16(AtMapping::decodeText(text, "UCS2"), units, 64);
    for (int i = 0; i < 64 && units[i] != 0; ++i) {
        const unsigned unit = units[i];
        if (unit < 0x20 || (unit >= 0x7f && unit <= 0x9f) || unit == 0x2028 || unit == 0x2029
            || (unit >= 0x202a && unit <= 0x202e) || (unit >= 0x2066 && unit <= 0x2069))
            FuzzEnvironment::fail("a copied UTF-16 text holds a control character or a direction override");
    }
}

void readFields(const QByteArray& line)
{
    const AtFields fields = AtFields::parse(line);
    // One index past each end too: a parser asks for fields a short line does not have.
    for (int i = -1; i <= fields.count(); ++i) {
        int value = 0;
        fields.text(i);
        fields.isQuoted(i);
        fields.isEmpty(i);
        fields.number(i, &value);
        fields.number(i, &value, 16);
    }
    AtResultCode::cmeCodeForText(line);
    AtResultCode::cmsCodeForText(line);
    checkCopiedText(line);
    if (fields.count() > 0)
        checkCopiedText(fields.text(0));
}

// Every parser on the lines of one reply, as the device library would ask for them.
void parseReply(const Lines& lines, const QByteArray& command)
{
    const QByteArray prefix = AtUrcFilter::commandPrefix(command);
    AtRegistration registration;
    for (const QByteArray& kind : {QByteArray("+CREG"), QByteArray("+CGREG"), QByteArray("+CEREG"), prefix})
        AtReplyParser::registration(lines, kind, &registration);
    int state = 0;
    AtReplyParser::attach(lines, &state);
    AtOperator network;
    AtReplyParser::currentOperator(lines, &network);
    AtSignal signal;
    AtReplyParser::signal(lines, &signal);
    AtExtendedSignal extended;
    AtReplyParser::extendedSignal(lines, &extended);
    QList<AtContext> contexts;
    AtReplyParser::contexts(lines, &contexts);
    const int cid = contexts.isEmpty() ? 1 : contexts.first().cid;
    QList<QByteArray> addresses;
    AtReplyParser::addresses(lines, cid, &addresses);
    QList<QByteArray> dns;
    AtReplyParser::dnsServers(lines, cid, &dns);
    QByteArray text;
    AtReplyParser::pinState(lines, &text);
    AtSimResponse sim;
    AtReplyParser::simResponse(lines, &sim);
    int type = 0;
    AtReplyParser::serviceCentre(lines, &text, &type);
    AtStorage phonebook;
    AtReplyParser::phonebookStorage(lines, &phonebook);
    QList<AtStorage> storages;
    AtReplyParser::messageStorages(lines, &storages);
    AtReplyParser::messageStorageCounts(lines, &storages);
    QList<AtOwnNumber> numbers;
    AtReplyParser::ownNumbers(lines, &numbers);
    AtReplyParser::characterSet(lines, &text);
    QList<QByteArray> capabilities;
    AtReplyParser::capabilities(lines, &capabilities);
    AtReplyParser::identity(lines, prefix, &text);
    QByteArray meid;
    AtReplyParser::esn(lines, &text, &meid);
}

// A combined line's reply given back to its commands: every line to one command, none made up.
void splitCombined(const Lines& lines, const QByteArray& line)
{
    const Lines commands = AtCommandLine::commandsOf(line);
    AtReply reply;
    reply.status = AtReply::Status::Ok;
    reply.lines = lines;
    QList<AtReply> replies;
    if (!AtCommandLine::split(reply, commands, &replies))
        return;
    int given = 0;
    for (int i = 0; i < replies.size(); ++i) {
        given += replies.at(i).lines.size();
        parseReply(replies.at(i).lines, commands.at(i));
    }
    if (replies.size() != commands.size() || given != lines.size())
        FuzzEnvironment::fail("a combined reply's lines were lost or made up");
}

// The lines as the channel sorts them: a final result ends one reply and the lines after it make the
// next; echo before the reply's first line is dropped, unsolicited lines are kept apart.
// A reply past the channel's limit fails as a timeout does: no parser ever sees it.
void takeApart(const Lines& lines, const QByteArray& command)
{
    Lines reply;
    int replyBytes = 0;
    bool overflowed = false;
    for (const QByteArray& line : lines) {
        readFields(line);
        if (AtResultCode::classify(line).kind != AtResultCode::Kind::None) {
            if (!overflowed)
                parseReply(reply, command);
            reply.clear();
            replyBytes = 0;
            overflowed = false;
        } else if (reply.isEmpty() && AtUrcFilter::isEcho(line, command)) {
            continue;
        } else if (AtUrcFilter::isUnsolicited(line, command)) {
            // A registration report arrives unsolicited and is read with the same parser.
            parseReply({line}, command);
        } else if (!overflowed) {
            reply.append(line);
            replyBytes += line.size();
            overflowed = reply.size() > AtChannel::kMaxReplyLines || replyBytes > AtChannel::kMaxReplyBytes;
            if (overflowed)
                reply.clear();
        }
    }
    if (!overflowed) {
        parseReply(reply, command);
        splitCombined(reply, command);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    const int end = input.indexOf('\n');
    const QByteArray command = end < 0 ? QByteArray("AT") : input.left(end).trimmed();
    const QByteArray stream = end < 0 ? input : input.mid(end + 1);

    takeApart(splitInPieces(stream), command);
    return 0;
}
