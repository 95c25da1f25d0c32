// Command line of diagnostics-host: which device, plugin, language and scripted action to run.
#ifndef HOSTOPTIONS_H
#define HOSTOPTIONS_H

#include <QList>
#include <QString>
#include <QStringList>

class HostOptions
{
public:
    enum class Action
    {
        None,
        Export,
        Screenshot
    };

    // Parses the full argument list (program name first). False on bad usage, with errorText() set,
    // and when help or the version was asked for (helpRequested(), versionRequested()).
    bool parse(const QStringList& arguments);

    QString errorText() const { return m_strError; }
    bool helpRequested() const { return m_bHelp; }
    static QString helpText();
    bool versionRequested() const { return m_bVersion; }
    static QString versionText();
    bool verbose() const { return m_bVerbose; }

    // Paths are absolute; an empty text means "not given".
    QString devicePath() const { return m_strDevicePath; }
    // The modem's serial port (--modem); the device library then answers from it, not from the profile.
    QString modemPort() const { return m_strModemPort; }
    QString libraryPath() const { return m_strLibraryPath; }
    // The --lang code; empty when not given (the person's locale then picks); "keys" means no translation file.
    QString language() const { return m_strLanguage; }
    QString translationFile() const { return m_strTranslationFile; }
    int tab() const { return m_iTab; } // -1: leave the first tab in front
    bool refresh() const { return m_bRefresh; }
    QList<int> events() const { return m_listEvents; }
    Action action() const { return m_enAction; }
    QString actionPath() const { return m_strActionPath; }
    // What an export writes: "text" (the dialog's own report) or "json" (the machine-readable one).
    QString format() const { return m_strFormat; }
    // Identifiers hidden behind a stable hash in every output.
    bool redact() const { return m_bRedact; }
    // --metrics: where to serve /metrics (address and port as given); empty when not asked for.
    QString metricsAddress() const { return m_strMetricsAddress; }
    quint16 metricsPort() const { return m_iMetricsPort; }

private:
    bool fail(const QString& message);
    bool readSingle(const QStringList& values, const QString& option, QString* value);

    QString m_strError;
    bool m_bHelp = false;
    bool m_bVersion = false;
    bool m_bVerbose = false;
    QString m_strDevicePath;
    QString m_strModemPort;
    QString m_strLibraryPath;
    QString m_strLanguage;
    QString m_strTranslationFile;
    int m_iTab = -1;
    bool m_bRefresh = false;
    QList<int> m_listEvents;
    Action m_enAction = Action::None;
    QString m_strActionPath;
    QString m_strFormat = QStringLiteral("text");
    bool m_bRedact = false;
    QString m_strMetricsAddress;
    quint16 m_iMetricsPort = 0;
};

#endif
