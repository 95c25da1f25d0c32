// ModemManager's cell list (Modem.GetCellInfo: one dictionary per cell, "cell-type", "serving" and the
// type's own keys) as the device library's records: the carriers and neighbours, the LTE serving cell
// and the number of serving cells.
#ifndef MMCELLS_H
#define MMCELLS_H

#include "host/kora_sdk.h"

#include <QVariantList>

class MmCells
{
public:
    // The serving cells first, then the neighbours, cut to what the record holds. With an LTE and an
    // NR serving cell (non-standalone) the LTE cell is the primary carrier, else the first serving cell.
    // Fields the daemon does not give, or gives out of their range, stay as the caller preset them.
    static void toList(const QVariantList& cells, RadioCellList* list);
    // The physical cell id and EARFCN of the LTE serving cell; false without one.
    static bool lteServing(const QVariantList& cells, int* pci, int* earfcn);
    static int servingCount(const QVariantList& cells);
};

#endif
