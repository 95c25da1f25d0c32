// What of Qt's message output reaches standard error: the plugin's log lines, the device library's
// debug lines and Qt's own notes only when the person asked for them, so that the host's own one-line
// messages (and the device library's lines for the person) stand alone otherwise.
#ifndef HOSTLOG_H
#define HOSTLOG_H

class HostLog
{
public:
    // True when DIAG_VERBOSE asks for the log lines (set, and neither empty nor "0").
    static bool verboseFromEnvironment();
    // Installs the message handler; call before the QApplication exists. With redact, the device
    // library's debug lines (the modem's replies, identifiers among them) are left out even when verbose.
    static void install(bool verbose, bool redact);
};

#endif
