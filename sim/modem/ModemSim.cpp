// The pseudo-terminal modem of the AT tests. One thread reads commands from the master side and writes
// each reply when it is due; replies leave in the order their commands came, as on a real modem, so a
// late reply delays the ones behind it.
#include "ModemSim.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// One row of the table errorLine() searches when error mode 2 asks for words instead of a number.
struct ErrorText
{
    int code;
    const char* text;
};

// A code missing from this table is still reported in mode 2, but by its number.
const ErrorText kErrorTexts[] = {
    {3, "operation not allowed"}, {4, "operation not supported"}, {10, "SIM not inserted"}, {14, "SIM busy"},
    {22, "not found"},           {100, "unknown"},
};

// The form under which scripted replies and the one-shot hooks are stored and looked up, so
// "at+csq " and "AT+CSQ" meet in one entry. Quoted arguments are upper-cased too; spaces inside
// the command stay.
QByteArray key(const QByteArray& command)
{
    return command.trimmed().toUpper();
}

// The commands of one command line, each as a line of its own would send it: "ATE0V1+CMEE=1;+CSCS?"
// gives ATE0, ATV1, AT+CMEE=1 and AT+CSCS?. Basic commands are a letter (or & and a letter) and digits;
// an extended one runs to the next ';' outside quotes.
QList<QByteArray> commandsOf(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    // Noise or a line without the AT prefix is kept whole as one entry, so it is still recorded
    // and answered.
    if (!key(trimmed).startsWith("AT"))
        return {trimmed};
    QList<QByteArray> commands;
    int at = 2;
    while (at < trimmed.size()) {
        const char first = trimmed.at(at);
        int end = at;
        if (first == '+' || first == '^') {
            bool quoted = false;
            while (end < trimmed.size() && (quoted || trimmed.at(end) != ';')) {
                // Each quote flips the state, so the ';' in +X="a;b" does not end the command.
                quoted = trimmed.at(end) == '"' ? !quoted : quoted;
                ++end;
            }
            commands.append("AT" + trimmed.mid(at, end - at));
            // Steps over the ';' as well. At the end of the line this lands one past the size,
            // which the loop condition allows for.
            at = end + 1;
            continue;
        }
        if (first == ';') {
            at = end + 1;
            continue;
        }
        // In "ATE0V1" the E is at 2, the digit moves end to 4 and ATE0 is cut; the next turn
        // starts at V. At least one character is consumed each time, so the loop ends whatever the
        // input is.
        end = at + (first == '&' ? 2 : 1);
        while (end < trimmed.size() && std::isdigit(static_cast<unsigned char>(trimmed.at(end))))
            ++end;
        commands.append("AT" + trimmed.mid(at, end - at));
        at = end;
    }
    // A bare "AT" has nothing behind the prefix and stands for itself, which keeps the result from
    // being empty.
    return commands.isEmpty() ? QList<QByteArray>{trimmed} : commands;
}

// The quoted or plain arguments after "=": AT+CPMS="ME","SM" gives ME and SM.
QList<QByteArray> arguments(const QByteArray& command)
{
    QList<QByteArray> values;
    const int equals = command.indexOf('=');
    if (equals < 0)
        return values;
    // Empty parts are kept, so positions hold: "=3,2" has its format at index 1. Values come back
    // upper-cased, and the store names they are compared with must therefore be upper case in the
    // script.
    for (QByteArray part : command.mid(equals + 1).split(',')) {
        part = part.trimmed();
        if (part.startsWith('"') && part.endsWith('"') && part.size() >= 2)
            part = part.mid(1, part.size() - 2);
        values.append(part.toUpper());
    }
    return values;
}

// Adds the flag to those already set. readCommands() reads until nothing is left, and on a
// blocking descriptor that last read would hold up the modem's thread.
bool setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

ModemSim::ModemSim() = default;

// The thread uses this object's members and must be joined before they go; destroying a
// std::thread that is still joinable would also end the program.
ModemSim::~ModemSim()
{
    hangUp();
}

