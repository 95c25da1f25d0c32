// Finds the device library's optional functions (the additions in host/kora_sdk.h) while the plugin
// runs, so that a host whose library has only the host's own functions loads and runs the plugin as before.
#ifndef DIAGNOSTICSSDKLOOKUP_H
#define DIAGNOSTICSSDKLOOKUP_H

class DiagnosticsSdkLookup
{
public:
    // The function of that name in the library that serves the plugin's KORA_ calls, or null when that
    // library lacks it. Function is the function's pointer type as the header declares it.
    template <typename Function>
    static Function find(const char* name)
    {
        // A data pointer from dlsym becomes a function pointer: what POSIX promises for dlsym's result.
        return reinterpret_cast<Function>(address(name)); // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    }

private:
    static void* address(const char* name);
};

#endif
