// The fault drill: the simulated modem misbehaves while the dialog's pages are read; every call is timed.
#include "ModemDrill.h"

#include "HostAnswers.h"
#include "SimDevice.h"
#include "host/kora_sdk.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// Times the library calls behind the dialog's pages while a simulated modem is disturbed. start()
// comes first: it puts the modem behind a link and names that link in DIAG_MODEM_PORT. firstPage()
// then registers with the library and takes the first reading, and drive() applies one fault,
// reads pages through it and on into the recovery span. A replaced modem gets the same link name,
// so the port's name never changes. Results gather in Figures: the longest call, the number of
// long waits and the pages read.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The drill needs the registration, not the events; the destructor unregisters this same function.
int ignoreEvent(int, void*)
{
    return 1;
}

using Call = std::pair<const char*, std::function<void()>>;

// The Network status rows, in row order, as a trace of the dialog shows them on LTE.
std::vector<Call> networkPage()
{
    // The names serve only the figures. Return codes and values are dropped, as a failed call
    // matters here just for the time it took.
    return {
        {"GetRowRSSI", [] { RowRssiInfo v{0, 0}; KORA_NetSrv_GetRowRSSI(&v); }},
        {"GetProductType", [] { int v = 0; KORA_DevSrv_GetProductType(&v); }},
        {"GetSignalQuality", [] { SignalQualityInfo v{0, 0}; KORA_NetSrv_GetSignalQuality(&v); }},
        {"IsLteNetwork", [] { HostAnswers_IsLteNetwork(); }},
        // Cell ID: where the modem is not in report mode 2, the dialog switches it and asks again.
        {"GetPSRegState", [] {
             RegStateInfo v;
             std::memset(&v, 0, sizeof v);
             // The mode is looked at only after a successful call. This entry can make three
             // library calls, which are timed as one.
             if (KORA_NetSrv_GetPSRegState(&v) == 0 && v.nReportMode != 2) {
                 KORA_NetSrv_SetPSRegReport(2);
                 KORA_NetSrv_GetPSRegState(&v);
             }
         }},
        {"GetLteSignalQuality", [] { LteSignalQualityInfo v{0, 0}; KORA_NetSrv_GetLteSignalQuality(&v); }},
        {"GetLteScInfo", [] { LteScInfo v{0, 0, 0}; KORA_NetSrv_GetLteScInfo(&v); }},
        // LAC and cell identity rows, the same way.
        {"GetCSRegState", [] {
             RegStateInfo v;
             std::memset(&v, 0, sizeof v);
             if (KORA_NetSrv_GetCSRegState(&v) == 0 && v.nReportMode != 2) {
                 KORA_NetSrv_SetCSRegReport(2);
                 KORA_NetSrv_GetCSRegState(&v);
             }
         }},
        {"GetPSState", [] { int v = 0; KORA_NetSrv_GetPSState(&v); }},
        {"GetIPAddress", [] { char v[255] = {0}; KORA_NetSrv_GetIPAddress("LT4G-M2", "Nordwelle Internet", v, 64); }},
        {"GetDNS", [] { char v[255] = {0}; KORA_NetSrv_GetDNS("LT4G-M2", "Nordwelle Internet", v, 64); }},
        {"ServiceName", [] { QString v; HostAnswers_ServiceName(&v); }},
        {"NetworkType", [] { QString v; HostAnswers_NetworkType(&v); }},
    };
}