// Opens the pseudo-terminal and starts the modem's thread on it. On failure the error text is
// built before closeAll(), since closing may change errno, and no thread is running.
bool ModemSim::start(QString* error)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {0};
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0
        || ::ptsname_r(m_master, name, sizeof name) != 0) {
        *error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        closeAll();
        return false;
    }
    m_portPath = QByteArray(name);
    // Opened just long enough to set the line up; O_NOCTTY keeps it from becoming the process's
    // controlling terminal.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings;
    int wake[2] = {-1, -1};
    // The pipe is made last in this chain, so when an earlier step fails there are no wake
    // descriptors outside the members for closeAll() to miss.
    if (m_slave < 0 || ::tcgetattr(m_slave, &settings) != 0 || !setNonBlocking(m_master)
        || ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = QStringLiteral("cannot set up %1: %2").arg(QString::fromLocal8Bit(name),
                                                            QString::fromLocal8Bit(std::strerror(errno)));
        closeAll();
        return false;
    }
    // No echo by the line discipline before the library puts the port into raw mode itself.
    ::cfmakeraw(&settings);
    ::tcsetattr(m_slave, TCSANOW, &settings);
    // The modem's own end is the master alone: an open slave here would look like another program
    // holding the port.
    ::close(m_slave);
    // Marks it closed, so that closeAll() does not close a number that may since belong to another
    // file.
    m_slave = -1;
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    // The thread reads the descriptors and this time without the mutex in places, so all of them
    // are set before it starts.
    m_lastDue = Clock::now();
    m_thread = std::thread(&ModemSim::run, this);
    return true;
}

// The same modem behind a Unix socket. m_master stays unset until a client connects, and m_listen
// being open is what tells the other methods that they are dealing with a socket.
bool ModemSim::startUnix(const QByteArray& socketPath, QString* error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // ">=" leaves room for the terminating zero, which the zeroed address already holds behind the
    // copied path. An empty path ends here too.
    if (socketPath.isEmpty() || size_t(socketPath.size()) >= sizeof address.sun_path) {
        *error = QStringLiteral("socket path too long: %1").arg(QString::fromLocal8Bit(socketPath));
        return false;
    }
    // The unlink that follows is needed because bind() refuses a path that already exists, such as
    // a socket file left by an earlier run.
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ::unlink(socketPath.constData());
    m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int wake[2] = {-1, -1};
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listen, 4) != 0 || ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(QString::fromLocal8Bit(socketPath),
                                                               QString::fromLocal8Bit(std::strerror(errno)));
        closeAll();
        return false;
    }
    m_portPath = socketPath;
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    m_lastDue = Clock::now();
    m_thread = std::thread(&ModemSim::run, this);
    return true;
}

// Runs on the modem's thread. The newest client wins: the one before it is dropped, but only once
// the accept has succeeded, so a failed accept leaves the current connection alone.
void ModemSim::acceptClient()
{
    const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0)
        return;
    dropClient();
    m_master = client;
}

// m_master and m_input belong to the modem's thread while it runs and are changed without the
// lock; the reply queue is shared with the callers and needs it. Emptying the queue may be what
// waitForQuiet() waits for, hence the notification.
void ModemSim::dropClient()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    // What was said to the last client is not for the next one; the modem state stays.
    m_input.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outgoing.clear();
    m_quiet.notify_all();
}

QByteArray ModemSim::portPath() const
{
    return m_portPath;
}

