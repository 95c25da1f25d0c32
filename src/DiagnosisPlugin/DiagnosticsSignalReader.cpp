// Reads one sample of the signal history from the device (see the header).
#include "DiagnosticsSignalReader.h"

#include "DiagnosticsSdkLookup.h"
#include "host/kora_sdk.h"

#include <cstring>

namespace
{
using History = DiagnosticsSignalHistory;
using RadioSignalFunction = int (*)(RadioSignalInfo*);
using RadioCellsFunction = int (*)(RadioCellList*);

void take(History::Sample* sample, History::Series series, const QString& text)
{
    float value = 0;
    qint8 bound = 0;
    if (History::parseLevel(text, &value, &bound)) {
        sample->values[series] = value;
        sample->bounds[series] = bound;
    }
}

// The library's own levels come in tenths of a dB, KORA_NO_VALUE where the device gave none.
void takeTenths(History::Sample* sample, History::Series series, int tenths)
{
    if (tenths != KORA_NO_VALUE)
        sample->values[series] = float(tenths) / 10.0f;
}

bool isNr(int accessTechnology)
{
    return accessTechnology == KORA_ACT_NR_5GCN || accessTechnology == KORA_ACT_NGRAN;
}

// The levels beyond the host's functions, where the library has them: a host's own library has not,
// and is then never asked.
void readRadioSignal(History::Sample* sample)
{
    static const auto radioSignal = DiagnosticsSdkLookup::find<RadioSignalFunction>("KORA_NetSrv_GetRadioSignal");
    if (!radioSignal)
        return;
    RadioSignalInfo signal{KORA_NO_VALUE, KORA_NO_VALUE, KORA_NO_VALUE, KORA_NO_VALUE};
    if (radioSignal(&signal) != 0)
        return;
    takeTenths(sample, History::Sinr, signal.nLteSinr);
    takeTenths(sample, History::NrRsrp, signal.nNrRsrp);
    takeTenths(sample, History::NrRsrq, signal.nNrRsrq);
    takeTenths(sample, History::NrSinr, signal.nNrSinr);
}

// The band of the primary carrier: "3" for LTE band 3, "n78" for NR band n78.
void readBand(History::Sample* sample)
{
    static const auto radioCells = DiagnosticsSdkLookup::find<RadioCellsFunction>("KORA_NetSrv_GetRadioCells");
    if (!radioCells)
        return;
    RadioCellList cells;
    std::memset(&cells, 0, sizeof cells);
    if (radioCells(&cells) != 0)
        return;
    const int count = qBound(0, cells.nCount, int(KORA_CELL_LIST_SIZE));
    for (int i = 0; i < count; ++i) {
        const RadioCellInfo& cell = cells.cells[i];
        if (cell.nRole != KORA_CELL_PRIMARY || cell.nBand == KORA_NO_VALUE || cell.nBand <= 0)
            continue;
        sample->band = (isNr(cell.nAcT) ? QStringLiteral("n") : QString()) + QString::number(cell.nBand);
        return;
    }
}
}

DiagnosticsSignalHistory::Sample DiagnosticsSignalReader::read(DiagnosticsUILogic* logic, bool lte, qint64 atMs)
{
    History::Sample sample;
    sample.atMs = atMs;
    if (!logic)
        return sample;
    take(&sample, History::Rssi, logic->GetRSSI());
    take(&sample, History::Rscp, logic->GetRSCP());
    if (lte) {
        take(&sample, History::Rsrp, logic->GetRSRP());
        take(&sample, History::Rsrq, logic->GetRSRQ());
    }
    readRadioSignal(&sample);
    sample.technology = logic->GetNetworkType();
    sample.cell = logic->GetCellID();
    readBand(&sample);
    return sample;
}
