#include "platform/forms/DpiAwareness.h"

#include "platform/system/Module.h"

#include <windows.h>

namespace platform {

void DeclarePerMonitorDpiAware() noexcept {
    // user32 is imported already, so this loads nothing. The function came with Windows 10 1703,
    // which also brought per-monitor version 2; where it is missing, the older call gives the
    // system-wide awareness. Results are ignored: the failures are an awareness set before (a
    // system may start every process per monitor, version 1) and a context the system refuses,
    // which falls back to the system-wide one; a window that is not aware still works, only
    // stretched by the system.
    using SetContextFunction = BOOL WINAPI(DPI_AWARENESS_CONTEXT);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    SetContextFunction* const setContext =
        user32 != nullptr
            ? FindProcedure<SetContextFunction>(user32, "SetProcessDpiAwarenessContext")
            : nullptr;
    if (setContext == nullptr)
        SetProcessDPIAware();
    else if (setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) == FALSE)
        setContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
}

} // namespace platform
