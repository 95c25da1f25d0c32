// The store's thread makes every D-Bus call, each asynchronous with its own deadline, and publishes a
// new reading after each change; readers copy the reading under a short lock.
#include "MmObjectStore.h"

#include "MmNames.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QPair>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>
#include <vector>

namespace
{

using namespace MmNames;

// A daemon that answers at all answers within milliseconds; one that does not must not hold up a
// reading that a caller waits three seconds for.
const int kCallTimeoutMs = 2000;
const int kRestoreTimeoutMs = 1000;
const int kRetryMs = 2000;
const int kStateEnabled = 6; // MMModemState: enabled and every state after it
// Of a modem's linked objects, at most this many are read.
const int kMaxBearers = 16;
const int kMaxMessages = 1024;
// Modems kept (the lowest-numbered, and the one asked for): each one's linked objects are read and its
// readings set up, so a peer listing thousands would have the library make millions of calls.
const int kMaxModems = 16;
const unsigned kSignalRateSeconds = 2;
const int kSignalWaitMs = 1500;
// The location is not signalled (that would show it to every client on the bus): it is asked for.
const int kLocationPollMs = 1000;
const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kUnauthorized = QStringLiteral("org.freedesktop.ModemManager1.Error.Core.Unauthorized");

int modemNumber(const QString& path)
{
    bool ok = false;
    const int number = path.mid(kModemPrefix.size()).toInt(&ok);
    return ok ? number : std::numeric_limits<int>::max();
}

bool succeeded(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool timedOut(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ErrorMessage
           && (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
               || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
}

// The stores whose threads run; stopped when the library unloads. Its first use follows the first
// bus connection, so it goes before QtDBus's own statics do.
struct Running
{
    std::mutex mutex;
    std::vector<MmObjectStore*> stores;

    ~Running()
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (MmObjectStore* store : stores)
            store->stop();
    }
};

Running& running()
{
    static Running instance;
    return instance;
}

} // namespace

MmObjectStore::MmObjectStore(QDBusConnection::BusType bus, const QString& wantedModem, std::function<void()> changed)
    : m_busType(bus)
    , m_wantedModem(wantedModem)
    , m_changed(std::move(changed))
    , m_bus(QString())
{
    m_thread.setObjectName(QStringLiteral("ModemManager reader"));
}

MmObjectStore::~MmObjectStore()
{
    stop();
    Running& all = running();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.stores.erase(std::remove(all.stores.begin(), all.stores.end(), this), all.stores.end());
}

const char* MmObjectStore::busName(QDBusConnection::BusType bus)
{
    return bus == QDBusConnection::SessionBus ? "session bus" : "system bus";
}

void MmObjectStore::start()
{
    moveToThread(&m_thread);
    connect(&m_thread, &QThread::started, this, &MmObjectStore::begin);
    m_thread.start();
}

bool MmObjectStore::waitForFirstReading(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_readingDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_firstDone; });
}

MmObjectStore::Reading MmObjectStore::reading() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reading;
}

void MmObjectStore::restore()
{
    if (!m_thread.isRunning())
        return;
    if (QThread::currentThread() == &m_thread)
        restoreOnThread();
    else
        QMetaObject::invokeMethod(this, [this] { restoreOnThread(); }, Qt::BlockingQueuedConnection);
}

void MmObjectStore::resume()
{
    QMetaObject::invokeMethod(this, [this] {
        for (const QString& path : m_setUp)
            setUpSignal(path);
    });
}

void MmObjectStore::stop()
{
    if (!m_thread.isRunning())
        return;
    restore();
    m_thread.quit();
    m_thread.wait();
}

void MmObjectStore::restoreOnThread()
{
    // Only a rate that is still ours: another client may have set its own since.
    QEventLoop loop;
    int waiting = 0;
    for (const QString& path : m_rateSetBy) {
        if (m_work.value(path).value(kSignal).value(QStringLiteral("Rate")).toUInt() != kSignalRateSeconds)
            continue;
        QDBusMessage message = QDBusMessage::createMethodCall(kService, path, kSignal, QStringLiteral("Setup"));
        message.setArguments({0u});
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kRestoreTimeoutMs), &loop);
        ++waiting;
        connect(watcher, &QDBusPendingCallWatcher::finished, &loop, [this, watcher, path, &waiting, &loop] {
            // Known at once, so that a new listener sets the rate again before the daemon's signal.
            if (succeeded(watcher->reply()) && m_work.contains(path))
                m_work[path][kSignal].insert(QStringLiteral("Rate"), 0u);
            if (--waiting == 0)
                loop.quit();
        });
    }
    m_rateSetBy.clear();
    if (waiting == 0)
        return;
    QTimer::singleShot(kRestoreTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void MmObjectStore::ask(const QString& path, const QString& interface, const QString& method,
                        const QVariantList& arguments, Answer answer)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kCallTimeoutMs), this);
    const unsigned generation = m_generation;
    ++m_pending;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation, answer] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        --m_pending;
        answer(watcher->reply());
        onAnswered();
    });
}

