// The AT command channel. After a timeout the modem may still answer the old command; before the next
// one a probe with an answer of its own kind (+CMEE: ..., +CSCS: ...) is sent and everything up to its
// final result is dropped, so a late reply is never taken as the answer to the next command. A bare
// final result where the command always brings information lines is a stray one and is passed over.
#include "AtChannel.h"

#include "AtCommandLine.h"
#include "AtReplyParser.h"
#include "AtResultCode.h"
#include "AtUrcFilter.h"
#include "DeviceLog.h"

#include <QDebug>

#include <thread>

namespace
{

const int kSimBusy = 14;
const int kSimBusyMessage = 314;
const int kMaxUnsolicitedKept = 32;

const char* statusName(AtReply::Status status)
{
    switch (status) {
    case AtReply::Status::Ok:
        return "OK";
    case AtReply::Status::Error:
        return "ERROR";
    case AtReply::Status::CmeError:
        return "+CME ERROR";
    case AtReply::Status::CmsError:
        return "+CMS ERROR";
    case AtReply::Status::Timeout:
        return "no answer in time";
    case AtReply::Status::Gone:
        return "port gone";
    case AtReply::Status::NotOpen:
        break;
    }
    return "port not open";
}

// Commands whose successful answer always carries information lines, so an OK alone is not theirs; a
// combined line that has one of them among its commands.
bool expectsInformation(const QByteArray& line)
{
    static const char* const kExact[] = {"AT+CGMR", "AT+CGMM", "AT+CGSN", "AT+CIMI", "AT+GCAP",
                                         "AT+CSQ",  "AT+CESQ", "AT+GSN"};
    static const char* const kPrefixes[] = {"AT+CRSM=", "AT+CGPADDR=", "AT+CPMS="};
    for (const QByteArray& command : AtCommandLine::commandsOf(line)) {
        const QByteArray upper = command.trimmed().toUpper();
        if (upper.startsWith("AT+") && upper.endsWith('?') && !upper.endsWith("=?"))
            return true;
        for (const char* exact : kExact) {
            if (upper == exact)
                return true;
        }
        for (const char* prefix : kPrefixes) {
            if (upper.startsWith(prefix))
                return true;
        }
    }
    return false;
}

AtSerialPort::Clock::time_point deadlineIn(int ms)
{
    return AtSerialPort::Clock::now() + std::chrono::milliseconds(ms);
}

AtReply::Status statusOf(AtResultCode::Kind kind)
{
    switch (kind) {
    case AtResultCode::Kind::Ok:
        return AtReply::Status::Ok;
    case AtResultCode::Kind::CmeError:
        return AtReply::Status::CmeError;
    case AtResultCode::Kind::CmsError:
        return AtReply::Status::CmsError;
    default:
        return AtReply::Status::Error;
    }
}

bool isSimBusy(const AtReply& reply)
{
    return (reply.status == AtReply::Status::CmeError && reply.errorCode == kSimBusy)
           || (reply.status == AtReply::Status::CmsError && reply.errorCode == kSimBusyMessage);
}

} // namespace

AtChannel::AtChannel(const Timing& timing)
    : m_timing(timing)
{
}

bool AtChannel::open(const QByteArray& path, QString* error)
{
    m_splitter.clear();
    m_gone = false;
    m_needsResync = false;
    m_consecutiveTimeouts = 0;
    m_errorsAsCodes = false;
    m_charsetAnswered = false;
    m_timedOut.clear();
    m_charset = "IRA";
    return m_port.open(path, error);
}

void AtChannel::close()
{
    m_port.close();
    m_splitter.clear();
}

void AtChannel::markGone()
{
    m_gone = true;
    m_port.close();
}

bool AtChannel::initialise()
{
    // One line where the modem takes it (echo off, verbose results, error codes, the character set's
    // question); one command a line where it does not.
    const AtReply together = command("ATE0V1+CMEE=1;+CSCS?");
    QByteArray name;
    if (together.ok() && AtReplyParser::characterSet(together.lines, &name)) {
        m_errorsAsCodes = true;
        m_charset = name;
        m_charsetAnswered = true;
        return !m_gone;
    }
    if (!together.answered() && (m_gone || !m_port.isOpen()))
        return false;
    const AtReply echo = command("ATE0");
    if (!echo.answered())
        return false;
    command("ATV1");
    m_errorsAsCodes = command("AT+CMEE=1").ok();
    const AtReply charset = command("AT+CSCS?");
    if (charset.ok() && AtReplyParser::characterSet(charset.lines, &name)) {
        m_charset = name;
        m_charsetAnswered = true;
    }
    return !m_gone;
}

bool AtChannel::drainIdle()
{
    if (!m_port.isOpen())
        return !m_gone;
    QByteArray bytes;
    // A modem that never falls silent would keep this loop reading for ever: what is past a reply's
    // worth of bytes waits for the next drain, or for the command's own reading.
    while (bytes.size() < kMaxReplyBytes) {
        const AtSerialPort::Status status = m_port.read(&bytes, AtSerialPort::Clock::now());
        if (status == AtSerialPort::Status::Gone) {
            markGone();
            return false;
        }
        if (status == AtSerialPort::Status::Timeout)
            break;
    }
    m_splitter.feed(bytes);
    return true;
}

