#pragma once

#include <windows.h>

#include <vector>

namespace platform {

// Where and how a top-level window first comes onto the screen.

// The show command for a window's first showing: the one its start asked for (a shortcut's
// "Run" setting), except that a window without a maximize button is never shown maximized but
// at its own size and place instead.
int StartShowCommand(bool maximizable);

// While it lives, the start's show command has been spent on an invisible window of the
// program's own, shown as the start asked: minimized, maximized or hidden, it stands in no one's
// way, takes no click and has no taskbar button. The system hands that command to one window
// only, so the next one shown opens normal. A start that asked for no show command costs
// nothing, and a window that cannot be made spends nothing.
class StartShowCommandSpent {
public:
    StartShowCommandSpent() noexcept;
    ~StartShowCommandSpent();
    StartShowCommandSpent(const StartShowCommandSpent&) = delete;
    StartShowCommandSpent& operator=(const StartShowCommandSpent&) = delete;

private:
    HWND window_ = nullptr;
};

// The height of the band at the top of a window's frame that holds its caption, with the frame's
// border above the caption, at the density of the monitor the window stands on; raises when the
// system cannot measure it.
int CaptionHeight(HWND window);

// The work areas (the screen less the taskbar and docked bars) of every monitor attached.
std::vector<RECT> WorkAreas();

// Where a window with this frame goes so that the user can reach its caption with the mouse.
// The caption, the top `captionHeight` pixels of the frame, is in reach when its full height and
// at least half its width lie on one work area; such a frame stays where it is, even when part of
// it is off the screen. Any other frame is moved the least distance that puts it whole on a work
// area, which is then the nearest one; a frame larger than the work area gets its left and top
// edges on it. With no work area the frame stays.
POINT PlaceInReach(const RECT& frame, int captionHeight, const std::vector<RECT>& workAreas);

} // namespace platform
