// Cleaning of the texts the real backends pass on: one rule for ModemManager's strings and the modem's
// bytes.
#include "DeviceText.h"

#include <algorithm>

namespace
{

// The line and paragraph separators (U+2028, U+2029) break a line on screen and in many readers as a
// line feed does: they count as controls here.
bool isControl(uint code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029;
}

bool isDirectionFormat(uint code)
{
    return (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

// The code point of the two- or three-byte UTF-8 sequence at text[at], and its length; 0 when there is
// none (longer sequences never encode a character cleaned here).
int sequenceAt(const QByteArray& text, int at, uint* code)
{
    const auto lead = static_cast<unsigned char>(text.at(at));
    if ((lead & 0xe0) == 0xc0 && at + 1 < text.size() && isContinuation(text.at(at + 1))) {
        *code = (uint(lead & 0x1f) << 6) | uint(text.at(at + 1) & 0x3f);
        return 2;
    }
    if ((lead & 0xf0) == 0xe0 && at + 2 < text.size() && isContinuation(text.at(at + 1))
        && isContinuation(text.at(at + 2))) {
        *code = (uint(lead & 0x0f) << 12) | (uint(text.at(at + 1) & 0x3f) << 6) | uint(text.at(at + 2) & 0x3f);
        return 3;
    }
    return 0;
}

QByteArray cleanOnce(const QByteArray& text)
{
    QByteArray result;
    result.reserve(text.size());
    for (int at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text.at(at));
        if (byte < 0x20 || byte == 0x7f) {
            result.append(' ');
            ++at;
            continue;
        }
        uint code = 0;
        const int length = byte >= 0x80 ? sequenceAt(text, at, &code) : 0;
        if (length > 0 && (isControl(code) || isDirectionFormat(code))) {
            if (isControl(code))
                result.append(' ');
            at += length;
            continue;
        }
        const int kept = length > 0 ? length : 1;
        result.append(text.constData() + at, kept);
        at += kept;
    }
    return result;
}

} // namespace

QString DeviceText::clean(const QString& text)
{
    QString result;
    result.reserve(std::min(int(text.size()), kMaxLength));
    for (const QChar c : text) {
        if (result.size() >= kMaxLength)
            break;
        if (isDirectionFormat(c.unicode()))
            continue;
        result.append(isControl(c.unicode()) ? QLatin1Char(' ') : c);
    }
    // A cut through a surrogate pair would leave half a character.
    if (!result.isEmpty() && result.at(result.size() - 1).isHighSurrogate())
        result.chop(1);
    return result;
}

QByteArray DeviceText::clean(const QByteArray& text)
{
    // A removal can join the bytes around it into a sequence removed in turn: E2 [E2 80 AE] 80 AE.
    QByteArray before = text;
    QByteArray result = cleanOnce(before);
    while (result.size() != before.size()) {
        before = result;
        result = cleanOnce(before);
    }
    return result;
}

int DeviceText::fittingLength(const QByteArray& text, int size)
{
    if (size <= 0)
        return 0;
    if (text.size() <= size)
        return int(text.size());
    // Back from the cut to the start of the character it falls in; a lead byte there whose sequence
    // needs the bytes past the cut goes too.
    int start = size;
    while (start > 0 && size - start < 3 && isContinuation(text.at(start)))
        --start;
    if (start == size)
        return size;
    const auto lead = static_cast<unsigned char>(text.at(start));
    const int needed = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    return start + needed > size && start + needed <= text.size() ? start : size;
}
