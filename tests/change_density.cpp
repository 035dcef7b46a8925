// Tells the running program's window of a new density, as the system tells it when the window is
// dragged onto a monitor of another density, so that the window laid out anew can be looked at:
//   change_density.exe DENSITY
// The window takes the size it gives for the density, where it stands, moved up as far as it
// needs to stay on the screen. Used by the screenshots.
#include "tests/driver/SharedPage.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <exception>

int wmain(int argc, wchar_t** argv) {
    const int density = argc == 2 ? static_cast<int>(std::wcstol(argv[1], nullptr, 10)) : 0;
    if (density <= 0) {
        std::fprintf(stderr, "usage: change_density DENSITY\n");
        return 2;
    }
    const HWND window = FindWindowW(L"TForm1", nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "no window of the program\n");
        return 1;
    }
    try {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        const driver::SharedPage page(processId);
        page.Write(SIZE{});
        DWORD_PTR answered = 0;
        SendMessageTimeoutW(window, WM_GETDPISCALEDSIZE, MAKEWPARAM(density, density),
                            page.Address(), SMTO_NORMAL, 10000, &answered);
        const auto size = page.Read<SIZE>();
        RECT frame{};
        GetWindowRect(window, &frame);
        // Moved up where the larger window would go past the bottom of the work area.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) !=
                FALSE &&
            frame.top + size.cy > monitor.rcWork.bottom)
            frame.top = std::max(monitor.rcWork.top, monitor.rcWork.bottom - size.cy);
        page.Write(RECT{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy});
        SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(density, density), page.Address(),
                            SMTO_NORMAL, 10000, &answered);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
