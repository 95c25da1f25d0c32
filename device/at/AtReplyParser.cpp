// Reply parsers for the standard AT commands the device library uses.
#include "AtReplyParser.h"

#include "AtFields.h"

namespace
{

// Turns the lines of one AT reply into structs, lists or strings. All parsers but identity and esn
// pick their lines with linesWithPrefix and split them with AtFields; those two walk the lines
// themselves, because their text may come without a prefix. Apart from attach, results are built
// in locals and handed over once the required fields have parsed, so a false return leaves the
// caller's output as it was. Nothing is kept between calls, so they may come in any order.
QByteArray hexText(const AtFields& fields, int index)
{
    return fields.text(index).trimmed().toUpper();
}

// Empty text gives false, so a caller that accepts an empty value has to test for it first, as
// simResponse does. Length is not checked, odd ones included.
bool isHexDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// An address field that is absent, empty or all zeros means "none".
bool isAddress(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c != '0' && c != '.' && c != ':')
            return true;
    }
    return false;
}

// The <local_addr and subnet_mask> field of the current layout: IPv4 or IPv6 in dotted form with the mask
// appended (8 or 32 numbers), or the "address/prefix" notation.
bool isAddressWithMask(const QByteArray& text)
{
    // "10.0.0.1.255.255.255.0" has 7 dots and so 8 parts. A bare IPv4 address gives 4 and a bare
    // dotted IPv6 address 16, so neither is taken for one with a mask.
    const int parts = text.count('.') + 1;
    return text.contains('/') || parts == 8 || parts == 32;
}

} // namespace

// Only the line's own prefix is upper-cased, so the caller must pass the wanted one in upper case
// and without the colon. The order of the lines is kept.
QList<QByteArray> AtReplyParser::linesWithPrefix(const QList<QByteArray>& lines, const QByteArray& prefix)
{
    QList<QByteArray> matching;
    for (const QByteArray& line : lines) {
        if (AtFields::parse(line).prefix().toUpper() == prefix)
            matching.append(line);
    }
    return matching;
}

bool AtReplyParser::registration(const QList<QByteArray>& lines, const QByteArray& prefix, AtRegistration* out)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, prefix);
    if (matching.isEmpty())
        return false;
    const AtFields fields = AtFields::parse(matching.first());
    AtRegistration parsed;
    if (!fields.number(0, &parsed.mode) || !fields.number(1, &parsed.state))
        return false;
    // Area and cell are taken only as a pair: a line of three fields still succeeds but leaves
    // both empty.
    if (fields.count() >= 4) {
        parsed.area = hexText(fields, 2);
        parsed.cell = hexText(fields, 3);
    }
    // An unreadable technology does not cost the registration; -1 is set again so that the result
    // does not depend on what number() left behind.
    if (fields.count() >= 5 && !fields.number(4, &parsed.accessTechnology))
        parsed.accessTechnology = -1;
    *out = parsed;
    return true;
}

// Here the field is read straight into the caller's variable, so state has a meaning only when the
// result is true.
bool AtReplyParser::attach(const QList<QByteArray>& lines, int* state)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+CGATT");
    return !matching.isEmpty() && AtFields::parse(matching.first()).number(0, state);
}

bool AtReplyParser::currentOperator(const QList<QByteArray>& lines, AtOperator* out)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+COPS");
    if (matching.isEmpty())
        return false;
    const AtFields fields = AtFields::parse(matching.first());
    AtOperator parsed;
    if (!fields.number(0, &parsed.mode))
        return false;
    // The name is stored only along with a readable format, since the format tells how to read it.
    // A reply of the mode alone still succeeds, with an empty name.
    if (fields.count() >= 3 && fields.number(1, &parsed.format))
        parsed.name = fields.text(2);
    if (fields.count() >= 4 && !fields.number(3, &parsed.accessTechnology))
        parsed.accessTechnology = -1;
    *out = parsed;
    return true;
}

// Both values are required and passed on as the modem's raw numbers, without conversion to dBm or
// a range check.
bool AtReplyParser::signal(const QList<QByteArray>& lines, AtSignal* out)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+CSQ");
    if (matching.isEmpty())
        return false;
    const AtFields fields = AtFields::parse(matching.first());
    AtSignal parsed;
    if (!fields.number(0, &parsed.rssi) || !fields.number(1, &parsed.ber))
        return false;
    *out = parsed;
    return true;
}

