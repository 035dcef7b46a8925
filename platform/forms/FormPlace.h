#pragma once

#include <windows.h>

namespace platform {

// Where a form's window is on the screen, and moving it.

// The window's frame in screen coordinates; while minimized or maximized, the place it is
// restored to. Raises when the system cannot tell.
RECT RestoredFrame(HWND window);

// Sets the place, in screen coordinates, that a minimized or maximized window is restored to; a
// minimized window stays so, and is not activated. Raises when the system refuses.
void SetRestoredFrame(HWND window, const RECT& frame);

// Moves a window, keeping its size and place in the z-order; raises when the system refuses.
void MoveWindowTo(HWND window, int left, int top);

// Moves a window whose caption the user cannot reach with the mouse (see PlaceInReach) the least
// distance that puts it whole on the nearest monitor's work area; a window whose caption is in
// reach stays where it is, even when part of it is off the screen.
void MoveIntoReach(HWND window);

} // namespace platform
