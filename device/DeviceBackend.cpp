// The backend choice, and the answers of a backend that cannot answer a question.
#include "DeviceBackend.h"

#include "BackendFactory.h"
#include "HostProfile.h"

#include <QByteArray>

#include <memory>
#include <mutex>
#include <vector>

namespace
{

// Picks the backend that answers each call and supplies the fallback answers that backends
// inherit. current() compares the environment with the stored setting and, when they differ, has
// BackendFactory make a new backend. The mutex guards all the other fields. Most of the base
// methods return NoAnswer and leave their outputs alone; the exceptions are unregisterCallback(),
// which still removes the callback, and the profile name and APN, which come from HostProfile when
// a profile was given.
struct Choice
{
    std::mutex mutex;
    bool made = false;
    QByteArray setting;
    DeviceBackend* current = nullptr;
    // Backends chosen earlier stay: another thread may still be inside one of them.
    std::vector<std::unique_ptr<DeviceBackend>> backends;
};

// Initialisation of the local static is thread-safe, so first calls from several threads share one
// Choice.
Choice& choice()
{
    // Never destroyed: a host may call in from its own static destructors after ours ran.
    static Choice* instance = new Choice;
    return *instance;
}

} // namespace

// Virtual because backends are owned through std::unique_ptr<DeviceBackend>.
DeviceBackend::~DeviceBackend() = default;

DeviceBackend& DeviceBackend::current()
{
    const QByteArray setting = qgetenv("DIAG_MODEM_PORT");
    Choice& state = choice();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The made flag is needed for the first call: an unset variable compares equal to the
    // initially empty setting, and without the flag current would still be null when it is
    // dereferenced below.
    if (!state.made || state.setting != setting) {
        // Only the latest setting is compared, so going from "mm" to a port path and back to "mm"
        // creates three backends. The factory runs under the mutex, which is not recursive, so a
        // backend's constructor must not call current().
        state.backends.push_back(BackendFactory::create(setting));
        // The vector may move its unique_ptrs when it grows, but the backends themselves stay
        // where they are, so this pointer remains valid.
        state.current = state.backends.back().get();
        state.setting = setting;
        state.made = true;
    }
    // The reference is used after the lock is released, which works because entries are never
    // removed from backends.
    return *state.current;
}

// Nothing is added to DeviceEvents here; a backend that delivers events has to override this.
int DeviceBackend::registerCallback(DeviceEvents::Audience, KORA_DevEventCallback)
{
    return DeviceResult::NoAnswer;
}

int DeviceBackend::unregisterCallback(DeviceEvents::Audience audience, KORA_DevEventCallback callback)
{
    // Removed whatever the answer: a caller that is about to unload must never be called again.
    if (callback)
        DeviceEvents::instance().remove(audience, callback);
    // The code says nothing about the removal, which has already been done for a non-null
    // callback.
    return DeviceResult::NoAnswer;
}

int DeviceBackend::devStatus(int*) { return DeviceResult::NoAnswer; }
int DeviceBackend::productType(int*) { return DeviceResult::NoAnswer; }
int DeviceBackend::customizeName(char*) { return DeviceResult::NoAnswer; }
int DeviceBackend::simStatus(int*) { return DeviceResult::NoAnswer; }
int DeviceBackend::imsi(char*) { return DeviceResult::NoAnswer; }
int DeviceBackend::pinStatus(unsigned char, unsigned int*, unsigned char*, unsigned char*, unsigned char*)
{
    return DeviceResult::NoAnswer;
}
int DeviceBackend::userNumMemAbility(int*, int*, int*, int*, int*) { return DeviceResult::NoAnswer; }
int DeviceBackend::readUserNumItem(int, UserNumItem*) { return DeviceResult::NoAnswer; }
int DeviceBackend::firmwareVersion(VersionInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::imei(char*) { return DeviceResult::NoAnswer; }
int DeviceBackend::serialNumber(char*) { return DeviceResult::NoAnswer; }
int DeviceBackend::portInfo(int, DevicePortInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::deviceName(char*) { return DeviceResult::NoAnswer; }
int DeviceBackend::numberOfCarrier(unsigned int*) { return DeviceResult::NoAnswer; }
int DeviceBackend::esn(EsnInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::voltage(unsigned int*) { return DeviceResult::NoAnswer; }

int DeviceBackend::csRegState(RegStateInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::psRegState(RegStateInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::setCsRegReport(int) { return DeviceResult::NoAnswer; }
int DeviceBackend::setPsRegReport(int) { return DeviceResult::NoAnswer; }
int DeviceBackend::psState(int*) { return DeviceResult::NoAnswer; }
int DeviceBackend::lteScInfo(LteScInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::currentPlmn(int*, PlmnInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::rowRssi(RowRssiInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::signalQuality(SignalQualityInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::lteSignalQuality(LteSignalQualityInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::ipAddress(const char*, const char*, char*, int) { return DeviceResult::NoAnswer; }
int DeviceBackend::dns(const char*, const char*, char*, int) { return DeviceResult::NoAnswer; }
int DeviceBackend::efFile(int, char*) { return DeviceResult::NoAnswer; }
int DeviceBackend::prlVersion(char*) { return DeviceResult::NoAnswer; }

int DeviceBackend::smsCentre(int*, unsigned short*, int) { return DeviceResult::NoAnswer; }
int DeviceBackend::messageCount(int*, int) { return DeviceResult::NoAnswer; }
int DeviceBackend::messageInfo(int*, int*, int) { return DeviceResult::NoAnswer; }
int DeviceBackend::phonebookAbility(int*, int*) { return DeviceResult::NoAnswer; }
int DeviceBackend::phonebookSize(int, int*) { return DeviceResult::NoAnswer; }
int DeviceBackend::phonebookCapacity(int, int*) { return DeviceResult::NoAnswer; }

// CallFailure::finished() asks this for a nonzero code when the call explained nothing itself.
int DeviceBackend::failureReason(int) const { return KORA_REASON_NO_ANSWER; }

int DeviceBackend::accessTechnology(int*) { return DeviceResult::NoAnswer; }
int DeviceBackend::radioSignal(RadioSignalInfo*) { return DeviceResult::NoAnswer; }
int DeviceBackend::radioCells(RadioCellList*) { return DeviceResult::NoAnswer; }

int DeviceBackend::serviceName(QString*) { return DeviceResult::NoAnswer; }
int DeviceBackend::networkType(QString*) { return DeviceResult::NoAnswer; }
// There is no result code to carry a failure, so a backend that does not know its network also
// reads as not LTE.
bool DeviceBackend::isLteNetwork() { return false; }

int DeviceBackend::currentProfileName(QString* pName)
{
    // A real modem without host settings given: the built-in profile's dial-up profile belongs to the
    // simulated device, not to this host. The connection is the modem's own and has no name (empty,
    // not null, so that the APN is still asked for).
    if (!HostProfile::given()) {
        // A null pName is tolerated on this path, and the call still succeeds.
        if (pName)
            *pName = QStringLiteral("");
        return 0;
    }
    return HostProfile::currentProfileName(pName);
}

// The profile name is ignored: with a profile given, every name yields that profile's APN. Without
// one the answer is NotKnown rather than the usual NoAnswer.
int DeviceBackend::profileApn(const QString&, QString* pApn)
{
    return HostProfile::given() ? HostProfile::profileApn(pApn) : DeviceResult::NotKnown;
}
