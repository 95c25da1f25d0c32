// Table tests of the AT backend's pure layers: line splitting, final results, unsolicited lines, every
// reply parser with the variants real modems send, the conversions to the library's records and the
// commands that change the modem's state, and combined command lines and their replies told apart.
#include "AtCommandLine.h"
#include "AtLineSplitter.h"
#include "AtMapping.h"
#include "AtReplyParser.h"
#include "AtResultCode.h"
#include "AtUrcFilter.h"

#include <QtTest>

#include <cstring>
#include <functional>

using Lines = QList<QByteArray>;
// QTest::addColumn and QFETCH handle values through Qt's metatype system, so a type used as a
// table column has to be declared here, at global scope, before the first table names it.
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(AtResultCode::Kind)

// The signal measurements whose reported index converts to a level.
enum class Measurement { Rscp, EcNo, Rsrp, Rsrq };
// A kind of measurement is a column of measurements_data(). The macro specializes a Qt template,
// so it has to stand outside the anonymous namespace below.
Q_DECLARE_METATYPE(Measurement)

namespace
{

// Puts "|" between the parts and escapes nothing. An empty part stays visible as nothing between
// two bars, so {"0", "1", "", "", "-1"} becomes "0|1|||-1". An empty list gives an empty text,
// which the tables keep apart from "fail".
QByteArray join(const QList<QByteArray>& parts)
{
    QByteArray text;
    for (int i = 0; i < parts.size(); ++i)
        text += (i ? "|" : "") + parts.at(i);
    return text;
}

QByteArray num(int value)
{
    return QByteArray::number(value);
}

// Picks the function under test for a row, so that one table covers four conversions of the same
// signature. The switch has no default and Rsrq leaves it by break, so the last return serves Rsrq
// and gives each path a value; a new enumerator without a case would silently be tested against
// rsrqDb.
bool (*converter(Measurement kind))(int, short*)
{
    switch (kind) {
    case Measurement::Rscp:
        return AtMapping::rscpDbm;
    case Measurement::EcNo:
        return AtMapping::ecnoDb;
    case Measurement::Rsrp:
        return AtMapping::rsrpDbm;
    case Measurement::Rsrq:
        break;
    }
    return AtMapping::rsrqDb;
}

// Most parsers are compared through one summary text, "field|field|...", or "fail".
using Summary = std::function<QByteArray(const Lines&)>;

} // namespace

// Each test is a pair of slots: the one ending in _data fills a table, and the one without the
// suffix runs once per row and reads its columns with QFETCH. The column names in addColumn and
// QFETCH must agree, and the values of a row must follow the order and exact types of its columns.
// The tests share no state, so a row can be added or run by itself.
class tst_AtParse : public QObject
{
    Q_OBJECT

private slots:
    void splitter_data();
    void splitter();
    void finalResult_data();
    void finalResult();
    void unsolicited_data();
    void unsolicited();
    void parsers_data();
    void parsers();
    void iccid_data();
    void iccid();
    // The two nrMeasurements slots between this one and measurements() do no harm: Qt Test finds a
    // table by the test's name with _data added, not by its position.
    void measurements_data();
    void nrMeasurements_data();
    void nrMeasurements();
    void measurements();
    void accessTechnology_data();
    void accessTechnology();
    void pinStatus_data();
    void pinStatus();
    void decodeText_data();
    void decodeText();
    void textAtBufferEdge_data();
    void textAtBufferEdge();
    void textCleaned_data();
    void textCleaned();
    void changesState_data();
    void changesState();
    void combinedLine_data();
    void combinedLine();
    void combinedReply_data();
    void combinedReply();
};

// Each element of chunks is one call of feed(), as one read from the port would be. The column
// lines holds what all those calls return together, and pending the unfinished rest kept for the
// next read.
void tst_AtParse::splitter_data()
{
    QTest::addColumn<Lines>("chunks");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QByteArray>("pending");

    QTest::newRow("CR LF") << Lines{"\r\n+CSQ: 24,99\r\n\r\nOK\r\n"} << Lines{"+CSQ: 24,99", "OK"} << QByteArray();
    QTest::newRow("bare CR") << Lines{"\r+CSQ: 24,99\rOK\r"} << Lines{"+CSQ: 24,99", "OK"} << QByteArray();
    // CR and LF each end a line, and the empty lines between them are dropped. That is why
    // "\r\r\n" after a reply gives the same result as "\r\n".
    QTest::newRow("doubled CR") << Lines{"+CSQ: 24,99\r\r\nOK\r\r\n"} << Lines{"+CSQ: 24,99", "OK"} << QByteArray();
    QTest::newRow("LF only") << Lines{"+CSQ: 24,99\nOK\n"} << Lines{"+CSQ: 24,99", "OK"} << QByteArray();
    // The length 23 is given because the text holds NUL bytes, at which a plain conversion from
    // the literal would stop. An octal escape takes at most three digits, so \0004 is a NUL
    // followed by the digit 4. The NUL is dropped and the halves close up: "2", NUL, "4" reads as
    // 24.
    QTest::newRow("NUL bytes") << Lines{QByteArray("\0\r\n+CSQ: 2\0004,99\r\n\0\0OK\r\n", 23)}
                               << Lines{"+CSQ: 24,99", "OK"} << QByteArray();
    // The CR and the LF of one line end arrive in different reads here, and still no empty line
    // may come out between them.
    QTest::newRow("byte by byte") << Lines{"\r", "\n", "O", "K", "\r", "\n"} << Lines{"OK"} << QByteArray();
    // The cut falls inside a quoted value, and the second read ends with the first letter of the
    // next line. That "O" must not be delivered yet; it stays pending until its line end comes.
    QTest::newRow("line split across reads") << Lines{"+CREG: 2,1,\"A1", "F2\",\"0C34D201\"\r\nO"}
                                             << Lines{"+CREG: 2,1,\"A1F2\",\"0C34D201\""} << QByteArray("O");
    QTest::newRow("blanks around a line") << Lines{"  OK \r\n"} << Lines{"OK"} << QByteArray();
    // Input without a line end must not grow the buffer without bound. With 5 bytes more than the
    // maximum, the first kMaxLineLength bytes are handed out as a line and the 5 others begin the
    // next one.
    QTest::newRow("endless line is cut") << Lines{QByteArray(AtLineSplitter::kMaxLineLength + 5, 'x')}
                                         << Lines{QByteArray(AtLineSplitter::kMaxLineLength, 'x')}
                                         << QByteArray(5, 'x');
}

void tst_AtParse::splitter()
{
    QFETCH(Lines, chunks);
    QFETCH(Lines, lines);
    QFETCH(QByteArray, pending);
    // One splitter takes all chunks of a row, because what it keeps from one feed() to the next is
    // the thing tested. A new object per chunk would lose the rows that split a line.
    AtLineSplitter splitter;
    Lines got;
    for (const QByteArray& chunk : chunks)
        got += splitter.feed(chunk);
    QCOMPARE(got, lines);
    QCOMPARE(splitter.pending(), pending);
}

