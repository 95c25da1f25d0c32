// Parsers of the information lines of standard AT replies (27.007 / 27.005); no I/O, no modem state.
// Each takes the lines of one reply with the final result and unsolicited lines already taken out and
// returns false when the reply does not have the expected shape.
#ifndef ATREPLYPARSER_H
#define ATREPLYPARSER_H

#include <QByteArray>
#include <QList>

struct AtRegistration
{
    int mode = -1;  // the report mode n
    int state = -1; // stat
    QByteArray area; // LAC or TAC in hexadecimal, as the modem gave it (upper case), empty when absent
    QByteArray cell; // cell identity in hexadecimal, empty when absent
    int accessTechnology = -1;
};

struct AtOperator
{
    int mode = -1;
    int format = -1; // 0 long alphanumeric, 1 short alphanumeric, 2 numeric; -1 without an operator
    QByteArray name;
    int accessTechnology = -1;
};

struct AtSignal
{
    int rssi = 99;
    int ber = 99;
};

struct AtExtendedSignal
{
    int rxlev = 99;
    int ber = 99;
    int rscp = 255;
    int ecno = 255;
    int rsrq = 255;
    int rsrp = 255;
    // NR, where the modem gives the three fields 27.007 added for it (255 otherwise).
    int ssRsrq = 255;
    int ssRsrp = 255;
    int ssSinr = 255;
};

struct AtContext
{
    int cid = -1;
    QByteArray type;
    QByteArray apn;
};

struct AtStorage
{
    QByteArray memory; // empty in the answer to a set command, which gives the counts only
    int used = -1;
    int total = -1;
};

struct AtOwnNumber
{
    QByteArray alpha;
    QByteArray number;
    int type = -1;
};

struct AtSimResponse
{
    int sw1 = -1;
    int sw2 = -1;
    QByteArray data; // hexadecimal, upper case
};

class AtReplyParser
{
public:
    // +CREG / +CGREG / +CEREG read answers: n,stat[,lac,ci[,AcT...]]. prefix: "+CREG" and so on.
    static bool registration(const QList<QByteArray>& lines, const QByteArray& prefix, AtRegistration* out);
    static bool attach(const QList<QByteArray>& lines, int* state);
    // +COPS: mode[,format,"oper"[,AcT]]; a modem with no operator answers the mode alone.
    static bool currentOperator(const QList<QByteArray>& lines, AtOperator* out);
    static bool signal(const QList<QByteArray>& lines, AtSignal* out);
    // +CESQ: rxlev,ber,rscp,ecno,rsrq,rsrp[,ss_rsrq,ss_rsrp,ss_sinr]
    static bool extendedSignal(const QList<QByteArray>& lines, AtExtendedSignal* out);
    static bool contexts(const QList<QByteArray>& lines, QList<AtContext>* out);
    // +CGACT: cid,state for each defined context: the cids whose state is 1 (activated), in order.
    static bool activeContexts(const QList<QByteArray>& lines, QList<int>* cids);
    // +CGPADDR: cid,"addr"[,"addr2"]: the addresses of cid, empty ones left out.
    static bool addresses(const QList<QByteArray>& lines, int cid, QList<QByteArray>* out);
    // +CGCONTRDP of cid: the DNS servers of every line of it, in both the layout with the address and
    // subnet mask in one field and the older one with them in two fields.
    static bool dnsServers(const QList<QByteArray>& lines, int cid, QList<QByteArray>* out);
    // +CPIN: READY, or the code the card waits for ("SIM PIN"), quoted or not.
    static bool pinState(const QList<QByteArray>& lines, QByteArray* code);
    static bool simResponse(const QList<QByteArray>& lines, AtSimResponse* out);
    static bool serviceCentre(const QList<QByteArray>& lines, QByteArray* address, int* type);
    // +CPBS: "SM"[,used,total]
    static bool phonebookStorage(const QList<QByteArray>& lines, AtStorage* out);
    // +CPMS read answer: "mem1",used1,total1[,"mem2",used2,total2[,"mem3",used3,total3]]
    static bool messageStorages(const QList<QByteArray>& lines, QList<AtStorage>* out);
    // +CPMS set answer: used1,total1[,used2,total2[,used3,total3]] (no memory names)
    static bool messageStorageCounts(const QList<QByteArray>& lines, QList<AtStorage>* out);
    static bool ownNumbers(const QList<QByteArray>& lines, QList<AtOwnNumber>* out);
    static bool characterSet(const QList<QByteArray>& lines, QByteArray* charset);
    static bool capabilities(const QList<QByteArray>& lines, QList<QByteArray>* out);
    // A text answer such as +CGMR, +CGMM, +CGSN or +CIMI: the line itself, or after "prefix:" when the
    // modem repeats the command's name; lines of another "+X:" or "^X:" kind are passed over.
    static bool identity(const QList<QByteArray>& lines, const QByteArray& prefix, QByteArray* out);
    // +GSN of a CDMA module: an ESN of 8 and an MEID of 14 hexadecimal digits, "0x" or labels allowed.
    static bool esn(const QList<QByteArray>& lines, QByteArray* esn, QByteArray* meid);

private:
    static QList<QByteArray> linesWithPrefix(const QList<QByteArray>& lines, const QByteArray& prefix);
};

#endif