void MmObjectStore::onAnswered()
{
    if (m_pending > 0 || !m_fullRead)
        return;
    m_fullRead = false;
    publish();
    if (m_firstDone)
        return;
    // Set up just now, the extended signal values follow the daemon's first poll: the first reading
    // takes them in, so that a one-shot export shows them.
    if (!awaitsSignalValues())
        completeFirstReading();
    else
        QTimer::singleShot(kSignalWaitMs, this, [this] { completeFirstReading(); });
}

void MmObjectStore::completeFirstReading()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_firstDone = true;
    m_readingDone.notify_all();
}

void MmObjectStore::begin()
{
    const QString name = QStringLiteral("diag-modemmanager-%1").arg(quintptr(this), 0, 16);
    m_bus = QDBusConnection::connectToBus(m_busType, name);
    {
        Running& all = running();
        std::lock_guard<std::mutex> lock(all.mutex);
        all.stores.push_back(this);
    }
    if (!m_bus.isConnected()) {
        publish();
        completeFirstReading();
        return;
    }
    m_watcher = new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &MmObjectStore::onOwnerChanged);
    // QtDBus connects bus signals by slot name only. An empty path listens on every object: the
    // SIM, bearers and messages are not below the object manager's list.
    m_bus.connect(kService, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QDBusMessage)));
    m_bus.connect(kService, kRoot, kObjectManager, QStringLiteral("InterfacesAdded"), this,
                  SLOT(onInterfacesAdded(QDBusMessage)));
    m_bus.connect(kService, kRoot, kObjectManager, QStringLiteral("InterfacesRemoved"), this,
                  SLOT(onInterfacesRemoved(QDBusMessage)));
    m_locationPoll = new QTimer(this);
    connect(m_locationPoll, &QTimer::timeout, this, &MmObjectStore::pollLocations);
    m_locationPoll->start(kLocationPollMs);

    // The bus itself answers whether ModemManager is there.
    ++m_generation;
    m_fullRead = true;
    QDBusMessage question = QDBusMessage::createMethodCall(kBusService, QStringLiteral("/org/freedesktop/DBus"),
                                                           kBusService, QStringLiteral("NameHasOwner"));
    question.setArguments({kService});
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(question, kCallTimeoutMs), this);
    ++m_pending;
    const unsigned generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        --m_pending;
        const QDBusMessage reply = watcher->reply();
        m_running = succeeded(reply) && !reply.arguments().isEmpty() && reply.arguments().first().toBool();
        if (m_running)
            readAll();
        onAnswered();
    });
}

void MmObjectStore::onOwnerChanged(const QString&, const QString&, const QString& newOwner)
{
    m_running = !newOwner.isEmpty();
    if (m_running) {
        readAll();
        return;
    }
    ++m_generation; // answers still on their way are the old daemon's
    m_pending = 0;
    m_fullRead = false;
    m_answering = true;
    forget();
    publish();
}

void MmObjectStore::forget()
{
    m_work.clear();
    m_setUp.clear();
    m_linkedAsked.clear();
    m_locationAsked.clear();
    m_cellInfoAsked.clear();
    m_rateSetBy.clear();
    m_refused.clear();
}

void MmObjectStore::readAll()
{
    ++m_generation;
    m_pending = 0;
    m_fullRead = true;
    forget();
    ask(kRoot, kObjectManager, QStringLiteral("GetManagedObjects"), {}, [this](const QDBusMessage& reply) {
        m_answering = !timedOut(reply);
        if (!m_answering) {
            // Frozen or overloaded: try again later, the reading says so meanwhile.
            const unsigned generation = m_generation;
            QTimer::singleShot(kRetryMs, this, [this, generation] {
                if (generation == m_generation && m_running && !m_answering)
                    readAll();
            });
            return;
        }
        if (!succeeded(reply) || reply.arguments().isEmpty())
            return;
        const QVariantMap objects = MmValue::plain(reply.arguments().first()).toMap();
        QList<QPair<int, QString>> modems;
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            if (it.key().startsWith(kModemPrefix))
                modems.append(qMakePair(modemNumber(it.key()), it.key()));
            else
                m_work.insert(it.key(), MmValue::interfaces(it.value()));
        }
        std::sort(modems.begin(), modems.end());
        int kept = 0;
        for (const auto& modem : qAsConst(modems)) {
            if (kept < kMaxModems || modem.second == m_wantedModem) {
                m_work.insert(modem.second, MmValue::interfaces(objects.value(modem.second)));
                ++kept;
            }
        }
        for (const QString& path : m_work.keys()) {
            if (path.startsWith(kModemPrefix)) {
                readLinked(path);
                setUpReadings(path);
            }
        }
    });
}