// The code column is the number behind a +CME or +CMS error. It is -1 where the line has no number
// and no text that translates to one.
void tst_AtParse::finalResult_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<AtResultCode::Kind>("kind");
    QTest::addColumn<int>("code");

    const AtResultCode::Kind none = AtResultCode::Kind::None;
    const AtResultCode::Kind ok = AtResultCode::Kind::Ok;
    const AtResultCode::Kind error = AtResultCode::Kind::Error;
    const AtResultCode::Kind cme = AtResultCode::Kind::CmeError;
    const AtResultCode::Kind cms = AtResultCode::Kind::CmsError;
    QTest::newRow("OK") << QByteArray("OK") << ok << -1;
    QTest::newRow("ERROR") << QByteArray("ERROR") << error << -1;
    QTest::newRow("NO CARRIER") << QByteArray("NO CARRIER") << error << -1;
    QTest::newRow("CME number") << QByteArray("+CME ERROR: 14") << cme << 14;
    // Leading zeros do not make the number octal: "010" is 10, not 8.
    QTest::newRow("CME number, leading zeros") << QByteArray("+CME ERROR: 010") << cme << 10;
    // A modem may send the error as words instead of a number. The words are translated, so that
    // callers can test one code whichever form came: "SIM busy" is 14, the same as in the numeric
    // row above.
    QTest::newRow("CME text") << QByteArray("+CME ERROR: SIM busy") << cme << 14;
    QTest::newRow("CME text, other case") << QByteArray("+CME ERROR: sim NOT inserted") << cme << 10;
    // Words without a known number still make a final result. Were the kind None here, the reader
    // would take the line for information and go on waiting for the end of the reply.
    QTest::newRow("CME text unknown") << QByteArray("+CME ERROR: vendor trouble") << cme << -1;
    QTest::newRow("CMS number") << QByteArray("+CMS ERROR: 314") << cms << 314;
    // The same words have another number in the message service's family: "SIM busy" is 14 after
    // +CME ERROR and 314 after +CMS ERROR, so the translation has to depend on the prefix.
    QTest::newRow("CMS text") << QByteArray("+CMS ERROR: SIM busy") << cms << 314;
    QTest::newRow("information line") << QByteArray("+CSQ: 24,99") << none << -1;
    // The whole line must be the result code, not just its start. Taking "OKAY" for OK would end
    // the reply too early and leave the real OK to the next command.
    QTest::newRow("text that starts like OK") << QByteArray("OKAY") << none << -1;
    QTest::newRow("firmware text with ERROR inside") << QByteArray("ERROR-FREE 1.0") << none << -1;
}

void tst_AtParse::finalResult()
{
    QFETCH(QByteArray, line);
    QFETCH(AtResultCode::Kind, kind);
    QFETCH(int, code);
    const AtResultCode::Result result = AtResultCode::classify(line);
    QCOMPARE(result.kind, kind);
    QCOMPARE(result.code, code);
}

// The command column is the one whose reply is being read when the line arrives. The same line can
// be an answer under one command and a report the modem sent by itself under another.
void tst_AtParse::unsolicited_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("unsolicited");

    QTest::newRow("+CREG URC in another reply") << QByteArray("+CREG: 1") << QByteArray("AT+CSQ") << true;
    QTest::newRow("+CREG read answer") << QByteArray("+CREG: 2,1,\"A1F2\",\"0C34D201\",7") << QByteArray("AT+CREG?")
                                       << false;
    // An answer to the read command starts with mode and state, while a report starts with the
    // state. Here the second field is a plain number, so 0 is the mode and 1 the state, and the
    // line is the answer.
    QTest::newRow("+CREG read answer, mode 0") << QByteArray("+CREG: 0,1") << QByteArray("AT+CREG?") << false;
    // A single field cannot be an answer to the read command, which has at least mode and state.
    // Taken for one, the state 1 would be read as the report mode.
    QTest::newRow("+CREG URC, state only, in the read reply") << QByteArray("+CREG: 1") << QByteArray("AT+CREG?") << true;
    // The second field is a quoted area code where an answer would have the state, so the 1 is the
    // state and the line is a report, although its prefix is the one the command waits for.
    QTest::newRow("+CREG URC with location in the read reply")
        << QByteArray("+CREG: 1,\"A1F2\",\"0C34D201\"") << QByteArray("AT+CREG?") << true;
    QTest::newRow("+CREG URC with location and act in the read reply")
        << QByteArray("+CREG: 5,\"A1F2\",\"0C34D201\",7") << QByteArray("AT+CREG?") << true;
    // The line has the shape of a read answer, but the set command has no answer lines of its own,
    // so nothing with this prefix can belong to it.
    QTest::newRow("+CREG line during the set command") << QByteArray("+CREG: 2,1") << QByteArray("AT+CREG=2") << true;
    // The prefixes are compared whole: a +CGREG line is no answer to AT+CREG?, even with the
    // fields of a read answer.
    QTest::newRow("+CGREG URC in the +CREG reply") << QByteArray("+CGREG: 2,1,\"A1F2\",\"01A2B3C4\",7")
                                                   << QByteArray("AT+CREG?") << true;
    QTest::newRow("+CEREG read answer") << QByteArray("+CEREG: 2,1,\"1A2B\",\"01A2B3C4\",7")
                                        << QByteArray("AT+CEREG?") << false;
    QTest::newRow("+CMTI") << QByteArray("+CMTI: \"SM\",4") << QByteArray("AT+CPMS?") << true;
    // The version reply comes without a prefix, so a missing prefix cannot give RING away. It has
    // to be recognised by its own text, or it would become the firmware version.
    QTest::newRow("RING") << QByteArray("RING") << QByteArray("AT+CGMR") << true;
    QTest::newRow("+CGEV") << QByteArray("+CGEV: NW DETACH") << QByteArray("AT+CGATT?") << true;
    QTest::newRow("own reply") << QByteArray("+CSQ: 24,99") << QByteArray("AT+CSQ") << false;
    QTest::newRow("text reply") << QByteArray("22.315.01.00.00") << QByteArray("AT+CGMR") << false;
    QTest::newRow("other prefix, not a known URC") << QByteArray("+CGSN: 356938035643809") << QByteArray("AT+CGSN=1")
                                                   << false;
}

void tst_AtParse::unsolicited()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, command);
    QFETCH(bool, unsolicited);
    QCOMPARE(AtUrcFilter::isUnsolicited(line, command), unsolicited);
}

// ---- reply parsers ----

