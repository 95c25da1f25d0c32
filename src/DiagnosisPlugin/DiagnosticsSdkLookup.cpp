// Looks optional functions up in the one library that already serves the plugin, never in what it links
// or whatever else the process has loaded.
#include "DiagnosticsSdkLookup.h"

#include "host/kora_sdk.h"

#include <dlfcn.h>

void* DiagnosticsSdkLookup::address(const char* name)
{
    // The library is found by one function the plugin links; RTLD_NOLOAD only names the library that is
    // already loaded and never loads another, so a missing function is simply missing.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&KORA_DevSrv_GetDevStatus), &info) == 0 || !info.dli_fname)
        return nullptr;
    void* library = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    void* symbol = dlsym(library, name);
    dlclose(library);
    // dlsym also searches what the library links; a function found there is not the library's.
    Dl_info found{};
    if (!symbol || dladdr(symbol, &found) == 0 || found.dli_fbase != info.dli_fbase)
        return nullptr;
    return symbol;
}