// The other pages: the device, the card, messages and contacts.
std::vector<Call> otherPages()
{
    // Buffers take the library's size constants, because a text may fill its buffer completely.
    // KORA_SMSC_SIZE counts bytes, so the array of 16-bit units has 100 / 2 = 50 elements.
    return {
        {"GetDeviceName", [] { char v[KORA_DEVICE_NAME_SIZE] = {0}; KORA_DevSrv_GetDeviceName(v); }},
        {"GetImeiInfo", [] { char v[KORA_IMEI_SIZE] = {0}; KORA_DevSrv_GetImeiInfo(v); }},
        {"GetFirmwareVersion", [] { VersionInfo v; std::memset(&v, 0, sizeof v); KORA_DevSrv_GetFirmwareVersion(&v); }},
        {"GetSN", [] { char v[KORA_SN_SIZE] = {0}; KORA_DevSrv_GetSN(v); }},
        {"GetCurPlmn", [] { int m = 0; PlmnInfo v; std::memset(&v, 0, sizeof v); KORA_NetSrv_GetCurPlmn(&m, &v); }},
        {"GetImsiInfo", [] { char v[KORA_IMSI_SIZE] = {0}; KORA_DevSrv_GetImsiInfo(v); }},
        {"GetSimStatus", [] { int v = 0; KORA_DevSrv_GetSimStatus(&v); }},
        {"GetPinStatus", [] { unsigned int v = 0; unsigned char a = 0, b = 0, c = 0; KORA_DevSrv_GetPinStatus(0, &v, &a, &b, &c); }},
        {"GetEFFile", [] { char v[KORA_EF_FILE_SIZE] = {0}; KORA_NetSrv_GetEFFile(1, v); }},
        {"GetUserNumMemAbility", [] { int a = 0, b = 0, c = 0, d = 0, e = 0; KORA_DevSrv_GetUserNumMemAbility(&a, &b, &c, &d, &e); }},
        {"ReadUserNumItem", [] { UserNumItem v; std::memset(&v, 0, sizeof v); KORA_DevSrv_ReadUserNumItem(1, &v); }},
        {"GetSMSCentreNumber", [] { int t = 0; unsigned short v[KORA_SMSC_SIZE / 2] = {0}; KORA_SMSSrv_GetSMSCentreNumber(&t, v, 0); }},
        {"GetRecordInfo SM", [] { int a = 0, b = 0; KORA_SMSSrv_GetRecordInfo(&a, &b, 1); }},
        {"GetRecordInfo ME", [] { int a = 0, b = 0; KORA_SMSSrv_GetRecordInfo(&a, &b, 2); }},
        {"PBGetMemAbility", [] { int a = 0, b = 0; KORA_PBSrv_PBGetMemAbility(&a, &b); }},
        {"GetCapacity ME", [] { int v = 0; KORA_PBSrv_GetCapacity(1, &v); }},
        {"GetESN", [] { EsnInfo v; std::memset(&v, 0, sizeof v); KORA_DevSrv_GetESN(&v); }},
        {"GetDevStatus", [] { int v = 0; KORA_DevSrv_GetDevStatus(&v); }},
    };
}

void timeCalls(const std::vector<Call>& calls, ModemDrill::Figures* figures)
{
    // Adds to the figures passed in, so several lists can share one set. A call of exactly
    // kLongWaitMs counts as long, and of equally long calls the first keeps its name.
    for (const Call& call : calls) {
        const auto start = Clock::now();
        call.second();
        const double ms = msSince(start);
        if (ms >= ModemDrill::kLongWaitMs)
            ++figures->longWaits;
        if (ms > figures->longestMs) {
            figures->longestMs = ms;
            figures->longestCall = call.first;
        }
    }
}

} // namespace

// m_port is computed from m_folder, and members are initialised in declaration order, so the
// folder has to be declared ahead of the port.
ModemDrill::ModemDrill(const QString& script)
    : m_script(script)
    , m_port(m_folder.filePath(QStringLiteral("ttyUSB2")).toLocal8Bit())
{
}

ModemDrill::~ModemDrill()
{
    KORA_DevSrv_UnRegisterDevMgrCallback(ignoreEvent);
}

const char* ModemDrill::name(Fault fault)
{
    // Without a default label, compilers can warn when a new Fault has no name here; the empty
    // string covers values outside the enumeration.
    switch (fault) {
    case Fault::None:
        return "none";
    case Fault::Garbage:
        return "garbage";
    case Fault::StalledLine:
        return "stalled line";
    case Fault::HangUp:
        return "hang-up";
    case Fault::Flood:
        return "flood";
    case Fault::Reconnect:
        return "reconnect";
    case Fault::SlowReplies:
        return "300 ms replies";
    }
    return "";
}

bool ModemDrill::startModem(QString* error)
{
    // The new simulator is constructed before reset() deletes the previous one. On failure m_modem
    // still holds the new, unstarted object.
    m_modem.reset(new ModemSim);
    if (!m_modem->loadScript(m_script, error) || !m_modem->start(error))
        return false;
    // A new simulator knows nothing of the latency given to start(), so it is set again after each
    // reconnect.
    m_modem->setLatencyMs(m_latencyMs);
    // QFile::link() fails if the name is taken, so a link left from the previous modem goes first.
    QFile::remove(QString::fromLocal8Bit(m_port));
    return QFile::link(QString::fromLocal8Bit(m_modem->portPath()), QString::fromLocal8Bit(m_port));
}

bool ModemDrill::start(int latencyMs, QString* error)
{
    m_latencyMs = latencyMs;
    if (!startModem(error))
        return false;
    // Set only once the link exists, since the library reads the variable at each call and could
    // otherwise try a port that is not there.
    qputenv("DIAG_MODEM_PORT", m_port);
    return true;
}

