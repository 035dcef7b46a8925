#pragma once

#include <windows.h>

namespace platform {

// Loads a DLL from the system folder only, never from beside the program, and raises on failure.
// The DLL is never freed: windows of its classes and objects of its code may live until the very
// end of the process, and the process's end unloads it in any case.
HMODULE LoadSystemLibrary(const wchar_t* name);

[[noreturn]] void RaiseMissingProcedure(const char* name);

// Finds an exported function of a loaded module; nullptr when the module has none of the name.
template <typename Function> Function* FindProcedure(HMODULE module, const char* name) noexcept {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Finds an exported function of a loaded module, raising when it is missing.
template <typename Function> Function* GetProcedure(HMODULE module, const char* name) {
    Function* const procedure = FindProcedure<Function>(module, name);
    if (procedure == nullptr)
        RaiseMissingProcedure(name);
    return procedure;
}

} // namespace platform