namespace
{

// Gives "mode|state|area|cell|access technology". The prefix is a parameter because +CREG, +CGREG
// and +CEREG share this layout. A missing access technology shows as -1, a missing area or cell as
// nothing.
QByteArray registration(const QByteArray& prefix, const Lines& lines)
{
    AtRegistration r;
    if (!AtReplyParser::registration(lines, prefix, &r))
        return "fail";
    return join({num(r.mode), num(r.state), r.area, r.cell, num(r.accessTechnology)});
}

QByteArray currentOperator(const Lines& lines)
{
    AtOperator op;
    if (!AtReplyParser::currentOperator(lines, &op))
        return "fail";
    return join({num(op.mode), num(op.format), op.name, num(op.accessTechnology)});
}

QByteArray signal(const Lines& lines)
{
    AtSignal s;
    return AtReplyParser::signal(lines, &s) ? join({num(s.rssi), num(s.ber)}) : "fail";
}

// The fields stand in the order of the reply, where RSRQ comes before RSRP and the NR pair does
// the same. In "22,47" the 22 is the RSRQ index and the 47 the RSRP index; swapping them would
// give levels that still look plausible.
QByteArray extendedSignal(const Lines& lines)
{
    AtExtendedSignal s;
    if (!AtReplyParser::extendedSignal(lines, &s))
        return "fail";
    return join({num(s.rxlev), num(s.ber), num(s.rscp), num(s.ecno), num(s.rsrq), num(s.rsrp), num(s.ssRsrq),
                 num(s.ssRsrp), num(s.ssSinr)});
}

QByteArray attach(const Lines& lines)
{
    int state = -1;
    return AtReplyParser::attach(lines, &state) ? num(state) : "fail";
}

QByteArray contexts(const Lines& lines)
{
    QList<AtContext> list;
    if (!AtReplyParser::contexts(lines, &list))
        return "fail";
    QList<QByteArray> parts;
    for (const AtContext& c : list)
        parts << num(c.cid) + ' ' + c.type + ' ' + c.apn;
    return join(parts);
}

// Asks for context 1 in every row, so a line about context 2 has to fail. The brackets show the
// difference between a context without an address, "[]", and a reply that says nothing about the
// context, "fail".
QByteArray addresses(const Lines& lines)
{
    QList<QByteArray> list;
    return AtReplyParser::addresses(lines, 1, &list) ? "[" + join(list) + "]" : "fail";
}

QByteArray dnsServers(const Lines& lines)
{
    QList<QByteArray> list;
    return AtReplyParser::dnsServers(lines, 1, &list) ? "[" + join(list) + "]" : "fail";
}

QByteArray pin(const Lines& lines)
{
    QByteArray code;
    return AtReplyParser::pinState(lines, &code) ? code : "fail";
}

// The two status bytes are printed in decimal, as the modem sends them: 144 and 0 are 90 00 in
// hex, a card's success, and 106 and 130 are 6A 82.
QByteArray simResponse(const Lines& lines)
{
    AtSimResponse r;
    return AtReplyParser::simResponse(lines, &r) ? join({num(r.sw1), num(r.sw2), r.data}) : "fail";
}

// The type starts at 0 while the row without a type expects -1. The parser must therefore write -1
// itself when the field is missing, and not just leave the variable as it was.
QByteArray serviceCentre(const Lines& lines)
{
    QByteArray address;
    int type = 0;
    return AtReplyParser::serviceCentre(lines, &address, &type) ? join({address, num(type)}) : "fail";
}

QByteArray phonebook(const Lines& lines)
{
    AtStorage s;
    return AtReplyParser::phonebookStorage(lines, &s) ? join({s.memory, num(s.used), num(s.total)}) : "fail";
}

// Writes "memory used/total" for each storage. Where the reply names no memory the text starts
// with the blank, which is why the set answer's expected value reads " 41/500| 3/30| 3/30".
QByteArray storages(const QList<AtStorage>& list)
{
    QList<QByteArray> parts;
    for (const AtStorage& s : list)
        parts << s.memory + ' ' + num(s.used) + '/' + num(s.total);
    return join(parts);
}

QByteArray messageStorages(const Lines& lines)
{
    QList<AtStorage> list;
    return AtReplyParser::messageStorages(lines, &list) ? storages(list) : "fail";
}

QByteArray messageCounts(const Lines& lines)
{
    QList<AtStorage> list;
    return AtReplyParser::messageStorageCounts(lines, &list) ? storages(list) : "fail";
}

// A reply without lines is a success with an empty list, so a card without a number gives "" and
// not "fail".
QByteArray ownNumbers(const Lines& lines)
{
    QList<AtOwnNumber> list;
    if (!AtReplyParser::ownNumbers(lines, &list))
        return "fail";
    QList<QByteArray> parts;
    for (const AtOwnNumber& n : list)
        parts << n.alpha + ' ' + n.number + ' ' + num(n.type);
    return join(parts);
}

QByteArray charset(const Lines& lines)
{
    QByteArray name;
    return AtReplyParser::characterSet(lines, &name) ? name : "fail";
}

// Adds the verdict of AtMapping::isCdma() to the parsed list, so one row checks both the parsing
// and the choice of modem family that is made from it.
QByteArray capabilities(const Lines& lines)
{
    QList<QByteArray> list;
    if (!AtReplyParser::capabilities(lines, &list))
        return "fail";
    return join(list) + (AtMapping::isCdma(list) ? " cdma" : " 3gpp");
}

// Returns a parser bound to one command's prefix. The prefix is captured by value because the
// table keeps the function after this call has returned; a reference would dangle by the time the
// row runs.
Summary identity(const QByteArray& prefix)
{
    return [prefix](const Lines& lines) {
        QByteArray text;
        return AtReplyParser::identity(lines, prefix, &text) ? text : QByteArray("fail");
    };
}

// Gives "ESN|MEID". A modem that reports just an ESN leaves the second part empty, so its summary
// ends with the bar.
QByteArray esn(const Lines& lines)
{
    QByteArray e;
    QByteArray m;
    return AtReplyParser::esn(lines, &e, &m) ? join({e, m}) : "fail";
}

} // namespace

// Summary is defined inside the anonymous namespace, but the macro must be at global scope, so it
// waits until the namespace has closed. It also has to come before parsers_data(), the first user
// of the type.
Q_DECLARE_METATYPE(Summary)

