// ModemManager's objects held in memory: read once with GetManagedObjects, then kept current from
// PropertiesChanged, InterfacesAdded and InterfacesRemoved on a thread of the library's own, so a
// reader gets the latest values at once and never waits on D-Bus.
#ifndef MMOBJECTSTORE_H
#define MMOBJECTSTORE_H

#include "MmValue.h"

#include <QDBusConnection>
#include <QObject>
#include <QSet>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>

class QDBusMessage;
class QDBusServiceWatcher;

class MmObjectStore : public QObject
{
    Q_OBJECT
public:
    struct Reading
    {
        bool connected = false; // the bus could be reached
        bool running = false;   // ModemManager owns its name on it
        MmObjects objects;
    };

    // changed: called on the store's thread after every change of the reading.
    MmObjectStore(QDBusConnection::BusType bus, std::function<void()> changed);
    ~MmObjectStore() override;

    // Starts the thread; the first reading follows on it.
    void start();
    // Returns once the first reading is complete, or after timeoutMs; false on the timeout.
    bool waitForFirstReading(int timeoutMs);
    Reading reading() const;
    // Ends the thread (the store keeps its last reading).
    void stop();

    static const char* busName(QDBusConnection::BusType bus);

private slots:
    void begin();
    void onOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);
    void onPropertiesChanged(const QDBusMessage& message);
    void onInterfacesAdded(const QDBusMessage& message);
    void onInterfacesRemoved(const QDBusMessage& message);

private:
    void readAll();
    void forget();
    // SIM, bearers and messages are objects of their own, outside the object manager's list.
    void readLinked(const QString& modemPath);
    void readObject(const QString& path, const QString& interface);
    // Location and extended signal readings must be switched on once the modem is enabled.
    void setUpReadings(const QString& modemPath);
    void readLocation(const QString& modemPath);
    void waitForSignalValues();
    bool awaitsSignalValues() const;
    void publish();

    const QDBusConnection::BusType m_busType;
    const std::function<void()> m_changed;
    QThread m_thread;
    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    MmObjects m_work;           // only the store's thread touches it
    QSet<QString> m_setUp;      // modems whose readings were switched on
    bool m_running = false;

    mutable std::mutex m_mutex;
    std::condition_variable m_readingDone;
    Reading m_reading;
    bool m_firstDone = false;
};

#endif