bool AtChannel::send(const QByteArray& command, AtSerialPort::Clock::time_point deadline, AtReply* reply)
{
    // What is left from before (unsolicited lines, a partial line) belongs to no command: nor does the
    // rest of a line the drain stopped in, which comes after the command is written.
    if (!drainIdle()) {
        reply->status = AtReply::Status::Gone;
        return false;
    }
    m_splitter.dropPendingLine();
    ++m_commandsWritten;
    const AtSerialPort::Status written = m_port.writeAll(command + '\r', deadline);
    if (written == AtSerialPort::Status::Ready)
        return true;
    if (written == AtSerialPort::Status::Gone)
        markGone();
    reply->status = written == AtSerialPort::Status::Gone ? AtReply::Status::Gone : AtReply::Status::Timeout;
    return false;
}

AtReply AtChannel::exchange(const QByteArray& command, int timeoutMs)
{
    AtReply reply;
    const auto deadline = deadlineIn(timeoutMs);
    if (!send(command, deadline, &reply))
        return reply;
    bool replyStarted = false;
    bool strayResult = false;
    int replyBytes = 0;
    const bool needsLines = expectsInformation(command);
    for (;;) {
        QByteArray bytes;
        // The port reads for as long as bytes keep coming: a modem that never falls silent (a flood of
        // unsolicited lines) must not hold the command past its deadline.
        const AtSerialPort::Status status = AtSerialPort::Clock::now() >= deadline ? AtSerialPort::Status::Timeout
                                                                                   : m_port.read(&bytes, deadline);
        if (status == AtSerialPort::Status::Gone) {
            markGone();
            reply.status = AtReply::Status::Gone;
            return reply;
        }
        if (status == AtSerialPort::Status::Timeout) {
            // Only a bare OK came: it was the answer after all, but the line may be out of step.
            reply.status = strayResult ? AtReply::Status::Ok : AtReply::Status::Timeout;
            m_needsResync = m_needsResync || strayResult;
            return reply;
        }
        for (const QByteArray& line : m_splitter.feed(bytes)) {
            const AtResultCode::Result result = AtResultCode::classify(line);
            if (result.kind == AtResultCode::Kind::Ok && needsLines && !replyStarted) {
                strayResult = true;
                continue;
            }
            if (result.kind != AtResultCode::Kind::None) {
                reply.status = statusOf(result.kind);
                reply.errorCode = result.code;
                return reply;
            }
            if (!replyStarted && AtUrcFilter::isEcho(line, command))
                continue;
            if (AtUrcFilter::isUnsolicited(line, command)) {
                if (reply.unsolicited.size() < kMaxUnsolicitedKept)
                    reply.unsolicited.append(line);
                continue;
            }
            replyStarted = true;
            reply.lines.append(line);
            replyBytes += line.size();
            if (reply.lines.size() > kMaxReplyLines || replyBytes > kMaxReplyBytes) {
                // The rest is dropped by the resynchronisation before the next command.
                reply.lines.clear();
                reply.status = AtReply::Status::Timeout;
                return reply;
            }
        }
    }
}

void AtChannel::chooseProbe(QByteArray* probe, QByteArray* marker) const
{
    const QByteArray timedOut = AtUrcFilter::commandPrefix(m_timedOut);
    if (m_errorsAsCodes && timedOut != "+CMEE") {
        *probe = "AT+CMEE?";
        *marker = "+CMEE:";
    } else if (m_charsetAnswered && timedOut != "+CSCS") {
        *probe = "AT+CSCS?";
        *marker = "+CSCS:";
    } else {
        *probe = "AT";
        marker->clear();
    }
}

bool AtChannel::resynchronise()
{
    QByteArray probe;
    QByteArray marker;
    chooseProbe(&probe, &marker);
    AtReply reply;
    const auto deadline = deadlineIn(m_timing.resyncMs);
    if (!send(probe, deadline, &reply))
        return false;
    bool probeAnswered = marker.isEmpty();
    for (;;) {
        QByteArray bytes;
        // As in a command: bytes that keep coming do not stretch the deadline.
        const AtSerialPort::Status status = AtSerialPort::Clock::now() >= deadline ? AtSerialPort::Status::Timeout
                                                                                   : m_port.read(&bytes, deadline);
        if (status == AtSerialPort::Status::Gone)
            markGone();
        if (status != AtSerialPort::Status::Ready)
            return false;
        for (const QByteArray& line : m_splitter.feed(bytes)) {
            if (!marker.isEmpty() && line.toUpper().startsWith(marker))
                probeAnswered = true;
            else if (probeAnswered && AtResultCode::classify(line).kind != AtResultCode::Kind::None)
                return true;
        }
    }
}

void AtChannel::noteEnd(const AtReply& reply)
{
    if (reply.status == AtReply::Status::Timeout) {
        m_needsResync = true;
        ++m_consecutiveTimeouts;
    } else if (reply.answered()) {
        m_consecutiveTimeouts = 0;
    }
}

AtReply AtChannel::command(const QByteArray& command, int timeoutMs)
{
    AtReply reply;
    if (!m_port.isOpen()) {
        reply.status = m_gone ? AtReply::Status::Gone : AtReply::Status::NotOpen;
        return reply;
    }
    if (m_needsResync) {
        if (!resynchronise()) {
            reply.status = m_gone ? AtReply::Status::Gone : AtReply::Status::Timeout;
            noteEnd(reply);
            return reply;
        }
        m_needsResync = false;
    }
    const int deadline = timeoutMs > 0 ? timeoutMs : m_timing.commandMs;
    for (int attempt = 0;; ++attempt) {
        reply = exchange(command, deadline);
        if (reply.status == AtReply::Status::Timeout)
            m_timedOut = command;
        noteEnd(reply);
        qCDebug(lcDeviceAt) << command << "->" << statusName(reply.status) << reply.lines;
        if (!isSimBusy(reply) || attempt >= m_timing.busyRetries)
            return reply;
        std::this_thread::sleep_for(std::chrono::milliseconds(m_timing.busyPauseMs));
    }
}
