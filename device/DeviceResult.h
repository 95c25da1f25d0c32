// The result codes of every backend's answers: 0 for an answer, the others say why there is none. The
// plugin tells only 0 from the rest; traces and tests show the number.
#ifndef DEVICERESULT_H
#define DEVICERESULT_H

namespace DeviceResult
{

enum Code
{
    Success = 0,
    NoAnswer = 1,     // no device answered: the port or ModemManager is missing, gone or silent
    Refused = 2,      // the modem answered ERROR / +CME ERROR
    BadReply = 3,     // the answer did not have the standard shape
    NotAvailable = 4, // the device offers no such value
    NotKnown = 5      // the device has not reported the value, or reported it as not known
};

} // namespace DeviceResult

#endif
