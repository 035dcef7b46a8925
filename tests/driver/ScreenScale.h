#pragma once

#include "platform/forms/Gdi.h"

#include <windows.h>

namespace driver {

// The ratio the window scales its design by on this screen: the font follows the density, and
// if "0" then measures another height than 16, every place follows measured / 16.
struct Scale {
    int measured = 16;
    int operator()(int value) const { return MulDiv(value, measured, 16); }
};

inline Scale ScreenScale() {
    const platform::WindowDc screen(nullptr, GetDC(nullptr));
    const int density = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    const int height = density == 120 ? -14 : MulDiv(-14, density, 120);
    const platform::UniqueFont font(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                                DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif"));
    const platform::SelectedObject selected(screen.Get(), font.Get());
    SIZE zero{};
    GetTextExtentPoint32W(screen.Get(), L"0", 1, &zero);
    return Scale{static_cast<int>(zero.cy)};
}

} // namespace driver
