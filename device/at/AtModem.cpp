// KORA_ operations over standard AT commands. An operation that talks to the modem holds it for its
// whole duration, so its commands are never interleaved with another thread's. Once the monitor thread
// completed a pass over every value, an operation on any other thread runs the same steps against the
// replies of that reading instead, and never waits on the modem.
#include "AtModem.h"

#include "AtMapping.h"
#include "AtUrcFilter.h"
#include "DeviceLog.h"
#include "DeviceProfile.h"

#include <QJsonObject>

#include <cstring>
#include <functional>
#include <thread>

using namespace DeviceResult;

namespace
{

// Whether this thread is making a pass of the reading, and whether the operation under way on this
// thread answers from the reading.
thread_local bool t_readingPass = false;
thread_local bool t_fromReading = false;
// Memory selections made by the operation under way: what a read answers depends on them.
thread_local QHash<QByteArray, QByteArray> t_selections;
std::atomic<unsigned long> g_answersAwaited{0};

bool isSelection(const QByteArray& kind)
{
    return kind == "+CPBS" || kind == "+CPMS";
}

// A command a caller may ask the reading to send for it: reads, and the report modes.
bool mayBeWanted(const QByteArray& command)
{
    const QByteArray kind = AtUrcFilter::commandPrefix(command);
    return !AtAnswerCache::changesState(command) || kind == "+CREG" || kind == "+CGREG" || kind == "+CEREG";
}

const int kDevStatusReady = 3;
const int kApplicationPort = 2;
const int kIccidFile = 1;
const QByteArray kIccidCommand = "AT+CRSM=176,12258,0,0,10";
const int kReportModeWithLocation = 2;
const int kTimeoutsEndingPass = 2;
// Before the first pass completes, callers ask the modem themselves; the pass waits until they paused.
const int kCallersQuietMs = 300;
const auto kYieldStep = std::chrono::milliseconds(20);
// Status words of a card command that ended normally; 0x9F ("response data available") with data too.
const int kSimOkFirst = 0x90;
const int kSimOkLast = 0x92;
const int kSimResponseData = 0x9F;

// The APN of the connection profile in use, as the host's connection settings give it.
QByteArray profileApn()
{
    const QJsonObject settings = DeviceProfile::current()->value(QStringLiteral("NetConnectSetting")).toObject();
    return settings.value(QLatin1String("GetProfile")).toObject().value(QLatin1String("strAPN")).toString().toUtf8();
}

QByteArray joined(const QList<QByteArray>& parts)
{
    QByteArray text;
    for (const QByteArray& part : parts) {
        if (!text.isEmpty())
            text += ", ";
        text += part;
    }
    return text;
}

void fillRegState(const AtRegistration& registration, RegStateInfo* pState)
{
    if (!pState)
        return;
    pState->nReportMode = registration.mode;
    pState->nRegState = registration.state;
    AtMapping::copyText(registration.area, pState->szLAC, KORA_REG_TEXT_SIZE);
    AtMapping::copyText(registration.cell, pState->szCellID, KORA_REG_TEXT_SIZE);
}

bool isRegistered(const AtRegistration& registration)
{
    return registration.state == 1 || registration.state == 5;
}

QByteArray messageMemory(int nStorage)
{
    return nStorage == 1 ? QByteArray("SM") : nStorage == 2 ? QByteArray("ME") : QByteArray();
}

QByteArray phonebookMemory(int nPhonebook)
{
    return nPhonebook == 0 ? QByteArray("SM") : nPhonebook == 1 ? QByteArray("ME") : QByteArray();
}

} // namespace

AtModem::AtModem(const QByteArray& path, const Settings& settings)
    : m_path(path)
    , m_settings(settings)
    , m_channel(settings.timing)
    , m_cache(settings.reuseMs)
{
}

// ---- port, availability and events ----

bool AtModem::mayTry(Clock::time_point* last) const
{
    const Clock::time_point now = Clock::now();
    if (now - *last < std::chrono::milliseconds(m_settings.reopenIntervalMs))
        return false;
    *last = now;
    return true;
}