// For use while no modem thread is running: on a failed start or after the join in hangUp(). Each
// descriptor becomes -1, so a second call closes nothing.
void ModemSim::closeAll()
{
    // Only a socket path is a file of the simulator's own; for a pseudo-terminal m_portPath names
    // a system device and is left alone.
    if (m_listen >= 0 && !m_portPath.isEmpty())
        ::unlink(m_portPath.constData());
    for (int* fd : {&m_master, &m_slave, &m_listen, &m_wakeRead, &m_wakeWrite}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// Stop flag, wake byte, join, close, in that order: the thread may be in poll() without a time
// limit, and closing first would pull the descriptors from under it. It can be called again, as
// the destructor does after an explicit hang-up.
void ModemSim::hangUp()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    if (m_wakeWrite >= 0 && ::write(m_wakeWrite, "x", 1) < 0) {
        // The thread also wakes at its next due reply; nothing else to do.
    }
    if (m_thread.joinable())
        m_thread.join();
    closeAll();
    // m_stop counts as quiet, so a caller still in waitForQuiet() returns now instead of at its
    // timeout.
    m_quiet.notify_all();
}

// ---- script and hooks ----

bool ModemSim::loadScript(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": cannot be read");
        return false;
    }
    QJsonParseError parseError;
    // After a parse error this is an empty object; the check below returns before any of it is
    // used.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        *error = path + QStringLiteral(": ") + parseError.errorString();
        return false;
    }
    // Taken once the file has parsed, so an unreadable or malformed script leaves the modem as it
    // was.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_charset = root.value(QLatin1String("charset")).toString(QStringLiteral("IRA")).toLatin1();
    m_echo = root.value(QLatin1String("echo")).toBool(true);
    m_combined = root.value(QLatin1String("combined")).toBool(true);
    m_latencyMs = root.value(QLatin1String("latency_ms")).toInt(0);
    m_refuseCmee = root.value(QLatin1String("refuse_cmee")).toBool(false);
    const QJsonObject registrations = root.value(QLatin1String("registration")).toObject();
    for (auto it = registrations.begin(); it != registrations.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        Registration registration;
        registration.mode = entry.value(QLatin1String("mode")).toInt(0);
        registration.state = entry.value(QLatin1String("state")).toInt(0);
        registration.area = entry.value(QLatin1String("area")).toString().toLatin1();
        registration.cell = entry.value(QLatin1String("cell")).toString().toLatin1();
        // -1 stands for "not given", and the answer then leaves the field out.
        registration.accessTechnology = entry.value(QLatin1String("act")).toInt(-1);
        // The key is the command without AT, in upper case, such as "+CREG": answerRegistration()
        // puts "AT" before it and compares it with the upper-cased command.
        m_registrations.insert(it.key().toLatin1(), registration);
    }
    // Shared by phonebooks and messages. Both objects also hold "current", which is a string or an
    // array and not a store, so entries that are not objects are skipped.
    auto readStores = [](const QJsonObject& object, QMap<QByteArray, Storage>* stores) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isObject())
                continue;
            const QJsonObject entry = it.value().toObject();
            stores->insert(it.key().toLatin1(), Storage{entry.value(QLatin1String("used")).toInt(),
                                                        entry.value(QLatin1String("total")).toInt()});
        }
    };
    const QJsonObject phonebooks = root.value(QLatin1String("phonebooks")).toObject();
    readStores(phonebooks, &m_phonebooks);
    m_phonebook = phonebooks.value(QLatin1String("current")).toString(QStringLiteral("SM")).toLatin1();
    const QJsonObject messages = root.value(QLatin1String("messages")).toObject();
    readStores(messages, &m_messageStores);
    const QJsonArray current = messages.value(QLatin1String("current")).toArray();
    // A shorter list leaves the remaining memories at their earlier values; entries past the third
    // are ignored.
    for (int i = 0; i < current.size() && i < 3; ++i)
        m_messageMemories[i] = current.at(i).toString().toLatin1();
    const QJsonObject op = root.value(QLatin1String("operator")).toObject();
    // The position is the format number of AT+COPS=3,n: 0 long, 1 short, 2 numeric. Formats the
    // script does not name stay out of the map and are refused later.
    const char* formats[] = {"long", "short", "numeric"};
    for (int format = 0; format < 3; ++format) {
        if (op.contains(QLatin1String(formats[format])))
            m_operatorNames.insert(format, op.value(QLatin1String(formats[format])).toString().toUtf8());
    }
    m_operatorAct = op.value(QLatin1String("act")).toInt(-1);
    const QJsonObject replies = root.value(QLatin1String("replies")).toObject();
    for (auto it = replies.begin(); it != replies.end(); ++it) {
        QList<QByteArray> lines;
        for (const QJsonValue& line : it.value().toArray())
            lines.append(line.toString().toUtf8());
        // Stored under the normalised key, so the script may write its commands in either case.
        m_replies.insert(key(it.key().toUtf8()), lines);
    }
    return true;
}

// The last line is taken as the final result and those before it as information, for example
// "+CSQ: 20,99" and "OK". An empty list is answered as a plain OK. Replies already queued do not
// change.
void ModemSim::setReply(const QByteArray& command, const QList<QByteArray>& lines)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies.insert(key(command), lines);
}

// Applies to commands handled from now on; queued replies keep the time they were given.
void ModemSim::setLatencyMs(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_latencyMs = ms;
}

