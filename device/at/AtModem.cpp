// KORA_ operations over standard AT commands. Each operation is one function of steps that asks for the
// replies it needs; a caller runs the steps against the reading, the owner thread's pass runs the same
// steps to learn which commands to send. A pass sends what the steps ask for in rounds of combined
// command lines: the first round every plain read, the next ones what the replies make necessary (a
// memory selection, the addresses of the active context), until every step has its replies.
#include "AtModem.h"

#include "AtCommandLine.h"
#include "AtMapping.h"
#include "AtUrcFilter.h"
#include "DeviceLog.h"

#include <QDebug>

#include <algorithm>
#include <cstring>
#include <thread>

using namespace DeviceResult;

namespace
{

std::atomic<unsigned long> g_answersAwaited{0};

const int kDevStatusReady = 3;
const int kApplicationPort = 2;
const int kIccidFile = 1;
const QByteArray kIccidCommand = "AT+CRSM=176,12258,0,0,10";
const int kReportModeWithLocation = 2;
const int kTimeoutsEndingPass = 2;
// Lines in a row without an answer after which the modem counts as silent for a caller who would wait
// for a value never read (one late answer is not silence; until the modem is gone, what it answered
// before is still shown).
const int kTimeoutsSilent = 2;
// Rounds of one pass: each round's lines are what the replies of the round before made necessary (a
// round also ends early for a caller who waits for a command only the next round can send).
const int kMaxRounds = 32;
// A caller waits for a value never read at most this many command deadlines: the pass that reads it
// may have a few lines to send before.
const int kDeadlinesWaited = 4;
// The most replies one operation waits for, one after another: the longest asks five commands.
const int kRepliesWaitedFor = 6;
// Status words of a card command that ended normally; 0x9F ("response data available") with data too.
const int kSimOkFirst = 0x90;
const int kSimOkLast = 0x92;
const int kSimResponseData = 0x9F;

bool isSelection(const QByteArray& kind)
{
    return kind == "+CPBS" || kind == "+CPMS";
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

// IMS and emergency contexts carry no traffic of the person's: the rows are of the one that does.
bool isServiceContext(const QByteArray& apn)
{
    const QByteArray lower = apn.toLower();
    return lower == "ims" || lower == "sos";
}

} // namespace

AtModem::AtModem(const QByteArray& path, const Settings& settings)
    : m_path(path)
    , m_settings(settings)
    , m_channel(settings.timing)
{
}

// ---- callers ----

void AtModem::setWake(std::function<void()> wake)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wake = std::move(wake);
}

void AtModem::notifyCallers()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
    }
    m_changed.notify_all();
}

bool AtModem::knownGone() const
{
    return m_openTried && !m_availability.isAvailable();
}

bool AtModem::knownSilent() const
{
    return m_unansweredInARow.load() >= kTimeoutsSilent;
}

bool AtModem::waitForOpen()
{
    if (m_openTried)
        return m_availability.isAvailable();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_openWanted = true;
    if (m_wake)
        m_wake();
    ++m_callersWaiting;
    m_changed.wait_for(lock, std::chrono::milliseconds(kDeadlinesWaited * m_settings.timing.commandMs),
                       [this] { return m_openTried.load() || m_stopping.load(); });
    --m_callersWaiting;
    return m_availability.isAvailable();
}

bool AtModem::waitForReading(const QByteArray& key, int timeoutMs)
{
    if (!waitForOpen())
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    // The owner thread goes on asking the silent modem; the caller answers that there is no answer now
    // instead of waiting for each of its lines to go unanswered in turn.
    if (knownSilent())
        return false;
    // A pass under way may be past this command already: the one after it reads it for sure.
    const int passesNeeded = m_reading.passesEnded() + (m_reading.passRunning() ? 2 : 1);
    m_readingWanted = true;
    m_awaited.append(key);
    if (m_wake)
        m_wake();
    ++m_callersWaiting;
    // A line that goes unanswered meanwhile ends the wait: the modem did not answer within a deadline.
    const unsigned long timeoutsBefore = m_timeouts.load();
    AtReply reply;
    const bool read = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return m_reading.find(key, &reply) || m_reading.passesEnded() >= passesNeeded || knownGone() || knownSilent()
               || m_stopping || m_timeouts.load() != timeoutsBefore;
    });
    --m_callersWaiting;
    m_awaited.removeOne(key);
    return read && m_reading.find(key, &reply);
}

void AtModem::poke()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openWanted = true;
    if (m_wake)
        m_wake();
}

int AtModem::answer(const Steps& steps)
{
    m_reading.noteUse();
    // Gone or silent: the owner thread tries the port again when it may; this call answers at once.
    if (knownGone())
        poke();
    // A value already read is never waited for; one never read is, reply by reply as its steps go on
    // (an operation asks a few commands, some only once the replies before are in).
    for (int attempt = 0;; ++attempt) {
        Asking asking(Asking::From::Reading);
        const int code = steps(asking);
        if (asking.missing.isEmpty() || attempt == kRepliesWaitedFor)
            return code;
        if (!waitForReading(asking.missing, kDeadlinesWaited * timeoutFor(asking.missing)))
            return code;
    }
}

int AtModem::request(const QList<QByteArray>& commands, QList<AtReply>* replies)
{
    m_reading.noteUse();
    if (!waitForOpen() || knownSilent())
        return NoAnswer;
    auto pending = std::make_shared<Request>();
    pending->commands = commands;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_requests.append(pending);
    if (m_wake)
        m_wake();
    ++m_callersWaiting;
    int deadline = 0;
    for (const QByteArray& command : commands)
        deadline += timeoutFor(command);
    m_changed.wait_for(lock, std::chrono::milliseconds(kDeadlinesWaited * deadline),
                       [&] { return pending->done || knownGone() || knownSilent() || m_stopping; });
    --m_callersWaiting;
    if (!pending->done) {
        m_requests.removeOne(pending);
        return NoAnswer;
    }
    *replies = pending->replies;
    return Success;
}

int AtModem::registerCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    if (!callback)
        return Success;
    DeviceEvents::instance().add(audience, callback);
    m_reading.noteUse();
    waitForOpen(); // a new listener is told at once whether the modem is there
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

unsigned long AtModem::answersAwaited()
{
    return g_answersAwaited.load();
}

