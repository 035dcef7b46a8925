#include "platform/forms/FormPlace.h"

#include "platform/forms/ScreenPlace.h"
#include "platform/system/Exception.h"

namespace platform {

RECT RestoredFrame(HWND window) {
    RECT frame{};
    if (IsIconic(window) || IsZoomed(window)) {
        // A minimized window sits far off the screen and a maximized one fills it; the place it
        // is restored to is what counts. That place is kept in work-area coordinates, which
        // differ from the screen's by the taskbar.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (GetWindowPlacement(window, &placement) != FALSE) {
            frame = placement.rcNormalPosition;
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor))
                OffsetRect(&frame, monitor.rcWork.left - monitor.rcMonitor.left,
                           monitor.rcWork.top - monitor.rcMonitor.top);
            return frame;
        }
    }
    if (GetWindowRect(window, &frame) == FALSE)
        RaiseLastError(L"Cannot read the window's place");
    return frame;
}

void MoveWindowTo(HWND window, int left, int top) {
    if (SetWindowPos(window, nullptr, left, top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) == FALSE)
        RaiseLastError(L"Cannot move the window");
}

void MoveIntoReach(HWND window) {
    const RECT frame = RestoredFrame(window);
    const POINT place = PlaceInReach(frame, CaptionHeight(window), WorkAreas());
    if (place.x != frame.left || place.y != frame.top)
        MoveWindowTo(window, place.x, place.y);
}

} // namespace platform