// Works once, for the next time the command is carried out. The line is placed behind the first
// information line, or before the result when the answer has no other line.
void ModemSim::injectUrcInside(const QByteArray& command, const QByteArray& urc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_urcInside.insert(key(command), urc);
}

// For the next so many lines that hold this command, the modem records the line but neither
// carries it out nor answers. With echo on, the echo is still sent.
void ModemSim::dropReply(const QByteArray& command, int times)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_drop.insert(key(command), times);
}

// Works once and is added to the latency. Replies behind this one are pushed back by the same
// amount.
void ModemSim::delayReply(const QByteArray& command, int delayMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delay.insert(key(command), delayMs);
}

// Replaces the next answer to this command with error 14, worded for the error mode in force.
void ModemSim::busyOnce(const QByteArray& command)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_busy.insert(key(command), true);
}

// While on, AT+CMEE in its query and set forms gets a plain ERROR and the mode stays as it is. A
// scripted reply for the command still comes first.
void ModemSim::setRefuseCmee(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_refuseCmee = on;
}

// Works once: an extra OK that belongs to no command follows the reply by gapMs. A gap of 0 still
// sends it.
void ModemSim::strayResultAfter(const QByteArray& command, int gapMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strayGap.insert(key(command), gapMs);
}

void ModemSim::setByteByByte(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_byteByByte = on;
}

void ModemSim::setFraming(const QByteArray& before, const QByteArray& after)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_before = before;
    m_after = after;
}

void ModemSim::setNulBetweenLines(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nul = on;
}

// Commands are still recorded but not carried out, and not even echoed. Replies queued before the
// call still go out.
void ModemSim::setSilent(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = on;
}

void ModemSim::sendRaw(const QByteArray& bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Put at the front and due at once, so it passes replies that are still waiting. The bytes
        // are sent as given, without frame(), so line ends are the caller's to supply.
        m_outgoing.prepend(Outgoing{Clock::now(), bytes});
    }
    if (m_wakeWrite >= 0 && ::write(m_wakeWrite, "x", 1) < 0) {
        // A full wake pipe already wakes the thread.
    }
}

QList<QByteArray> ModemSim::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

// Looks inside combined lines: "ATE0V1" counts once for ATE0 and once for ATV1. Lines left
// unanswered count as well, since they are recorded before that is decided.
int ModemSim::receivedCount(const QByteArray& command) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int count = 0;
    for (const QByteArray& line : m_received) {
        for (const QByteArray& one : commandsOf(line))
            count += key(one) == key(command) ? 1 : 0;
    }
    return count;
}

QList<QByteArray> ModemSim::receivedCommands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QList<QByteArray> commands;
    for (const QByteArray& line : m_received)
        commands += commandsOf(line);
    return commands;
}

// When off, a line of two or more commands gets a single ERROR and none of them is carried out.
void ModemSim::setCombinedLines(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_combined = on;
}

// When on, the rest of a combined line is ignored without an error; the reply is that of its first
// command alone.
void ModemSim::setFirstCommandOnly(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_firstCommandOnly = on;
}

void ModemSim::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

// False means the time ran out with replies still queued. An empty queue returns true at once, and
// a command the modem has not read yet is not counted.
bool ModemSim::waitForQuiet(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_quiet.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_outgoing.isEmpty() || m_stop; });
}

bool ModemSim::echo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_echo;
}

int ModemSim::cmeeMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cmee;
}

// The prefix is the script's own key, such as "+CREG", without AT.
int ModemSim::reportMode(const QByteArray& prefix) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_registrations.value(prefix).mode;
}

QByteArray ModemSim::phonebookMemory() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_phonebook;
}

QList<QByteArray> ModemSim::messageMemories() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messageMemories;
}

// ---- the modem's side ----