bool AtModem::ensureOpen(bool now)
{
    if (m_channel.isOpen())
        return true;
    if (m_openTried && !now && !mayTry(&m_lastOpenAttempt))
        return false;
    m_openTried = true;
    m_lastOpenAttempt = Clock::now();
    QString error;
    if (!m_channel.open(m_path, &error)) {
        if (error != m_lastOpenError)
            qCWarning(lcDeviceAt, "device library: %s", qUtf8Printable(error));
        m_lastOpenError = error;
        setAvailable(false);
        return false;
    }
    m_lastOpenError.clear();
    m_cache.clear();
    m_reading.clear();
    m_operatorFormatSet = false;
    if (!m_channel.initialise()) {
        if (!m_silenceReported && !m_channel.isGone())
            qCWarning(lcDeviceAt, "device library: the modem on %s does not answer", m_path.constData());
        m_silenceReported = true;
        // A port that opens but stays silent is tried again only a while after this attempt ended.
        m_channel.close();
        m_lastOpenAttempt = Clock::now();
        setAvailable(false);
        return false;
    }
    m_silenceReported = false;
    m_reading.setCharacterSet(m_channel.characterSet());
    setAvailable(true);
    return true;
}

void AtModem::setAvailable(bool available)
{
    m_availability.set(available);
}

void AtModem::noteChannelState(const AtReply& reply)
{
    if (m_channel.isGone() || m_channel.consecutiveTimeouts() >= m_settings.timeoutsBeforeUnavailable)
        setAvailable(false);
    else if (reply.answered())
        setAvailable(true);
}

int AtModem::registerCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    if (!callback)
        return Success;
    DeviceEvents::instance().add(audience, callback);
    m_reading.noteUse();
    if (!m_reading.complete() || !m_availability.isAvailable()) {
        std::lock_guard<std::mutex> modem(m_mutex);
        ensureOpen(true); // a new listener is told at once whether the modem is there
    }
    m_availability.listenerAdded();
    return Success;
}

int AtModem::unregisterCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    if (callback)
        DeviceEvents::instance().remove(audience, callback);
    m_availability.listenerRemoved();
    return Success;
}

void AtModem::idle()
{
    bool open = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        if (m_channel.isOpen()) {
            if (!m_channel.drainIdle())
                setAvailable(false);
        } else if (DeviceEvents::instance().count() > 0) {
            ensureOpen();
        }
        open = m_channel.isOpen();
    }
    if (open && readingDue())
        readEverything();
}

int AtModem::timeoutsInARow()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_channel.consecutiveTimeouts();
}

void AtModem::stop()
{
    m_stopping = true;
}

// ---- the reading ----

bool AtModem::readingDue() const
{
    if (m_settings.readingPeriodMs <= 0 || m_stopping)
        return false;
    const bool used = DeviceEvents::instance().count() > 0 || m_reading.msSinceUse() < m_settings.readingKeptMs;
    return used && m_reading.msSincePass() >= m_settings.readingPeriodMs && !callersAsking();
}

bool AtModem::callersAsking() const
{
    // Once the reading is complete no caller asks the modem; before, the pass would only slow them.
    if (m_reading.complete())
        return false;
    const auto since = Clock::now().time_since_epoch() - Clock::duration(m_lastLiveCall.load());
    return m_callersWaiting > 0 || since < std::chrono::milliseconds(kCallersQuietMs);
}

void AtModem::readRegistration(int (AtModem::*get)(RegStateInfo*), int (AtModem::*set)(int))
{
    // The location fields come only in report mode 2, which the dialog switches to anyway; switching
    // here spares its call the wait.
    RegStateInfo state;
    std::memset(&state, 0, sizeof state);
    const int code = (this->*get)(&state);
    if ((code == Success && state.nReportMode != kReportModeWithLocation) || code == BadReply) {
        if ((this->*set)(kReportModeWithLocation) == Success)
            (this->*get)(&state);
    }
}

void AtModem::readWanted()
{
    for (const QByteArray& key : m_reading.takeWanted()) {
        if (key.contains('\n') || m_stopping)
            continue; // a read after a selection is made again by its own operation below
        const auto lock = access();
        t_selections.clear();
        ask(key);
    }
}

