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

struct Choice
{
    std::mutex mutex;
    bool made = false;
    QByteArray setting;
    DeviceBackend* current = nullptr;
    // Backends chosen earlier stay: another thread may still be inside one of them.
    std::vector<std::unique_ptr<DeviceBackend>> backends;
};

Choice& choice()
{
    // Never destroyed: a host may call in from its own static destructors after ours ran.
    static Choice* instance = new Choice;
    return *instance;
}

} // namespace

DeviceBackend::~DeviceBackend() = default;

DeviceBackend& DeviceBackend::current()
{
    const QByteArray setting = qgetenv("DIAG_MODEM_PORT");
    Choice& state = choice();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.made || state.setting != setting) {
        state.backends.push_back(BackendFactory::create(setting));
        state.current = state.backends.back().get();
        state.setting = setting;
        state.made = true;
    }
    return *state.current;
}

int DeviceBackend::registerCallback(SimEventQueue::Audience, KORA_DevEventCallback)
{
    return NotAnswered;
}

int DeviceBackend::unregisterCallback(SimEventQueue::Audience audience, KORA_DevEventCallback callback)
{
    // Removed whatever the answer: a caller that is about to unload must never be called again.
    if (callback)
        SimEventQueue::instance().remove(audience, callback);
    return NotAnswered;
}

int DeviceBackend::devStatus(int*) { return NotAnswered; }
int DeviceBackend::productType(int*) { return NotAnswered; }
int DeviceBackend::customizeName(char*) { return NotAnswered; }
int DeviceBackend::simStatus(int*) { return NotAnswered; }
int DeviceBackend::imsi(char*) { return NotAnswered; }
int DeviceBackend::pinStatus(unsigned char, unsigned int*, unsigned char*, unsigned char*, unsigned char*)
{
    return NotAnswered;
}
int DeviceBackend::userNumMemAbility(int*, int*, int*, int*, int*) { return NotAnswered; }
int DeviceBackend::readUserNumItem(int, UserNumItem*) { return NotAnswered; }
int DeviceBackend::firmwareVersion(VersionInfo*) { return NotAnswered; }
int DeviceBackend::imei(char*) { return NotAnswered; }
int DeviceBackend::serialNumber(char*) { return NotAnswered; }
int DeviceBackend::portInfo(int, DevicePortInfo*) { return NotAnswered; }
int DeviceBackend::deviceName(char*) { return NotAnswered; }
int DeviceBackend::numberOfCarrier(unsigned int*) { return NotAnswered; }
int DeviceBackend::esn(EsnInfo*) { return NotAnswered; }
int DeviceBackend::voltage(unsigned int*) { return NotAnswered; }

int DeviceBackend::csRegState(RegStateInfo*) { return NotAnswered; }
int DeviceBackend::psRegState(RegStateInfo*) { return NotAnswered; }
int DeviceBackend::setCsRegReport(int) { return NotAnswered; }
int DeviceBackend::setPsRegReport(int) { return NotAnswered; }
int DeviceBackend::psState(int*) { return NotAnswered; }
int DeviceBackend::lteScInfo(LteScInfo*) { return NotAnswered; }
int DeviceBackend::currentPlmn(int*, PlmnInfo*) { return NotAnswered; }
int DeviceBackend::rowRssi(RowRssiInfo*) { return NotAnswered; }
int DeviceBackend::signalQuality(SignalQualityInfo*) { return NotAnswered; }
int DeviceBackend::lteSignalQuality(LteSignalQualityInfo*) { return NotAnswered; }
int DeviceBackend::ipAddress(const char*, const char*, char*, int) { return NotAnswered; }
int DeviceBackend::dns(const char*, const char*, char*, int) { return NotAnswered; }
int DeviceBackend::efFile(int, char*) { return NotAnswered; }
int DeviceBackend::prlVersion(char*) { return NotAnswered; }

int DeviceBackend::smsCentre(int*, unsigned short*, int) { return NotAnswered; }
int DeviceBackend::messageCount(int*, int) { return NotAnswered; }
int DeviceBackend::messageInfo(int*, int*, int) { return NotAnswered; }
int DeviceBackend::phonebookAbility(int*, int*) { return NotAnswered; }
int DeviceBackend::phonebookSize(int, int*) { return NotAnswered; }
int DeviceBackend::phonebookCapacity(int, int*) { return NotAnswered; }

int DeviceBackend::accessTechnology(int*) { return NotAnswered; }
int DeviceBackend::radioSignal(RadioSignalInfo*) { return NotAnswered; }
int DeviceBackend::radioCells(RadioCellList*) { return NotAnswered; }

int DeviceBackend::serviceName(QString*) { return NotAnswered; }
int DeviceBackend::networkType(QString*) { return NotAnswered; }
bool DeviceBackend::isLteNetwork() { return false; }

int DeviceBackend::currentProfileName(QString* pName)
{
    return HostProfile::currentProfileName(pName);
}

int DeviceBackend::profileApn(const QString&, QString* pApn)
{
    return HostProfile::profileApn(pApn);
}