// ---- the owner thread: port, availability and events ----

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
    m_lastOpenAttempt = Clock::now();
    QString error;
    bool opened = m_channel.open(m_path, &error);
    if (!opened) {
        if (error != m_lastOpenError)
            qCWarning(lcDeviceAt, "device library: %s", qUtf8Printable(error));
        m_lastOpenError = error;
    } else {
        m_lastOpenError.clear();
        m_reading.clear();
        m_modesSet = false;
        m_modesChosen = false;
        m_singleCommands = false;
        m_combinedFailures = 0;
        m_alone.clear();
        m_unsure.clear();
        opened = m_channel.initialise();
        if (!opened) {
            if (!m_silenceReported && !m_channel.isGone())
                qCWarning(lcDeviceAt, "device library: the modem on %s does not answer", m_path.constData());
            m_silenceReported = true;
            // A port that opens but stays silent is tried again only a while after this attempt ended.
            m_channel.close();
            m_lastOpenAttempt = Clock::now();
        } else {
            m_silenceReported = false;
            m_unansweredInARow = 0;
            m_reading.setCharacterSet(m_channel.characterSet());
            qCDebug(lcDeviceAt) << "opened" << m_path << "character set" << m_channel.characterSet();
        }
    }
    setAvailable(opened);
    m_openTried = true;
    notifyCallers();
    return opened;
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

void AtModem::release()
{
    m_channel.close();
}

void AtModem::stop()
{
    m_stopping = true;
    notifyCallers();
}

bool AtModem::readingDue() const
{
    if (m_stopping)
        return false;
    // The first reading, the first after the modem came back, or a silent modem asked now and then.
    if (!m_reading.complete() || !m_availability.isAvailable())
        return true;
    if (m_settings.readingPeriodMs <= 0)
        return false;
    const bool used = DeviceEvents::instance().count() > 0 || m_reading.msSinceUse() < m_settings.readingKeptMs;
    return used && m_reading.msSincePass() >= m_settings.readingPeriodMs;
}

bool AtModem::work()
{
    if (m_stopping)
        return false;
    bool wanted = false;
    bool openWanted = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wanted = m_readingWanted || !m_requests.isEmpty();
        openWanted = m_openWanted;
        m_openWanted = false;
    }
    if (m_channel.isOpen()) {
        if (!m_channel.drainIdle())
            setAvailable(false);
    } else if (openWanted || wanted || DeviceEvents::instance().count() > 0) {
        ensureOpen(openWanted && !m_openTried);
    }
    if (!m_channel.isOpen()) {
        // Nobody waits in vain: callers see the port's state and answer at once.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readingWanted = false;
        m_changed.notify_all();
        return false;
    }
    serveRequests();
    bool readingWanted = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        readingWanted = m_readingWanted;
    }
    const bool used = readingWanted || DeviceEvents::instance().count() > 0
                      || m_reading.msSinceUse() < m_settings.readingKeptMs;
    if (used && (readingWanted || readingDue()))
        readEverything();
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_requests.isEmpty();
}

void AtModem::serveRequests()
{
    for (;;) {
        std::shared_ptr<Request> next;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_requests.isEmpty())
                return;
            next = m_requests.first();
        }
        QList<AtReply> replies;
        // A report mode a caller chose stays: the reading switches no more.
        m_modesChosen = true;
        for (const QByteArray& command : next->commands)
            replies.append(sendAndRecord(command, command));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.removeOne(next);
            next->replies = replies;
            next->done = true;
        }
        m_changed.notify_all();
    }
}

// ---- the owner thread: the reading ----

void AtModem::readEverything()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readingWanted = false;
    }
    m_reading.beginPass();
    const int timeoutsBefore = m_channel.consecutiveTimeouts();
    for (int round = 0; round < kMaxRounds; ++round) {
        QList<Asking::Wanted> wanted;
        runSteps(&wanted);
        if (wanted.isEmpty() || m_stopping)
            break;
        sendLines(wanted);
        notifyCallers();
        serveRequests();
        // A modem that stopped answering would make every further line wait out its deadline.
        if (!m_availability.isAvailable() || m_channel.consecutiveTimeouts() >= timeoutsBefore + kTimeoutsEndingPass)
            break;
    }
    const bool complete = !m_stopping && m_availability.isAvailable();
    if (complete)
        m_modesSet = true;
    {
        // What callers asked for while this pass ran, it read: another pass is due only for a caller
        // still waiting for a value this pass did not bring. A caller whose value came in may not have
        // woken yet; counting it would start a whole pass for nothing.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readingWanted = std::any_of(m_awaited.cbegin(), m_awaited.cend(), [this](const QByteArray& key) {
            AtReply reply;
            return !m_reading.find(key, &reply);
        });
    }
    m_reading.endPass(complete);
    qCDebug(lcDeviceAt) << "pass" << (complete ? "complete" : "cut short") << "on" << m_path;
    notifyCallers();
}

