// diagnostics-host: a small host application that loads the diagnostics plugin as the real host does.
#include "HostLog.h"
#include "HostOptions.h"
#include "HostSession.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

#include <cstdio>

namespace
{
// The bytes as a person can read them back in a message: printable ASCII as it is, the rest escaped.
QString escaped(const QByteArray& bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}
}

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString text = QString::fromLocal8Bit(bytes);
        // Files are named through Qt's text: bytes the local encoding cannot carry would come back as
        // other bytes, and an export would write a file of another name.
        if (text.toLocal8Bit() != bytes) {
            return HostSession::report(HostSession::StatusBadInput,
                                       QStringLiteral("argument '%1' is not valid text in the local encoding")
                                           .arg(escaped(bytes)));
        }
        arguments.append(text);
    }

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
    // Before anything else runs: Qt notes on its own start-up too.
    HostLog::install(options.verbose() || HostLog::verboseFromEnvironment(), options.redact());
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
