#include "platform/forms/DpiAwareness.h"

#include <windows.h>

namespace platform {

void DeclareSystemDpiAware() noexcept {
    // user32 is imported already, so this loads nothing. The function came with Windows 10 1703;
    // where it is missing, the older call gives the same system-wide awareness. Results are
    // ignored: the one failure is an awareness set before, and a window
    // that is not aware still works, only stretched by the system.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const FARPROC found =
        user32 != nullptr ? GetProcAddress(user32, "SetProcessDpiAwarenessContext") : nullptr;
    if (found == nullptr) {
        SetProcessDPIAware();
        return;
    }
    const auto setContext =
        reinterpret_cast<BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT)>(reinterpret_cast<void (*)()>(found));
    setContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
}

} // namespace platform