void AtModem::readEverything()
{
    t_readingPass = true;
    m_reading.beginPass();
    readWanted();
    int number = 0;
    int other = 0;
    unsigned int status = 0;
    char text[KORA_EF_FILE_SIZE];
    VersionInfo version;
    PlmnInfo plmn;
    RowRssiInfo rssi;
    SignalQualityInfo quality;
    LteSignalQualityInfo lte;
    EsnInfo esnInfo;
    unsigned short smsc[KORA_SMSC_SIZE / 2];
    // In the dialog's order, so that its first page is read first.
    const std::function<void()> steps[] = {
        [&] { productType(&number); },
        [&] { deviceName(text); },
        [&] { imei(text); },
        [&] { firmwareVersion(&version); },
        [&] { currentPlmn(&number, &plmn); },
        [&] { imsi(text); },
        [&] { userNumMemAbility(&number, &other, &number); },
        [&] { messageInfo(&number, &other, 1); },
        [&] { messageInfo(&number, &other, 2); },
        [&] { phonebookAbility(&number, &other); },
        [&] { phonebookCapacity(1, &number); },
        [&] { smsCentre(&number, smsc); },
        [&] { pinStatus(0, &status); },
        [&] { efFile(kIccidFile, text); },
        [&] { rowRssi(&rssi); },
        [&] { signalQuality(&quality); },
        [&] { lteSignalQuality(&lte); },
        [&] { readRegistration(&AtModem::csRegState, &AtModem::setCsRegReport); },
        [&] { readRegistration(&AtModem::psRegState, &AtModem::setPsRegReport); },
        [&] { psState(&number); },
        [&] { ipAddress(text, int(sizeof text)); },
        [&] { dns(text, int(sizeof text)); },
        [&] { esn(&esnInfo); },
    };
    const int timeoutsBefore = timeoutsInARow();
    for (const auto& step : steps) {
        while (callersAsking() && !m_stopping)
            std::this_thread::sleep_for(kYieldStep);
        // A modem that stopped answering would make every further step wait out its deadline.
        if (m_stopping || !m_availability.isAvailable() || timeoutsInARow() >= timeoutsBefore + kTimeoutsEndingPass)
            break;
        step();
    }
    m_reading.endPass(!m_stopping && m_availability.isAvailable());
    t_readingPass = false;
}

// ---- commands ----

AtReply AtModem::send(const QByteArray& command, int timeoutMs)
{
    AtReply reply;
    if (!ensureOpen())
        return reply;
    // A modem that stopped answering is asked again only now and then, so a Refresh does not wait a
    // full deadline on every row.
    if (!m_availability.isAvailable() && m_channel.consecutiveTimeouts() >= m_settings.timeoutsBeforeUnavailable
        && !mayTry(&m_lastSilentAttempt)) {
        reply.status = AtReply::Status::Timeout;
        return reply;
    }
    reply = m_channel.command(command, timeoutMs);
    noteChannelState(reply);
    return reply;
}

std::unique_lock<std::mutex> AtModem::access()
{
    t_selections.clear();
    if (!t_readingPass)
        m_reading.noteUse();
    t_fromReading = !t_readingPass && m_reading.complete();
    if (t_fromReading)
        return std::unique_lock<std::mutex>();
    if (t_readingPass)
        return std::unique_lock<std::mutex>(m_mutex);
    // The pass's answers while this caller waits for the modem are progress of the caller's.
    ++m_callersWaiting;
    std::unique_lock<std::mutex> lock(m_mutex);
    --m_callersWaiting;
    m_lastLiveCall = Clock::now().time_since_epoch().count();
    return lock;
}

QByteArray AtModem::readingKey(const QByteArray& command) const
{
    // After "AT+CPBS=\"ME\"" the read "AT+CPBS?" answers for ME, not for the memory at rest.
    const QByteArray kind = AtUrcFilter::commandPrefix(command);
    const QByteArray selection = isSelection(kind) ? t_selections.value(kind) : QByteArray();
    return selection.isEmpty() ? command : selection + '\n' + command;
}

AtReply AtModem::ask(const QByteArray& command, int timeoutMs)
{
    const QByteArray key = readingKey(command);
    if (AtAnswerCache::changesState(command) && isSelection(AtUrcFilter::commandPrefix(command)))
        t_selections.insert(AtUrcFilter::commandPrefix(command), command);
    if (t_fromReading) {
        const AtReply reply = askReading(key);
        if (!reply.answered() && m_availability.isAvailable() && mayBeWanted(command))
            m_reading.want(key);
        return reply;
    }
    AtReply reply;
    if (t_readingPass && m_reading.findThisPass(key, &reply))
        return reply;
    reply = askModem(command, timeoutMs);
    if (!t_readingPass)
        m_lastLiveCall = Clock::now().time_since_epoch().count();
    if (reply.answered() && (!t_readingPass || m_callersWaiting > 0))
        ++g_answersAwaited;
    m_reading.record(key, reply);
    return reply;
}

