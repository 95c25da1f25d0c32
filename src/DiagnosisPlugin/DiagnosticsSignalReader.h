// Reads one sample of the signal history from the device, as the Network status page reads its rows.
#ifndef DIAGNOSTICSSIGNALREADER_H
#define DIAGNOSTICSSIGNALREADER_H

#include "DiagnosticsSignalHistory.h"
#include "DiagnosticsUILogic.h"

namespace DiagnosticsSignalReader
{
// lte: the answer the page's layout follows; the LTE measurements count only on LTE, as on the page.
DiagnosticsSignalHistory::Sample read(DiagnosticsUILogic* logic, bool lte, qint64 atMs);
}

#endif
