// Fuzz target: arbitrary bytes as DiagnosisConfig.xml, read by the configuration parser alone. No
// dialog is built, so it runs many times faster than fuzz_config and reaches deeper into the parser.
#include "ConfigParserRun.h"
#include "FuzzEnvironment.h"

#include "HostCore.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzEnvironment::start(argc && *argc > 0 ? (*argv)[0] : nullptr);
    ConfigParserRun::prepare();
    HostCore::setMessageSink([](const HostMessageRecord&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ConfigParserRun::parseAlone(data, size);
    return 0;
}
