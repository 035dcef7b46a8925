#pragma once

#include <windows.h>

namespace driver {

// The ratio the window scales its design by on this screen: the font follows the density, and
// if "0" then measures another height than 16, every place follows measured / 16.
struct Scale {
    int measured = 16;
    int operator()(int value) const { return MulDiv(value, measured, 16); }
};

inline Scale ScreenScale() {
    HDC screen = GetDC(nullptr);
    const int density = GetDeviceCaps(screen, LOGPIXELSY);
    const int height = density == 120 ? -14 : MulDiv(-14, density, 120);
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                             0, 0, L"MS Sans Serif");
    HGDIOBJ old = SelectObject(screen, font);
    SIZE zero{};
    GetTextExtentPoint32W(screen, L"0", 1, &zero);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return Scale{static_cast<int>(zero.cy)};
}

} // namespace driver