void MmObjectStore::readObject(const QString& path, const QString& interface)
{
    ask(path, kProperties, QStringLiteral("GetAll"), {interface}, [this, path, interface](const QDBusMessage& reply) {
        m_linkedAsked.remove(path);
        if (succeeded(reply) && !reply.arguments().isEmpty())
            m_work[path][interface] = MmValue::plain(reply.arguments().first()).toMap();
    });
}

void MmObjectStore::readLinked(const QString& modemPath)
{
    const MmInterfaces modem = m_work.value(modemPath);
    const QVariantMap properties = modem.value(kModem);
    // A peer may list thousands: only the first few are read, each asked for once until it answers (or
    // its call times out), however often the modem changes meanwhile.
    const auto readFirst = [&](const QVariant& list, int count, const QString& interface) {
        for (const QString& path : MmValue::paths(list).mid(0, count)) {
            if (m_work.value(path).contains(interface) || m_linkedAsked.contains(path))
                continue;
            m_linkedAsked.insert(path);
            readObject(path, interface);
        }
    };
    readFirst(properties.value(QStringLiteral("Sim")), 1, kSim);
    readFirst(properties.value(QStringLiteral("Bearers")), kMaxBearers, kBearer);
    readFirst(modem.value(kMessaging).value(QStringLiteral("Messages")), kMaxMessages, kSms);
}

void MmObjectStore::setUpReadings(const QString& modemPath)
{
    // Another modem than the one asked for is none of the library's business: a run that ends at
    // once because the wanted one is missing must not leave that other one set up.
    const MmInterfaces modem = m_work.value(modemPath);
    if ((!m_wantedModem.isEmpty() && modemPath != m_wantedModem) || m_setUp.contains(modemPath)
        || modem.value(kModem).value(QStringLiteral("State")).toInt() < kStateEnabled)
        return;
    m_setUp.insert(modemPath);
    // A modem enabled while the store runs: its set-up's answers (refusals among them) are published
    // together, as a full read's are, so that a person is told once what stays Unknown and why.
    const bool ownBatch = !m_fullRead;
    m_fullRead = true;
    if (modem.contains(kLocation))
        readLocation(modemPath);
    setUpSignal(modemPath);
    readCellInfo(modemPath);
    if (ownBatch && m_pending == 0)
        m_fullRead = false; // nothing to wait for
}

void MmObjectStore::setUpSignal(const QString& modemPath)
{
    // A rate another client chose is left alone; one of 0 is set, and put back when the store is done.
    const MmInterfaces modem = m_work.value(modemPath);
    if (m_rateSetBy.contains(modemPath) || !modem.contains(kSignal) || m_refused.contains(kSignal)
        || modem.value(kSignal).value(QStringLiteral("Rate")).toUInt() != 0)
        return;
    ask(modemPath, kSignal, QStringLiteral("Setup"), {kSignalRateSeconds}, [this, modemPath](const QDBusMessage& reply) {
        if (succeeded(reply)) {
            m_rateSetBy.insert(modemPath);
            readObject(modemPath, kSignal);
        } else {
            noteRefusal(kSignal, reply);
        }
    });
}

void MmObjectStore::readLocation(const QString& modemPath)
{
    if (m_locationAsked.contains(modemPath))
        return;
    m_locationAsked.insert(modemPath);
    ask(modemPath, kLocation, QStringLiteral("GetLocation"), {}, [this, modemPath](const QDBusMessage& reply) {
        m_locationAsked.remove(modemPath);
        if (!m_work.contains(modemPath))
            return;
        QVariantMap& location = m_work[modemPath][kLocation];
        const QVariant before = location.value(QStringLiteral("Location"));
        if (succeeded(reply) && !reply.arguments().isEmpty()) {
            location.insert(QStringLiteral("Location"), MmValue::plain(reply.arguments().first()));
        } else if (!timedOut(reply)) {
            // Refused or failed: no location rather than an old one.
            location.remove(QStringLiteral("Location"));
            noteRefusal(kLocation, reply);
        }
        if (!m_fullRead && location.value(QStringLiteral("Location")) != before)
            publish();
    });
}