unsigned long AtModem::answersAwaited()
{
    return g_answersAwaited.load();
}

AtReply AtModem::askReading(const QByteArray& key) const
{
    AtReply reply;
    reply.status = AtReply::Status::Timeout;
    // A modem that went away or went silent shows nothing, not what it said before.
    if (m_availability.isAvailable())
        m_reading.find(key, &reply);
    return reply;
}

AtReply AtModem::askModem(const QByteArray& command, int timeoutMs)
{
    if (AtAnswerCache::changesState(command)) {
        m_cache.dropChangedBy(command);
        m_reading.outdate(AtAnswerCache::changedKind(command));
        if (!t_readingPass)
            m_cache.noteQuestion();
        const AtReply reply = send(command, timeoutMs);
        if (!t_readingPass)
            m_cache.noteAnswer();
        return reply;
    }
    AtReply reply;
    // A pass reads afresh: reusing within the pass is the reading's own business.
    if (!t_readingPass) {
        const bool found = m_cache.find(command, &reply);
        m_cache.noteQuestion();
        if (found)
            return reply;
    }
    reply = send(command, timeoutMs);
    if (!t_readingPass)
        m_cache.noteAnswer();
    m_cache.store(command, reply);
    return reply;
}

int AtModem::failure(const AtReply& reply)
{
    return reply.answered() ? Refused : NoAnswer;
}

QString AtModem::decode(const QByteArray& text) const
{
    return AtMapping::decodeText(text, m_reading.characterSet());
}

int AtModem::askIdentity(const QByteArray& command, const QByteArray& prefix, QByteArray* text)
{
    const AtReply reply = ask(command);
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::identity(reply.lines, prefix, text) ? Success : BadReply;
}

int AtModem::isCdma(bool* cdma)
{
    const AtReply reply = ask("AT+GCAP");
    if (!reply.answered())
        return NoAnswer;
    QList<QByteArray> capabilities;
    *cdma = reply.ok() && AtReplyParser::capabilities(reply.lines, &capabilities) && AtMapping::isCdma(capabilities);
    return Success;
}

// ---- device service ----

int AtModem::devStatus(int* pStatus)
{
    const auto lock = access();
    if ((!t_fromReading && !ensureOpen()) || !m_availability.isAvailable())
        return NoAnswer;
    if (pStatus)
        *pStatus = kDevStatusReady;
    return Success;
}

int AtModem::productType(int* pType)
{
    const auto lock = access();
    bool cdma = false;
    const int code = isCdma(&cdma);
    if (code == Success && pType)
        *pType = cdma ? 1 : 0;
    return code;
}

int AtModem::simStatus(int* pStatus)
{
    const auto lock = access();
    QByteArray state;
    const AtReply reply = ask("AT+CPIN?");
    if (!reply.ok())
        return failure(reply);
    if (!AtReplyParser::pinState(reply.lines, &state))
        return BadReply;
    if (pStatus)
        *pStatus = 1; // a card answers
    return Success;
}

int AtModem::imsi(char* szImsi)
{
    const auto lock = access();
    QByteArray text;
    const int code = askIdentity("AT+CIMI", "+CIMI", &text);
    if (code == Success)
        AtMapping::copyText(text, szImsi, KORA_IMSI_SIZE);
    return code;
}

int AtModem::pinStatus(unsigned char ucSelector, unsigned int* pStatus)
{
    const auto lock = access();
    if (ucSelector != 0)
        return NotAvailable;
    const AtReply reply = ask("AT+CPIN?");
    if (!reply.ok())
        return failure(reply);
    QByteArray state;
    if (!AtReplyParser::pinState(reply.lines, &state))
        return BadReply;
    if (pStatus)
        *pStatus = AtMapping::pinStatus(state);
    return Success;
}

