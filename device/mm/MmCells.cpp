// Each cell's values are checked against their 3GPP ranges: a daemon or a modem sending garbage gets
// "not given" for that field, never a number made of it.
#include "MmCells.h"

#include "MmMapping.h"

#include <QByteArray>
#include <QVariantMap>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

// MMCellType.
const unsigned kCellGsm = 2;
const unsigned kCellUmts = 3;
const unsigned kCellLte = 4;
const unsigned kCell5gnr = 5;

// Largest values 3GPP allows: NR-ARFCN (38.104), EARFCN (36.101), PCI (NR; LTE stops at 503).
const unsigned kMaxNrArfcn = 3279165;
const unsigned kMaxEarfcn = 262143;
const unsigned kMaxPci = 1007;
// One byte of the record's text field stays reserved for the terminating NUL that copyHex writes.
const int kHexTextLimit = KORA_REG_TEXT_SIZE - 1;

// A cell without the key gives 0, which is none of the types above, so actOf and fill treat it as
// unknown.
unsigned cellType(const QVariantMap& cell)
{
    return cell.value(QStringLiteral("cell-type")).toUInt();
}

// A missing key reads as false, so toList puts such a cell among the neighbours.
bool isServing(const QVariantMap& cell)
{
    return cell.value(QStringLiteral("serving")).toBool();
}

int actOf(unsigned type)
{
    switch (type) {
    case kCellGsm:
        return KORA_ACT_GSM;
    case kCellUmts:
        return KORA_ACT_UTRAN;
    case kCellLte:
        return KORA_ACT_EUTRAN;
    case kCell5gnr:
        return KORA_ACT_NR_5GCN;
    default:
        return KORA_NO_VALUE;
    }
}