double ModemDrill::firstPage(bool wholeReading)
{
    // Started before the registration, so the result includes what opening the device costs.
    const auto start = Clock::now();
    KORA_DevSrv_RegisterDevMgrCallback(ignoreEvent);
    int status = 0;
    KORA_DevSrv_GetDevStatus(&status);
    Figures ignored;
    timeCalls(networkPage(), &ignored);
    // Taken before the wait below, so wholeReading does not alter the returned time.
    const double ms = msSince(start);
    if (!wholeReading)
        return ms;
    // On combined lines the first reading is in with the page; on one command a line the rest follows
    // within a few round trips. The drill's faults begin once it is in, so that what they measure is the
    // waits on values already read.
    const auto reading = Clock::now();
    // Waits 10 seconds at most, then returns as usual even if the reading is still incomplete.
    while (!SimDevice_ModemReadingComplete() && msSince(reading) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ms;
}

ModemDrill::Figures ModemDrill::readPages()
{
    Figures figures;
    timeCalls(networkPage(), &figures);
    timeCalls(otherPages(), &figures);
    // One pass over both lists counts as one page.
    figures.pages = 1;
    return figures;
}

void ModemDrill::faultStep(Fault fault)
{
    switch (fault) {
    case Fault::Garbage: {
        static const char noise[] = "\x01\xfe#~*garbage\x7f\r\n+C\x03SQ: 9";
        // The length leaves out the array's closing NUL. The 64 filler bytes continue the
        // unfinished last line of the noise, which only the final line end closes.
        m_modem->sendRaw(QByteArray(noise, int(sizeof noise) - 1) + QByteArray(64, '\xaa') + "\r\n");
        break;
    }
    case Fault::Flood: {
        QByteArray lines;
        // Fifty well-formed reports go out in one write. At one step per 20 ms that is at most 50
        // × 50 = 2500 lines a second.
        for (int i = 0; i < 50; ++i)
            lines += "\r\n+CREG: 1,\"A1F2\",\"0C34D201\",7\r\n";
        static const char noise[] = "\x01\xfe#~*\x7f\r\n";
        m_modem->sendRaw(lines + QByteArray(noise, int(sizeof noise) - 1));
        break;
    }
    // The other faults are set up once in drive(); for them the noise thread just ticks.
    default:
        break;
    }
}

ModemDrill::Figures ModemDrill::drive(Fault fault, int faultMs, int recoveryMs)
{
    switch (fault) {
    case Fault::StalledLine:
    case Fault::Garbage:
        // Garbage silences the modem as well, so a call meets noise in place of its answer, not
        // beside it.
        m_modem->setSilent(true);
        break;
    case Fault::HangUp:
    case Fault::Reconnect:
        // An unplugged modem's device node goes with it: a link left to its pseudo-terminal would
        // name whichever one gets that number next, another program's.
        QFile::remove(QString::fromLocal8Bit(m_port));
        m_modem->hangUp();
        break;
    case Fault::SlowReplies:
        m_modem->setLatencyMs(300);
        break;
    default:
        break;
    }
    Figures figures;
    // Keeps the maximum of the longest call and sums the rest: readings of 40 ms with no long wait
    // and 120 ms with two give 120 ms, two long waits and two pages.
    auto merge = [&figures](const Figures& page) {
        if (page.longestMs > figures.longestMs) {
            figures.longestMs = page.longestMs;
            figures.longestCall = page.longestCall;
        }
        figures.pages += page.pages;
        figures.longWaits += page.longWaits;
    };
    // Noise and floods keep coming however long a call takes.
    std::atomic<bool> faultOver{false};
    std::thread noise([this, fault, &faultOver] {
        while (!faultOver) {
            faultStep(fault);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto start = Clock::now();
    // The time is checked only between readings. With faultMs 3000, a reading begun at 2990 ms
    // still runs to its end under the fault and counts; with 0 none is made.
    while (msSince(start) < faultMs) {
        merge(readPages());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    faultOver = true;
    // Joined before the modem is touched again: startModem() deletes the simulator that
    // faultStep() writes to, and the thread also refers to the local faultOver.
    noise.join();
    // The line is well again: the stalled modem answers, the unplugged one comes back on the same port.
    if (fault == Fault::StalledLine || fault == Fault::Garbage)
        m_modem->setSilent(false);
    if (fault == Fault::Reconnect) {
        QString error;
        // Loads the same script behind the same link, so DIAG_MODEM_PORT needs no change and the
        // library can find the modem by reopening its port.
        startModem(&error);
    }
    const auto recovery = Clock::now();
    // These readings go into the same figures, so a long wait while the library finds its way back
    // counts too. After HangUp the modem is still gone here, and after SlowReplies the 300 ms
    // latency still applies.
    while (msSince(recovery) < recoveryMs) {
        merge(readPages());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return figures;
}