int AtModem::ownNumbers(QList<AtOwnNumber>* out)
{
    const AtReply reply = ask("AT+CNUM");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::ownNumbers(reply.lines, out) ? Success : BadReply;
}

int AtModem::userNumMemAbility(int* pValue1, int* pValue2, int* pValue3)
{
    const auto lock = access();
    QList<AtOwnNumber> numbers;
    const int code = ownNumbers(&numbers);
    if (code != Success)
        return code;
    // Entries, the index of the first one, entries to read.
    if (pValue1)
        *pValue1 = numbers.size();
    if (pValue2)
        *pValue2 = 1;
    if (pValue3)
        *pValue3 = numbers.size();
    return Success;
}

int AtModem::readUserNumItem(int nIndex, UserNumItem* pItem)
{
    const auto lock = access();
    QList<AtOwnNumber> numbers;
    const int code = ownNumbers(&numbers);
    if (code != Success)
        return code;
    if (nIndex < 1 || nIndex > numbers.size())
        return Refused;
    const AtOwnNumber& number = numbers.at(nIndex - 1);
    if (pItem) {
        AtMapping::copyText(decode(number.alpha).toUtf8(), pItem->szAlpha, int(sizeof pItem->szAlpha));
        pItem->nNumberType = number.type;
        AtMapping::copyText(decode(number.number).toUtf8(), pItem->szNumber, KORA_USER_NUMBER_SIZE);
    }
    return Success;
}

int AtModem::firmwareVersion(VersionInfo* pVersion)
{
    const auto lock = access();
    QByteArray text;
    const int code = askIdentity("AT+CGMR", "+CGMR", &text);
    // No standard command tells the hardware version: that field is left as the caller set it.
    if (code == Success && pVersion)
        AtMapping::copyText(text, pVersion->szFirmwareVersion, KORA_VERSION_TEXT_SIZE);
    return code;
}

int AtModem::imei(char* szImei)
{
    const auto lock = access();
    QByteArray text;
    const int code = askIdentity("AT+CGSN", "+CGSN", &text);
    if (code == Success)
        AtMapping::copyText(text, szImei, KORA_IMEI_SIZE);
    return code;
}

int AtModem::serialNumber(char* szSerialNumber)
{
    const auto lock = access();
    QByteArray text;
    // The standard's product serial number identification; 3GPP modems answer it with the IMEI.
    const int code = askIdentity("AT+CGSN", "+CGSN", &text);
    if (code == Success)
        AtMapping::copyText(text, szSerialNumber, KORA_SN_SIZE);
    return code;
}

int AtModem::portInfo(int nPortType, DevicePortInfo* pPort)
{
    const auto lock = access();
    if (nPortType != kApplicationPort)
        return NotAvailable;
    if (!t_fromReading)
        ensureOpen();
    if (pPort) {
        AtMapping::copyText(m_path, pPort->szPort, KORA_PORT_PATH_SIZE);
        pPort->nPortStatus = m_availability.isAvailable() ? 1 : 0;
    }
    return Success;
}

int AtModem::deviceName(char* szDeviceName)
{
    const auto lock = access();
    QByteArray text;
    const int code = askIdentity("AT+CGMM", "+CGMM", &text);
    if (code == Success)
        AtMapping::copyText(text, szDeviceName, KORA_DEVICE_NAME_SIZE);
    return code;
}

int AtModem::esn(EsnInfo* pEsn)
{
    const auto lock = access();
    bool cdma = false;
    const int code = isCdma(&cdma);
    if (code != Success)
        return code;
    if (!cdma)
        return NotAvailable;
    const AtReply reply = ask("AT+GSN");
    if (!reply.ok())
        return failure(reply);
    QByteArray esnText;
    QByteArray meidText;
    if (!AtReplyParser::esn(reply.lines, &esnText, &meidText))
        return BadReply;
    if (pEsn) {
        AtMapping::copyText(esnText, pEsn->szEsn, KORA_ESN_TEXT_SIZE);
        AtMapping::copyText(meidText, pEsn->szMeid, KORA_ESN_TEXT_SIZE);
    }
    return Success;
}

// ---- network service ----

int AtModem::parseRegistration(const AtReply& reply, const QByteArray& prefix, AtRegistration* out) const
{
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::registration(reply.lines, prefix, out) ? Success : BadReply;
}

