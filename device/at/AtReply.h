// What one AT command brought back: how it ended and its information lines, unsolicited lines apart.
#ifndef ATREPLY_H
#define ATREPLY_H

#include <QByteArray>
#include <QList>

struct AtReply
{
    enum class Status
    {
        Ok,
        Error,    // ERROR (or NO CARRIER and the like)
        CmeError, // +CME ERROR: errorCode
        CmsError, // +CMS ERROR: errorCode
        Timeout,  // no final result before the deadline
        Gone,     // the port went away
        NotOpen   // there is no port to ask
    };

    Status status = Status::NotOpen;
    int errorCode = -1;
    QList<QByteArray> lines;       // the reply's information lines, echo and unsolicited lines removed
    QList<QByteArray> unsolicited; // unsolicited lines that arrived while the command was in flight

    bool ok() const { return status == Status::Ok; }
    // The modem gave a final result, good or bad.
    bool answered() const
    {
        return status == Status::Ok || status == Status::Error || status == Status::CmeError
               || status == Status::CmsError;
    }
};

#endif