void ModemSim::run()
{
    for (;;) {
        // With nothing queued, poll() waits until a command, a client or a wake byte comes.
        int timeout = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop)
                return;
            if (!m_outgoing.isEmpty()) {
                const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_outgoing.first().due - Clock::now());
                // The cast cuts off fractions: 4.7 ms left would become 4, and the loop would wake
                // early and spin until the reply is due. One more makes it 5. An overdue reply
                // gives 0, so poll() does not wait.
                timeout = wait.count() < 0 ? 0 : int(wait.count()) + 1;
            }
        }
        // A negative descriptor (no socket, no client yet) is ignored by poll.
        pollfd fds[3] = {{m_master, POLLIN, 0}, {m_wakeRead, POLLIN, 0}, {m_listen, POLLIN, 0}};
        ::poll(fds, 3, timeout);
        if (fds[2].revents & POLLIN)
            acceptClient();
        if (fds[1].revents & POLLIN) {
            char drain[64];
            // Wake bytes left in the pipe would make every later poll() return at once. The pipe
            // is non-blocking, so this loop ends when it is empty.
            while (::read(m_wakeRead, drain, sizeof drain) > 0) {
            }
        }
        // On a socket a hang-up means the client has gone, and reading is how that is noticed. On
        // a pseudo-terminal it lasts as long as no program holds the port, and poll() would report
        // it without waiting, hence the short sleep below.
        if ((fds[0].revents & POLLIN) || (m_listen >= 0 && (fds[0].revents & POLLHUP)))
            readCommands();
        else if (fds[0].revents & POLLHUP)
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // nobody has the port open yet
        writeDue();
    }
}

// Gathers what has arrived, then handles each complete command. A command cut off in the middle
// stays in m_input until its carriage return comes with a later read.
void ModemSim::readCommands()
{
    char chunk[512];
    for (;;) {
        const ssize_t count = m_master >= 0 ? ::read(m_master, chunk, sizeof chunk) : -1;
        // End of file is taken as a departure on a socket only. A pseudo-terminal without a reader
        // just ends the loop, and the input gathered so far is kept.
        if (count == 0 && m_listen >= 0) {
            dropClient(); // the client closed the socket
            return;
        }
        if (count <= 0)
            break;
        m_input.append(chunk, int(count));
    }
    for (;;) {
        const int end = m_input.indexOf('\r');
        if (end < 0)
            break;
        // A line feed sent after the previous return would otherwise start this command:
        // "AT\r\nATE0\r" gives AT and ATE0.
        const QByteArray command = m_input.left(end).replace('\n', "").trimmed();
        m_input.remove(0, end + 1);
        if (!command.isEmpty())
            handle(command);
    }
}

// Due replies are taken out under the lock but written without it, because a write may wait for
// the reader and callers must still be able to reach the modem meanwhile.
void ModemSim::writeDue()
{
    QList<QByteArray> due;
    bool byteByByte = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Clock::time_point now = Clock::now();
        // Stops at the first reply that is not due, so none behind it can overtake it.
        while (!m_outgoing.isEmpty() && m_outgoing.first().due <= now)
            due.append(m_outgoing.takeFirst().bytes);
        byteByByte = m_byteByByte;
    }
    for (const QByteArray& bytes : due) {
        if (!byteByByte) {
            writeBytes(bytes);
            continue;
        }
        for (const char byte : bytes) {
            writeBytes(QByteArray(1, byte));
            // The pause lets the reader see a reply in pieces instead of in one read.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_outgoing.isEmpty())
        m_quiet.notify_all();
}

// Keeps going after a partial write or an interrupted call. A full line is given one second to
// drain; after that, or on another error, the rest of these bytes is dropped.
void ModemSim::writeBytes(const QByteArray& bytes)
{
    int done = 0;
    if (m_master < 0)
        return; // no client on the socket: nobody hears it
    while (done < bytes.size()) {
        // A client that closed its socket must not end the simulator with SIGPIPE.
        const ssize_t written = m_listen >= 0
                                    ? ::send(m_master, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL)
                                    : ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0) {
            done += int(written);
        } else if (written < 0 && errno == EAGAIN) {
            pollfd waiting{m_master, POLLOUT, 0};
            if (::poll(&waiting, 1, 1000) <= 0)
                return; // nobody reads: the bytes are lost, as on a real line
        } else if (!(written < 0 && errno == EINTR)) {
            return;
        }
    }
}