void AtModem::runSteps(QList<Asking::Wanted>* wanted)
{
    int number = 0;
    AtRegistration state;
    AtOperator op;
    AtSignal level;
    AtExtendedSignal extended;
    AtStorage storage;
    QByteArray value;
    QByteArray second;
    QList<QByteArray> list;
    QList<AtOwnNumber> numbers;
    bool cdma = false;
    // In the dialog's order, so that its first page is read first. Report mode 2 (the location fields
    // come only in it, and the dialog switches to it anyway) and the long operator name are set once.
    // One more value is one more step here, with its operation's steps below: the pass finds its
    // command a line by itself, and a caller answers from its reply.
    const std::function<void(Asking&)> steps[] = {
        [&](Asking& a) {
            if (m_modesSet)
                return;
            if (!m_modesChosen) {
                ask(a, "AT+CREG=" + QByteArray::number(kReportModeWithLocation));
                ask(a, "AT+CGREG=" + QByteArray::number(kReportModeWithLocation));
                ask(a, "AT+CEREG=" + QByteArray::number(kReportModeWithLocation));
            }
            ask(a, "AT+COPS=3,0");
        },
        [&](Asking& a) { isCdma(a, &cdma); },
        [&](Asking& a) { askIdentity(a, "AT+CGMM", "+CGMM", &value); },
        [&](Asking& a) { askIdentity(a, "AT+CGSN", "+CGSN", &value); },
        [&](Asking& a) { askIdentity(a, "AT+CGMR", "+CGMR", &value); },
        [&](Asking& a) { operatorReply(a, &op); },
        [&](Asking& a) { askIdentity(a, "AT+CIMI", "+CIMI", &value); },
        [&](Asking& a) { ownNumbers(a, &numbers); },
        [&](Asking& a) { messageStorage(a, 1, &storage); },
        [&](Asking& a) { messageStorage(a, 2, &storage); },
        [&](Asking& a) { phonebookStorage(a, "SM", &storage); },
        [&](Asking& a) { phonebookStorage(a, "ME", &storage); },
        [&](Asking& a) { serviceCentre(a, &value, &number); },
        [&](Asking& a) { pinState(a, &value); },
        [&](Asking& a) { iccid(a, &value); },
        [&](Asking& a) { signal(a, &level); },
        [&](Asking& a) { extendedSignal(a, &extended); },
        [&](Asking& a) {
            // The dialog's switch would otherwise wait on the modem: read, and switch where needed.
            // A switch the modem refused is not asked again until the port is opened again.
            const QByteArray mode = QByteArray::number(kReportModeWithLocation);
            const int code = registration(a, "AT+CREG?", "+CREG", &state);
            if (code == Success && state.mode != kReportModeWithLocation && !m_modesChosen
                && !switchRefused("AT+CREG=" + mode))
                ask(a, "AT+CREG=" + mode);
        },
        [&](Asking& a) {
            const QByteArray mode = QByteArray::number(kReportModeWithLocation);
            const int code = psRegistration(a, &state);
            if (code == Success && state.mode != kReportModeWithLocation && !m_modesChosen) {
                for (const QByteArray& command : {"AT+CGREG=" + mode, "AT+CEREG=" + mode}) {
                    if (!switchRefused(command))
                        ask(a, command);
                }
            }
        },
        [&](Asking& a) { attachState(a, &number); },
        [&](Asking& a) { addresses(a, &list); },
        [&](Asking& a) { dnsServers(a, &list); },
        [&](Asking& a) { esnReply(a, &value, &second); },
        [&](Asking& a) {
            // The 5G registration names an NR standalone cell. Asked only on a 5G network: a modem without
            // 5G refuses the command, and a refusal costs a combined line.
            if (operatorReply(a, &op) != Success || op.accessTechnology < KORA_ACT_EUTRAN_5GCN)
                return;
            const int code = registration(a, "AT+C5GREG?", "+C5GREG", &state);
            const QByteArray command = "AT+C5GREG=" + QByteArray::number(kReportModeWithLocation);
            if (code == Success && state.mode != kReportModeWithLocation && !m_modesChosen && !switchRefused(command))
                ask(a, command);
        },
    };
    for (const auto& step : steps) {
        Asking asking(Asking::From::Pass);
        asking.wanted = wanted;
        step(asking);
    }
}

bool AtModem::waitsForLaterRound(const QList<QList<Asking::Wanted>>& lines) const
{
    // A caller waits, and for nothing these lines send: what it needs depends on replies already in
    // (the addresses of the context found active, say), so a new round is due now.
    QList<QByteArray> awaited;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        awaited = m_awaited;
    }
    if (awaited.isEmpty())
        return false;
    for (const QList<Asking::Wanted>& line : lines) {
        for (const Asking::Wanted& item : line) {
            if (awaited.contains(item.key))
                return false;
        }
    }
    for (const QByteArray& key : awaited) {
        AtReply reply;
        if (!m_reading.findThisPass(key, &reply))
            return true;
    }
    return false;
}

int AtModem::nextLine(const QList<QList<Asking::Wanted>>& lines) const
{
    // A line with a command a caller waits for goes first, unless an earlier line has a command of a
    // kind of its own (what a selection or a report mode changes is read after it). On a modem that
    // takes one command a line this is what keeps the first page from waiting for the whole pass.
    QList<QByteArray> awaited;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        awaited = m_awaited;
    }
    QSet<QByteArray> kindsBefore;
    for (int i = 0; i < lines.size() && !awaited.isEmpty(); ++i) {
        bool wanted = false;
        bool free = true;
        for (const Asking::Wanted& item : lines.at(i)) {
            wanted = wanted || awaited.contains(item.key);
            free = free && !kindsBefore.contains(AtUrcFilter::commandPrefix(item.command));
        }
        if (wanted && free)
            return i;
        for (const Asking::Wanted& item : lines.at(i))
            kindsBefore.insert(AtUrcFilter::commandPrefix(item.command));
    }
    return 0;
}

void AtModem::sendLines(const QList<Asking::Wanted>& wanted)
{
    // Lines in order; a command joins the earliest line at or after the one of the latest command of its
    // own kind, so that what a selection or a report mode changes is read after it.
    QList<QList<Asking::Wanted>> lines;
    QHash<QByteArray, int> lineOfKind;
    for (const Asking::Wanted& item : wanted) {
        const QByteArray kind = AtUrcFilter::commandPrefix(item.command);
        int index = lineOfKind.value(kind, 0);
        const bool alone = m_singleCommands || m_alone.contains(item.command);
        for (; index < lines.size(); ++index) {
            QList<QByteArray> commands;
            bool joinable = !alone;
            for (const Asking::Wanted& other : lines.at(index)) {
                commands.append(other.command);
                joinable = joinable && !m_alone.contains(other.command);
            }
            if (joinable && AtCommandLine::fits(commands, item.command))
                break;
        }
        if (index == lines.size())
            lines.append(QList<Asking::Wanted>());
        lines[index].append(item);
        lineOfKind.insert(kind, index);
    }
    const int timeoutsBefore = m_channel.consecutiveTimeouts();
    bool sentOne = false;
    // The commands of a line sent again one by one: they go before the round is planned anew.
    QSet<QByteArray> resent;
    while (!lines.isEmpty()) {
        // A silent modem is still tried now and then (send() knows when); one that just stopped
        // answering would make every further line wait out its deadline.
        if (m_stopping || m_channel.consecutiveTimeouts() >= timeoutsBefore + kTimeoutsEndingPass)
            return;
        if (sentOne && waitsForLaterRound(lines))
            return;
        // On combined lines each line's replies may make further commands necessary (a memory
        // selection once the memory at rest is known, the one given back after it): the rest of the
        // round is planned again with them, so that a chain of three commands takes three lines and
        // not two rounds of lines. The first reading is then complete with the first page's values.
        if (sentOne && resent.isEmpty() && !m_singleCommands)
            return;
        sentOne = true;
        const QList<Asking::Wanted> line = lines.takeAt(nextLine(lines));
        for (const Asking::Wanted& item : line)
            resent.remove(item.key);
        // What the modem just showed of itself holds for the rest of this round too.
        if (line.size() > 1 && !m_singleCommands) {
            if (sendCombined(line))
                continue;
            // Its commands one by one, first, where a caller's wait still goes before the rest.
            for (int i = line.size() - 1; i >= 0; --i) {
                lines.prepend({line.at(i)});
                resent.insert(line.at(i).key);
            }
            continue;
        }
        for (const Asking::Wanted& item : line) {
            const AtReply own = sendAndRecord(item.command, item.key);
            noteAlone(item, own);
        }
    }
}

