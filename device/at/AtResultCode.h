// Tells the final result line of an AT command (OK, ERROR, +CME ERROR, +CMS ERROR) from any other line.
#ifndef ATRESULTCODE_H
#define ATRESULTCODE_H

#include <QByteArray>

class AtResultCode
{
public:
    enum class Kind
    {
        None, // not a final result: part of the reply, or unsolicited
        Ok,
        Error,
        CmeError,
        CmsError
    };

    struct Result
    {
        Kind kind = Kind::None;
        int code = -1; // the +CME / +CMS error number, -1 when the modem gave a text we do not know
    };

    static Result classify(const QByteArray& line);
    // The number of a +CME ERROR given as text (AT+CMEE=2), -1 for a text not in the standard list.
    static int cmeCodeForText(const QByteArray& text);
    static int cmsCodeForText(const QByteArray& text);
};

#endif