int AtModem::registration(const QByteArray& command, const QByteArray& prefix, AtRegistration* out)
{
    const int code = parseRegistration(ask(command), prefix, out);
    if (code != BadReply)
        return code;
    // An answer we cannot read may be the layout of another report mode: the dialog would never get
    // to switch, so switch here and read once more.
    const QByteArray set = command.left(command.size() - 1) + '=' + QByteArray::number(kReportModeWithLocation);
    if (!ask(set).ok())
        return code;
    return parseRegistration(ask(command), prefix, out);
}

int AtModem::psRegistration(AtRegistration* out)
{
    // On LTE the packet domain registers through +CEREG while +CGREG may say "not registered".
    AtRegistration gprs;
    AtRegistration eps;
    const int gprsCode = registration("AT+CGREG?", "+CGREG", &gprs);
    const int epsCode = registration("AT+CEREG?", "+CEREG", &eps);
    if (epsCode == Success && (isRegistered(eps) || gprsCode != Success))
        *out = eps;
    else if (gprsCode == Success)
        *out = gprs;
    else
        return gprsCode;
    return Success;
}

int AtModem::csRegState(RegStateInfo* pState)
{
    const auto lock = access();
    AtRegistration registration;
    const int code = this->registration("AT+CREG?", "+CREG", &registration);
    if (code == Success)
        fillRegState(registration, pState);
    return code;
}

int AtModem::psRegState(RegStateInfo* pState)
{
    const auto lock = access();
    AtRegistration registration;
    const int code = psRegistration(&registration);
    if (code == Success)
        fillRegState(registration, pState);
    return code;
}

int AtModem::setCsRegReport(int nMode)
{
    const auto lock = access();
    const AtReply reply = ask("AT+CREG=" + QByteArray::number(nMode));
    return reply.ok() ? Success : failure(reply);
}

int AtModem::setPsRegReport(int nMode)
{
    const auto lock = access();
    const AtReply gprs = ask("AT+CGREG=" + QByteArray::number(nMode));
    const AtReply eps = ask("AT+CEREG=" + QByteArray::number(nMode));
    return gprs.ok() || eps.ok() ? Success : failure(gprs);
}

int AtModem::psState(int* pState)
{
    const auto lock = access();
    const AtReply reply = ask("AT+CGATT?");
    if (!reply.ok())
        return failure(reply);
    int state = 0;
    if (!AtReplyParser::attach(reply.lines, &state))
        return BadReply;
    if (pState)
        *pState = state;
    return Success;
}

int AtModem::operatorReply(AtOperator* op)
{
    // The long alphanumeric name is the one to show; the format stays set until the port reopens.
    if (!m_operatorFormatSet) {
        const AtReply format = ask("AT+COPS=3,0");
        m_operatorFormatSet = format.answered();
    }
    const AtReply reply = ask("AT+COPS?");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::currentOperator(reply.lines, op) ? Success : BadReply;
}

int AtModem::currentPlmn(int* pMode, PlmnInfo* pPlmn)
{
    const auto lock = access();
    AtOperator op;
    const int code = operatorReply(&op);
    if (code != Success)
        return code;
    if (pMode)
        *pMode = op.mode;
    if (!pPlmn)
        return Success;
    if (op.format == 0)
        AtMapping::copyText(decode(op.name).toUtf8(), pPlmn->szLongName, int(sizeof pPlmn->szLongName));
    else if (op.format == 1)
        AtMapping::copyText(decode(op.name).toUtf8(), pPlmn->szShortName, int(sizeof pPlmn->szShortName));
    else if (op.format == 2)
        AtMapping::copyText(op.name, pPlmn->szNumeric, int(sizeof pPlmn->szNumeric));
    if (op.accessTechnology >= 0)
        pPlmn->ucRAT = AtMapping::ratByte(op.accessTechnology);
    return Success;
}

int AtModem::rowRssi(RowRssiInfo* pRssi)
{
    const auto lock = access();
    const AtReply reply = ask("AT+CSQ");
    if (!reply.ok())
        return failure(reply);
    AtSignal signal;
    if (!AtReplyParser::signal(reply.lines, &signal))
        return BadReply;
    // 99: no level known, so no row of this call has a value to show.
    if (signal.rssi == 99)
        return NotKnown;
    if (pRssi) {
        pRssi->sRSSI = short(signal.rssi);
        pRssi->sQuality = short(signal.ber);
    }
    return Success;
}