// Holds the mutex from start to end, so answer() and the methods it calls read and change the
// modem's state without locking. They must not call the public methods that lock: the mutex is not
// recursive, and the thread would block on itself.
void ModemSim::handle(const QByteArray& command)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.append(command);
    if (m_silent)
        return;
    // Decided before the command is carried out, so ATE0 is itself still echoed and ATE1 is not.
    QByteArray bytes = m_echo ? command + '\r' : QByteArray();
    int delay = 0;
    // -1 means no stray result, because 0 is a valid gap.
    int strayGap = -1;
    const QList<QByteArray> all = commandsOf(command);
    const QList<QByteArray> commands = m_firstCommandOnly ? all.mid(0, 1) : all;
    bool dropped = false;
    for (const QByteArray& one : commands) {
        // One command marked for dropping silences the whole line. The loop goes on, so each
        // marked command in it uses up one of its times.
        if (m_drop.value(key(one)) > 0) {
            m_drop[key(one)] -= 1;
            dropped = true;
        }
    }
    if (!dropped && commands.size() > 1 && !m_combined) {
        bytes += frame({QByteArrayLiteral("ERROR")});
    } else if (!dropped) {
        // Each command in turn; the first that fails ends the line with its error.
        QList<QByteArray> lines;
        for (const QByteArray& one : commands) {
            const QByteArray upper = key(one);
            QList<QByteArray> own = answer(one);
            // take() removes the entry as it reads it, which is what makes the hooks below work
            // once.
            if (m_busy.take(upper))
                own = withErrorMode({QByteArrayLiteral("+CME ERROR: 14")});
            // {"+CREG: 0,1", "OK"} gets the line at index 1, a lone {"OK"} at index 0. Either way
            // the result stays last, as the next step needs.
            if (m_urcInside.contains(upper))
                own.insert(own.size() > 1 ? 1 : 0, m_urcInside.take(upper));
            delay += m_delay.take(upper);
            if (m_strayGap.contains(upper))
                strayGap = m_strayGap.take(upper);
            const QByteArray final = own.isEmpty() ? QByteArray("OK") : own.takeLast();
            lines += own;
            if (final != "OK") {
                lines.append(final);
                // The commands behind the failed one are not carried out and leave the modem's
                // state alone.
                break;
            }
            // A combined line ends with one OK, so those in between are left out. Comparing
            // addresses instead of text keeps this right when the same command stands in the line
            // twice.
            if (&one == &commands.last())
                lines.append(final);
        }
        bytes += frame(lines);
    }
    // A dropped line with echo off leaves nothing to send and takes no time from the replies
    // behind it.
    if (bytes.isEmpty())
        return;
    // The modem starts on a command once the one before is answered, and takes its latency over each.
    const Clock::time_point start = std::max(Clock::now(), m_lastDue);
    // With 100 ms latency, two lines arriving at 0 are due at 100 and 200. A combined line costs
    // the latency once, however many commands it holds, plus the delays set for them.
    const Clock::time_point due = start + std::chrono::milliseconds(m_latencyMs + delay);
    m_lastDue = due;
    m_outgoing.append(Outgoing{due, bytes});
    if (strayGap >= 0) {
        // The next reply starts counting from the stray one. Due at 100 with a gap of 50, the
        // stray OK leaves at 150 and the next reply at 250 or later, which keeps the queue in
        // order of time.
        m_lastDue = due + std::chrono::milliseconds(strayGap);
        m_outgoing.append(Outgoing{m_lastDue, frame({QByteArrayLiteral("OK")})});
    }
}

// An empty list gives no bytes. The zero bytes follow each line's ending, so they come before the
// next line and also after the last one.
QByteArray ModemSim::frame(const QList<QByteArray>& lines) const
{
    QByteArray bytes;
    for (const QByteArray& line : lines) {
        bytes += m_before + line + m_after;
        if (m_nul)
            bytes += QByteArray(2, '\0');
    }
    return bytes;
}

// Words one error for the current mode. Code 14 gives "ERROR" in mode 0, "+CME ERROR: 14" in mode
// 1 and "+CME ERROR: SIM busy" in mode 2.
QByteArray ModemSim::errorLine(int code) const
{
    if (m_cmee == 0)
        return "ERROR";
    if (m_cmee == 2) {
        for (const ErrorText& entry : kErrorTexts) {
            if (entry.code == code)
                return QByteArray("+CME ERROR: ") + entry.text;
        }
    }
    return "+CME ERROR: " + QByteArray::number(code);
}