void tst_AtParse::parsers_data()
{
    QTest::addColumn<Summary>("parse");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QByteArray>("expected");

    // The lambdas fix the prefix, because a Summary takes nothing but the lines.
    const Summary creg = [](const Lines& l) { return registration("+CREG", l); };
    const Summary cgreg = [](const Lines& l) { return registration("+CGREG", l); };
    const Summary cereg = [](const Lines& l) { return registration("+CEREG", l); };
    QTest::newRow("CREG quoted hex") << creg << Lines{"+CREG: 2,1,\"A1F2\",\"0C34D201\",7"} << QByteArray("2|1|A1F2|0C34D201|7");
    QTest::newRow("CREG unquoted hex") << creg << Lines{"+CREG: 2,5,A1F2,0C34D201"} << QByteArray("2|5|A1F2|0C34D201|-1");
    // Numbers lose their leading zeros and hex fields do not: "02" is mode 2, but "00a1" becomes
    // "00A1". The codes are handled as text, brought to upper case so that two modems' spellings
    // compare equal.
    QTest::newRow("CREG lower-case hex, leading zeros kept") << creg << Lines{"+CREG: 02,01,\"00a1\",\"000c34d2\""}
                                                             << QByteArray("2|1|00A1|000C34D2|-1");
    QTest::newRow("CREG mode 0, no location") << creg << Lines{"+CREG: 0,1"} << QByteArray("0|1|||-1");
    QTest::newRow("CREG stray spaces") << creg << Lines{"+CREG:  2 , 1 , \"A1F2\" , \"0C34D201\" , 7 "}
                                       << QByteArray("2|1|A1F2|0C34D201|7");
    QTest::newRow("CREG mode 2, not registered: location missing") << creg << Lines{"+CREG: 2,0"} << QByteArray("2|0|||-1");
    // Text where a number belongs fails the whole reply. Reading it as 0 would report a mode and a
    // state that the modem never gave.
    QTest::newRow("CREG garbage") << creg << Lines{"+CREG: yes"} << QByteArray("fail");
    QTest::newRow("CREG no line") << creg << Lines{} << QByteArray("fail");
    // The routing area code after the access technology is ignored. Fields added at the end must
    // not make a reply unreadable.
    QTest::newRow("CGREG with RAC after AcT") << cgreg << Lines{"+CGREG: 2,1,\"A1F2\",\"01A2B3C4\",7,\"2F\""}
                                              << QByteArray("2|1|A1F2|01A2B3C4|7");
    QTest::newRow("CEREG with TAC") << cereg << Lines{"+CEREG: 2,1,\"1A2B\",\"01A2B3C4\",7"} << QByteArray("2|1|1A2B|01A2B3C4|7");
    QTest::newRow("CEREG answer does not answer CREG") << creg << Lines{"+CEREG: 2,1"} << QByteArray("fail");

    const Summary cops = currentOperator;
    QTest::newRow("COPS long name") << cops << Lines{"+COPS: 0,0,\"Nordwelle Mobil\",7"} << QByteArray("0|0|Nordwelle Mobil|7");
    QTest::newRow("COPS numeric, manual") << cops << Lines{"+COPS: 1,2,\"26201\",2"} << QByteArray("1|2|26201|2");
    // Without an operator the reply ends after the mode. This is a valid answer, so the parser
    // succeeds with -1 for the format and the technology and with an empty name.
    QTest::newRow("COPS without operator") << cops << Lines{"+COPS: 0"} << QByteArray("0|-1||-1");
    QTest::newRow("COPS without AcT") << cops << Lines{"+COPS: 0,1,\"NW\""} << QByteArray("0|1|NW|-1");
    // A comma inside quotes belongs to the name. Splitting at it would make the name "Nord" and
    // move the access technology one field on.
    QTest::newRow("COPS name with a comma") << cops << Lines{"+COPS: 0,0,\"Nord, Welle\",7"} << QByteArray("0|0|Nord, Welle|7");
    QTest::newRow("COPS stray spaces") << cops << Lines{"+COPS: 0 , 0 , \"NW\" , 7"} << QByteArray("0|0|NW|7");

    // Summary(...) wraps the function because a row's value must have exactly the type given to
    // addColumn; a bare function is of another type.
    QTest::newRow("CSQ") << Summary(signal) << Lines{"+CSQ: 24,99"} << QByteArray("24|99");
    QTest::newRow("CSQ spaces") << Summary(signal) << Lines{"+CSQ:  5, 0"} << QByteArray("5|0");
    // The parser passes 99 on as it came. That it stands for "not known" is left to the code that
    // uses the value, so a reply of this kind is not a failure.
    QTest::newRow("CSQ not known") << Summary(signal) << Lines{"+CSQ: 99,99"} << QByteArray("99|99");
    QTest::newRow("CSQ one field") << Summary(signal) << Lines{"+CSQ: 24"} << QByteArray("fail");

    // A modem without NR sends six fields. The three missing ones become 255, the same value the
    // modem uses for a level it does not know, so later code has one case to handle and not two.
    QTest::newRow("CESQ LTE") << Summary(extendedSignal) << Lines{"+CESQ: 99,99,255,255,22,47"}
                              << QByteArray("99|99|255|255|22|47|255|255|255");
    QTest::newRow("CESQ UTRAN") << Summary(extendedSignal) << Lines{"+CESQ: 99,99,40,37,255,255"}
                                << QByteArray("99|99|40|37|255|255|255|255|255");
    QTest::newRow("CESQ with NR") << Summary(extendedSignal) << Lines{"+CESQ: 99,99,255,255,22,47,65,69,90"}
                                  << QByteArray("99|99|255|255|22|47|65|69|90");
    // A broken NR field is that field's "not known"; the LTE levels stay.
    QTest::newRow("CESQ NR field broken") << Summary(extendedSignal) << Lines{"+CESQ: 99,99,255,255,22,47,x,69"}
                                          << QByteArray("99|99|255|255|22|47|255|69|255");
    // Six fields are the least. With five it is not certain which one is missing, so no level of
    // the line is used.
    QTest::newRow("CESQ short") << Summary(extendedSignal) << Lines{"+CESQ: 99,99,40,37,255"} << QByteArray("fail");

    QTest::newRow("CGATT") << Summary(attach) << Lines{"+CGATT: 1"} << QByteArray("1");
    QTest::newRow("CGATT missing") << Summary(attach) << Lines{"+CGACT: 1,1"} << QByteArray("fail");

    // The second context has an empty address field. It must count as a field of its own; the
    // summary then takes the id, the type and the access point name of each line.
    QTest::newRow("CGDCONT two contexts") << Summary(contexts)
                                          << Lines{"+CGDCONT: 1,\"IP\",\"internet.example\",\"0.0.0.0\",0,0",
                                                   "+CGDCONT: 2,\"IPV4V6\",\"ims\",,0,0"}
                                          << QByteArray("1 IP internet.example|2 IPV4V6 ims");

    QTest::newRow("CGPADDR quoted") << Summary(addresses) << Lines{"+CGPADDR: 1,\"10.142.37.18\""} << QByteArray("[10.142.37.18]");
    QTest::newRow("CGPADDR unquoted") << Summary(addresses) << Lines{"+CGPADDR: 1,10.142.37.18"} << QByteArray("[10.142.37.18]");
    QTest::newRow("CGPADDR IPv4 and IPv6") << Summary(addresses) << Lines{"+CGPADDR: 1,\"10.1.2.3\",\"2001:db8::1\""}
                                           << QByteArray("[10.1.2.3|2001:db8::1]");
    QTest::newRow("CGPADDR not connected") << Summary(addresses) << Lines{"+CGPADDR: 1,\"0.0.0.0\""} << QByteArray("[]");
    QTest::newRow("CGPADDR other context only") << Summary(addresses) << Lines{"+CGPADDR: 2,\"10.1.2.3\""} << QByteArray("fail");

    // The newer layout has the mask in the address field: eight numbers for IPv4, four of address
    // and four of mask. The gateway follows, then the two DNS servers.
    QTest::newRow("CGCONTRDP address and mask in one field")
        << Summary(dnsServers)
        << Lines{"+CGCONTRDP: 1,5,\"internet.example\",\"10.142.37.18.255.255.255.0\",\"10.142.37.1\",\"10.74.210.210\",\"10.74.210.211\""}
        << QByteArray("[10.74.210.210|10.74.210.211]");
    QTest::newRow("CGCONTRDP older layout, address and mask apart")
        << Summary(dnsServers)
        << Lines{"+CGCONTRDP: 1,5,\"internet.example\",\"10.142.37.18\",\"255.255.255.0\",\"10.142.37.1\",\"10.74.210.210\",\"0.0.0.0\""}
        << QByteArray("[10.74.210.210]");
    QTest::newRow("CGCONTRDP dual stack, two lines")
        << Summary(dnsServers)
        << Lines{"+CGCONTRDP: 1,5,\"internet.example\",\"10.1.2.3.255.255.255.0\",\"\",\"10.74.210.210\",\"\"",
                 "+CGCONTRDP: 1,5,\"internet.example\",\"32.1.13.184.0.0.0.0.0.0.0.0.0.0.0.1.255.255.255.255.255.255.255.255.0.0.0.0.0.0.0.0\",\"\",\"2001:db8::53\",\"\""}
        << QByteArray("[10.74.210.210|2001:db8::53]");
    // A line about the right context that ends before the servers is an answer: there are none.
    // The next row has a line about context 2 alone, which leaves the question about context 1
    // unanswered and so fails.
    QTest::newRow("CGCONTRDP without DNS") << Summary(dnsServers)
                                           << Lines{"+CGCONTRDP: 1,5,\"internet.example\",\"10.1.2.3.255.255.255.0\""}
                                           << QByteArray("[]");
    QTest::newRow("CGCONTRDP of another context") << Summary(dnsServers)
                                                  << Lines{"+CGCONTRDP: 2,6,\"ims\",\"10.1.2.3.255.255.255.0\",\"\",\"10.9.9.9\""}
                                                  << QByteArray("fail");

    QTest::newRow("CPIN READY") << Summary(pin) << Lines{"+CPIN: READY"} << QByteArray("READY");
    QTest::newRow("CPIN quoted") << Summary(pin) << Lines{"+CPIN: \"SIM PIN\""} << QByteArray("SIM PIN");
    QTest::newRow("CPIN PUK2") << Summary(pin) << Lines{"+CPIN: SIM PUK2"} << QByteArray("SIM PUK2");
    QTest::newRow("CPIN empty") << Summary(pin) << Lines{"+CPIN: "} << QByteArray("fail");

    QTest::newRow("CRSM quoted") << Summary(simResponse) << Lines{"+CRSM: 144,0,\"98942000001032547698\""}
                                 << QByteArray("144|0|98942000001032547698");
    QTest::newRow("CRSM unquoted lower case") << Summary(simResponse) << Lines{"+CRSM: 144,0,98942000001032547698"}
                                              << QByteArray("144|0|98942000001032547698");
    // An error status from the card is still a readable reply. The parser succeeds with empty
    // data, and the caller has to look at the two status numbers before it uses the data.
    QTest::newRow("CRSM error status, no data") << Summary(simResponse) << Lines{"+CRSM: 106,130"} << QByteArray("106|130|");
    QTest::newRow("CRSM not hex") << Summary(simResponse) << Lines{"+CRSM: 144,0,\"98XZ\""} << QByteArray("fail");

    QTest::newRow("CSCA") << Summary(serviceCentre) << Lines{"+CSCA: \"+491710760000\",145"} << QByteArray("+491710760000|145");
    QTest::newRow("CSCA without type") << Summary(serviceCentre) << Lines{"+CSCA: \"+491710760000\""}
                                       << QByteArray("+491710760000|-1");

    QTest::newRow("CPBS with counts") << Summary(phonebook) << Lines{"+CPBS: \"SM\",12,250"} << QByteArray("SM|12|250");
    // Counts that are not sent become -1, because 0 would be a real answer: an empty phonebook.
    QTest::newRow("CPBS without counts") << Summary(phonebook) << Lines{"+CPBS: \"ME\""} << QByteArray("ME|-1|-1");

    QTest::newRow("CPMS read, three memories") << Summary(messageStorages)
                                               << Lines{"+CPMS: \"SM\",3,30,\"ME\",41,500,\"SM\",3,30"}
                                               << QByteArray("SM 3/30|ME 41/500|SM 3/30");
    QTest::newRow("CPMS read, one memory") << Summary(messageStorages) << Lines{"+CPMS: \"ME\",41,500"}
                                           << QByteArray("ME 41/500");
    // The answer to the set command has the counts without the memory names, so the caller must
    // know from its own command which memory each pair belongs to.
    QTest::newRow("CPMS set answer") << Summary(messageCounts) << Lines{"+CPMS: 41,500,3,30,3,30"}
                                     << QByteArray(" 41/500| 3/30| 3/30");

    QTest::newRow("CNUM with alpha") << Summary(ownNumbers) << Lines{"+CNUM: \"Own number\",\"+4915112345678\",145"}
                                     << QByteArray("Own number +4915112345678 145");
    QTest::newRow("CNUM empty alpha, two lines") << Summary(ownNumbers)
                                                 << Lines{"+CNUM: ,\"+4915112345678\",145", "+CNUM: \"Fax\",\"0301234\",129"}
                                                 << QByteArray(" +4915112345678 145|Fax 0301234 129");
    // Two fields instead of three: the label is absent, not empty. The first field is then the
    // number; taken by position it would become the label and 145 the number.
    QTest::newRow("CNUM without alpha field") << Summary(ownNumbers) << Lines{"+CNUM: \"+4915112345678\",145"}
                                              << QByteArray(" +4915112345678 145");
    QTest::newRow("CNUM no number on the card") << Summary(ownNumbers) << Lines{} << QByteArray("");

    QTest::newRow("CSCS") << Summary(charset) << Lines{"+CSCS: \"ucs2\""} << QByteArray("UCS2");

    QTest::newRow("GCAP 3GPP") << Summary(capabilities) << Lines{"+GCAP: +CGSM,+FCLASS,+DS"} << QByteArray("+CGSM|+FCLASS|+DS 3gpp");
    QTest::newRow("GCAP CDMA") << Summary(capabilities) << Lines{"+GCAP: +CIS707-A, +MS, +ES, +DS"}
                               << QByteArray("+CIS707-A|+MS|+ES|+DS cdma");

    QTest::newRow("CGMR bare") << identity("+CGMR") << Lines{"22.315.01.00.00"} << QByteArray("22.315.01.00.00");
    QTest::newRow("CGMR with prefix") << identity("+CGMR") << Lines{"+CGMR: 22.315.01.00.00"} << QByteArray("22.315.01.00.00");
    QTest::newRow("CGMM quoted") << identity("+CGMM") << Lines{"\"LT4G-M2\""} << QByteArray("LT4G-M2");
    // The reply to this command has no prefix to search for, and a line the modem sent by itself
    // came first. Taking the first line blindly would make "^RSSI: 20" the serial number.
    QTest::newRow("CGSN after a vendor line") << identity("+CGSN") << Lines{"^RSSI: 20", "356938035643809"}
                                              << QByteArray("356938035643809");
    QTest::newRow("CIMI with prefix and quotes") << identity("+CIMI") << Lines{"+CIMI: \"262019876543210\""}
                                                 << QByteArray("262019876543210");
    QTest::newRow("identity, nothing") << identity("+CGMR") << Lines{} << QByteArray("fail");

    QTest::newRow("GSN ESN") << Summary(esn) << Lines{"+GSN: 80A1B2C3"} << QByteArray("80A1B2C3|");
    // The two numbers are told apart by length: 8 hex digits are an ESN, 14 a MEID. The 0x is
    // stripped and the digits are brought to upper case, so 0x9f01a2b3 becomes 9F01A2B3.
    QTest::newRow("GSN 0x and MEID") << Summary(esn) << Lines{"+GSN: 0x9f01a2b3, 0xA0000012345678"}
                                     << QByteArray("9F01A2B3|A0000012345678");
    QTest::newRow("GSN labelled lines") << Summary(esn) << Lines{"ESN: 80A1B2C3", "MEID:A1000012AB34CD"}
                                        << QByteArray("80A1B2C3|A1000012AB34CD");
    QTest::newRow("GSN nothing usable") << Summary(esn) << Lines{"+GSN: none"} << QByteArray("fail");
}