bool AtReplyParser::extendedSignal(const QList<QByteArray>& lines, AtExtendedSignal* out)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+CESQ");
    if (matching.isEmpty())
        return false;
    const AtFields fields = AtFields::parse(matching.first());
    AtExtendedSignal parsed;
    // The order here is the order of the fields in the reply; moving an entry would silently swap
    // two levels.
    int* const targets[] = {&parsed.rxlev, &parsed.ber, &parsed.rscp, &parsed.ecno, &parsed.rsrq, &parsed.rsrp};
    for (int i = 0; i < 6; ++i) {
        if (!fields.number(i, targets[i]))
            return false;
    }
    // +CESQ: 99,99,255,255,20,45,50,70,90: a field that is no number is "not known", so a modem with a
    // broken NR field still gives its other levels.
    int* const nrTargets[] = {&parsed.ssRsrq, &parsed.ssRsrp, &parsed.ssSinr};
    // With six fields the loop does not run and the NR levels keep their 255; with seven only
    // ssRsrq is read.
    for (int i = 0; i < 3 && 6 + i < fields.count(); ++i) {
        if (!fields.number(6 + i, nrTargets[i]))
            *nrTargets[i] = 255;
    }
    *out = parsed;
    return true;
}

// No matching line is a valid answer, an empty list with true. One unreadable cid refuses the
// whole reply, so the caller does not get a partial list.
bool AtReplyParser::contexts(const QList<QByteArray>& lines, QList<AtContext>* out)
{
    QList<AtContext> parsed;
    for (const QByteArray& line : linesWithPrefix(lines, "+CGDCONT")) {
        const AtFields fields = AtFields::parse(line);
        AtContext context;
        if (!fields.number(0, &context.cid))
            return false;
        context.type = fields.text(1).trimmed();
        context.apn = fields.text(2).trimmed();
        parsed.append(context);
    }
    *out = parsed;
    return true;
}

// The lines "1,1", "2,0" and "3,1" give the cids 1 and 3. Without any line the result is true and
// an empty list.
bool AtReplyParser::activeContexts(const QList<QByteArray>& lines, QList<int>* cids)
{
    QList<int> active;
    for (const QByteArray& line : linesWithPrefix(lines, "+CGACT")) {
        const AtFields fields = AtFields::parse(line);
        int cid = -1;
        int state = -1;
        if (fields.count() < 2 || !fields.number(0, &cid) || !fields.number(1, &state))
            return false;
        if (state == 1)
            active.append(cid);
    }
    *cids = active;
    return true;
}

// The first line of cid decides. True with an empty list means the context was listed without a
// usable address, false that no line for it was found.
bool AtReplyParser::addresses(const QList<QByteArray>& lines, int cid, QList<QByteArray>* out)
{
    for (const QByteArray& line : linesWithPrefix(lines, "+CGPADDR")) {
        const AtFields fields = AtFields::parse(line);
        int lineCid = -1;
        // Lines of other contexts, and those whose cid cannot be read, are passed over instead of
        // failing the reply.
        if (!fields.number(0, &lineCid) || lineCid != cid)
            continue;
        QList<QByteArray> found;
        for (int i = 1; i < fields.count(); ++i) {
            const QByteArray address = fields.text(i).trimmed();
            if (isAddress(address))
                found.append(address);
        }
        *out = found;
        return true;
    }
    return false;
}

bool AtReplyParser::dnsServers(const QList<QByteArray>& lines, int cid, QList<QByteArray>* out)
{
    bool seen = false;
    QList<QByteArray> found;
    for (const QByteArray& line : linesWithPrefix(lines, "+CGCONTRDP")) {
        const AtFields fields = AtFields::parse(line);
        int lineCid = -1;
        if (!fields.number(0, &lineCid) || lineCid != cid)
            continue;
        // Set before the addresses are looked at, so a context without DNS servers gives true and
        // an empty list, while an unlisted one gives false.
        seen = true;
        // Older modems give the address and the subnet mask as two fields, which moves the rest by one.
        const int firstDns = isAddressWithMask(fields.text(3).trimmed()) || fields.isEmpty(3) ? 5 : 6;
        // Field 3 holds the address and 4 the gateway, so the two servers are at 5 and 6. A
        // separate mask at 4 moves the gateway to 5 and the servers to 6 and 7.
        for (int i = firstDns; i < firstDns + 2; ++i) {
            const QByteArray address = fields.text(i).trimmed();
            // A context can have several lines that name the same server; it is kept once, at its
            // first place.
            if (isAddress(address) && !found.contains(address))
                found.append(address);
        }
    }
    if (seen)
        *out = found;
    return seen;
}

