// Availability of a real device and its events 6000 and 6601, shared by the AT and ModemManager backends.
#include "DeviceAvailability.h"

#include "DeviceEvents.h"

namespace
{
// Turns changes of a device's presence into events. m_available is the presence itself and
// m_announced is whether listeners have been told of it, so 6601 only follows a 6000 that was
// fired.
const int kEventAvailable = 6000;
const int kEventUnavailable = 6601;
}

void DeviceAvailability::set(bool available)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (available == m_available)
        return;
    m_available = available;
    DeviceEvents& events = DeviceEvents::instance();
    // With nobody registered the arrival is only stored, and listenerAdded() announces it later.
    if (available && events.count() > 0) {
        events.fire(kEventAvailable);
        m_announced = true;
    } else if (!available && m_announced) {
        events.fire(kEventUnavailable);
        m_announced = false;
    }
}

void DeviceAvailability::listenerAdded()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_available && !m_announced) {
        DeviceEvents::instance().fire(kEventAvailable);
        m_announced = true;
    }
}

void DeviceAvailability::listenerRemoved()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (DeviceEvents::instance().count() == 0)
        m_announced = false;
}