void tst_AtParse::parsers()
{
    QFETCH(Summary, parse);
    QFETCH(Lines, lines);
    QFETCH(QByteArray, expected);
    QCOMPARE(parse(lines), expected);
}

// ---- mappings ----

void tst_AtParse::iccid_data()
{
    QTest::addColumn<QByteArray>("ef");
    QTest::addColumn<QByteArray>("iccid");

    // The card stores two digits per byte with the halves swapped, so each pair is turned round:
    // 98 94 20 becomes 89 49 02.
    QTest::newRow("20 digits") << QByteArray("98942000001032547698") << QByteArray("89490200000123456789");
    // An odd number of digits is filled up with F. The last pair F8 turns into 8F, the F is
    // dropped, and 19 digits remain.
    QTest::newRow("19 digits, trailing F dropped") << QByteArray("989420000010325476F8") << QByteArray("8949020000012345678");
    QTest::newRow("lower-case filler") << QByteArray("989420000010325476f8") << QByteArray("8949020000012345678");
    QTest::newRow("odd length") << QByteArray("9894200") << QByteArray("fail");
    // The filler is valid at the very end and nowhere else. Here it stands in the second pair, so
    // the data is refused; dropping it would give a number that is one digit short but looks
    // right.
    QTest::newRow("filler inside") << QByteArray("98F42000001032547698") << QByteArray("fail");
    QTest::newRow("not BCD") << QByteArray("98A42000001032547698") << QByteArray("fail");
    QTest::newRow("empty") << QByteArray() << QByteArray("fail");
}

