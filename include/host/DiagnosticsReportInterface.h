// This project's addition beyond the host interfaces: a host that knows it asks the diagnostics plugin
// for a machine-readable report and for hidden identifiers. The real host never asks, and the plugin
// then behaves as it always has.
#ifndef HOST_DIAGNOSTICSREPORTINTERFACE_H
#define HOST_DIAGNOSTICSREPORTINTERFACE_H

#include <QJsonObject>
#include <QString>
#include <QtPlugin>

class IDiagnosticsReport
{
public:
    virtual ~IDiagnosticsReport() {}
    // "text" (the default) or "json": what the dialog's Save writes from now on. False for any other.
    virtual bool SetReportFormat(const QString& format) = 0;
    // True: identifiers (IMEI, IMSI, ICCID, own number, serial number, ESN, MEID) are shown, saved and
    // reported as a short stable hash of their value.
    virtual void SetRedaction(bool redact) = 0;
    // The rows of the open dialog, read afresh, in the shape the "json" Save writes; an empty object
    // while no dialog is open.
    virtual QJsonObject ReadReport() = 0;
};

#define IDiagnosticsReport_iid "diagnosisplugin.IDiagnosticsReport/1"

Q_DECLARE_INTERFACE(IDiagnosticsReport, IDiagnosticsReport_iid)

#endif
