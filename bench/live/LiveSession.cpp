// What the live benchmark and the history picture share (see the header).
#include "LiveSession.h"

#include "ConfigGenerator.h"
#include "DiagnosticsSignalPlot.h"

#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTabWidget>

// Prepares the files and the environment for a plugin run and finds widgets in the open dialog.
// usePeriod replaces only the text between the quotes of the LiveUpdateMs value, so the new number
// may have another length. It sets the environment variable last, so a failure leaves that as it
// was.
QString LiveSession::usePeriod(const QString& folder, int periodMs)
{
    QFile shipped(QStringLiteral(DIAG_LIVE_SHIPPED_CONFIG));
    if (!shipped.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(shipped.fileName());
    QByteArray text = shipped.readAll();
    const QByteArray item = "<item name=\"LiveUpdateMs\" value=\"";
    const int at = text.indexOf(item);
    const int end = at < 0 ? -1 : text.indexOf('"', at + item.size());
    if (end < 0)
        return QStringLiteral("the shipped configuration names no live period");
    text.replace(at + item.size(), end - at - item.size(), QByteArray::number(periodMs));
    if (ConfigGenerator::writePluginFolder(folder, text).isEmpty())
        return QStringLiteral("cannot write a plugin folder below %1").arg(folder);
    qputenv("DIAG_PLUGIN_LIBRARY_PATH", QFile::encodeName(folder));
    return QString();
}

QJsonObject LiveSession::exampleDevice(const char* name)
{
    QFile file(QStringLiteral(DIAG_LIVE_EXAMPLES "/") + QLatin1String(name) + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    // Malformed JSON gives an empty object too, the same answer as a file that cannot be opened.
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool LiveSession::writeProfile(const QString& path, const QJsonObject& profile)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(profile).toJson(QJsonDocument::Compact));
    // QSaveFile remembers a failed write and makes commit() return false, with the old file left
    // in place.
    return file.commit();
}

QTabWidget* LiveSession::tabs(QDialog* frame)
{
    // Found by type and object name at any depth; a null frame or no match gives null.
    return frame ? frame->findChild<QTabWidget*>(QStringLiteral("DiagnosticsUIPlugin_tabWidgetDiag")) : nullptr;
}

DiagnosticsSignalPlot* LiveSession::plot(QDialog* frame)
{
    return frame ? frame->findChild<DiagnosticsSignalPlot*>(QStringLiteral("DiagnosticsUIPlugin_signalHistory"))
                 : nullptr;
}
