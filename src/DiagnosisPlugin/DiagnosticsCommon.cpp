// What the network and CDMA dialogs and the readers behind them share: the parts that are not
// templates.
#include "DiagnosticsCommon.h"

#include "host/Change.h"
#include "host/CommonUtils.h"

#include <QMessageBox>
#include <QWidget>

#include <cstring>

const char DiagnosticsCommon::kUnknownKey[] = "IDS_MAINFRM_UNKNOWN";

QString DiagnosticsCommon::translatedOr(const char* key, const char* english)
{
    const QString translated = Change::tr(QLatin1String(key), QStringLiteral("DiagnosisPlugin"));
    return translated.isEmpty() ? QLatin1String(english) : translated;
}

QString DiagnosticsCommon::nameLabelObjectName(const QString& key)
{
    return QStringLiteral("DiagnosticsUIPlugin_label") + key;
}

QString DiagnosticsCommon::valueLabelObjectName(const QString& key)
{
    return nameLabelObjectName(key) + QStringLiteral("Value");
}

QByteArray DiagnosticsCommon::boundedText(const char* buffer, int size)
{
    const void* end = std::memchr(buffer, '\0', static_cast<size_t>(size));
    const int length = end ? static_cast<int>(static_cast<const char*>(end) - buffer) : size;
    return QByteArray(buffer, length);
}

namespace
{

bool isContinuation(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

// The code point of the well-formed UTF-8 sequence at bytes[at] and its length, or 0: no overlong
// form, no surrogate, nothing past U+10FFFF, no sequence cut short.
int utf8SequenceAt(const QByteArray& bytes, int at, uint* code)
{
    const auto lead = static_cast<unsigned char>(bytes.at(at));
    int length = 0;
    uint lowest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        lowest = 0x80;
        *code = lead & 0x1fU;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        lowest = 0x800;
        *code = lead & 0x0fU;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        lowest = 0x10000;
        *code = lead & 0x07U;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(at + i));
        if (!isContinuation(byte))
            return 0;
        *code = (*code << 6) | (byte & 0x3fU);
    }
    if (*code < lowest || *code > 0x10ffff || (*code >= 0xd800 && *code <= 0xdfff))
        return 0;
    return length;
}

} // namespace

QString DiagnosticsCommon::deviceText(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    bool beyondAscii = false;
    for (int at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes.at(at));
        if (byte < 0x80) {
            text.append(QLatin1Char(char(byte)));
            ++at;
            continue;
        }
        uint code = 0;
        const int length = utf8SequenceAt(bytes, at, &code);
        if (length == 0)
            return QString::fromLatin1(bytes);
        beyondAscii = true;
        // Decoded here, not by QString::fromUtf8, which drops a leading byte order mark: the text
        // shown is all the device sent.
        if (code >= 0x10000) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(ushort(code)));
        }
        at += length;
    }
    // The Latin-1 reading keeps a null buffer's text null and an empty one empty, as before.
    return beyondAscii ? text : QString::fromLatin1(bytes);
}

bool DiagnosticsCommon::releaseClosedFrame(QObject* sender, ExtendDialog* current)
{
    ExtendDialog* closed = qobject_cast<ExtendDialog*>(sender);
    if (!closed)
        closed = current;
    if (!closed)
        return false;
    closed->deleteLater();
    return closed == current;
}

void DiagnosticsCommon::showExportMessage(QWidget* parent, const QString& caption, const QString& text)
{
    CommonUtils::ShowMessage(QMessageBox::Information, parent, caption, text, QStringLiteral("IDS_OK"),
                             QLatin1String(""), QLatin1String(""), true, Qt::WindowCloseButtonHint, nullptr,
                             QString(), true);
}
