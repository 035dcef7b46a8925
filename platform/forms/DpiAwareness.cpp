#include "platform/forms/DpiAwareness.h"

#include "platform/system/Module.h"

#include <windows.h>

namespace platform {

void DeclareSystemDpiAware() noexcept {
    // user32 is imported already, so this loads nothing. The function came with Windows 10 1703;
    // where it is missing, the older call gives the same system-wide awareness. Results are
    // ignored: the one failure is an awareness set before, and a window that is not aware still
    // works, only stretched by the system.
    using SetContextFunction = BOOL WINAPI(DPI_AWARENESS_CONTEXT);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    SetContextFunction* const setContext =
        user32 != nullptr
            ? FindProcedure<SetContextFunction>(user32, "SetProcessDpiAwarenessContext")
            : nullptr;
    if (setContext != nullptr)
        setContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    else
        SetProcessDPIAware();
}

} // namespace platform