int AtModem::extendedSignal(AtExtendedSignal* out)
{
    const AtReply reply = ask("AT+CESQ");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::extendedSignal(reply.lines, out) ? Success : BadReply;
}

int AtModem::signalQuality(SignalQualityInfo* pQuality)
{
    const auto lock = access();
    AtExtendedSignal signal;
    const int code = extendedSignal(&signal);
    if (code != Success)
        return code;
    short rscp = 0;
    short ecno = 0;
    // Both or neither: a value the modem does not know must not show as a number.
    if (!AtMapping::rscpDbm(signal.rscp, &rscp) || !AtMapping::ecnoDb(signal.ecno, &ecno))
        return NotKnown;
    if (pQuality) {
        pQuality->sRSCP = rscp;
        pQuality->sEcIo = ecno;
    }
    return Success;
}

int AtModem::lteSignalQuality(LteSignalQualityInfo* pQuality)
{
    const auto lock = access();
    AtExtendedSignal signal;
    const int code = extendedSignal(&signal);
    if (code != Success)
        return code;
    short rsrp = 0;
    short rsrq = 0;
    if (!AtMapping::rsrpDbm(signal.rsrp, &rsrp) || !AtMapping::rsrqDb(signal.rsrq, &rsrq))
        return NotKnown;
    if (pQuality) {
        pQuality->sRSRP = rsrp;
        pQuality->sRSRQ = rsrq;
    }
    return Success;
}

int AtModem::contextOfProfile(int* cid)
{
    const AtReply reply = ask("AT+CGDCONT?");
    if (!reply.ok())
        return failure(reply);
    QList<AtContext> contexts;
    if (!AtReplyParser::contexts(reply.lines, &contexts))
        return BadReply;
    const QByteArray apn = profileApn().toLower();
    for (const AtContext& context : contexts) {
        if (apn.isEmpty() || context.apn.toLower() == apn) {
            *cid = context.cid;
            return Success;
        }
    }
    return NotKnown;
}

int AtModem::ipAddress(char* szBuffer, int nSize)
{
    const auto lock = access();
    int cid = -1;
    int code = contextOfProfile(&cid);
    if (code != Success)
        return code;
    const AtReply reply = ask("AT+CGPADDR=" + QByteArray::number(cid));
    if (!reply.ok())
        return failure(reply);
    QList<QByteArray> addresses;
    if (!AtReplyParser::addresses(reply.lines, cid, &addresses))
        return BadReply;
    if (addresses.isEmpty())
        return NotKnown;
    AtMapping::copyText(joined(addresses), szBuffer, nSize);
    return Success;
}

int AtModem::dns(char* szBuffer, int nSize)
{
    const auto lock = access();
    int cid = -1;
    int code = contextOfProfile(&cid);
    if (code != Success)
        return code;
    const AtReply reply = ask("AT+CGCONTRDP=" + QByteArray::number(cid));
    if (!reply.ok())
        return failure(reply);
    QList<QByteArray> servers;
    if (!AtReplyParser::dnsServers(reply.lines, cid, &servers))
        return BadReply;
    if (servers.isEmpty())
        return NotKnown;
    AtMapping::copyText(joined(servers), szBuffer, nSize);
    return Success;
}

int AtModem::efFile(int nFile, char* szBuffer)
{
    const auto lock = access();
    if (nFile != kIccidFile)
        return NotAvailable;
    const AtReply reply = ask(kIccidCommand, m_settings.timing.simFileMs);
    if (!reply.ok())
        return failure(reply);
    AtSimResponse response;
    if (!AtReplyParser::simResponse(reply.lines, &response))
        return BadReply;
    const bool normal = response.sw1 >= kSimOkFirst && response.sw1 <= kSimOkLast;
    if (!normal && !(response.sw1 == kSimResponseData && !response.data.isEmpty()))
        return Refused;
    QByteArray iccid;
    if (!AtMapping::iccidFromEf(response.data, &iccid))
        return BadReply;
    AtMapping::copyText(iccid, szBuffer, KORA_EF_FILE_SIZE);
    return Success;
}

// ---- messages and phonebook ----

