#pragma once

#include "platform/forms/Gdi.h"

#include <windows.h>

#include <cstdlib>

namespace driver {

// The ratio the window scales its design by on this screen: the font follows the density, and
// if "0" then measures another height than 16, every place follows measured / 16.
struct Scale {
    int measured = 16;
    int operator()(int value) const { return MulDiv(value, measured, 16); }
};

// The screen's density in pixels per inch.
inline int ScreenDensity() {
    const platform::WindowDc screen(nullptr, GetDC(nullptr));
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

// The height of "0" in the form's font at this density. The raster MS Sans Serif comes in a few
// sizes; where its nearest is more than a tenth off the height asked, the window takes its
// scalable twin, Microsoft Sans Serif, instead.
inline Scale ScreenScale() {
    const platform::WindowDc screen(nullptr, GetDC(nullptr));
    const int density = ScreenDensity();
    const int height = density == 120 ? -14 : MulDiv(-14, density, 120);
    TEXTMETRICW metrics{};
    const auto zeroHeight = [&](const wchar_t* face) {
        const platform::UniqueFont font(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                                    DEFAULT_CHARSET, 0, 0, 0, 0, face));
        const platform::SelectedObject selected(screen.Get(), font.Get());
        SIZE zero{};
        GetTextExtentPoint32W(screen.Get(), L"0", 1, &zero);
        GetTextMetricsW(screen.Get(), &metrics);
        return static_cast<int>(zero.cy);
    };
    int measured = zeroHeight(L"MS Sans Serif");
    const bool raster = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
    const int characters = metrics.tmHeight - metrics.tmInternalLeading;
    if (raster && std::abs(characters + height) * 10 > -height)
        measured = zeroHeight(L"Microsoft Sans Serif");
    return Scale{measured};
}

// What the density asks of a length designed at 120 pixels per inch, and how near to it a
// window that follows the density comes: five percent, and a pixel of rounding.
struct DensityAsks {
    double length, tolerance;
};
inline DensityAsks DensityAsksOf(int design, int density) {
    const double length = design * density / 120.0;
    return {length, length * 0.05 + 1};
}

} // namespace driver
