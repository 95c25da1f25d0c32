// Final result detection for AT replies, with the standard +CME / +CMS error texts.
#include "AtResultCode.h"

#include <cstring>

namespace
{

// Sorts a reply line into a kind of final result and finds the number behind the two extended
// error forms. classify matches the trimmed line and hands the rest of an extended error to
// errorCode, which takes a number as it is and looks a text up through codeForText in the table of
// that error family. The tables are constant and no state is kept.
struct ErrorText
{
    int code;
    const char* text;
};

// Kept apart from the CMS table because the same text has another number there: "SIM busy" is 14
// here and 314 in that one.
const ErrorText kCmeTexts[] = {
    {0, "phone failure"},
    {1, "no connection to phone"},
    {2, "phone-adaptor link reserved"},
    {3, "operation not allowed"},
    {4, "operation not supported"},
    {5, "PH-SIM PIN required"},
    {6, "PH-FSIM PIN required"},
    {7, "PH-FSIM PUK required"},
    {10, "SIM not inserted"},
    {11, "SIM PIN required"},
    {12, "SIM PUK required"},
    {13, "SIM failure"},
    {14, "SIM busy"},
    {15, "SIM wrong"},
    {16, "incorrect password"},
    {17, "SIM PIN2 required"},
    {18, "SIM PUK2 required"},
    {20, "memory full"},
    {21, "invalid index"},
    {22, "not found"},
    {23, "memory failure"},
    {24, "text string too long"},
    {25, "invalid characters in text string"},
    {26, "dial string too long"},
    {27, "invalid characters in dial string"},
    {30, "no network service"},
    {31, "network timeout"},
    {32, "network not allowed - emergency calls only"},
    {100, "unknown"},
};

const ErrorText kCmsTexts[] = {
    {300, "ME failure"},
    {301, "SMS service of ME reserved"},
    {302, "operation not allowed"},
    {303, "operation not supported"},
    {310, "SIM not inserted"},
    {311, "SIM PIN required"},
    {313, "SIM failure"},
    {314, "SIM busy"},
    {315, "SIM wrong"},
    {320, "memory failure"},
    {321, "invalid memory index"},
    {322, "memory full"},
    {330, "SMSC address unknown"},
    {500, "unknown error"},
};

// N is deduced from the table, so both lengths share this search. The whole text must match, apart
// from case and outer blanks; otherwise the result is -1.
template <size_t N>
int codeForText(const ErrorText (&table)[N], const QByteArray& text)
{
    const QByteArray wanted = text.trimmed().toLower();
    for (const ErrorText& entry : table) {
        if (wanted == QByteArray(entry.text).toLower())
            return entry.code;
    }
    return -1;
}

// "+CME ERROR: 14" or "+CME ERROR: SIM busy": the number, or the code of the known text.
int errorCode(const QByteArray& detail, bool cme)
{
    bool isNumber = false;
    const int number = detail.trimmed().toInt(&isNumber, 10);
    // The flag is needed because toInt gives 0 on failure, and 0 is a real code. A negative number
    // goes on to the text search.
    if (isNumber && number >= 0)
        return number;
    return cme ? AtResultCode::cmeCodeForText(detail) : AtResultCode::cmsCodeForText(detail);
}

bool startsWithNoCase(const QByteArray& line, const char* prefix)
{
    const int length = int(std::strlen(prefix));
    // Only the line is upper-cased, so prefix must be given in upper case.
    return line.size() >= length && line.left(length).toUpper() == QByteArray(prefix);
}

} // namespace

int AtResultCode::cmeCodeForText(const QByteArray& text)
{
    return codeForText(kCmeTexts, text);
}

int AtResultCode::cmsCodeForText(const QByteArray& text)
{
    return codeForText(kCmsTexts, text);
}

AtResultCode::Result AtResultCode::classify(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    Result result;
    // These words must be the whole line in this exact case, so a longer line that contains "OK"
    // stays part of the reply.
    if (trimmed == "OK") {
        result.kind = Kind::Ok;
    } else if (trimmed == "ERROR" || trimmed == "NO CARRIER" || trimmed == "NO DIALTONE" || trimmed == "BUSY"
               || trimmed == "NO ANSWER") {
        result.kind = Kind::Error;
    } else if (startsWithNoCase(trimmed, "+CME ERROR:")) {
        result.kind = Kind::CmeError;
        // 11 is the length of "+CME ERROR:". From "+CME ERROR: SIM busy" the rest is " SIM busy",
        // trimmed later and found as 14.
        result.code = errorCode(trimmed.mid(11), true);
    } else if (startsWithNoCase(trimmed, "+CMS ERROR:")) {
        result.kind = Kind::CmsError;
        result.code = errorCode(trimmed.mid(11), false);
    }
    return result;
}