void MmObjectStore::readCellInfo(const QString& modemPath)
{
    // A refusal stays: asking again every few seconds would only repeat it (and its polkit check).
    static const QStringList refusals{QStringLiteral("org.freedesktop.ModemManager1.Error.Core.Unsupported"), kUnauthorized,
                                      QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                      QStringLiteral("org.freedesktop.DBus.Error.AccessDenied")};
    const QString lastError = m_work.value(modemPath).value(kCellInfo).value(QStringLiteral("error")).toString();
    if (m_cellInfoAsked.contains(modemPath) || refusals.contains(lastError))
        return;
    m_cellInfoAsked.insert(modemPath);
    ask(modemPath, kModem, QStringLiteral("GetCellInfo"), {}, [this, modemPath](const QDBusMessage& reply) {
        m_cellInfoAsked.remove(modemPath);
        if (!m_work.contains(modemPath) || timedOut(reply))
            return;
        QVariantMap answer;
        if (succeeded(reply) && !reply.arguments().isEmpty())
            answer.insert(QStringLiteral("cells"), MmValue::plain(reply.arguments().first()).toList());
        else
            answer.insert(QStringLiteral("error"), reply.errorName());
        QVariantMap& kept = m_work[modemPath][kCellInfo];
        const bool changed = kept != answer;
        kept = answer;
        noteRefusal(kCellInfo, reply);
        if (!m_fullRead && changed)
            publish();
    });
}

void MmObjectStore::pollLocations()
{
    if (m_fullRead || !m_answering)
        return;
    for (const QString& path : m_setUp) {
        if (m_work.value(path).contains(kLocation) && !m_refused.contains(kLocation))
            readLocation(path);
    }
}

void MmObjectStore::noteRefusal(const QString& interface, const QDBusMessage& reply)
{
    if (reply.errorName() != kUnauthorized)
        return;
    // "PolicyKit authorization failed: not authorized for 'org.freedesktop.ModemManager1.Location'"
    static const QRegularExpression quoted(QStringLiteral("'([^']+)'"));
    const QRegularExpressionMatch match = quoted.match(reply.errorMessage());
    m_refused.insert(interface, match.hasMatch() ? match.captured(1) : reply.errorName());
    if (!m_fullRead)
        publish();
}

bool MmObjectStore::awaitsSignalValues() const
{
    for (const QString& path : m_setUp) {
        const QVariantMap signal = m_work.value(path).value(kSignal);
        if (signal.value(QStringLiteral("Rate")).toUInt() == 0)
            continue;
        bool any = false;
        for (const char* technology : {"Lte", "Umts", "Gsm", "Cdma", "Evdo", "Nr5g"})
            any = any || !signal.value(QLatin1String(technology)).toMap().isEmpty();
        if (!any)
            return true;
    }
    return false;
}

void MmObjectStore::onPropertiesChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    const QString path = message.path();
    if (arguments.size() < 2 || !m_work.contains(path))
        return;
    const QString interface = arguments.at(0).toString();
    QVariantMap& properties = m_work[path][interface];
    const QVariantMap changed = MmValue::plain(arguments.at(1)).toMap();
    for (auto it = changed.begin(); it != changed.end(); ++it)
        properties.insert(it.key(), it.value());
    const QStringList invalidated = arguments.size() > 2 ? arguments.at(2).toStringList() : QStringList();
    if (!invalidated.isEmpty())
        readObject(path, interface);
    if (path.startsWith(kModemPrefix)) {
        readLinked(path);
        setUpReadings(path);
        if (interface == kSignal && m_setUp.contains(path))
            readCellInfo(path);
    }
    if (!m_fullRead)
        publish();
    if (!m_firstDone && !m_fullRead && !awaitsSignalValues())
        completeFirstReading();
}

void MmObjectStore::onInterfacesAdded(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString path = MmValue::plain(arguments.at(0)).toString();
    if (path.startsWith(kModemPrefix) && !m_work.contains(path) && path != m_wantedModem
        && modemCount() >= kMaxModems)
        return;
    const MmInterfaces added = MmValue::interfaces(arguments.at(1));
    for (auto it = added.begin(); it != added.end(); ++it)
        m_work[path].insert(it.key(), it.value());
    if (path.startsWith(kModemPrefix)) {
        readLinked(path);
        setUpReadings(path);
    }
    if (!m_fullRead)
        publish();
}

int MmObjectStore::modemCount() const
{
    return int(std::count_if(m_work.keyBegin(), m_work.keyEnd(),
                             [](const QString& path) { return path.startsWith(kModemPrefix); }));
}

void MmObjectStore::onInterfacesRemoved(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString path = MmValue::plain(arguments.at(0)).toString();
    for (const QString& interface : arguments.at(1).toStringList())
        m_work[path].remove(interface);
    if (m_work.value(path).isEmpty()) {
        m_work.remove(path);
        m_setUp.remove(path);
        m_rateSetBy.remove(path);
    }
    if (!m_fullRead)
        publish();
}

void MmObjectStore::publish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reading.connected = m_bus.isConnected();
        m_reading.running = m_running;
        m_reading.answering = m_answering;
        m_reading.objects = m_work;
        m_reading.refused = m_refused;
    }
    if (m_changed)
        m_changed();
}