int AtModem::smsCentre(int* pValue, unsigned short* szNumber)
{
    const auto lock = access();
    const AtReply reply = ask("AT+CSCA?");
    if (!reply.ok())
        return failure(reply);
    QByteArray address;
    int type = -1;
    if (!AtReplyParser::serviceCentre(reply.lines, &address, &type))
        return BadReply;
    if (pValue && type >= 0)
        *pValue = type;
    AtMapping::copyUtf16(decode(address), szNumber, KORA_SMSC_SIZE / 2);
    return Success;
}

int AtModem::messageStorage(int nStorage, AtStorage* out)
{
    const QByteArray memory = messageMemory(nStorage);
    if (memory.isEmpty())
        return NotAvailable;
    const AtReply current = ask("AT+CPMS?");
    if (!current.ok())
        return failure(current);
    QList<AtStorage> storages;
    if (!AtReplyParser::messageStorages(current.lines, &storages))
        return BadReply;
    for (const AtStorage& storage : storages) {
        if (decode(storage.memory) == QLatin1String(memory)) {
            *out = storage;
            return Success;
        }
    }
    // Read through the first memory, then give the modem its previous one back.
    const AtReply selected = ask("AT+CPMS=\"" + AtMapping::encodeText(QString::fromLatin1(memory), m_reading.characterSet())
                                 + '"');
    ask("AT+CPMS=\"" + storages.first().memory + '"');
    if (!selected.ok())
        return failure(selected);
    QList<AtStorage> counts;
    if (!AtReplyParser::messageStorageCounts(selected.lines, &counts))
        return BadReply;
    *out = counts.first();
    return Success;
}

int AtModem::messageCount(int* pCount, int nStorage)
{
    const auto lock = access();
    AtStorage storage;
    const int code = messageStorage(nStorage, &storage);
    if (code == Success && pCount)
        *pCount = storage.used;
    return code;
}

int AtModem::messageInfo(int* pInfo1, int* pInfo2, int nStorage)
{
    const auto lock = access();
    AtStorage storage;
    const int code = messageStorage(nStorage, &storage);
    if (code != Success)
        return code;
    if (pInfo1)
        *pInfo1 = storage.total;
    if (pInfo2)
        *pInfo2 = storage.used;
    return Success;
}

int AtModem::phonebookStorage(const QByteArray& memory, AtStorage* out)
{
    if (memory.isEmpty())
        return NotAvailable;
    const AtReply current = ask("AT+CPBS?");
    if (!current.ok())
        return failure(current);
    AtStorage storage;
    if (!AtReplyParser::phonebookStorage(current.lines, &storage))
        return BadReply;
    if (decode(storage.memory) == QLatin1String(memory) && storage.used >= 0) {
        *out = storage;
        return Success;
    }
    const AtReply selected = ask("AT+CPBS=\"" + AtMapping::encodeText(QString::fromLatin1(memory), m_reading.characterSet())
                                 + '"');
    if (!selected.ok())
        return failure(selected);
    const AtReply counted = ask("AT+CPBS?");
    ask("AT+CPBS=\"" + storage.memory + '"');
    AtStorage other;
    if (!counted.ok())
        return failure(counted);
    if (!AtReplyParser::phonebookStorage(counted.lines, &other) || other.used < 0)
        return BadReply;
    *out = other;
    return Success;
}

int AtModem::phonebookAbility(int* pUsed, int* pTotal)
{
    const auto lock = access();
    AtStorage storage;
    const int code = phonebookStorage("SM", &storage);
    if (code != Success)
        return code;
    if (pUsed)
        *pUsed = storage.used;
    if (pTotal)
        *pTotal = storage.total;
    return Success;
}

int AtModem::phonebookSize(int nPhonebook, int* pSize)
{
    const auto lock = access();
    AtStorage storage;
    const int code = phonebookStorage(phonebookMemory(nPhonebook), &storage);
    if (code == Success && pSize)
        *pSize = storage.used;
    return code;
}

int AtModem::phonebookCapacity(int nPhonebook, int* pCapacity)
{
    const auto lock = access();
    AtStorage storage;
    const int code = phonebookStorage(phonebookMemory(nPhonebook), &storage);
    if (code == Success && pCapacity)
        *pCapacity = storage.total;
    return code;
}