// Lets scripts and methods write errors by number and have them follow AT+CMEE. Lines whose error
// is already in words, and "+CMS ERROR" lines, pass unchanged.
QList<QByteArray> ModemSim::withErrorMode(const QList<QByteArray>& lines) const
{
    QList<QByteArray> converted;
    for (const QByteArray& line : lines) {
        bool number = false;
        // 12 is the length of "+CME ERROR: "; what follows must be a number as a whole for the
        // line to be converted.
        const int code = line.startsWith("+CME ERROR: ") ? line.mid(12).toInt(&number) : -1;
        converted.append(number ? errorLine(code) : line);
    }
    return converted;
}

QList<QByteArray> ModemSim::answer(const QByteArray& command)
{
    const QByteArray upper = key(command);
    QList<QByteArray> lines;
    // A scripted set command changes no state: with a reply given for AT+CMEE=1, the error mode
    // stays where it was.
    if (m_replies.contains(upper))
        return withErrorMode(m_replies.value(upper)); // the script overrides what the modem would do
    // Each method returns true once it has claimed the command and filled lines, and the ones
    // after it are then not asked.
    if (answerBuiltIn(upper, command, &lines) || answerRegistration(upper, &lines)
        || answerPhonebook(upper, command, &lines) || answerMessages(upper, command, &lines)
        || answerOperator(upper, command, &lines))
        return lines;
    return withErrorMode(m_replies.value(upper, {QByteArrayLiteral("ERROR")}));
}

bool ModemSim::answerBuiltIn(const QByteArray& upper, const QByteArray& command, QList<QByteArray>* lines)
{
    if (upper == "AT" || upper == "ATV1" || upper == "ATV0" || upper == "ATV") {
        *lines = {"OK"};
    } else if (upper == "ATE0" || upper == "ATE1" || upper == "ATE") {
        // ATE without a digit turns the echo off, as ATE0 does.
        m_echo = upper == "ATE1";
        *lines = {"OK"};
    } else if (upper == "ATZ") {
        // Resets echo and error mode alone; character set, chosen memories and registration modes
        // are kept.
        m_echo = true;
        m_cmee = 0;
        *lines = {"OK"};
    } else if (upper.startsWith("AT+CMEE") && m_refuseCmee) {
        *lines = {"ERROR"};
    } else if (upper.startsWith("AT+CMEE=")) {
        const int mode = arguments(command).value(0).toInt();
        // A mode outside 0 to 2 leaves the current one in force.
        m_cmee = mode >= 0 && mode <= 2 ? mode : m_cmee;
        *lines = {"OK"};
    } else if (upper == "AT+CMEE?") {
        *lines = {"+CMEE: " + QByteArray::number(m_cmee), "OK"};
    } else if (upper == "AT+CSCS?") {
        *lines = {"+CSCS: \"" + m_charset + '"', "OK"};
    } else if (upper.startsWith("AT+CSCS=")) {
        m_charset = arguments(command).value(0);
        *lines = {"OK"};
    } else {
        return false;
    }
    return true;
}

// Serves the commands named by the script's registration keys. Others return false and go on to
// the next method.
bool ModemSim::answerRegistration(const QByteArray& upper, QList<QByteArray>* lines)
{
    for (auto it = m_registrations.begin(); it != m_registrations.end(); ++it) {
        const QByteArray command = "AT" + it.key();
        Registration& registration = it.value();
        if (upper == command + '?') {
            QByteArray line = it.key() + ": " + QByteArray::number(registration.mode) + ','
                              + QByteArray::number(registration.state);
            // Area and cell appear from mode 2 up and only when an area is known. Mode 2, state 1,
            // area 1A2B, cell 01C3 and technology 7 give +CREG: 2,1,"1A2B","01C3",7; in mode 0 the
            // same entry gives +CREG: 0,1.
            if (registration.mode >= 2 && !registration.area.isEmpty()) {
                line += ",\"" + registration.area + "\",\"" + registration.cell + '"';
                if (registration.accessTechnology >= 0)
                    line += ',' + QByteArray::number(registration.accessTechnology);
            }
            *lines = {line, "OK"};
            return true;
        }
        // The test form "=?" is not claimed here, so without a scripted reply it ends in ERROR.
        if (upper.startsWith(command + '=') && !upper.endsWith('?')) {
            bool ok = false;
            const int mode = upper.mid(command.size() + 1).toInt(&ok);
            // Text that is not a number or lies outside 0 to 3 gets error 3, and the mode is kept.
            if (ok && mode >= 0 && mode <= 3) {
                registration.mode = mode;
                *lines = {"OK"};
            } else {
                *lines = withErrorMode({"+CME ERROR: 3"});
            }
            return true;
        }
    }
    return false;
}

