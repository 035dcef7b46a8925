#pragma once

// A change of density told to a window of this process as the system tells it: the size asked
// for first, then the change to it, in place.
#include <windows.h>

#include <gtest/gtest.h>

namespace driver {

inline void ChangeDensityInPlace(HWND form, int density) {
    SIZE size{};
    ASSERT_TRUE(SendMessageW(form, WM_GETDPISCALEDSIZE, MAKEWPARAM(density, density),
                             reinterpret_cast<LPARAM>(&size)));
    RECT frame{};
    GetWindowRect(form, &frame);
    RECT suggested{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(density, density),
                 reinterpret_cast<LPARAM>(&suggested));
}

} // namespace driver
