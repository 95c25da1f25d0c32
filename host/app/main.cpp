// diagnostics-host: a small host application that loads the diagnostics plugin as the real host does.
#include "HostLog.h"
#include "HostOptions.h"
#include "HostSession.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    HostOptions options;
    if (!options.parse(arguments)) {
        if (options.helpRequested()) {
            std::fputs(HostOptions::helpText().toLocal8Bit().constData(), stdout);
            return HostSession::StatusOk;
        }
        if (options.versionRequested()) {
            std::fputs(HostOptions::versionText().toLocal8Bit().constData(), stdout);
            return HostSession::StatusOk;
        }
        return HostSession::report(HostSession::StatusBadInput, options.errorText() + QStringLiteral(" (see --help)"));
    }
    if (options.redact() && HostLog::verboseFromEnvironment())
        return HostSession::report(HostSession::StatusBadInput,
                                   QStringLiteral("--redact cannot be combined with DIAG_VERBOSE: the plugin's log lines "
                                                  "show the identifiers"));
    // Before anything else runs: Qt notes on its own start-up too.
    HostLog::install(options.verbose() || HostLog::verboseFromEnvironment());
    // The device profile, plugin path and platform must be settled before Qt and the libraries start.
    const int prepared = HostSession::prepareProcess(options);
    if (prepared != HostSession::StatusOk)
        return prepared;

    QApplication app(argc, argv);
    // The host's dialogs are laid out for the usual 9-point desktop font, whatever the platform picks.
    QFont font = QApplication::font();
    font.setPointSize(9);
    QApplication::setFont(font);
    HostSession session(options);
    return session.run();
}
