// Value conversions between standard AT answers and the device library's records.
#include "AtMapping.h"

#include "DeviceText.h"

#include <algorithm>
#include <cstring>

namespace
{

// Whole units from a value in half units, rounded down (the lower edge of the range an index stands for).
short halvesToWhole(int halves)
{
    return short(halves >= 0 ? halves / 2 : -((-halves + 1) / 2));
}

bool isHex(const QByteArray& text)
{
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

bool AtMapping::rscpDbm(int index, short* dbm)
{
    // 0: below -120 dBm, 1: -120 dBm, ... 96: -25 dBm and above; -5..-1 extend the scale downwards.
    if (index < -5 || index > 96)
        return false;
    *dbm = short(index - 121);
    return true;
}

bool AtMapping::ecnoDb(int index, short* db)
{
    // 0: below -24 dB, then 0.5 dB steps up to 49: 0 dB and above.
    if (index < 0 || index > 49)
        return false;
    *db = halvesToWhole(index - 49);
    return true;
}

bool AtMapping::rsrpDbm(int index, short* dbm)
{
    // 0: below -140 dBm, 1: -140 dBm, ... 97: -44 dBm and above; -17..-1 extend the scale downwards.
    if (index < -17 || index > 97)
        return false;
    *dbm = short(index - 141);
    return true;
}

bool AtMapping::rsrqDb(int index, short* db)
{
    // 0: below -19.5 dB, then 0.5 dB steps up to 34: -3 dB and above; -34..-1 and 35..46 extend it.
    if (index < -34 || index > 46)
        return false;
    *db = halvesToWhole(index - 40);
    return true;
}

unsigned char AtMapping::ratByte(int accessTechnology)
{
    switch (accessTechnology) {
    case 2: // UTRAN
    case 4: // UTRAN with HSDPA
    case 5: // UTRAN with HSUPA
    case 6: // UTRAN with HSDPA and HSUPA
        return 2;
    default:
        return (unsigned char)(accessTechnology);
    }
}

unsigned AtMapping::pinStatus(const QByteArray& code)
{
    const QByteArray state = code.trimmed().toUpper();
    if (state == "READY")
        return 1;
    if (state == "SIM PIN")
        return 2;
    if (state == "SIM PUK")
        return 3;
    if (state == "SIM PIN2")
        return 5;
    if (state == "SIM PUK2")
        return 6;
    return 7;
}

bool AtMapping::iccidFromEf(const QByteArray& hex, QByteArray* iccid)
{
    if (hex.isEmpty() || hex.size() % 2 != 0 || !isHex(hex))
        return false;
    QByteArray digits;
    for (int i = 0; i < hex.size(); i += 2) {
        digits.append(hex.at(i + 1));
        digits.append(hex.at(i));
    }
    digits = digits.toUpper();
    const int filler = digits.indexOf('F');
    if (filler >= 0) {
        // Only trailing filler is allowed: a digit after an F means this is not an ICCID.
        for (int i = filler; i < digits.size(); ++i) {
            if (digits.at(i) != 'F')
                return false;
        }
        digits.truncate(filler);
    }
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    if (digits.isEmpty())
        return false;
    *iccid = digits;
    return true;
}

QString AtMapping::decodeText(const QByteArray& text, const QByteArray& charset)
{
    const QByteArray set = charset.toUpper();
    if (set == "UCS2" && !text.isEmpty() && text.size() % 4 == 0 && isHex(text)) {
        const QByteArray bytes = QByteArray::fromHex(text);
        QString decoded;
        for (int i = 0; i + 1 < bytes.size(); i += 2)
            decoded.append(QChar(ushort((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1)))));
        return decoded;
    }
    if (set == "UTF-8")
        return QString::fromUtf8(text);
    return QString::fromLatin1(text);
}

QByteArray AtMapping::encodeText(const QString& text, const QByteArray& charset)
{
    if (charset.toUpper() != "UCS2")
        return charset.toUpper() == "UTF-8" ? text.toUtf8() : text.toLatin1();
    QByteArray hex;
    for (const QChar unit : text)
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

bool AtMapping::isCdma(const QList<QByteArray>& capabilities)
{
    for (const QByteArray& capability : capabilities) {
        const QByteArray upper = capability.toUpper();
        if (upper.contains("IS707") || upper.contains("IS-707") || upper.contains("CIS707") || upper.contains("CDMA")
            || upper.contains("IS-95") || upper.contains("IS95") || upper.contains("CIS-856"))
            return true;
    }
    return false;
}

void AtMapping::copyText(const QByteArray& text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // Whatever the modem sent, the plugin gets no line break or direction override of its making.
    const QByteArray clean = DeviceText::clean(text);
    const int length = DeviceText::fittingLength(clean, size);
    std::memcpy(buffer, clean.constData(), size_t(length));
    if (length < size)
        buffer[length] = '\0';
}

void AtMapping::copyUtf16(const QString& text, unsigned short* buffer, int units)
{
    if (!buffer || units <= 0)
        return;
    const QString clean = DeviceText::clean(text);
    const int length = std::min(int(clean.size()), units);
    std::memcpy(buffer, clean.utf16(), size_t(length) * 2);
    if (length < units)
        buffer[length] = 0;
}

bool AtMapping::ssRsrpTenths(int index, int* tenths)
{
    if (index < 0 || index > 126)
        return false;
    *tenths = (index - 157) * 10;
    return true;
}

bool AtMapping::ssRsrqTenths(int index, int* tenths)
{
    if (index < 0 || index > 127)
        return false;
    *tenths = index * 5 - 435;
    return true;
}

bool AtMapping::ssSinrTenths(int index, int* tenths)
{
    if (index < 0 || index > 127)
        return false;
    *tenths = index * 5 - 235;
    return true;
}