void tst_AtParse::iccid()
{
    QFETCH(QByteArray, ef);
    QFETCH(QByteArray, iccid);
    // The return value is not looked at. The failing rows pass because iccidFromEf() leaves its
    // output untouched when it refuses the data, so they check that rule as well.
    QByteArray digits = "fail";
    AtMapping::iccidFromEf(ef, &digits);
    QCOMPARE(digits, iccid);
}

void tst_AtParse::measurements_data()
{
    QTest::addColumn<Measurement>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("value");

    // RSCP in dBm is the index minus 121, so 40 gives -81. The scale ends at 96 with -25; 97 and
    // the "not known" value 255 give no level.
    QTest::newRow("RSCP 0") << Measurement::Rscp << 0 << true << -121;
    QTest::newRow("RSCP 1") << Measurement::Rscp << 1 << true << -120;
    QTest::newRow("RSCP 40") << Measurement::Rscp << 40 << true << -81;
    QTest::newRow("RSCP 96") << Measurement::Rscp << 96 << true << -25;
    QTest::newRow("RSCP 97") << Measurement::Rscp << 97 << false << 0;
    QTest::newRow("RSCP 255") << Measurement::Rscp << 255 << false << 0;
    QTest::newRow("Ec/No 0") << Measurement::EcNo << 0 << true << -25;
    // Ec/No goes in half decibels: the index divided by 2, minus 24.5. For 36 that is -6.5, and
    // the record holds whole numbers, so it is rounded down to -7. Index 37 is exactly -6.
    QTest::newRow("Ec/No 36 (-6.5 dB)") << Measurement::EcNo << 36 << true << -7;
    QTest::newRow("Ec/No 37") << Measurement::EcNo << 37 << true << -6;
    QTest::newRow("Ec/No 49") << Measurement::EcNo << 49 << true << 0;
    QTest::newRow("Ec/No 255") << Measurement::EcNo << 255 << false << 0;
    QTest::newRow("RSRP 0") << Measurement::Rsrp << 0 << true << -141;
    // RSRP in dBm is the index minus 141: 47 gives -94, and the last step, 97, gives -44.
    QTest::newRow("RSRP 47") << Measurement::Rsrp << 47 << true << -94;
    QTest::newRow("RSRP 97") << Measurement::Rsrp << 97 << true << -44;
    QTest::newRow("RSRP 255") << Measurement::Rsrp << 255 << false << 0;
    QTest::newRow("RSRQ 0") << Measurement::Rsrq << 0 << true << -20;
    // RSRQ has half-decibel steps as well, starting at -20: 22 divided by 2, minus 20, is -9.
    QTest::newRow("RSRQ 22") << Measurement::Rsrq << 22 << true << -9;
    QTest::newRow("RSRQ 34") << Measurement::Rsrq << 34 << true << -3;
    QTest::newRow("RSRQ 255") << Measurement::Rsrq << 255 << false << 0;
}

void tst_AtParse::measurements()
{
    QFETCH(Measurement, kind);
    QFETCH(int, index);
    QFETCH(bool, known);
    QFETCH(int, value);
    short result = 0;
    QCOMPARE(converter(kind)(index, &result), known);
    QCOMPARE(int(result), value);
}

void tst_AtParse::nrMeasurements_data()
{
    using Convert = bool (*)(int, int*);
    // The function under test travels through the table as an integer. A pointer converted to an
    // integer that can hold it and back to its own type is the same pointer again.
    QTest::addColumn<quintptr>("convert");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("tenths");
    // Takes the function by its real type before that is lost in the integer, so a function with
    // another signature does not compile. Passed straight to quintptr it would be called wrongly
    // at run time.
    auto row = [](const char* name, Convert convert, int index, bool known, int tenths) {
        QTest::newRow(name) << quintptr(convert) << index << known << tenths;
    };
    // 27.007: each index is the lower edge of its step; 0 stands below the scale.
    row("SS-RSRP 0, below -156 dBm", AtMapping::ssRsrpTenths, 0, true, -1570);
    row("SS-RSRP 1", AtMapping::ssRsrpTenths, 1, true, -1560);
    // SS-RSRP in dBm is the index minus 157: 69 gives -88, written as -880 tenths.
    row("SS-RSRP 69", AtMapping::ssRsrpTenths, 69, true, -880);
    row("SS-RSRP 126, -31 dBm and above", AtMapping::ssRsrpTenths, 126, true, -310);
    // 127 is already outside the SS-RSRP scale, although it is the top step of the SS-RSRQ and
    // SS-SINR scales below. The limits cannot be shared between the three.
    row("SS-RSRP 127", AtMapping::ssRsrpTenths, 127, false, 0);
    row("SS-RSRP 255", AtMapping::ssRsrpTenths, 255, false, 0);
    row("SS-RSRQ 1", AtMapping::ssRsrqTenths, 1, true, -430);
    // SS-RSRQ is the index divided by 2, minus 43.5: 65 gives 32.5 - 43.5 = -11 dB, that is -110
    // tenths.
    row("SS-RSRQ 65 (-11 dB)", AtMapping::ssRsrqTenths, 65, true, -110);
    row("SS-RSRQ 127, 20 dB and above", AtMapping::ssRsrqTenths, 127, true, 200);
    row("SS-RSRQ 128", AtMapping::ssRsrqTenths, 128, false, 0);
    row("SS-RSRQ -1", AtMapping::ssRsrqTenths, -1, false, 0);
    row("SS-SINR 0, below -23 dB", AtMapping::ssSinrTenths, 0, true, -235);
    // SS-SINR is the index divided by 2, minus 23.5: 84 gives 42 - 23.5 = 18.5 dB. Tenths keep the
    // half decibel that a whole number would lose.
    row("SS-SINR 84 (18.5 dB)", AtMapping::ssSinrTenths, 84, true, 185);
    row("SS-SINR 127, 40 dB and above", AtMapping::ssSinrTenths, 127, true, 400);
    row("SS-SINR 255", AtMapping::ssSinrTenths, 255, false, 0);
}

void tst_AtParse::nrMeasurements()
{
    using Convert = bool (*)(int, int*);
    QFETCH(quintptr, convert);
    QFETCH(int, index);
    QFETCH(bool, known);
    QFETCH(int, tenths);
    // 12345 lies outside the results of all three scales. An index that is not known must leave it
    // in place, so a conversion that writes 0 or a made-up level before it returns false is
    // caught.
    int out = 12345;
    QCOMPARE(reinterpret_cast<Convert>(convert)(index, &out), known);
    QCOMPARE(out, known ? tenths : 12345);
}

void tst_AtParse::accessTechnology_data()
{
    QTest::addColumn<int>("act");
    QTest::addColumn<int>("rat");
    QTest::newRow("GSM") << 0 << 0;
    QTest::newRow("UTRAN") << 2 << 2;
    QTest::newRow("EGPRS") << 3 << 3;
    // The three HSPA variants are reported as plain UTRAN, 2, while EGPRS keeps a value of its
    // own, 3.
    QTest::newRow("HSDPA") << 4 << 2;
    QTest::newRow("HSUPA") << 5 << 2;
    QTest::newRow("HSPA") << 6 << 2;
    QTest::newRow("E-UTRAN") << 7 << 7;
}

void tst_AtParse::accessTechnology()
{
    QFETCH(int, act);
    QFETCH(int, rat);
    QCOMPARE(int(AtMapping::ratByte(act)), rat);
}

