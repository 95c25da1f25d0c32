// What a text from a modem or ModemManager may hold once the device library hands it on: no control
// characters and no bidirectional embeddings, overrides or isolates, and no more than a bounded length.
// Both real backends use it; the simulated device does not (its profile plays a faulty device as it is).
#ifndef DEVICETEXT_H
#define DEVICETEXT_H

#include <QByteArray>
#include <QString>

namespace DeviceText
{
// The longest text taken from ModemManager, in UTF-16 units; the rest is cut off. The library's own
// buffers are smaller still (256 bytes at most).
const int kMaxLength = 256;

// A control character (C0, DEL, C1) or a line or paragraph separator (U+2028, U+2029) would start a line
// or a report row of the peer's making: it becomes a space. An embedding, override or isolate (U+202A..U+202E, U+2066..U+2069) would turn the text around
// on screen: it is removed. The result is cut to kMaxLength.
QString clean(const QString& text);

// The same for 8-bit text, read as UTF-8 where it is: the ASCII controls, the C1 controls and the two
// separators become spaces, the embeddings, overrides and isolates are removed. Every other byte stays as it is (a modem
// may answer in another character set) and nothing is cut: the library's buffers bound these texts.
QByteArray clean(const QByteArray& text);

// How many bytes of the text fill a library buffer of size bytes: all that fit, less a UTF-8
// character that the buffer's end would cut in two (the plugin reads a text with half a character as
// 8-bit text, every other character of it garbled). Other bytes are cut where the buffer ends.
int fittingLength(const QByteArray& text, int size);
}

#endif
