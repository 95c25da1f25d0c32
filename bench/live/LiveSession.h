// What the live benchmark and the history picture share: the shipped configuration with another live
// period in a plugin folder of its own, a device profile file that a second thread edits as a device
// changes, and the open dialog's pages.
#ifndef LIVESESSION_H
#define LIVESESSION_H

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

class DiagnosticsSignalPlot;
class QDialog;
class QTabWidget;

namespace LiveSession
{
// Writes the shipped configuration with LiveUpdateMs set to periodMs below folder and points
// DIAG_PLUGIN_LIBRARY_PATH at it; an empty text, or the reason it could not.
QString usePeriod(const QString& folder, int periodMs);
// An example device (examples/devices/NAME.json) as a JSON object, to change and write.
QJsonObject exampleDevice(const char* name = "lte");
// Writes the profile whole under a new name and renames it over path, so a reader never sees half of
// it; safe from any thread.
bool writeProfile(const QString& path, const QJsonObject& profile);
QTabWidget* tabs(QDialog* frame);
DiagnosticsSignalPlot* plot(QDialog* frame);
}

#endif