void AtModem::noteAlone(const Asking::Wanted& item, const AtReply& reply)
{
    // The commands of a refused line, alone: what this modem refuses stays alone; when it refuses none,
    // it is combined lines as such it refuses.
    if (!m_unsure.remove(item.key))
        return;
    if (reply.answered() && !reply.ok()) {
        m_alone.insert(item.command);
        m_unsureRefused = true;
    }
    if (m_unsure.isEmpty() && !m_unsureRefused && reply.answered())
        takeOneCommandALine();
}

void AtModem::takeOneCommandALine()
{
    m_singleCommands = true;
    qCDebug(lcDeviceAt) << "the modem on" << m_path << "takes one command a line";
}

bool AtModem::sendCombined(const QList<Asking::Wanted>& line)
{
    QList<QByteArray> commands;
    int timeoutMs = 0;
    for (const Asking::Wanted& item : line) {
        commands.append(item.command);
        timeoutMs = std::max(timeoutMs, timeoutFor(item.command));
    }
    const AtReply reply = send(AtCommandLine::join(commands), timeoutMs);
    // A line without an answer in time is sent again as single commands, unless the modem is silent.
    if (!reply.answered())
        return !m_availability.isAvailable() || m_channel.isGone();
    QList<AtReply> replies;
    if (AtCommandLine::split(reply, commands, &replies)) {
        for (int i = 0; i < line.size(); ++i)
            recordReply(line.at(i).command, line.at(i).key, replies.at(i));
        return true;
    }
    // Answers that cannot be told apart, or a line failed again after what was refused went alone: this
    // modem takes one command a line. A first ERROR: which command refused is not known, so each is
    // sent alone (noteAlone() learns from their answers).
    ++m_combinedFailures;
    if (reply.ok() || m_combinedFailures > 1) {
        takeOneCommandALine();
        return false;
    }
    m_unsure.clear();
    m_unsureRefused = false;
    for (const Asking::Wanted& item : line)
        m_unsure.insert(item.key);
    return false;
}

AtReply AtModem::sendAndRecord(const QByteArray& command, const QByteArray& key)
{
    const AtReply reply = send(command, timeoutFor(command));
    recordReply(command, key, reply);
    return reply;
}

void AtModem::recordReply(const QByteArray& command, const QByteArray& key, const AtReply& reply)
{
    const QByteArray kind = AtUrcFilter::commandPrefix(command);
    // A memory selection lasts only for the reads after it, which are keyed by it, and is given back.
    if (AtCommandLine::changesState(command) && !isSelection(kind))
        m_reading.outdate(AtCommandLine::changedKind(command));
    m_reading.record(key, reply);
    if (reply.answered() && m_callersWaiting > 0) {
        ++g_answersAwaited;
        notifyCallers(); // a caller waiting for this reply goes on now, not at the end of the round
    }
}

AtReply AtModem::send(const QByteArray& command, int timeoutMs)
{
    AtReply reply;
    // A modem that stopped answering is asked again only now and then.
    if (!m_availability.isAvailable() && m_channel.consecutiveTimeouts() >= m_settings.timeoutsBeforeUnavailable
        && !mayTry(&m_lastSilentAttempt)) {
        reply.status = AtReply::Status::Timeout;
        return reply;
    }
    reply = m_channel.command(command, timeoutMs);
    m_unansweredInARow = m_channel.consecutiveTimeouts();
    noteChannelState(reply);
    if (reply.status == AtReply::Status::Timeout) {
        ++m_timeouts;
        notifyCallers();
    }
    return reply;
}

int AtModem::timeoutFor(const QByteArray& command) const
{
    const QByteArray plain = command.mid(command.lastIndexOf('\n') + 1);
    return plain == kIccidCommand ? m_settings.timing.simFileMs : m_settings.timing.commandMs;
}

// ---- steps ----

QByteArray AtModem::keyOf(const Asking& asking, const QByteArray& command) const
{
    // After "AT+CPBS=\"ME\"" the read "AT+CPBS?" answers for ME, not for the memory at rest.
    const QByteArray kind = AtUrcFilter::commandPrefix(command);
    const QByteArray selection = isSelection(kind) ? asking.selections.value(kind) : QByteArray();
    return selection.isEmpty() ? command : selection + '\n' + command;
}

