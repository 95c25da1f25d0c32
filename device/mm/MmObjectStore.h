// ModemManager's objects held in memory: read once with GetManagedObjects, then kept current from
// PropertiesChanged, InterfacesAdded and InterfacesRemoved on a thread of the library's own, so a
// reader gets the latest values at once and never waits on D-Bus. Every call the thread makes is
// asynchronous with a short deadline: a daemon that hangs can neither stall the reading nor keep the
// process from exiting.
#ifndef MMOBJECTSTORE_H
#define MMOBJECTSTORE_H

#include "MmValue.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>

class QDBusMessage;
class QDBusServiceWatcher;
class QTimer;

class MmObjectStore : public QObject
{
    Q_OBJECT
public:
    struct Reading
    {
        bool connected = false; // the bus could be reached
        bool running = false;   // ModemManager owns its name on it
        bool answering = true;  // it answered the last full read within its deadline
        MmObjects objects;
        // Interface -> the authorisation ModemManager refused for this caller on it (Signal's setup,
        // Location's GetLocation, the modem's GetCellInfo under MmNames::kCellInfo).
        QHash<QString, QString> refused;
    };

    // changed: called on the store's thread after every change of the reading. wantedModem: the one
    // modem path whose readings are set up (signal rate, location, cells); empty: every modem's.
    MmObjectStore(QDBusConnection::BusType bus, const QString& wantedModem, std::function<void()> changed);
    ~MmObjectStore() override;

    // Starts the thread; the first reading follows on it.
    void start();
    // Returns once the first reading is complete, or after timeoutMs; false on the timeout.
    bool waitForFirstReading(int timeoutMs);
    Reading reading() const;
    // Puts back what the store changed in ModemManager (the signal refresh rate it set), waiting for
    // the daemon no longer than a short deadline.
    void restore();
    // Sets the signal refresh rate again where it is 0, after a restore (a new listener).
    void resume();
    // Restores, then ends the thread (the store keeps its last reading).
    void stop();

    static const char* busName(QDBusConnection::BusType bus);

private slots:
    void begin();
    void onOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);
    void onPropertiesChanged(const QDBusMessage& message);
    void onInterfacesAdded(const QDBusMessage& message);
    void onInterfacesRemoved(const QDBusMessage& message);

private:
    using Answer = std::function<void(const QDBusMessage& reply)>;

    // One call to ModemManager; answer runs on the store's thread with the reply or the error, unless
    // the daemon's objects were read anew in between.
    void ask(const QString& path, const QString& interface, const QString& method, const QVariantList& arguments,
             Answer answer);
    void onAnswered();
    void readAll();
    void forget();
    // SIM, bearers and messages are objects of their own, outside the object manager's list.
    void readLinked(const QString& modemPath);
    int modemCount() const;
    void readObject(const QString& path, const QString& interface);
    // Extended signal values need a refresh rate; the location is asked for, never signalled.
    void setUpReadings(const QString& modemPath);
    void setUpSignal(const QString& modemPath);
    void readLocation(const QString& modemPath);
    void pollLocations();
    // The cell list is a method's answer, not a property: asked again at each signal update (every
    // few seconds), until the daemon says it cannot or may not give it.
    void readCellInfo(const QString& modemPath);
    void noteRefusal(const QString& interface, const QDBusMessage& reply);
    bool awaitsSignalValues() const;
    void completeFirstReading();
    void restoreOnThread();
    void publish();

    const QDBusConnection::BusType m_busType;
    const QString m_wantedModem;
    const std::function<void()> m_changed;
    QThread m_thread;
    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    QTimer* m_locationPoll = nullptr;
    // Only the store's thread touches these.
    MmObjects m_work;
    QSet<QString> m_setUp;     // modems whose readings were set up
    QSet<QString> m_linkedAsked; // linked objects asked for and not answered yet
    QSet<QString> m_locationAsked;
    QSet<QString> m_cellInfoAsked;
    QSet<QString> m_rateSetBy; // modems whose signal refresh rate this store set
    QHash<QString, QString> m_refused;
    bool m_running = false;
    bool m_answering = true;
    unsigned m_generation = 0; // grows with every full read; older answers are dropped
    int m_pending = 0;         // calls of the current generation not answered yet
    bool m_fullRead = false;   // a full read (or a modem's set-up) is under way: its parts are published together

    mutable std::mutex m_mutex;
    std::condition_variable m_readingDone;
    Reading m_reading;
    bool m_firstDone = false;
};

#endif
