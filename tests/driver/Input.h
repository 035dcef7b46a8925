#pragma once

// Real input, as a user gives it: key presses and mouse clicks through SendInput, which reach
// the foreground window by the system's own route, and the focus as the system sees it.
#include "tests/driver/Driver.h"

#include <windows.h>

#include <initializer_list>

namespace driver {

// Brings a top-level window to the foreground, where real input goes; false if it did not come.
bool BringToFront(HWND window);

// Presses the keys in order and lets them go in reverse order: {VK_MENU, 'N'} is Alt+N.
void PressKeys(std::initializer_list<WORD> keys);

// A click in the middle of a window, with the left button or the right one.
enum class Button { Left, Right };
void ClickOn(HWND window, Button button = Button::Left);

// The window that has the keyboard focus on the given window's thread, or nullptr.
HWND FocusOf(HWND window);

// Waits until the focus on the window's thread is `expected`; tells whether it came in time.
bool WaitForFocus(HWND window, HWND expected, DWORD milliseconds = Wait);

// Presses Tab, each time waiting for the focus to move, until it comes to `target`; false if it
// does not within one round of the window's controls.
bool TabTo(HWND window, HWND target);

} // namespace driver
