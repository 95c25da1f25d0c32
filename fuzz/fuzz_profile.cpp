// Fuzz target: arbitrary bytes as the simulated device's profile, checked as a file and then answered
// to every getter of the device information service (the device type and LTE test included, and the
// radio values of the library's own functions, whose tables the report must read back whole).
#include "FuzzEnvironment.h"

#include "DiagnosticsConfigParse.h"
#include "DiagnosticsRadioText.h"
#include "DiagnosticsUILogic.h"
#include "DeviceProfile.h"
#include "HostCore.h"

#include <QFile>
#include <QJsonArray>
#include <QPointer>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
QString g_path;
qint64 g_inputNumber = 0;

// The device library reads the profile again when its file's time changes. The same path with a
// time of its own per input makes every input a new profile; a rewrite within one clock tick at the
// same size, or a new file that reuses a freed inode, could otherwise look unchanged. The variable
// itself stays put, as a changing environment grows the heap with every input.
void stampAsNew(const QString& path)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(g_inputNumber);
    times[1].tv_nsec = 0;
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        FuzzEnvironment::fail("cannot set the profile's modification time");
}

using Getter = QString (DiagnosticsUILogic::*)();

struct NamedGetter
{
    const char* name;
    Getter getter;
};

// In the order a person meets them in the dialogs; the device name comes before the address
// queries, which pass the name it stored.
const NamedGetter kGetters[] = {
    {"GetDeviceType", &DiagnosticsUILogic::GetDeviceType},
    {"GetCsRegister", &DiagnosticsUILogic::GetCsRegister},
    {"GetPsRegister", &DiagnosticsUILogic::GetPsRegister},
    {"GetPsAttachment", &DiagnosticsUILogic::GetPsAttachment},
    {"GetLACCode", &DiagnosticsUILogic::GetLACCode},
    {"GetCellID", &DiagnosticsUILogic::GetCellID},
    {"GetLTECellID", &DiagnosticsUILogic::GetLTECellID},
    {"GetLtePCI", &DiagnosticsUILogic::GetLtePCI},
    {"GetNetworkType", &DiagnosticsUILogic::GetNetworkType},
    {"GetSelectionMode", &DiagnosticsUILogic::GetSelectionMode},
    {"getNetwork", &DiagnosticsUILogic::getNetwork},
    {"GetRSSI", &DiagnosticsUILogic::GetRSSI},
    {"GetSignalStrength", &DiagnosticsUILogic::GetSignalStrength},
    {"GetRSQUAL", &DiagnosticsUILogic::GetRSQUAL},
    {"GetRSCP", &DiagnosticsUILogic::GetRSCP},
    {"GetECIO", &DiagnosticsUILogic::GetECIO},
    {"GetECNO", &DiagnosticsUILogic::GetECNO},
    {"GetRSRP", &DiagnosticsUILogic::GetRSRP},
    {"GetRSRQ", &DiagnosticsUILogic::GetRSRQ},
    {"GetDeviceName", &DiagnosticsUILogic::GetDeviceName},
    {"GetNetworkName", &DiagnosticsUILogic::GetNetworkName},
    {"GetAPN", &DiagnosticsUILogic::GetAPN},
    {"GetIPAddress", &DiagnosticsUILogic::GetIPAddress},
    {"GetDNSServer", &DiagnosticsUILogic::GetDNSServer},
    {"GetSimStatus", &DiagnosticsUILogic::GetSimStatus},
    {"GetIMSINumber", &DiagnosticsUILogic::GetIMSINumber},
    {"GetICCID", &DiagnosticsUILogic::GetICCID},
    {"GetPinStatus", &DiagnosticsUILogic::GetPinStatus},
    {"GetSMSC", &DiagnosticsUILogic::GetSMSC},
    {"GetContactCountinSim", &DiagnosticsUILogic::GetContactCountinSim},
    {"GetContactCountinDevice", &DiagnosticsUILogic::GetContactCountinDevice},
    {"GetOwnNumber", &DiagnosticsUILogic::GetOwnNumber},
    {"GetSoftwareVersion", &DiagnosticsUILogic::GetSoftwareVersion},
    {"GetFirmwareVersion", &DiagnosticsUILogic::GetFirmwareVersion},
    {"GetHardwareVersion", &DiagnosticsUILogic::GetHardwareVersion},
    {"GetIMEI", &DiagnosticsUILogic::GetIMEI},
    {"GetSerialNumber", &DiagnosticsUILogic::GetSerialNumber},
    {"GetApplicationPort", &DiagnosticsUILogic::GetApplicationPort},
    {"GetMulticarrier", &DiagnosticsUILogic::GetMulticarrier},
    {"GetEsn", &DiagnosticsUILogic::GetEsn},
    {"GetMeid", &DiagnosticsUILogic::GetMeid},
    {"GetVoltage", &DiagnosticsUILogic::GetVoltage},
    {"GetPrlVersion", &DiagnosticsUILogic::GetPrlVersion},
    {"GetAccessTechnology", &DiagnosticsUILogic::GetAccessTechnology},
    {"GetLteSinr", &DiagnosticsUILogic::GetLteSinr},
    {"GetNrRsrp", &DiagnosticsUILogic::GetNrRsrp},
    {"GetNrRsrq", &DiagnosticsUILogic::GetNrRsrq},
    {"GetNrSinr", &DiagnosticsUILogic::GetNrSinr},
};