bool AtReplyParser::pinState(const QList<QByteArray>& lines, QByteArray* code)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+CPIN");
    if (matching.isEmpty())
        return false;
    const QByteArray state = AtFields::parse(matching.first()).text(0).trimmed().toUpper();
    if (state.isEmpty())
        return false;
    *code = state;
    return true;
}

bool AtReplyParser::simResponse(const QList<QByteArray>& lines, AtSimResponse* out)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+CRSM");
    if (matching.isEmpty())
        return false;
    const AtFields fields = AtFields::parse(matching.first());
    AtSimResponse parsed;
    if (!fields.number(0, &parsed.sw1) || !fields.number(1, &parsed.sw2))
        return false;
    // Data is optional, so a reply of the two status numbers alone is accepted. True means only
    // that the reply was readable: sw1 and sw2 are left for the caller to judge.
    parsed.data = hexText(fields, 2);
    if (!parsed.data.isEmpty() && !isHexDigits(parsed.data))
        return false;
    *out = parsed;
    return true;
}

bool AtReplyParser::serviceCentre(const QList<QByteArray>& lines, QByteArray* address, int* type)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+CSCA");
    if (matching.isEmpty())
        return false;
    const AtFields fields = AtFields::parse(matching.first());
    if (fields.count() < 1)
        return false;
    *address = fields.text(0).trimmed();
    // An unreadable type is reported as -1 and the address still counts. The address itself may be
    // empty on success.
    if (!fields.number(1, type))
        *type = -1;
    return true;
}

bool AtReplyParser::phonebookStorage(const QList<QByteArray>& lines, AtStorage* out)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+CPBS");
    if (matching.isEmpty())
        return false;
    const AtFields fields = AtFields::parse(matching.first());
    AtStorage parsed;
    parsed.memory = fields.text(0).trimmed().toUpper();
    if (parsed.memory.isEmpty())
        return false;
    // The counts are valid only together: if either cannot be read both become -1, and the memory
    // name is still returned.
    if (!fields.number(1, &parsed.used) || !fields.number(2, &parsed.total))
        parsed.used = parsed.total = -1;
    *out = parsed;
    return true;
}

// The caller must know that the read command was sent: six bare counts from a set command would
// also fit this pattern, with a count taken as the memory name.
bool AtReplyParser::messageStorages(const QList<QByteArray>& lines, QList<AtStorage>* out)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+CPMS");
    if (matching.isEmpty())
        return false;
    const AtFields fields = AtFields::parse(matching.first());
    QList<AtStorage> parsed;
    // Six fields give storages at 0 and 3. One or two fields left over at the end are ignored, but
    // a bad value inside a group refuses the reply.
    for (int i = 0; i + 2 < fields.count(); i += 3) {
        AtStorage storage;
        storage.memory = fields.text(i).trimmed().toUpper();
        if (storage.memory.isEmpty() || !fields.number(i + 1, &storage.used) || !fields.number(i + 2, &storage.total))
            return false;
        parsed.append(storage);
    }
    if (parsed.isEmpty())
        return false;
    *out = parsed;
    return true;
}

bool AtReplyParser::messageStorageCounts(const QList<QByteArray>& lines, QList<AtStorage>* out)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+CPMS");
    if (matching.isEmpty())
        return false;
    const AtFields fields = AtFields::parse(matching.first());
    QList<AtStorage> parsed;
    // "2,50,2,50,1,20" gives three entries. Their memory stays empty, so the position in the list
    // is all that links an entry to its storage.
    for (int i = 0; i + 1 < fields.count(); i += 2) {
        AtStorage storage;
        if (!fields.number(i, &storage.used) || !fields.number(i + 1, &storage.total))
            return false;
        parsed.append(storage);
    }
    if (parsed.isEmpty())
        return false;
    *out = parsed;
    return true;
}

