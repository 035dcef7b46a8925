#include "platform/forms/FormPlace.h"

#include "platform/forms/ScreenPlace.h"
#include "platform/system/Exception.h"

namespace platform {

namespace {

// A window's restored place is kept in the coordinates of its monitor's work area, which differ
// from the screen's by the taskbar: the offset from the one to the other.
POINT WorkAreaOffset(const RECT& frame) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor) == FALSE)
        return {0, 0};
    return {monitor.rcWork.left - monitor.rcMonitor.left,
            monitor.rcWork.top - monitor.rcMonitor.top};
}

} // namespace

RECT RestoredFrame(HWND window) {
    RECT frame{};
    if (IsIconic(window) || IsZoomed(window)) {
        // A minimized window sits far off the screen and a maximized one fills it; the place it
        // is restored to is what counts.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (GetWindowPlacement(window, &placement) != FALSE) {
            frame = placement.rcNormalPosition;
            const POINT offset = WorkAreaOffset(frame);
            OffsetRect(&frame, offset.x, offset.y);
            return frame;
        }
    }
    if (GetWindowRect(window, &frame) == FALSE)
        RaiseLastError(L"Cannot read the window's place");
    return frame;
}

void SetRestoredFrame(HWND window, const RECT& frame) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window, &placement) == FALSE)
        RaiseLastError(L"Cannot read the window's place");
    placement.rcNormalPosition = frame;
    const POINT offset = WorkAreaOffset(frame);
    OffsetRect(&placement.rcNormalPosition, -offset.x, -offset.y);
    // Written back as it is shown, but never activated: SW_SHOWMINIMIZED, which the placement
    // of a minimized window reads, would take the focus from the program the user is in.
    if (placement.showCmd == SW_SHOWMINIMIZED)
        placement.showCmd = SW_SHOWMINNOACTIVE;
    if (SetWindowPlacement(window, &placement) == FALSE)
        RaiseLastError(L"Cannot move the window");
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
