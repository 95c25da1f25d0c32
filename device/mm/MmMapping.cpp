// Value conversions between ModemManager's enumerations and the device library's records.
#include "MmMapping.h"

#include <QStringList>

#include <cmath>

namespace
{

// MMModemAccessTechnology bits.
const unsigned kGsm = 1u << 1;
const unsigned kGsmCompact = 1u << 2;
const unsigned kGprs = 1u << 3;
const unsigned kEdge = 1u << 4;
// Includes the HSPA bits of kHspaAll, so code that tells the two apart has to test kHspaAll first.
const unsigned kUmtsAll = (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9); // UMTS .. HSPA+
const unsigned kLte = 1u << 14;
const unsigned k5gnr = 1u << 15;
const unsigned kLteCatM = 1u << 16;
const unsigned kLteNbIot = 1u << 17;
const unsigned kHspaAll = (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9); // HSDPA .. HSPA+

// MMModemCapability bits.
const unsigned kCapabilityCdma = 1u << 1;
const unsigned kCapabilityGsmUmts = 1u << 2;
const unsigned kCapabilityLte = 1u << 3;
const unsigned kCapability5gnr = 1u << 6;

bool isHexField(const QString& text)
{
    bool ok = false;
    (void)text.toULongLong(&ok, 16);
    return ok;
}

} // namespace

// Example: -84.5 dBm is 28.5 dB above -113, which makes 14.25 steps and so level 14. A value that
// is not finite gives 0. The result is never negative, and MmModem::rowRssi relies on that for its
// "none found" mark.
short MmMapping::levelFromDbm(double dbm)
{
    if (!std::isfinite(dbm) || dbm <= -113.0)
        return 0;
    if (dbm >= -51.0)
        return 31;
    return short(std::floor((dbm + 113.0) / 2.0));
}

// The limits apply to the value before rounding. Rounding goes towards minus infinity, so an RSRP
// of -97.4 gives -98, not -97.
bool MmMapping::measured(Measure measure, double value, short* whole)
{
    double low = -160.0;
    double high = 0.0;
    if (measure == Measure::EcIo)
        low = -40.0;
    if (measure == Measure::Rsrq) {
        low = -40.0;
        high = 3.0;
    }
    // Also false for NaN, which compares false with everything.
    if (!(value >= low && value <= high))
        return false;
    *whole = short(std::floor(value));
    return true;
}

// *status is written only when the lock is known.
bool MmMapping::pinStatus(unsigned lock, unsigned* status)
{
    switch (lock) {
    case 0: // unknown
        return false;
    case 1: // none
        *status = 1;
        break;
    case 2: // SIM PIN
        *status = 2;
        break;
    case 3: // SIM PIN2
        *status = 5;
        break;
    case 4: // SIM PUK
        *status = 3;
        break;
    case 5: // SIM PUK2
        *status = 6;
        break;
    default: // network, corporate and other personalisation locks
        *status = 7;
        break;
    }
    return true;
}

// The tests run from newest to oldest and the first hit wins: LTE and NR together give 11, where
// accessTechnology gives 13.
bool MmMapping::ratByte(unsigned technologies, unsigned char* rat)
{
    if (technologies & k5gnr)
        *rat = 11;
    else if (technologies & kLte)
        *rat = 7;
    else if (technologies & kUmtsAll)
        *rat = 2;
    else if (technologies & kEdge)
        *rat = 3;
    else if (technologies & (kGsm | kGsmCompact | kGprs))
        *rat = 0;
    else
        return false;
    return true;
}

bool MmMapping::isLte(unsigned technologies)
{
    return (technologies & kLte) != 0;
}

QString MmMapping::networkTypeName(unsigned technologies)
{
    unsigned char rat = 0;
    if (!ratByte(technologies, &rat))
        return QString();
    switch (rat) {
    case 11:
        return QStringLiteral("NR");
    case 7:
        return QStringLiteral("LTE");
    case 2:
        return QStringLiteral("WCDMA");
    case 3:
        return QStringLiteral("EDGE");
    default:
        return QStringLiteral("GSM");
    }
}

