// A caller's buffer for the device library's text answers: every byte starts as '#', so what the
// library left alone shows, and text() reads an answer up to its NUL or the buffer's end. A cell list
// starts as the plugin hands it over: no count, and every number of every cell "not given".
#ifndef DEVICEBUFFER_H
#define DEVICEBUFFER_H

#include "host/kora_sdk.h"

#include <QByteArray>

#include <cstring>

const char kUntouched = '#';

template <int N>
struct Buffer
{
    char bytes[N];
    Buffer() { std::memset(bytes, kUntouched, N); }
};

inline QByteArray text(const char* buffer, int size)
{
    return QByteArray(buffer, int(strnlen(buffer, size_t(size))));
}

inline RadioCellList blankCellList()
{
    RadioCellList list;
    std::memset(&list, 0, sizeof list);
    list.nCount = -1;
    for (RadioCellInfo& cell : list.cells)
        cell.nRole = cell.nAcT = cell.nBand = cell.nChannel = cell.nBandwidth = cell.nPCI = cell.nRsrp = cell.nRsrq =
            cell.nSinr = KORA_NO_VALUE;
    return list;
}

#endif