bool AtReplyParser::ownNumbers(const QList<QByteArray>& lines, QList<AtOwnNumber>* out)
{
    QList<AtOwnNumber> parsed;
    for (const QByteArray& line : linesWithPrefix(lines, "+CNUM")) {
        const AtFields fields = AtFields::parse(line);
        // Some modems leave the alpha field out altogether: "number",type.
        const int first = fields.count() == 2 ? -1 : 0;
        AtOwnNumber number;
        number.alpha = first < 0 ? QByteArray() : fields.text(0);
        // With two fields first is -1, which puts the number at 0 and the type at 1; otherwise
        // they are at 1 and 2, after the alpha text.
        number.number = fields.text(first + 1).trimmed();
        if (!fields.number(first + 2, &number.type))
            number.type = -1;
        // An entry without a number is dropped, so the list may be empty although the result is
        // true.
        if (number.number.isEmpty())
            continue;
        parsed.append(number);
    }
    *out = parsed;
    return true;
}

bool AtReplyParser::characterSet(const QList<QByteArray>& lines, QByteArray* charset)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+CSCS");
    if (matching.isEmpty())
        return false;
    const QByteArray name = AtFields::parse(matching.first()).text(0).trimmed().toUpper();
    if (name.isEmpty())
        return false;
    *charset = name;
    return true;
}

bool AtReplyParser::capabilities(const QList<QByteArray>& lines, QList<QByteArray>* out)
{
    const QList<QByteArray> matching = linesWithPrefix(lines, "+GCAP");
    if (matching.isEmpty())
        return false;
    QList<QByteArray> parsed;
    // Every matching line is read, not just the first, so a list spread over several lines is
    // joined in order.
    for (const QByteArray& line : matching) {
        const AtFields fields = AtFields::parse(line);
        for (int i = 0; i < fields.count(); ++i) {
            if (!fields.isEmpty(i))
                parsed.append(fields.text(i).trimmed().toUpper());
        }
    }
    *out = parsed;
    return true;
}

bool AtReplyParser::identity(const QList<QByteArray>& lines, const QByteArray& prefix, QByteArray* out)
{
    for (const QByteArray& line : lines) {
        const AtFields fields = AtFields::parse(line);
        QByteArray text;
        // Must come before the test for '+' below, which would otherwise skip the wanted line too.
        // The first line that yields text ends the search.
        if (fields.prefix().toUpper() == prefix) {
            // Cut from the raw line, not taken from the fields, so that a comma within the text
            // does not shorten it.
            const int colon = line.indexOf(':');
            text = line.mid(colon + 1).trimmed();
        } else if (line.startsWith('+') || line.startsWith('^')) {
            continue;
        } else {
            text = line.trimmed();
        }
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
            text = text.mid(1, text.size() - 2).trimmed();
        if (text.isEmpty())
            continue;
        *out = text;
        return true;
    }
    return false;
}

bool AtReplyParser::esn(const QList<QByteArray>& lines, QByteArray* esn, QByteArray* meid)
{
    QByteArray foundEsn;
    QByteArray foundMeid;
    for (QByteArray line : lines) {
        if (line.toUpper().startsWith("+GSN:"))
            line = line.mid(5);
        // Commas become blanks, and simplified() then merges runs of them, so values may be
        // separated by either.
        line.replace(',', ' ');
        const QList<QByteArray> words = line.simplified().split(' ');
        for (QByteArray word : words) {
            word = word.toUpper();
            // Without a colon lastIndexOf gives -1, and mid(0) keeps the whole word.
            // "ESN:0x8012ab34" becomes "0X8012AB34" here and "8012AB34" below, 8 digits and so an
            // ESN.
            word = word.mid(word.lastIndexOf(':') + 1); // a label such as "ESN:" or "MEID:"
            if (word.startsWith("0X"))
                word = word.mid(2);
            if (!isHexDigits(word))
                continue;
            // Length alone tells the two apart, and the first of each length wins; hexadecimal
            // words of other lengths are ignored.
            if (word.size() == 8 && foundEsn.isEmpty())
                foundEsn = word;
            else if (word.size() == 14 && foundMeid.isEmpty())
                foundMeid = word;
        }
    }
    // One of the two is enough; the other output is then set to empty.
    if (foundEsn.isEmpty() && foundMeid.isEmpty())
        return false;
    *esn = foundEsn;
    *meid = foundMeid;
    return true;
}
