// Conversions from ModemManager's values to the device library's records: dBm to the signal level, lock to PIN status, access technologies to ucRAT, registration states, the 3GPP
// location text, and capabilities to the product type.
#ifndef MMMAPPING_H
#define MMMAPPING_H

#include <QByteArray>
#include <QString>

class MmMapping
{
public:
    // The level the library reports (the +CSQ scale: 0 for -113 dBm or less, 31 for -51 dBm or more,
    // 2 dB per step, rounded down to the step's lower edge), from an RSSI in dBm.
    static short levelFromDbm(double dbm);

    // An extended signal value (dBm or dB, a double) in whole units, rounded down, when it lies where a
    // receiver can measure: received powers (RSSI, RSCP, RSRP) from -160 to 0 dBm, Ec/Io from -40 to
    // 0 dB, RSRQ from -40 to 3 dB. False for NaN, the infinities and anything beyond: no value at all.
    enum class Measure
    {
        Rssi,
        Rscp,
        EcIo,
        Rsrp,
        Rsrq
    };
    static bool measured(Measure measure, double value, short* whole);

    // MMModemLock to the library's PIN status: 1 ready, 2 PIN, 3 PUK, 5 PIN2, 6 PUK2, 7 any other;
    // false for "unknown" (0).
    static bool pinStatus(unsigned lock, unsigned* status);

    // MMModemAccessTechnology bits to the ucRAT byte: the newest technology set wins.
    static bool ratByte(unsigned technologies, unsigned char* rat);
    static bool isLte(unsigned technologies);
    // The status bar's network type: "GSM", "EDGE", "WCDMA", "LTE", "NR"; empty when none is known.
    static QString networkTypeName(unsigned technologies);

    // MMModem3gppRegistrationState to the standard registration state (ModemManager keeps the
    // standard's numbers 0..10; anything newer is "unknown", 4).
    static int registrationState(unsigned state);
    // MMModemCdmaRegistrationState to the standard registration state.
    static int cdmaRegistrationState(unsigned state);

    // The 3GPP location "MCC,MNC,LAC,CI,TAC" (hexadecimal fields); false when it has not that shape.
    // The fields come back as the modem's +CREG writes them and mmcli shows them, whatever width
    // ModemManager's text has: upper case, LAC and TAC in 4 digits (a TAC beyond 16 bits in 6), the
    // cell in 8.
    struct Location
    {
        QByteArray lac;
        QByteArray cell;
        QByteArray tac;
        // The location area; on LTE, where the LAC is 0, the tracking area stands in for it.
        QByteArray area() const { return !isSet(lac) && isSet(tac) ? tac : lac; }
    };
    // A hexadecimal field other than 0 (ModemManager writes 0 for "none").
    static bool isSet(const QByteArray& field);
    // A hexadecimal field in upper case, zero-padded to width digits.
    static QByteArray hexField(const QString& field, int width);
    static bool location(const QString& text, Location* out);

    // MMModemAccessTechnology bits to the 27.007 <AcT> number: LTE with NR is E-UTRA-NR dual connectivity
    // (13), NR alone NR on a 5G core (11); false when no 3GPP technology is set.
    static bool accessTechnology(unsigned technologies, int* act);
    // GSM's bit error rate in percent to the +CSQ <ber> scale: 0 below 0.2 %, each step doubling, 7
    // above 12.8 %; false for a value that is no percentage.
    static bool berLevel(double percent, short* level);
    // A level in dB or dBm as whole tenths; false unless it is a finite number in [minimum, maximum].
    static bool tenths(double value, double minimum, double maximum, int* out);

    // MMModemCapability bits: CDMA/EV-DO without GSM/UMTS or LTE makes a CDMA product.
    static bool isCdma(unsigned capabilities);

    // MMModem3gppPacketServiceState to the attachment state (0 detached, 1 attached).
    static bool attachment(unsigned state, int* attached);
};

#endif