// The daemon's numbers come as D-Bus numbers; a text holding digits is not one of them.
bool isNumber(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The range is compared as double before the value is narrowed to int. A 64-bit 4294967297 would
// narrow to 1, but here it exceeds the maximum and *out stays as it was.
void setUnsigned(const QVariant& value, unsigned maximum, int* out)
{
    if (!isNumber(value) || value.toDouble() < 0.0 || value.toDouble() > double(maximum))
        return;
    *out = int(value.toULongLong());
}

// The record holds levels in tenths: -95.37 becomes -954. Outside the range *out is left alone.
void setLevel(const QVariant& value, double minimum, double maximum, int* out)
{
    if (isNumber(value))
        MmMapping::tenths(value.toDouble(), minimum, maximum, out);
}

// Hexadecimal text, as the daemon writes identities; anything else is not used.
bool hexText(const QVariant& value, QByteArray* text)
{
    if (value.userType() != QMetaType::QString)
        return false;
    const QByteArray bytes = value.toString().toLatin1();
    // The length is bounded here, so copyHex can copy the result without checking it again.
    if (bytes.isEmpty() || bytes.size() > kHexTextLimit)
        return false;
    for (const char byte : bytes) {
        if (!((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') || (byte >= 'a' && byte <= 'f')))
            return false;
    }
    *text = bytes;
    return true;
}

// Text that is not hexadecimal leaves the buffer as the caller preset it, not emptied.
void copyHex(const QVariant& value, char (&buffer)[KORA_REG_TEXT_SIZE])
{
    QByteArray text;
    if (hexText(value, &text)) {
        std::memcpy(buffer, text.constData(), size_t(text.size()));
        buffer[text.size()] = '\0';
    }
}

// Role and technology are always written; the other fields only when the cell gives a usable
// value, so the caller must have preset them. A cell of unknown type gets no channel.
void fill(const QVariantMap& cell, int role, RadioCellInfo* info)
{
    const unsigned type = cellType(cell);
    info->nRole = role;
    info->nAcT = actOf(type);
    QByteArray pci;
    bool pciRead = false;
    // The physical cell id comes as hexadecimal text: "1F7" is 503. A text too large for an
    // unsigned clears pciRead and so counts as not given.
    const unsigned pciNumber = hexText(cell.value(QStringLiteral("physical-ci")), &pci) ? pci.toUInt(&pciRead, 16) : 0;
    if (pciRead && pciNumber <= kMaxPci)
        info->nPCI = int(pciNumber);
    if (type == kCellLte)
        setUnsigned(cell.value(QStringLiteral("earfcn")), kMaxEarfcn, &info->nChannel);
    else if (type == kCell5gnr)
        setUnsigned(cell.value(QStringLiteral("nrarfcn")), kMaxNrArfcn, &info->nChannel);
    else if (type == kCellUmts)
        setUnsigned(cell.value(QStringLiteral("uarfcn")), 16383, &info->nChannel);
    else if (type == kCellGsm)
        setUnsigned(cell.value(QStringLiteral("arfcn")), 1023, &info->nChannel);
    // LTE and NR cells have a tracking area, the older types a location area. Either one goes into
    // szTAC.
    if (type == kCellLte || type == kCell5gnr) {
        setLevel(cell.value(QStringLiteral("rsrp")), -200.0, 0.0, &info->nRsrp);
        setLevel(cell.value(QStringLiteral("rsrq")), -50.0, 50.0, &info->nRsrq);
        setLevel(cell.value(QStringLiteral("sinr")), -50.0, 80.0, &info->nSinr);
        copyHex(cell.value(QStringLiteral("tac")), info->szTAC);
    } else {
        copyHex(cell.value(QStringLiteral("lac")), info->szTAC);
    }
    copyHex(cell.value(QStringLiteral("ci")), info->szCellID);
}

// Entries that are not dictionaries are dropped. The result owns copies, so pointers into it hold
// while the vector is neither changed nor destroyed.
std::vector<QVariantMap> cellMaps(const QVariantList& cells)
{
    std::vector<QVariantMap> maps;
    for (const QVariant& cell : cells) {
        if (cell.userType() == QMetaType::QVariantMap)
            maps.push_back(cell.toMap());
    }
    return maps;
}

} // namespace

// Sorts pointers into maps, not the cells themselves; maps must therefore stay unchanged until the
// last fill().
void MmCells::toList(const QVariantList& cells, RadioCellList* list)
{
    const std::vector<QVariantMap> maps = cellMaps(cells);
    std::vector<const QVariantMap*> serving;
    std::vector<const QVariantMap*> neighbours;
    for (const QVariantMap& cell : maps)
        (isServing(cell) ? serving : neighbours).push_back(&cell);
    // Non-standalone: the NR carrier rides on the LTE anchor, whichever the daemon lists first.
    const bool nrServing = std::any_of(serving.begin(), serving.end(), [](const QVariantMap* c) { return cellType(*c) == kCell5gnr; });
    // Only the first LTE cell moves to the front and the others keep their order: NR, LTE a, LTE b
    // becomes LTE a, NR, LTE b.
    const auto anchor = std::find_if(serving.begin(), serving.end(), [](const QVariantMap* c) { return cellType(*c) == kCellLte; });
    if (nrServing && anchor != serving.end())
        std::rotate(serving.begin(), anchor, anchor + 1);
    // count runs on through both loops while i restarts, so neighbours get only the places the
    // serving cells left free.
    int count = 0;
    for (std::size_t i = 0; i < serving.size() && count < KORA_CELL_LIST_SIZE; ++i, ++count)
        fill(*serving[i], i == 0 ? KORA_CELL_PRIMARY : KORA_CELL_SECONDARY, &list->cells[count]);
    for (std::size_t i = 0; i < neighbours.size() && count < KORA_CELL_LIST_SIZE; ++i, ++count)
        fill(*neighbours[i], KORA_CELL_NEIGHBOUR, &list->cells[count]);
    list->nCount = count;
}

// The first LTE serving cell decides. *earfcn is left untouched when that cell gives none, so the
// caller's own preset tells the two cases apart.
bool MmCells::lteServing(const QVariantList& cells, int* pci, int* earfcn)
{
    for (const QVariantMap& cell : cellMaps(cells)) {
        if (!isServing(cell) || cellType(cell) != kCellLte)
            continue;
        RadioCellInfo info;
        std::memset(&info, 0, sizeof info);
        // fill() leaves missing fields alone, so these presets are what shows afterwards whether a
        // value was read.
        info.nPCI = info.nChannel = KORA_NO_VALUE;
        fill(cell, KORA_CELL_PRIMARY, &info);
        if (info.nPCI == KORA_NO_VALUE)
            return false;
        *pci = info.nPCI;
        if (info.nChannel != KORA_NO_VALUE)
            *earfcn = info.nChannel;
        return true;
    }
    return false;
}

// Counts the whole list, including serving cells that toList would cut off for lack of room.
int MmCells::servingCount(const QVariantList& cells)
{
    const std::vector<QVariantMap> maps = cellMaps(cells);
    return int(std::count_if(maps.begin(), maps.end(), [](const QVariantMap& cell) { return isServing(cell); }));
}