bool ModemSim::answerPhonebook(const QByteArray& upper, const QByteArray& command, QList<QByteArray>* lines)
{
    // A script without phonebooks makes a modem that does not know these commands, and they end in
    // ERROR.
    if (m_phonebooks.isEmpty())
        return false;
    if (upper == "AT+CPBS?") {
        const Storage storage = m_phonebooks.value(m_phonebook);
        *lines = {"+CPBS: \"" + m_phonebook + "\"," + QByteArray::number(storage.used) + ','
                      + QByteArray::number(storage.total),
                  "OK"};
        return true;
    }
    if (!upper.startsWith("AT+CPBS=") || upper.endsWith('?'))
        return false;
    const QByteArray memory = arguments(command).value(0);
    // Only a memory the script lists can be chosen; a refused one leaves the selection as it was.
    if (m_phonebooks.contains(memory)) {
        m_phonebook = memory;
        *lines = {"OK"};
    } else {
        *lines = withErrorMode({"+CME ERROR: 3"});
    }
    return true;
}

bool ModemSim::answerMessages(const QByteArray& upper, const QByteArray& command, QList<QByteArray>* lines)
{
    if (m_messageStores.isEmpty())
        return false;
    // The query names each memory, as in "SM",3,30, while the answer to a set command has the
    // numbers alone, 3,30.
    auto counts = [&](const QByteArray& memory, bool named) {
        const Storage storage = m_messageStores.value(memory);
        return (named ? '"' + memory + "\"," : QByteArray()) + QByteArray::number(storage.used) + ','
               + QByteArray::number(storage.total);
    };
    if (upper == "AT+CPMS?") {
        *lines = {"+CPMS: " + counts(m_messageMemories[0], true) + ',' + counts(m_messageMemories[1], true) + ','
                      + counts(m_messageMemories[2], true),
                  "OK"};
        return true;
    }
    if (!upper.startsWith("AT+CPMS=") || upper.endsWith('?'))
        return false;
    const QList<QByteArray> memories = arguments(command);
    // All names are checked before any is stored, so one unknown memory leaves the three
    // selections untouched. This error is sent with its number in every error mode.
    for (const QByteArray& memory : memories) {
        if (!m_messageStores.contains(memory)) {
            *lines = {"+CMS ERROR: 302"};
            return true;
        }
    }
    // AT+CPMS="ME" changes the first memory and keeps the other two; names past the third are
    // ignored.
    for (int i = 0; i < memories.size() && i < 3; ++i)
        m_messageMemories[i] = memories.at(i);
    *lines = {"+CPMS: " + counts(m_messageMemories[0], false) + ',' + counts(m_messageMemories[1], false) + ','
                  + counts(m_messageMemories[2], false),
              "OK"};
    return true;
}

bool ModemSim::answerOperator(const QByteArray& upper, const QByteArray& command, QList<QByteArray>* lines)
{
    if (m_operatorNames.isEmpty())
        return false;
    if (upper == "AT+COPS?") {
        // The 0 in front is fixed. With format 2 selected, the name 00101 and technology 7, the
        // line is +COPS: 0,2,"00101",7.
        QByteArray line = "+COPS: 0," + QByteArray::number(m_operatorFormat) + ",\""
                          + m_operatorNames.value(m_operatorFormat) + '"';
        if (m_operatorAct >= 0)
            line += ',' + QByteArray::number(m_operatorAct);
        *lines = {line, "OK"};
        return true;
    }
    // Only the form that chooses the name format is known; other settings, such as AT+COPS=0, are
    // not claimed and get ERROR unless scripted.
    if (!upper.startsWith("AT+COPS=3,"))
        return false;
    const int format = arguments(command).value(1).toInt();
    // A format without a name in the script gets error 4, and the earlier format stays in use.
    if (m_operatorNames.contains(format)) {
        m_operatorFormat = format;
        *lines = {"OK"};
    } else {
        *lines = withErrorMode({"+CME ERROR: 4"});
    }
    return true;
}
