// Fuzz target: arbitrary bytes as what a ModemManager peer may send, in the three shapes the library
// bounds: the bytes as UTF-8 text and as a list of texts (cleaned and cut as they are stored), as 8-bit
// text (cleaned as the AT backend's), and every eight bytes as a measurement in dBm or dB (a number
// outside what a receiver measures, NaN and the infinities included, must give no value at all), and
// every 24 bytes as one cell of a cell list (what the record gets stays within 3GPP's ranges).
#include "FuzzEnvironment.h"

#include "DeviceText.h"
#include "MmCells.h"
#include "MmMapping.h"
#include "MmValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{

bool isUnsafe(uint code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029
           || (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

void checkText(const QString& text)
{
    if (text.size() > DeviceText::kMaxLength)
        FuzzEnvironment::fail("a cleaned text is longer than the limit");
    for (const QChar c : text) {
        if (isUnsafe(c.unicode()))
            FuzzEnvironment::fail("a cleaned text holds a control character or a direction override");
    }
    if (!text.isEmpty() && text.at(text.size() - 1).isHighSurrogate())
        FuzzEnvironment::fail("a cleaned text ends in half a character");
}

void checkBytes(const QByteArray& bytes)
{
    const QByteArray clean = DeviceText::clean(bytes);
    const QString read = QString::fromUtf8(clean);
    for (const QChar c : read) {
        if (isUnsafe(c.unicode()))
            FuzzEnvironment::fail("cleaned bytes read as UTF-8 hold a control character or a direction override");
    }
    if (DeviceText::clean(clean) != clean)
        FuzzEnvironment::fail("cleaning cleaned bytes changed them");
}

void checkMeasurements(const QByteArray& bytes)
{
    using Measure = MmMapping::Measure;
    for (int at = 0; at + 8 <= bytes.size(); at += 8) {
        double value = 0;
        std::memcpy(&value, bytes.constData() + at, sizeof value);
        for (const Measure measure : {Measure::Rssi, Measure::Rscp, Measure::EcIo, Measure::Rsrp, Measure::Rsrq}) {
            short whole = 0;
            if (!MmMapping::measured(measure, value, &whole))
                continue;
            if (!std::isfinite(value) || whole < -160 || whole > 3 || double(whole) > value || double(whole) + 1 <= value)
                FuzzEnvironment::fail("a measurement gave a value no receiver measures");
        }
    }
}

// A cell of GetCellInfo from 24 bytes: its type and serving flag, a PCI text, a channel, an RSRP.
QVariantMap cellOf(const char* bytes)
{
    quint32 channel = 0;
    double rsrp = 0;
    std::memcpy(&channel, bytes + 8, sizeof channel);
    std::memcpy(&rsrp, bytes + 16, sizeof rsrp);
    const QString pci = QString::fromLatin1(bytes + 2, 6);
    return {{QStringLiteral("cell-type"), uint(quint8(bytes[0]) % 7)},
            {QStringLiteral("serving"), (bytes[1] & 1) != 0},
            {QStringLiteral("physical-ci"), pci},
            {QStringLiteral("ci"), pci},
            {QStringLiteral("earfcn"), channel},
            {QStringLiteral("nrarfcn"), channel},
            {QStringLiteral("rsrp"), rsrp},
            {QStringLiteral("sinr"), rsrp}};
}

bool hexOrEmpty(const char (&text)[KORA_REG_TEXT_SIZE])
{
    const void* end = std::memchr(text, '\0', sizeof text);
    if (!end)
        return false;
    for (const char* c = text; c != end; ++c) {
        if (!std::isxdigit(static_cast<unsigned char>(*c)))
            return false;
    }
    return true;
}

void checkCells(const QByteArray& bytes)
{
    QVariantList cells;
    for (int at = 0; at + 24 <= bytes.size(); at += 24)
        cells.append(cellOf(bytes.constData() + at));
    RadioCellList list;
    std::memset(&list, 0, sizeof list);
    for (RadioCellInfo& c : list.cells)
        c.nPCI = c.nChannel = c.nRsrp = c.nSinr = KORA_NO_VALUE;
    MmCells::toList(cells, &list);
    if (list.nCount < 0 || list.nCount > KORA_CELL_LIST_SIZE || list.nCount > cells.size())
        FuzzEnvironment::fail("a cell list holds more cells than the record or the answer");
    for (int i = 0; i < list.nCount; ++i) {
        const RadioCellInfo& c = list.cells[i];
        if (c.nPCI != KORA_NO_VALUE && (c.nPCI < 0 || c.nPCI > 1007))
            FuzzEnvironment::fail("a PCI outside 0..1007");
        if (c.nChannel != KORA_NO_VALUE && (c.nChannel < 0 || c.nChannel > 3279165))
            FuzzEnvironment::fail("a channel outside the band plans");
        if (c.nRsrp != KORA_NO_VALUE && (c.nRsrp < -2000 || c.nRsrp > 0))
            FuzzEnvironment::fail("an RSRP no receiver measures");
        if (!hexOrEmpty(c.szCellID) || !hexOrEmpty(c.szTAC))
            FuzzEnvironment::fail("a cell identity that is not hexadecimal text");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzEnvironment::start(argc && *argc > 0 ? (*argv)[0] : nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    // D-Bus carries its strings as UTF-8 (a bus refuses anything else), so a peer's text is the bytes' reading.
    const QString text = QString::fromUtf8(bytes);

    const QVariant stored = MmValue::plain(QVariant(text));
    if (stored.userType() != QMetaType::QString || stored.toString() != DeviceText::clean(text))
        FuzzEnvironment::fail("a stored text is not the cleaned text");
    checkText(stored.toString());

    const QVariant list = MmValue::plain(QVariant(text.split(QLatin1Char('\n'))));
    const QStringList texts = list.toStringList();
    if (texts.size() > MmValue::kMaxEntries)
        FuzzEnvironment::fail("a stored list is longer than the limit");
    for (const QString& entry : texts)
        checkText(entry);

    checkBytes(bytes);
    checkMeasurements(bytes);
    checkCells(bytes);
    return 0;
}
