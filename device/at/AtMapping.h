// Conversions from standard AT values to the device library's records: measurement indexes to dBm and
// dB, access technology to ucRAT, PIN codes to PIN states, EF ICCID bytes to digits, texts in the
// modem's character set to Unicode, and the buffer rule of the library's texts.
#ifndef ATMAPPING_H
#define ATMAPPING_H

#include <QByteArray>
#include <QList>
#include <QString>

class AtMapping
{
public:
    // +CESQ indexes; false for 255 (not known) and anything outside the standard's range.
    static bool rscpDbm(int index, short* dbm);
    static bool ecnoDb(int index, short* db);
    static bool rsrpDbm(int index, short* dbm);
    static bool rsrqDb(int index, short* db);

    // +COPS / +CREG access technology to the ucRAT byte: every UTRAN flavour (HSDPA, HSUPA) is 2, the 3G
    // value; the others keep their standard number (0 GSM, 3 EGPRS, 7 E-UTRAN, ...).
    static unsigned char ratByte(int accessTechnology);

    // The NR levels of +CESQ, in tenths of a dB (dBm for RSRP), the lower edge of each step: ss_rsrp
    // 0 (below -156 dBm) .. 126 (-31 dBm and above) in 1 dB steps; ss_rsrq 0 (below -43 dB) .. 127
    // (20 dB and above) and ss_sinr 0 (below -23 dB) .. 127 (40 dB and above) in 0.5 dB steps.
    // False for 255 (not known) and anything outside the scale.
    static bool ssRsrpTenths(int index, int* tenths);
    static bool ssRsrqTenths(int index, int* tenths);
    static bool ssSinrTenths(int index, int* tenths);

    // +CPIN code to the library's PIN status: 1 ready, 2 PIN, 3 PUK, 5 PIN2, 6 PUK2, 7 any other.
    static unsigned pinStatus(const QByteArray& code);

    // EF ICCID as read by +CRSM: BCD with the digits of each byte swapped, padded with F.
    static bool iccidFromEf(const QByteArray& hex, QByteArray* iccid);

    // A text field in the character set that +CSCS reported; UCS2 fields are hexadecimal UTF-16.
    static QString decodeText(const QByteArray& text, const QByteArray& charset);
    // The reverse, for the texts we send (storage names).
    static QByteArray encodeText(const QString& text, const QByteArray& charset);

    // Whether +GCAP names a CDMA command set (IS-707 and the like).
    static bool isCdma(const QList<QByteArray>& capabilities);

    // The library's text rule: cleaned of control characters and direction overrides (DeviceText), cut
    // to size bytes, NUL-terminated only when it fits.
    static void copyText(const QByteArray& text, char* buffer, int size);
    static void copyUtf16(const QString& text, unsigned short* buffer, int units);
};

#endif
