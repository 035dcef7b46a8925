#include "platform/forms/ScreenPlace.h"

#include "platform/forms/DensityMetrics.h"

#include <algorithm>
#include <limits>

namespace platform {

int StartShowCommand(bool maximizable) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0)
        return SW_SHOWNORMAL;
    // SW_MAXIMIZE is the same command. A maximized window without a maximize button would be a
    // screen-sized grey window with the fixed layout in its corner. SW_RESTORE shows it as
    // SW_SHOWNORMAL does, but the system does not replace it by the start's own command, as it
    // may do with the first SW_SHOWNORMAL or SW_SHOW of a program.
    if (startup.wShowWindow == SW_SHOWMAXIMIZED && !maximizable)
        return SW_RESTORE;
    return startup.wShowWindow;
}

StartShowCommandSpent::StartShowCommandSpent() noexcept {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if ((startup.dwFlags & STARTF_USESHOWWINDOW) == 0)
        return;
    // Layered and never given its colours, the window is never drawn; transparent to the mouse
    // and a tool window, it takes no click and shows in no taskbar.
    window_ =
        CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW, L"STATIC", L"",
                        WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ != nullptr)
        ShowWindow(window_, SW_SHOWDEFAULT); // the call that takes the start's show command
}

StartShowCommandSpent::~StartShowCommandSpent() {
    if (window_ != nullptr)
        DestroyWindow(window_);
}

int CaptionHeight(HWND window) {
    // What the frame adds above an empty client area, at the window's own density: the border
    // and the caption.
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    return -FrameAround({}, style, exStyle, DensityOf(window)).top;
}

std::vector<RECT> WorkAreas() {
    std::vector<RECT> areas;
    // A monitor whose information cannot be read is left out; with none, nothing is moved.
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM list) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(monitor, &info) != FALSE)
                reinterpret_cast<std::vector<RECT>*>(list)->push_back(info.rcWork);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&areas));
    return areas;
}

POINT PlaceInReach(const RECT& frame, int captionHeight, const std::vector<RECT>& workAreas) {
    const LONG width = frame.right - frame.left, height = frame.bottom - frame.top;
    const RECT caption{frame.left, frame.top, frame.right, frame.top + captionHeight};
    for (const RECT& work : workAreas) {
        RECT shown{};
        if (IntersectRect(&shown, &caption, &work) != FALSE &&
            shown.bottom - shown.top == caption.bottom - caption.top &&
            2 * (shown.right - shown.left) >= width)
            return {frame.left, frame.top};
    }
    POINT best{frame.left, frame.top};
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const RECT& work : workAreas) {
        // Clamped so that the right and bottom edges come in first, then the left and top.
        const LONG left = std::max(work.left, std::min(frame.left, work.right - width));
        const LONG top = std::max(work.top, std::min(frame.top, work.bottom - height));
        const long long dx = left - frame.left, dy = top - frame.top;
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = {left, top};
        }
    }
    return best;
}

} // namespace platform
