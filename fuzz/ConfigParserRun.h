// One input through the configuration parser on its own, shared by the parser target and the dialog
// target: the file is written where the plugin looks for it, loaded, its collections checked, released.
#ifndef CONFIGPARSERRUN_H
#define CONFIGPARSERRUN_H

#include <cstddef>
#include <cstdint>

namespace ConfigParserRun
{
// Makes the plugin folder in the scratch folder and points the host's plugin library path at it.
// Call from LLVMFuzzerInitialize, after FuzzEnvironment::start.
void prepare();

// Writes the bytes as the configuration, loads them, checks what the parser hands out and releases
// the parser; ends the process when an invariant does not hold.
void parseAlone(const uint8_t* data, size_t size);
}

#endif