// A carriers or cells table the dialog shows must come back as one record a line in the report for
// scripts; a table it cannot read would leave them only the text.
void checkTable(const char* name, const QString& answer)
{
    if (!answer.startsWith(QLatin1Char('\n')))
        return;
    QJsonArray cells;
    if (!DiagnosticsRadioText::readTable(answer, &cells) || cells.size() != answer.count(QLatin1Char('\n')) - 1)
        FuzzEnvironment::fail(qPrintable(QStringLiteral("the report cannot read back the table of %1:%2")
                                             .arg(QLatin1String(name), answer)));
}

bool g_showAnswers = false;

// With DIAG_FUZZ_ANSWERS set, each answer is printed: a way to read what a profile turns into.
void show(const char* name, const QString& answer)
{
    if (!g_showAnswers)
        return;
    const QByteArray text = answer.isNull() ? QByteArray("(null)") : "\"" + answer.toUtf8() + "\"";
    std::fprintf(stderr, "answer %s = %s\n", name, text.constData());
}

void show(const char* name, bool answer)
{
    if (g_showAnswers)
        std::fprintf(stderr, "answer %s = %s\n", name, answer ? "true" : "false");
}

void askEveryGetter(DiagnosticsUILogic* logic)
{
    for (const NamedGetter& entry : kGetters)
        show(entry.name, (logic->*entry.getter)());
    for (const NamedGetter& table : {NamedGetter{"GetCarriers", &DiagnosticsUILogic::GetCarriers},
                                     NamedGetter{"GetNeighbourCells", &DiagnosticsUILogic::GetNeighbourCells}}) {
        const QString answer = (logic->*table.getter)();
        show(table.name, answer);
        checkTable(table.name, answer);
    }
    show("GetMessageCount(1)", logic->GetMessageCount(1));
    show("GetMessageCount(2)", logic->GetMessageCount(2));
    show("isLTENetwork", logic->isLTENetwork());
    show("IsPesn", logic->IsPesn());
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzEnvironment::start(argc && *argc > 0 ? (*argv)[0] : nullptr);
    g_path = FuzzEnvironment::scratchFolder() + QStringLiteral("/profile.json");
    FuzzEnvironment::setVariable("DIAG_DEVICE_PROFILE", g_path);
    // The shipped configuration: its "customize" block makes the parser ask for the customization name.
    FuzzEnvironment::setVariable("DIAG_PLUGIN_LIBRARY_PATH", QStringLiteral(DIAG_FUZZ_SOURCE_DIR));
    HostCore::setMessageSink([](const HostMessageRecord&) {});
    g_showAnswers = !qEnvironmentVariableIsEmpty("DIAG_FUZZ_ANSWERS");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!FuzzEnvironment::writeFile(g_path, data, size))
        FuzzEnvironment::fail("cannot write the profile");
    ++g_inputNumber;
    stampAsNew(g_path);

    const QString problem = DeviceProfile::check(g_path);
    // The device library must be answering from this input's file: the same verdict.
    QString loadError;
    DeviceProfile::current(&loadError);
    if (loadError != problem)
        FuzzEnvironment::fail("the device library did not re-read the profile of this input");

    DiagnosticsUILogic* logic = DiagnosticsUILogic::GetInstance();
    const QPointer<DiagnosticsUILogic> service = logic;
    askEveryGetter(logic);
    // One GetInstance each: back to 0, then deleted; the service's destructor releases its parser
    // reference, and the parser goes with the next release.
    DiagnosticsUILogic::Destroy();
    DiagnosticsUILogic::Destroy();
    DiagnosticsConfigParse::DestroyInstance();
    if (service || DiagnosticsUILogic::m_iInstanceCount != 0)
        FuzzEnvironment::fail("the device information service outlived its input");
    if (FuzzEnvironment::liveParsers() != 0)
        FuzzEnvironment::fail("a configuration parser outlived its input");
    return 0;
}
