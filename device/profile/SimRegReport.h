// The registration report modes set through the device, remembered as a modem does until the
// profile changes.
#ifndef SIMREGREPORT_H
#define SIMREGREPORT_H

#include "DeviceProfile.h"

#include <memory>

class SimRegReport
{
public:
    enum class Domain
    {
        CircuitSwitched,
        PacketSwitched
    };

    static void remember(Domain domain, const std::shared_ptr<const DeviceProfile>& profile, int mode);
    // True with *mode filled when a mode was set while this profile was in force.
    static bool recall(Domain domain, const std::shared_ptr<const DeviceProfile>& profile, int* mode);
};

#endif
