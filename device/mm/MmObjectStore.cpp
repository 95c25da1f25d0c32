// The store's thread does every D-Bus call (blocking only itself) and publishes a new reading after
// each change; readers copy the reading under a short lock.
#include "MmObjectStore.h"

#include "MmNames.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace
{

using namespace MmNames;

const int kCallTimeoutMs = 5000;
const int kStateEnabled = 6;      // MMModemState: enabled and every state after it
const unsigned kLocation3gpp = 1; // MMModemLocationSource 3GPP LAC/CI
const unsigned kSignalRateSeconds = 2;
const int kSignalWaitMs = 1500;
const int kSignalCheckMs = 10;

QDBusMessage call(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

bool succeeded(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The stores whose threads run; stopped when the library unloads, before Qt's own statics go.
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

MmObjectStore::MmObjectStore(QDBusConnection::BusType bus, std::function<void()> changed)
    : m_busType(bus)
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
    {
        Running& all = running();
        std::lock_guard<std::mutex> lock(all.mutex);
        all.stores.push_back(this);
    }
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

void MmObjectStore::stop()
{
    if (!m_thread.isRunning())
        return;
    m_thread.quit();
    m_thread.wait();
}

void MmObjectStore::begin()
{
    const QString name = QStringLiteral("diag-modemmanager-%1").arg(quintptr(this), 0, 16);
    m_bus = QDBusConnection::connectToBus(m_busType, name);
    if (m_bus.isConnected()) {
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
        m_running = m_bus.interface() && m_bus.interface()->isServiceRegistered(kService).value();
        if (m_running)
            readAll();
        // Switched on just now, the extended signal values follow the daemon's first poll: the first
        // reading takes them in, so that a one-shot export shows them.
        waitForSignalValues();
    }
    publish();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_firstDone = true;
    m_readingDone.notify_all();
}

void MmObjectStore::onOwnerChanged(const QString&, const QString&, const QString& newOwner)
{
    m_running = !newOwner.isEmpty();
    if (!m_running)
        forget();
    else
        readAll();
    publish();
}

void MmObjectStore::forget()
{
    m_work.clear();
    m_setUp.clear();
}

void MmObjectStore::readAll()
{
    forget();
    const QDBusMessage reply = call(m_bus, kRoot, kObjectManager, QStringLiteral("GetManagedObjects"));
    if (!succeeded(reply) || reply.arguments().isEmpty())
        return;
    const QVariantMap objects = MmValue::plain(reply.arguments().first()).toMap();
    for (auto it = objects.begin(); it != objects.end(); ++it)
        m_work.insert(it.key(), MmValue::interfaces(it.value()));
    for (const QString& path : m_work.keys()) {
        if (path.startsWith(kModemPrefix)) {
            readLinked(path);
            setUpReadings(path);
        }
    }
}

void MmObjectStore::readObject(const QString& path, const QString& interface)
{
    const QDBusMessage reply = call(m_bus, path, kProperties, QStringLiteral("GetAll"), {interface});
    if (succeeded(reply) && !reply.arguments().isEmpty())
        m_work[path][interface] = MmValue::plain(reply.arguments().first()).toMap();
}

void MmObjectStore::readLinked(const QString& modemPath)
{
    const MmInterfaces modem = m_work.value(modemPath);
    const QVariantMap properties = modem.value(kModem);
    for (const QString& sim : MmValue::paths(properties.value(QStringLiteral("Sim")))) {
        if (!m_work.value(sim).contains(kSim))
            readObject(sim, kSim);
    }
    for (const QString& bearer : MmValue::paths(properties.value(QStringLiteral("Bearers")))) {
        if (!m_work.value(bearer).contains(kBearer))
            readObject(bearer, kBearer);
    }
    for (const QString& sms : MmValue::paths(modem.value(kMessaging).value(QStringLiteral("Messages")))) {
        if (!m_work.value(sms).contains(kSms))
            readObject(sms, kSms);
    }
}

void MmObjectStore::setUpReadings(const QString& modemPath)
{
    const MmInterfaces modem = m_work.value(modemPath);
    if (m_setUp.contains(modemPath) || modem.value(kModem).value(QStringLiteral("State")).toInt() < kStateEnabled)
        return;
    m_setUp.insert(modemPath);
    if (modem.contains(kLocation)) {
        const unsigned enabled = modem.value(kLocation).value(QStringLiteral("Enabled")).toUInt();
        // Signalled, so later changes arrive as PropertiesChanged of the Location property.
        call(m_bus, modemPath, kLocation, QStringLiteral("Setup"), {enabled | kLocation3gpp, true});
        readLocation(modemPath);
    }
    // Where the daemon refuses (not allowed, not supported), the signal quality percent remains.
    if (modem.contains(kSignal) && succeeded(call(m_bus, modemPath, kSignal, QStringLiteral("Setup"), {kSignalRateSeconds})))
        readObject(modemPath, kSignal);
}

void MmObjectStore::waitForSignalValues()
{
    if (!awaitsSignalValues())
        return;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (!awaitsSignalValues() || clock.elapsed() >= kSignalWaitMs)
            loop.quit();
    });
    check.start(kSignalCheckMs);
    loop.exec();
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

void MmObjectStore::readLocation(const QString& modemPath)
{
    const QDBusMessage reply = call(m_bus, modemPath, kLocation, QStringLiteral("GetLocation"));
    if (succeeded(reply) && !reply.arguments().isEmpty())
        m_work[modemPath][kLocation].insert(QStringLiteral("Location"), MmValue::plain(reply.arguments().first()));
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
    }
    publish();
}

void MmObjectStore::onInterfacesAdded(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString path = MmValue::plain(arguments.at(0)).toString();
    const MmInterfaces added = MmValue::interfaces(arguments.at(1));
    for (auto it = added.begin(); it != added.end(); ++it)
        m_work[path].insert(it.key(), it.value());
    if (path.startsWith(kModemPrefix)) {
        readLinked(path);
        setUpReadings(path);
    }
    publish();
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
    }
    publish();
}

void MmObjectStore::publish()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reading.connected = m_bus.isConnected();
        m_reading.running = m_running;
        m_reading.objects = m_work;
    }
    if (m_changed)
        m_changed();
}