// Numbers above 10 become 4, so a state added later is never passed on as is.
int MmMapping::registrationState(unsigned state)
{
    return state <= 10 ? int(state) : 4;
}

int MmMapping::cdmaRegistrationState(unsigned state)
{
    switch (state) {
    case 1: // registered
    case 2: // home
        return 1;
    case 3: // roaming
        return 5;
    default:
        return 4;
    }
}

// Example: "001,01,0000,1A2B3C,2F1A" gives LAC "0000", cell "001A2B3C" and TAC "2F1A"; area() then
// returns the TAC, because the LAC is 0.
bool MmMapping::location(const QString& text, Location* out)
{
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() < 4)
        return false;
    // The two network codes in front are not checked. An empty field is no number and fails too.
    // *out is written only once all fields have passed.
    for (int i = 2; i < fields.size(); ++i) {
        if (!isHexField(fields.at(i)))
            return false;
    }
    out->lac = hexField(fields.at(2), 4);
    out->cell = hexField(fields.at(3), 8);
    out->tac = fields.size() > 4 ? hexField(fields.at(4), 4) : QByteArray();
    // hexField pads but never cuts, so a TAC of 12345 arrives with five digits and becomes
    // "012345".
    if (out->tac.size() > 4)
        out->tac = out->tac.rightJustified(6, '0'); // a 5G tracking area has 24 bits
    return true;
}

// Going through the number drops the daemon's own padding first, so the width does not depend on
// how it wrote the field. Text that is no number gives an empty array.
QByteArray MmMapping::hexField(const QString& field, int width)
{
    bool ok = false;
    const qulonglong value = field.toULongLong(&ok, 16);
    return ok ? QByteArray::number(value, 16).toUpper().rightJustified(width, '0') : QByteArray();
}

// "0000" and text that is not hexadecimal both count as not set.
bool MmMapping::isSet(const QByteArray& field)
{
    bool ok = false;
    return !field.isEmpty() && field.toULongLong(&ok, 16) != 0 && ok;
}

// A modem that also has GSM/UMTS, LTE or 5G is not a CDMA product.
bool MmMapping::isCdma(unsigned capabilities)
{
    return (capabilities & kCapabilityCdma) && !(capabilities & (kCapabilityGsmUmts | kCapabilityLte | kCapability5gnr));
}

// Any other state, unknown included, leaves *attached alone.
bool MmMapping::attachment(unsigned state, int* attached)
{
    if (state != 1 && state != 2)
        return false;
    *attached = state == 2 ? 1 : 0;
    return true;
}

// HSPA is tested before UMTS because kUmtsAll contains its bits; by the time kUmtsAll is reached
// only plain UMTS can match.
bool MmMapping::accessTechnology(unsigned technologies, int* act)
{
    // 27.007 <AcT>: the newest technology set wins, as for ucRAT.
    if ((technologies & k5gnr) && (technologies & kLte))
        *act = 13;
    else if (technologies & k5gnr)
        *act = 11;
    else if (technologies & (kLte | kLteCatM))
        *act = 7;
    else if (technologies & kLteNbIot)
        *act = 9;
    else if (technologies & kHspaAll)
        *act = 6;
    else if (technologies & kUmtsAll)
        *act = 2;
    else if (technologies & kEdge)
        *act = 3;
    else if (technologies & kGsmCompact)
        *act = 1;
    else if (technologies & (kGsm | kGprs))
        *act = 0;
    else
        return false;
    return true;
}

bool MmMapping::berLevel(double percent, short* level)
{
    if (!std::isfinite(percent) || percent < 0.0 || percent > 100.0)
        return false;
    short step = 0;
    // Edges are 0.2, 0.4, 0.8 and so on to 12.8. 1 % passes the first three and gives 3; the limit
    // on step keeps the result at 7 or below.
    for (double edge = 0.2; step < 7 && percent >= edge; edge *= 2.0)
        ++step;
    *level = step;
    return true;
}

// Rounds to the nearest tenth, halves away from zero: -10.25 becomes -103.
bool MmMapping::tenths(double value, double minimum, double maximum, int* out)
{
    if (!std::isfinite(value) || value < minimum || value > maximum)
        return false;
    *out = int(std::lround(value * 10.0));
    return true;
}