AtReply AtModem::ask(Asking& asking, const QByteArray& command)
{
    const QByteArray key = keyOf(asking, command);
    const QByteArray kind = AtUrcFilter::commandPrefix(command);
    if (AtCommandLine::changesState(command) && isSelection(kind))
        asking.selections.insert(kind, command);
    AtReply reply;
    reply.status = AtReply::Status::Timeout;
    if (asking.from == Asking::From::Pass) {
        if (m_reading.findThisPass(key, &reply))
            return reply;
        for (const Asking::Wanted& item : *asking.wanted) {
            if (item.key == key)
                return reply;
        }
        asking.wanted->append(Asking::Wanted{command, key});
        return reply;
    }
    // A modem known to be gone or silent shows nothing, not what it said before.
    if (knownGone())
        return reply;
    if (m_reading.find(key, &reply))
        return reply;
    // Read before the modem came back: the pass under way reads it again; until then, no answer.
    if (asking.missing.isEmpty() && !m_reading.readBefore(key))
        asking.missing = key;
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

int AtModem::askIdentity(Asking& asking, const QByteArray& command, const QByteArray& prefix, QByteArray* text)
{
    const AtReply reply = ask(asking, command);
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::identity(reply.lines, prefix, text) ? Success : BadReply;
}

int AtModem::isCdma(Asking& asking, bool* cdma)
{
    const AtReply reply = ask(asking, "AT+GCAP");
    if (!reply.answered())
        return NoAnswer;
    QList<QByteArray> capabilities;
    *cdma = reply.ok() && AtReplyParser::capabilities(reply.lines, &capabilities) && AtMapping::isCdma(capabilities);
    return Success;
}

int AtModem::pinState(Asking& asking, QByteArray* state)
{
    const AtReply reply = ask(asking, "AT+CPIN?");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::pinState(reply.lines, state) ? Success : BadReply;
}

int AtModem::ownNumbers(Asking& asking, QList<AtOwnNumber>* out)
{
    const AtReply reply = ask(asking, "AT+CNUM");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::ownNumbers(reply.lines, out) ? Success : BadReply;
}

int AtModem::parseRegistration(const AtReply& reply, const QByteArray& prefix, AtRegistration* out) const
{
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::registration(reply.lines, prefix, out) ? Success : BadReply;
}

int AtModem::registration(Asking& asking, const QByteArray& command, const QByteArray& prefix, AtRegistration* out)
{
    const int code = parseRegistration(ask(asking, command), prefix, out);
    if (code != BadReply || asking.from != Asking::From::Pass)
        return code;
    // An answer we cannot read may be the layout of another report mode: the dialog would never get
    // to switch, so the pass switches and reads once more.
    const QByteArray set = command.left(command.size() - 1) + '=' + QByteArray::number(kReportModeWithLocation);
    if (!ask(asking, set).ok())
        return code;
    return parseRegistration(ask(asking, command), prefix, out);
}

int AtModem::psRegistration(Asking& asking, AtRegistration* out)
{
    // On LTE the packet domain registers through +CEREG while +CGREG may say "not registered".
    AtRegistration gprs;
    AtRegistration eps;
    const int gprsCode = registration(asking, "AT+CGREG?", "+CGREG", &gprs);
    const int epsCode = registration(asking, "AT+CEREG?", "+CEREG", &eps);
    if (epsCode == Success && (isRegistered(eps) || gprsCode != Success))
        *out = eps;
    else if (gprsCode == Success)
        *out = gprs;
    else
        return gprsCode;
    return Success;
}

int AtModem::attachState(Asking& asking, int* state)
{
    const AtReply reply = ask(asking, "AT+CGATT?");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::attach(reply.lines, state) ? Success : BadReply;
}

int AtModem::operatorReply(Asking& asking, AtOperator* op)
{
    const AtReply reply = ask(asking, "AT+COPS?");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::currentOperator(reply.lines, op) ? Success : BadReply;
}

int AtModem::signal(Asking& asking, AtSignal* out)
{
    const AtReply reply = ask(asking, "AT+CSQ");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::signal(reply.lines, out) ? Success : BadReply;
}

int AtModem::extendedSignal(Asking& asking, AtExtendedSignal* out)
{
    const AtReply reply = ask(asking, "AT+CESQ");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::extendedSignal(reply.lines, out) ? Success : BadReply;
}

int AtModem::activeContext(Asking& asking, AtContext* context)
{
    // The context the modem has active, as it says itself: +CGACT for which, +CGDCONT for its APN.
    const AtReply active = ask(asking, "AT+CGACT?");
    const AtReply defined = ask(asking, "AT+CGDCONT?");
    if (!active.ok())
        return failure(active);
    if (!defined.ok())
        return failure(defined);
    QList<int> cids;
    QList<AtContext> contexts;
    if (!AtReplyParser::activeContexts(active.lines, &cids) || !AtReplyParser::contexts(defined.lines, &contexts))
        return BadReply;
    const AtContext* chosen = nullptr;
    for (const AtContext& candidate : contexts) {
        if (!cids.contains(candidate.cid))
            continue;
        if (!chosen || (isServiceContext(chosen->apn) && !isServiceContext(candidate.apn)))
            chosen = &candidate;
    }
    if (!chosen)
        return NotKnown;
    *context = *chosen;
    return Success;
}

int AtModem::addresses(Asking& asking, QList<QByteArray>* out)
{
    AtContext context;
    const int code = activeContext(asking, &context);
    if (code != Success)
        return code;
    const AtReply reply = ask(asking, "AT+CGPADDR=" + QByteArray::number(context.cid));
    if (!reply.ok())
        return failure(reply);
    if (!AtReplyParser::addresses(reply.lines, context.cid, out))
        return BadReply;
    return out->isEmpty() ? NotKnown : Success;
}

int AtModem::dnsServers(Asking& asking, QList<QByteArray>* out)
{
    AtContext context;
    const int code = activeContext(asking, &context);
    if (code != Success)
        return code;
    const AtReply reply = ask(asking, "AT+CGCONTRDP=" + QByteArray::number(context.cid));
    if (!reply.ok())
        return failure(reply);
    if (!AtReplyParser::dnsServers(reply.lines, context.cid, out))
        return BadReply;
    return out->isEmpty() ? NotKnown : Success;
}

int AtModem::iccid(Asking& asking, QByteArray* out)
{
    const AtReply reply = ask(asking, kIccidCommand);
    if (!reply.ok())
        return failure(reply);
    AtSimResponse response;
    if (!AtReplyParser::simResponse(reply.lines, &response))
        return BadReply;
    const bool normal = response.sw1 >= kSimOkFirst && response.sw1 <= kSimOkLast;
    if (!normal && !(response.sw1 == kSimResponseData && !response.data.isEmpty()))
        return Refused;
    return AtMapping::iccidFromEf(response.data, out) ? Success : BadReply;
}

int AtModem::serviceCentre(Asking& asking, QByteArray* address, int* type)
{
    const AtReply reply = ask(asking, "AT+CSCA?");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::serviceCentre(reply.lines, address, type) ? Success : BadReply;
}

int AtModem::messageStorage(Asking& asking, int nStorage, AtStorage* out)
{
    const QByteArray memory = messageMemory(nStorage);
    if (memory.isEmpty())
        return NotAvailable;
    const AtReply current = ask(asking, "AT+CPMS?");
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
    const AtReply selected =
        ask(asking, "AT+CPMS=\"" + AtMapping::encodeText(QString::fromLatin1(memory), m_reading.characterSet()) + '"');
    ask(asking, "AT+CPMS=\"" + storages.first().memory + '"');
    if (!selected.ok())
        return failure(selected);
    QList<AtStorage> counts;
    if (!AtReplyParser::messageStorageCounts(selected.lines, &counts))
        return BadReply;
    *out = counts.first();
    return Success;
}

int AtModem::phonebookStorage(Asking& asking, const QByteArray& memory, AtStorage* out)
{
    if (memory.isEmpty())
        return NotAvailable;
    const AtReply current = ask(asking, "AT+CPBS?");
    if (!current.ok())
        return failure(current);
    AtStorage storage;
    if (!AtReplyParser::phonebookStorage(current.lines, &storage))
        return BadReply;
    if (decode(storage.memory) == QLatin1String(memory) && storage.used >= 0) {
        *out = storage;
        return Success;
    }
    // Select, count and give back on one go: what the count reads is the selected memory's.
    const AtReply selected =
        ask(asking, "AT+CPBS=\"" + AtMapping::encodeText(QString::fromLatin1(memory), m_reading.characterSet()) + '"');
    const AtReply counted = ask(asking, "AT+CPBS?");
    ask(asking, "AT+CPBS=\"" + storage.memory + '"');
    if (!selected.ok())
        return failure(selected);
    AtStorage other;
    if (!counted.ok())
        return failure(counted);
    if (!AtReplyParser::phonebookStorage(counted.lines, &other) || other.used < 0)
        return BadReply;
    *out = other;
    return Success;
}

int AtModem::esnReply(Asking& asking, QByteArray* esn, QByteArray* meid)
{
    bool cdma = false;
    const int code = isCdma(asking, &cdma);
    if (code != Success)
        return code;
    if (!cdma)
        return NotAvailable;
    const AtReply reply = ask(asking, "AT+GSN");
    if (!reply.ok())
        return failure(reply);
    return AtReplyParser::esn(reply.lines, esn, meid) ? Success : BadReply;
}

// ---- device service ----

int AtModem::devStatus(int* pStatus)
{
    m_reading.noteUse();
    if (knownGone())
        poke();
    if (!waitForOpen() || !m_availability.isAvailable())
        return NoAnswer;
    if (pStatus)
        *pStatus = kDevStatusReady;
    return Success;
}

int AtModem::productType(int* pType)
{
    return answer([&](Asking& a) {
        bool cdma = false;
        const int code = isCdma(a, &cdma);
        if (code == Success && pType)
            *pType = cdma ? 1 : 0;
        return code;
    });
}

int AtModem::simStatus(int* pStatus)
{
    return answer([&](Asking& a) {
        QByteArray state;
        const int code = pinState(a, &state);
        if (code == Success && pStatus)
            *pStatus = 1; // a card answers
        return code;
    });
}

int AtModem::imsi(char* szImsi)
{
    return answer([&](Asking& a) {
        QByteArray text;
        const int code = askIdentity(a, "AT+CIMI", "+CIMI", &text);
        if (code == Success)
            AtMapping::copyText(text, szImsi, KORA_IMSI_SIZE);
        return code;
    });
}

int AtModem::pinStatus(unsigned char ucSelector, unsigned int* pStatus)
{
    if (ucSelector != 0)
        return NotAvailable;
    return answer([&](Asking& a) {
        QByteArray state;
        const int code = pinState(a, &state);
        if (code == Success && pStatus)
            *pStatus = AtMapping::pinStatus(state);
        return code;
    });
}

int AtModem::userNumMemAbility(int* pValue1, int* pValue2, int* pValue3)
{
    return answer([&](Asking& a) {
        QList<AtOwnNumber> numbers;
        const int code = ownNumbers(a, &numbers);
        if (code != Success)
            return code;
        // Entries, the index of the first one, entries to read.
        if (pValue1)
            *pValue1 = numbers.size();
        if (pValue2)
            *pValue2 = 1;
        if (pValue3)
            *pValue3 = numbers.size();
        return int(Success);
    });
}

int AtModem::readUserNumItem(int nIndex, UserNumItem* pItem)
{
    return answer([&](Asking& a) {
        QList<AtOwnNumber> numbers;
        const int code = ownNumbers(a, &numbers);
        if (code != Success)
            return code;
        if (nIndex < 1 || nIndex > numbers.size())
            return int(Refused);
        const AtOwnNumber& number = numbers.at(nIndex - 1);
        if (pItem) {
            AtMapping::copyText(decode(number.alpha).toUtf8(), pItem->szAlpha, int(sizeof pItem->szAlpha));
            pItem->nNumberType = number.type;
            AtMapping::copyText(decode(number.number).toUtf8(), pItem->szNumber, KORA_USER_NUMBER_SIZE);
        }
        return int(Success);
    });
}

int AtModem::firmwareVersion(VersionInfo* pVersion)
{
    return answer([&](Asking& a) {
        QByteArray text;
        const int code = askIdentity(a, "AT+CGMR", "+CGMR", &text);
        // No standard command tells the hardware version: that field is left as the caller set it.
        if (code == Success && pVersion)
            AtMapping::copyText(text, pVersion->szFirmwareVersion, KORA_VERSION_TEXT_SIZE);
        return code;
    });
}

int AtModem::imei(char* szImei)
{
    return answer([&](Asking& a) {
        QByteArray text;
        const int code = askIdentity(a, "AT+CGSN", "+CGSN", &text);
        if (code == Success)
            AtMapping::copyText(text, szImei, KORA_IMEI_SIZE);
        return code;
    });
}

int AtModem::serialNumber(char* szSerialNumber)
{
    return answer([&](Asking& a) {
        QByteArray text;
        // The standard's product serial number identification; 3GPP modems answer it with the IMEI.
        const int code = askIdentity(a, "AT+CGSN", "+CGSN", &text);
        if (code == Success)
            AtMapping::copyText(text, szSerialNumber, KORA_SN_SIZE);
        return code;
    });
}

int AtModem::portInfo(int nPortType, DevicePortInfo* pPort)
{
    m_reading.noteUse();
    if (nPortType != kApplicationPort)
        return NotAvailable;
    waitForOpen();
    if (pPort) {
        AtMapping::copyText(m_path, pPort->szPort, KORA_PORT_PATH_SIZE);
        pPort->nPortStatus = m_availability.isAvailable() ? 1 : 0;
    }
    return Success;
}

int AtModem::deviceName(char* szDeviceName)
{
    return answer([&](Asking& a) {
        QByteArray text;
        const int code = askIdentity(a, "AT+CGMM", "+CGMM", &text);
        if (code == Success)
            AtMapping::copyText(text, szDeviceName, KORA_DEVICE_NAME_SIZE);
        return code;
    });
}

int AtModem::esn(EsnInfo* pEsn)
{
    return answer([&](Asking& a) {
        QByteArray esnText;
        QByteArray meidText;
        const int code = esnReply(a, &esnText, &meidText);
        if (code == Success && pEsn) {
            AtMapping::copyText(esnText, pEsn->szEsn, KORA_ESN_TEXT_SIZE);
            AtMapping::copyText(meidText, pEsn->szMeid, KORA_ESN_TEXT_SIZE);
        }
        return code;
    });
}

// ---- network service ----

int AtModem::csRegState(RegStateInfo* pState)
{
    return answer([&](Asking& a) {
        AtRegistration registration;
        const int code = this->registration(a, "AT+CREG?", "+CREG", &registration);
        if (code == Success)
            fillRegState(registration, pState);
        return code;
    });
}

int AtModem::psRegState(RegStateInfo* pState)
{
    return answer([&](Asking& a) {
        AtRegistration registration;
        const int code = psRegistration(a, &registration);
        if (code == Success)
            fillRegState(registration, pState);
        return code;
    });
}

int AtModem::reportModeNow(const QByteArray& command, const QByteArray& prefix) const
{
    AtReply reply;
    AtRegistration registration;
    if (knownGone() || !m_reading.find(command, &reply) || !reply.ok()
        || !AtReplyParser::registration(reply.lines, prefix, &registration))
        return -1;
    return registration.mode;
}

bool AtModem::switchRefused(const QByteArray& command, AtReply* reply) const
{
    AtReply answer;
    if (knownGone() || !m_reading.find(command, &answer) || !answer.answered() || answer.ok())
        return false;
    if (reply)
        *reply = answer;
    return true;
}

int AtModem::setCsRegReport(int nMode)
{
    // The reading switched already (it does, for the location fields): nothing to wait for. Where the
    // modem refused that switch, its answer is known as well: the dialog asks for the switch on every
    // read of its page, and asking the modem again would keep the dialog waiting on the port each time.
    if (reportModeNow("AT+CREG?", "+CREG") == nMode)
        return Success;
    AtReply refused;
    if (switchRefused("AT+CREG=" + QByteArray::number(nMode), &refused))
        return failure(refused);
    QList<AtReply> replies;
    if (request({"AT+CREG=" + QByteArray::number(nMode), "AT+CREG?"}, &replies) != Success)
        return NoAnswer;
    return replies.first().ok() ? Success : failure(replies.first());
}

int AtModem::setPsRegReport(int nMode)
{
    // Each of the two in the mode already, or its switch refused; the answer is the one the switch gives.
    const QByteArray mode = QByteArray::number(nMode);
    const bool gprsIn = reportModeNow("AT+CGREG?", "+CGREG") == nMode;
    const bool epsIn = reportModeNow("AT+CEREG?", "+CEREG") == nMode;
    AtReply refused;
    if ((gprsIn || switchRefused("AT+CGREG=" + mode, &refused)) && (epsIn || switchRefused("AT+CEREG=" + mode)))
        return gprsIn || epsIn ? Success : failure(refused);
    QList<AtReply> replies;
    if (request({"AT+CGREG=" + QByteArray::number(nMode), "AT+CEREG=" + QByteArray::number(nMode), "AT+CGREG?",
                 "AT+CEREG?"},
                &replies)
        != Success)
        return NoAnswer;
    return replies.at(0).ok() || replies.at(1).ok() ? Success : failure(replies.at(0));
}

int AtModem::psState(int* pState)
{
    return answer([&](Asking& a) {
        int state = 0;
        const int code = attachState(a, &state);
        if (code == Success && pState)
            *pState = state;
        return code;
    });
}

int AtModem::currentPlmn(int* pMode, PlmnInfo* pPlmn)
{
    return answer([&](Asking& a) {
        AtOperator op;
        const int code = operatorReply(a, &op);
        if (code != Success)
            return code;
        if (pMode)
            *pMode = op.mode;
        if (!pPlmn)
            return int(Success);
        if (op.format == 0)
            AtMapping::copyText(decode(op.name).toUtf8(), pPlmn->szLongName, int(sizeof pPlmn->szLongName));
        else if (op.format == 1)
            AtMapping::copyText(decode(op.name).toUtf8(), pPlmn->szShortName, int(sizeof pPlmn->szShortName));
        else if (op.format == 2)
            AtMapping::copyText(op.name, pPlmn->szNumeric, int(sizeof pPlmn->szNumeric));
        if (op.accessTechnology >= 0)
            pPlmn->ucRAT = AtMapping::ratByte(op.accessTechnology);
        return int(Success);
    });
}

int AtModem::rowRssi(RowRssiInfo* pRssi)
{
    return answer([&](Asking& a) {
        AtSignal level;
        const int code = signal(a, &level);
        if (code != Success)
            return code;
        // 99: no level known, so no row of this call has a value to show.
        if (level.rssi == 99)
            return int(NotKnown);
        if (pRssi) {
            pRssi->sRSSI = short(level.rssi);
            pRssi->sQuality = short(level.ber);
        }
        return int(Success);
    });
}

int AtModem::signalQuality(SignalQualityInfo* pQuality)
{
    return answer([&](Asking& a) {
        AtExtendedSignal level;
        const int code = extendedSignal(a, &level);
        if (code != Success)
            return code;
        short rscp = 0;
        short ecno = 0;
        // Both or neither: a value the modem does not know must not show as a number.
        if (!AtMapping::rscpDbm(level.rscp, &rscp) || !AtMapping::ecnoDb(level.ecno, &ecno))
            return int(NotKnown);
        if (pQuality) {
            pQuality->sRSCP = rscp;
            pQuality->sEcIo = ecno;
        }
        return int(Success);
    });
}

int AtModem::lteSignalQuality(LteSignalQualityInfo* pQuality)
{
    return answer([&](Asking& a) {
        AtExtendedSignal level;
        const int code = extendedSignal(a, &level);
        if (code != Success)
            return code;
        short rsrp = 0;
        short rsrq = 0;
        if (!AtMapping::rsrpDbm(level.rsrp, &rsrp) || !AtMapping::rsrqDb(level.rsrq, &rsrq))
            return int(NotKnown);
        if (pQuality) {
            pQuality->sRSRP = rsrp;
            pQuality->sRSRQ = rsrq;
        }
        return int(Success);
    });
}

int AtModem::ipAddress(char* szBuffer, int nSize)
{
    return answer([&](Asking& a) {
        QList<QByteArray> found;
        const int code = addresses(a, &found);
        if (code == Success)
            AtMapping::copyText(joined(found), szBuffer, nSize);
        return code;
    });
}

int AtModem::dns(char* szBuffer, int nSize)
{
    return answer([&](Asking& a) {
        QList<QByteArray> servers;
        const int code = dnsServers(a, &servers);
        if (code == Success)
            AtMapping::copyText(joined(servers), szBuffer, nSize);
        return code;
    });
}

int AtModem::activeApn(QByteArray* apn)
{
    return answer([&](Asking& a) {
        AtContext context;
        const int code = activeContext(a, &context);
        if (code != Success)
            return code;
        if (context.apn.isEmpty())
            return int(NotKnown);
        *apn = context.apn;
        return int(Success);
    });
}

int AtModem::efFile(int nFile, char* szBuffer)
{
    if (nFile != kIccidFile)
        return NotAvailable;
    return answer([&](Asking& a) {
        QByteArray text;
        const int code = iccid(a, &text);
        if (code == Success)
            AtMapping::copyText(text, szBuffer, KORA_EF_FILE_SIZE);
        return code;
    });
}

// ---- messages and phonebook ----

int AtModem::smsCentre(int* pValue, unsigned short* szNumber)
{
    return answer([&](Asking& a) {
        QByteArray address;
        int type = -1;
        const int code = serviceCentre(a, &address, &type);
        if (code != Success)
            return code;
        if (pValue && type >= 0)
            *pValue = type;
        AtMapping::copyUtf16(decode(address), szNumber, KORA_SMSC_SIZE / 2);
        return int(Success);
    });
}

int AtModem::messageCount(int* pCount, int nStorage)
{
    return answer([&](Asking& a) {
        AtStorage storage;
        const int code = messageStorage(a, nStorage, &storage);
        if (code == Success && pCount)
            *pCount = storage.used;
        return code;
    });
}

int AtModem::messageInfo(int* pInfo1, int* pInfo2, int nStorage)
{
    return answer([&](Asking& a) {
        AtStorage storage;
        const int code = messageStorage(a, nStorage, &storage);
        if (code != Success)
            return code;
        if (pInfo1)
            *pInfo1 = storage.total;
        if (pInfo2)
            *pInfo2 = storage.used;
        return int(Success);
    });
}

int AtModem::phonebookAbility(int* pUsed, int* pTotal)
{
    return answer([&](Asking& a) {
        AtStorage storage;
        const int code = phonebookStorage(a, "SM", &storage);
        if (code != Success)
            return code;
        if (pUsed)
            *pUsed = storage.used;
        if (pTotal)
            *pTotal = storage.total;
        return int(Success);
    });
}

int AtModem::phonebookSize(int nPhonebook, int* pSize)
{
    return answer([&](Asking& a) {
        AtStorage storage;
        const int code = phonebookStorage(a, phonebookMemory(nPhonebook), &storage);
        if (code == Success && pSize)
            *pSize = storage.used;
        return code;
    });
}

int AtModem::phonebookCapacity(int nPhonebook, int* pCapacity)
{
    return answer([&](Asking& a) {
        AtStorage storage;
        const int code = phonebookStorage(a, phonebookMemory(nPhonebook), &storage);
        if (code == Success && pCapacity)
            *pCapacity = storage.total;
        return code;
    });
}

// ---- radio values beyond the host library's ----

namespace
{

bool isNrAct(int act)
{
    return act == KORA_ACT_NR_5GCN || act == KORA_ACT_NGRAN;
}

bool isLteAct(int act)
{
    return act == KORA_ACT_EUTRAN || act == 9 /* E-UTRAN NB-S1 */ || act == KORA_ACT_EUTRAN_5GCN
           || act == KORA_ACT_EUTRA_NR;
}

// +COPS: 0,0,"Nordwelle Mobil",13 - 27.007 numbers the access technologies 0 to 13.
bool knownAct(const AtOperator& op)
{
    return op.accessTechnology >= 0 && op.accessTechnology <= KORA_ACT_EUTRA_NR;
}

void nameCell(RadioCellInfo* cell, const AtRegistration& registration)
{
    AtMapping::copyText(registration.cell, cell->szCellID, KORA_REG_TEXT_SIZE);
    AtMapping::copyText(registration.area, cell->szTAC, KORA_REG_TEXT_SIZE);
}

void setNrLevels(RadioCellInfo* cell, const AtExtendedSignal& level)
{
    int tenths = 0;
    if (AtMapping::ssRsrpTenths(level.ssRsrp, &tenths))
        cell->nRsrp = tenths;
    if (AtMapping::ssRsrqTenths(level.ssRsrq, &tenths))
        cell->nRsrq = tenths;
    if (AtMapping::ssSinrTenths(level.ssSinr, &tenths))
        cell->nSinr = tenths;
}

} // namespace

int AtModem::accessTechnology(int* pAcT)
{
    return answer([&](Asking& a) {
        AtOperator op;
        const int code = operatorReply(a, &op);
        if (code != Success)
            return code;
        if (!knownAct(op))
            return int(NotKnown);
        if (pAcT)
            *pAcT = op.accessTechnology;
        return int(Success);
    });
}

int AtModem::radioSignal(RadioSignalInfo* pSignal)
{
    return answer([&](Asking& a) {
        AtExtendedSignal level;
        const int code = extendedSignal(a, &level);
        if (code != Success)
            return code;
        // 27.007 has no LTE SINR: the NR fields alone.
        RadioCellInfo nr;
        nr.nRsrp = nr.nRsrq = nr.nSinr = KORA_NO_VALUE;
        setNrLevels(&nr, level);
        if (nr.nRsrp == KORA_NO_VALUE && nr.nRsrq == KORA_NO_VALUE && nr.nSinr == KORA_NO_VALUE)
            return int(NotKnown);
        if (pSignal) {
            if (nr.nRsrp != KORA_NO_VALUE)
                pSignal->nNrRsrp = nr.nRsrp;
            if (nr.nRsrq != KORA_NO_VALUE)
                pSignal->nNrRsrq = nr.nRsrq;
            if (nr.nSinr != KORA_NO_VALUE)
                pSignal->nNrSinr = nr.nSinr;
        }
        return int(Success);
    });
}

int AtModem::radioCells(RadioCellList* pList)
{
    return answer([&](Asking& a) {
        AtOperator op;
        const int code = operatorReply(a, &op);
        if (code != Success)
            return code;
        if (!knownAct(op))
            return int(NotKnown);
        const int act = op.accessTechnology;
        // The serving cell of the technology in use, named by its registration report; 27.007 lists no
        // neighbours and gives no band, channel or PCI. With E-UTRA-NR dual connectivity the NR carrier
        // has no report of its own: it is there, with the NR levels, but unnamed.
        AtRegistration registration;
        const bool named =
            isNrAct(act) ? this->registration(a, "AT+C5GREG?", "+C5GREG", &registration) == Success
            : isLteAct(act) ? this->registration(a, "AT+CEREG?", "+CEREG", &registration) == Success
                            : this->registration(a, "AT+CREG?", "+CREG", &registration) == Success;
        AtExtendedSignal level;
        const bool levels = extendedSignal(a, &level) == Success;
        if (!pList)
            return int(Success);
        RadioCellInfo& primary = pList->cells[0];
        primary.nRole = KORA_CELL_PRIMARY;
        primary.nAcT = act == KORA_ACT_EUTRA_NR ? KORA_ACT_EUTRAN : act;
        if (named && isRegistered(registration))
            nameCell(&primary, registration);
        short whole = 0;
        if (levels && isLteAct(act) && AtMapping::rsrpDbm(level.rsrp, &whole))
            primary.nRsrp = whole * 10;
        if (levels && isLteAct(act) && AtMapping::rsrqDb(level.rsrq, &whole))
            primary.nRsrq = whole * 10;
        pList->nCount = 1;
        pList->nNeighboursListed = 0;
        RadioCellInfo* nr = isNrAct(act) ? &primary : nullptr;
        if (act == KORA_ACT_EUTRA_NR) {
            nr = &pList->cells[1];
            nr->nRole = KORA_CELL_SECONDARY;
            nr->nAcT = KORA_ACT_NR_5GCN;
            pList->nCount = 2;
        }
        if (nr && levels)
            setNrLevels(nr, level);
        return int(Success);
    });
}