void tst_AtParse::pinStatus_data()
{
    // The numbers are not consecutive, SIM PUK being 3 and SIM PIN2 being 5, so a status cannot be
    // worked out from a row's position. The u on the literals is needed to match the unsigned
    // column.
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<unsigned>("status");
    QTest::newRow("READY") << QByteArray("READY") << 1u;
    QTest::newRow("SIM PIN") << QByteArray("SIM PIN") << 2u;
    QTest::newRow("SIM PUK") << QByteArray("SIM PUK") << 3u;
    QTest::newRow("SIM PIN2") << QByteArray("SIM PIN2") << 5u;
    QTest::newRow("SIM PUK2") << QByteArray("SIM PUK2") << 6u;
    QTest::newRow("PH-SIM PIN") << QByteArray("PH-SIM PIN") << 7u;
}

void tst_AtParse::pinStatus()
{
    QFETCH(QByteArray, code);
    QFETCH(unsigned, status);
    QCOMPARE(AtMapping::pinStatus(code), status);
}

void tst_AtParse::decodeText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("decoded");
    // In UCS2 a character is four hex digits: 004E is N, 006F is o, 0072 is r and 0064 is d.
    QTest::newRow("UCS2") << QByteArray("004E006F00720064") << QByteArray("UCS2") << QStringLiteral("Nord");
    QTest::newRow("UCS2 beyond Latin-1") << QByteArray("041C0422042100200033") << QByteArray("UCS2")
                                         << QString::fromUtf8("МТС 3");
    // Some replies stay plain although UCS2 is selected. "+4917" is not a row of four-digit hex
    // groups, so it is taken as it stands and not turned into wrong characters or an empty text.
    QTest::newRow("UCS2 set, plain text") << QByteArray("+4917") << QByteArray("UCS2") << QStringLiteral("+4917");
    QTest::newRow("IRA") << QByteArray("Nordwelle") << QByteArray("IRA") << QStringLiteral("Nordwelle");
    QTest::newRow("UTF-8") << QByteArray("M\xc3\xbcnchen") << QByteArray("UTF-8") << QString::fromUtf8("München");
}

void tst_AtParse::decodeText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, charset);
    QFETCH(QString, decoded);
    QCOMPARE(AtMapping::decodeText(text, charset), decoded);
    // Encoding is checked by a round trip and not against the reply's bytes, which may differ:
    // "+4917" came as plain text, but may be encoded as hex for UCS2 and must still read back the
    // same.
    QCOMPARE(AtMapping::decodeText(AtMapping::encodeText(decoded, charset), charset), decoded);
}

void tst_AtParse::textAtBufferEdge_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written"); // what the 8-byte buffer holds, '#' for untouched bytes
    // The length is given because of the NUL inside the text. A short text gets one NUL, and the
    // bytes behind it keep their '#', so nothing may rely on the rest of the buffer being cleared.
    QTest::newRow("shorter") << QByteArray("abc") << QByteArray("abc\0####", 8);
    QTest::newRow("one short of the size") << QByteArray("abcdefg") << QByteArray("abcdefg\0", 8);
    // A text that fills the buffer has no NUL after it. Whoever reads such a field must stop at
    // its size and not look for an end.
    QTest::newRow("exactly the size: no NUL") << QByteArray("abcdefgh") << QByteArray("abcdefgh");
    QTest::newRow("longer: cut, no NUL") << QByteArray("abcdefghij") << QByteArray("abcdefgh");
    // A character the buffer's end would cut in two stays out whole: half of one makes the plugin
    // read the whole text as 8-bit text.
    QTest::newRow("two-byte character across the end") << QByteArray("abcdefg\xc3\xb3") << QByteArray("abcdefg\0", 8);
    // The character would take bytes 6, 7 and 8, and the buffer ends with byte 7. It is left out
    // whole, the NUL goes to byte 6, and byte 7 stays untouched.
    QTest::newRow("three-byte character across the end")
        << QByteArray("abcdef\xe2\x82\xac") << QByteArray("abcdef\0#", 8);
    QTest::newRow("four-byte character across the end")
        << QByteArray("abcde\xf0\x9f\x93\xb6") << QByteArray("abcde\0##", 8);
    // The two-byte character takes bytes 6 and 7 and fits exactly, so it must stay. Only the "xy"
    // after it is cut.
    QTest::newRow("character ending at the end") << QByteArray("abcdef\xc3\xb3xy") << QByteArray("abcdef\xc3\xb3");
    // These bytes have no UTF-8 lead byte before them, so no character is being split and nothing
    // is held back: seven letters and one such byte fill the buffer.
    QTest::newRow("8-bit bytes cut where the buffer ends")
        << QByteArray("abcdefg\xa9\xa9\xa9") << QByteArray("abcdefg\xa9");
}

void tst_AtParse::textAtBufferEdge()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    // The buffer is two bytes longer than the size passed to copyText(). Those two must still be
    // '#' afterwards, which shows a write past the end without touching foreign memory.
    char buffer[10];
    std::memset(buffer, '#', sizeof buffer);
    AtMapping::copyText(text, buffer, 8);
    QCOMPARE(QByteArray(buffer, 8), written);
    QCOMPARE(QByteArray(buffer + 8, 2), QByteArray("##"));
}

void tst_AtParse::textCleaned_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written");
    // CR and LF become a blank each, so "REV" and "Row" end up with two blanks between them.
    QTest::newRow("line break and tab become spaces") << QByteArray("REV\r\nRow\t1") << QByteArray("REV  Row 1");
    QTest::newRow("escape and DEL become spaces") << QByteArray("a\x1b[1m\x7f") << QByteArray("a [1m ");
    // The control takes two bytes in UTF-8 but becomes one blank: the replacement works by
    // character, not by byte.
    QTest::newRow("C1 control in UTF-8 becomes a space") << QByteArray("LT4G\xc2\x85M2") << QByteArray("LT4G M2");
    // The literal is split before the 1 because a hex escape takes as many hex digits as follow;
    // "\xa91" would be read as one escape.
    QTest::newRow("line and paragraph separators become spaces")
        << QByteArray("REV\xe2\x80\xa8Row\xe2\x80\xa9" "1") << QByteArray("REV Row 1");
    // Characters that change the direction of text are removed without a blank in their place.
    // They have no width, so a blank would show a gap that was not there.
    QTest::newRow("override and isolates removed")
        << QByteArray("1\xe2\x80\xaegnp\xe2\x81\xa6x\xe2\x81\xa9.exe") << QByteArray("1gnpx.exe");
    // Removing the override in the middle brings the bytes e2, 80 and ae around it together, which
    // makes another one. A single pass over the input would let that through, so the result has to
    // be checked again after a removal.
    QTest::newRow("override made of the bytes around a removed one")
        << QByteArray("a\xe2\xe2\x80\xae\x80\xae" "b") << QByteArray("ab");
    QTest::newRow("other characters stay") << QByteArray("Caf\xc3\xa9 \xe2\x82\xac") << QByteArray("Caf\xc3\xa9 \xe2\x82\xac");
    // A modem answering in Latin-1 or with broken sequences: only what is sure to be a control goes.
    QTest::newRow("8-bit bytes that are no UTF-8 stay") << QByteArray("ab\xe9\xff\xe2\x80") << QByteArray("ab\xe9\xff\xe2\x80");
}

void tst_AtParse::textCleaned()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    AtMapping::copyText(text, buffer, int(sizeof buffer));
    // The length is searched within the buffer alone. If the NUL were missing, the '#' bytes would
    // be included and the comparison would fail, instead of reading past the end.
    QCOMPARE(QByteArray(buffer, int(strnlen(buffer, sizeof buffer))), written);
}

