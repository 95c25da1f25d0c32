// Whether a real device (a modem on its AT port, or through ModemManager) is there, and the device
// events that tell listeners so: 6000 when it comes (or at once to a new listener), 6601 when it goes.
// Every member may be called from any thread; its lock is taken after a backend's own and before the
// event queue's, and is never held while waiting on the device.
#ifndef DEVICEAVAILABILITY_H
#define DEVICEAVAILABILITY_H

#include <atomic>
#include <mutex>

class DeviceAvailability
{
public:
    bool isAvailable() const { return m_available; }
    // Fires 6000 or 6601 when this changes what listeners were told.
    void set(bool available);
    // After a listener was added: it hears 6000 at once when the device is there.
    void listenerAdded();
    // After a listener was removed: with none left, the next one hears 6000 afresh.
    void listenerRemoved();

private:
    std::mutex m_mutex;
    std::atomic<bool> m_available{false};
    bool m_announced = false;
};

#endif
