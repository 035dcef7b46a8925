/*
 * Looks up the density functions of user32 by name at each call and prefers them; where one is
 * missing, an older call that takes no density answers instead. DensityOf falls back on
 * SystemDensity, which falls back on the screen's device context, so the search for a density runs
 * along one chain from the window to the screen.
 */
#include "platform/forms/DensityMetrics.h"

#include "platform/forms/Gdi.h"
#include "platform/system/Exception.h"
#include "platform/system/Module.h"

namespace platform {

namespace {

// A function of user32, which every program of the form layer imports already; nullptr where
// this system has none of the name.
template <typename Function> Function* User32Procedure(const char* name) noexcept {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? FindProcedure<Function>(user32, name) : nullptr;
}

} // namespace

int SystemDensity() {
    using Function = UINT WINAPI();
    if (Function* const dpiForSystem = User32Procedure<Function>("GetDpiForSystem")) {
        // A zero is no density, so the device context is asked instead.
        if (const UINT density = dpiForSystem(); density != 0)
            return static_cast<int>(density);
    }
    const WindowDc screen(nullptr, GetDC(nullptr));
    if (!screen)
        RaiseLastError(L"Cannot read the screen's density");
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

int DensityOf(HWND window) {
    using Function = UINT WINAPI(HWND);
    if (Function* const dpiForWindow = User32Procedure<Function>("GetDpiForWindow")) {
        // GetDpiForWindow gives 0 for a handle that is no window; the system's density stands in
        // then.
        if (const UINT density = dpiForWindow(window); density != 0)
            return static_cast<int>(density);
    }
    return SystemDensity();
}

int SystemMetricAt(int index, int density) {
    using Function = int WINAPI(int, UINT);
    if (Function* const metricForDpi = User32Procedure<Function>("GetSystemMetricsForDpi"))
        return metricForDpi(index, static_cast<UINT>(density));
    return GetSystemMetrics(index);
}

RECT FrameAround(RECT client, DWORD style, DWORD exStyle, int density) {
    using Function = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
    Function* const adjustForDpi = User32Procedure<Function>("AdjustWindowRectExForDpi");
    // The frame is worked out in place on the by-value copy of the client area; FALSE says that
    // the window has no menu bar.
    const BOOL adjusted =
        adjustForDpi != nullptr
            ? adjustForDpi(&client, style, FALSE, exStyle, static_cast<UINT>(density))
            : AdjustWindowRectEx(&client, style, FALSE, exStyle);
    if (adjusted == FALSE)
        RaiseLastError(L"Cannot size the form");
    return client;
}

} // namespace platform