void tst_AtParse::changesState_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("changes");
    QTest::newRow("report mode") << QByteArray("AT+CREG=2") << true;
    QTest::newRow("PS report mode") << QByteArray("AT+CEREG=2") << true;
    QTest::newRow("phonebook memory") << QByteArray("AT+CPBS=\"ME\"") << true;
    QTest::newRow("message memory") << QByteArray("AT+CPMS=\"ME\"") << true;
    QTest::newRow("echo") << QByteArray("ATE0") << true;
    QTest::newRow("read") << QByteArray("AT+CREG?") << false;
    QTest::newRow("action without argument") << QByteArray("AT+CSQ") << false;
    // "=?" asks which values a command takes and sets nothing, so an equals sign is not enough to
    // call a command a change.
    QTest::newRow("test") << QByteArray("AT+CREG=?") << false;
    // This command and the next one have arguments after "=" but just read. They must be known by
    // name; taking them for changes would be wrong, as their form is that of a set command.
    QTest::newRow("address of a context") << QByteArray("AT+CGPADDR=1") << false;
    QTest::newRow("card file read") << QByteArray("AT+CRSM=176,12258,0,0,10") << false;
}

void tst_AtParse::changesState()
{
    QFETCH(QByteArray, command);
    QFETCH(bool, changes);
    QCOMPARE(AtCommandLine::changesState(command), changes);
}

void tst_AtParse::combinedLine_data()
{
    QTest::addColumn<Lines>("commands"); // on the line already
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("fits");
    QTest::newRow("reads of other kinds") << Lines{"AT+CSQ", "AT+CREG?"} << QByteArray("AT+CGREG?") << true;
    // The set command has no answer lines, so the one +CREG line can belong to nothing but the
    // read, although both commands share the prefix.
    QTest::newRow("a set and the read it changes") << Lines{"AT+CREG=2"} << QByteArray("AT+CREG?") << true;
    // Two answers of one prefix could not be told apart.
    QTest::newRow("two answers of one kind") << Lines{"AT+CPMS=\"ME\""} << QByteArray("AT+CPMS=\"SM\"") << false;
    QTest::newRow("a basic command") << Lines{"AT+CSQ"} << QByteArray("ATE0") << false;
    // The command already on the line is 120 characters long: 9 up to the opening quote, 110
    // digits and the closing quote. Even a command as short as AT+CSQ no longer fits.
    QTest::newRow("over the line length") << Lines{QByteArray("AT+CSCA=\"") + QByteArray(110, '1') + '"'}
                                          << QByteArray("AT+CSQ") << false;
    // None of the three answers needs a prefix, and they still may share a line.
    // combinedReply_data() shows the price: a bare answer of two lines can no longer be assigned.
    QTest::newRow("prefix-less answers, told by their order") << Lines{"AT+CGMM", "AT+CGSN"} << QByteArray("AT+CIMI")
                                                             << true;
}

void tst_AtParse::combinedLine()
{
    QFETCH(Lines, commands);
    QFETCH(QByteArray, command);
    QFETCH(bool, fits);
    QCOMPARE(AtCommandLine::fits(commands, command), fits);
    // Joining and taking apart must give back the same commands in the same order, since the split
    // of the reply depends on that order. A list that does not fit is not joined.
    if (fits)
        QCOMPARE(AtCommandLine::commandsOf(AtCommandLine::join(commands + Lines{command})), commands + Lines{command});
}

void tst_AtParse::combinedReply_data()
{
    QTest::addColumn<Lines>("commands");
    QTest::addColumn<Lines>("lines"); // the line's information lines, final result OK
    QTest::addColumn<QByteArray>("expected"); // each command's lines, "|" between commands; "fail"

    // Mixes two kinds of command: AT+CSQ and AT+CREG? answer with their prefix, while the answers
    // of AT+CGMM and AT+CGSN may come bare and are then told by order.
    const Lines reads{"AT+CGMM", "AT+CSQ", "AT+CGSN", "AT+CREG?"};
    QTest::newRow("prefixes and order") << reads << Lines{"LT4G-M2", "+CSQ: 24,99", "356938035643809", "+CREG: 2,1"}
                                        << QByteArray("LT4G-M2|+CSQ: 24,99|356938035643809|+CREG: 2,1");
    QTest::newRow("a name repeated as prefix") << reads
                                               << Lines{"LT4G-M2", "+CSQ: 24,99", "+CGSN: 356938035643809", "+CREG: 2,1"}
                                               << QByteArray("LT4G-M2|+CSQ: 24,99|+CGSN: 356938035643809|+CREG: 2,1");
    // Three bare lines stand against two commands with bare answers. "M2" could belong to the
    // model or be the serial number, so the whole split fails and no guess is passed on.
    QTest::newRow("an answer of two lines, without prefix") << reads
                                                           << Lines{"LT4G", "M2", "+CSQ: 24,99", "356938035643809", "+CREG: 2,1"}
                                                           << QByteArray("fail");
    QTest::newRow("a prefix of no command on the line") << Lines{"AT+CSQ"} << Lines{"+CESQ: 99,99,255,255,22,47"}
                                                        << QByteArray("fail");
    // A command without answer lines still gets its own, empty reply, so the replies keep the
    // positions of the commands.
    QTest::newRow("a set without answer lines") << Lines{"AT+CREG=2", "AT+CREG?"} << Lines{"+CREG: 2,1"}
                                                << QByteArray("|+CREG: 2,1");
    // A modem that runs only a line's first command: a read that always answers brought nothing.
    QTest::newRow("only the first command answered") << Lines{"AT+CSQ", "AT+CESQ", "AT+CREG?"} << Lines{"+CSQ: 24,99"}
                                                     << QByteArray("fail");
    // The one bare line fits AT+CGMM, but AT+COPS? has an answer in every case, so its absence
    // shows that the rest of the line was not run.
    QTest::newRow("only the bare first command answered") << Lines{"AT+CGMM", "AT+COPS?"} << Lines{"LT4G-M2"}
                                                          << QByteArray("fail");
    // Lists that may be empty: no context defined, none active, no own number stored.
    QTest::newRow("empty lists") << Lines{"AT+CGDCONT?", "AT+CGACT?", "AT+CNUM", "AT+CSQ"} << Lines{"+CSQ: 24,99"}
                                 << QByteArray("|||+CSQ: 24,99");
}

void tst_AtParse::combinedReply()
{
    QFETCH(Lines, commands);
    QFETCH(Lines, lines);
    QFETCH(QByteArray, expected);
    AtReply reply;
    reply.status = AtReply::Status::Ok;
    reply.lines = lines;
    QList<AtReply> replies;
    // Stays as it is when split() refuses, so one comparison at the end covers both the rows that
    // succeed and those that expect "fail".
    QByteArray actual = "fail";
    if (AtCommandLine::split(reply, commands, &replies)) {
        QCOMPARE(replies.size(), commands.size());
        QList<QByteArray> each;
        // Lines of one reply are joined with "/" and the replies with "|", so a line given to the
        // wrong command changes the text.
        for (const AtReply& one : replies)
            each.append(one.lines.join('/'));
        actual = each.join('|');
    }
    QCOMPARE(actual, expected);
    // A line that failed tells nothing of which command refused.
    reply.status = AtReply::Status::Error;
    // The same lines go in again with a failed status. The split must refuse them even in the rows
    // where it has just succeeded, because it cannot say which commands were carried out.
    QVERIFY(!AtCommandLine::split(reply, commands, &replies));
}

// This main creates no application object, which is enough for tests of plain functions. A test
// that needs an event loop or timers would need another macro here.
QTEST_APPLESS_MAIN(tst_AtParse)
#include "tst_atparse.moc"
