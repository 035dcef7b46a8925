#pragma once

#include "platform/UniqueHandle.h"

#include <windows.h>

namespace platform {

struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle module) noexcept { FreeLibrary(module); }
};
using UniqueModule = UniqueHandle<ModuleTraits>;

// Loads a DLL from the system folder only, never from beside the program, and raises on failure.
UniqueModule LoadSystemLibrary(const wchar_t* name);

[[noreturn]] void RaiseMissingProcedure(const char* name);

// Finds an exported function of a loaded module, raising when it is missing.
template <typename Function> Function* GetProcedure(const UniqueModule& module, const char* name) {
    FARPROC procedure = GetProcAddress(module.Get(), name);
    if (procedure == nullptr)
        RaiseMissingProcedure(name);
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(procedure));
}

} // namespace platform
