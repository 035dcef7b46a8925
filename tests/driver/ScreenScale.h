#pragma once

#include "platform/forms/Gdi.h"

#include <windows.h>

#include <cstdlib>

namespace driver {

// The ratio the window scales its design by on this screen: the font follows the density, and
// if "0" then measures another height than 16, every place follows measured / 16. A control's
// edges follow it, each on its own, and its size is what lies between them.
struct Scale {
    int measured = 16;
    int operator()(int value) const { return MulDiv(value, measured, 16); }
    RECT Place(int left, int top, int width, int height) const {
        return {(*this)(left), (*this)(top), (*this)(left + width), (*this)(top + height)};
    }
};

// The screen's density in pixels per inch.
inline int ScreenDensity() {
    const platform::WindowDc screen(nullptr, GetDC(nullptr));
    return GetDeviceCaps(screen.Get(), LOGPIXELSY);
}

// The form's font as the window makes it at a density, and the height of "0" in it. The raster
// MS Sans Serif comes in a few sizes; where its nearest is more than a tenth off the height
// asked, the window takes its scalable twin, Microsoft Sans Serif, instead.
struct FormFont {
    const wchar_t* face;
    int height;
    int zeroHeight;
};
inline FormFont FormFontAt(int density) {
    const platform::WindowDc screen(nullptr, GetDC(nullptr));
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
    const wchar_t* face = L"MS Sans Serif";
    int measured = zeroHeight(face);
    const bool raster = (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0;
    const int characters = metrics.tmHeight - metrics.tmInternalLeading;
    if (raster && std::abs(characters + height) * 10 > -height) {
        face = L"Microsoft Sans Serif";
        measured = zeroHeight(face);
    }
    return {face, height, measured};
}

// The ratio a fresh start at a density scales the design by.
inline Scale ScaleAt(int density) {
    return Scale{FormFontAt(density).zeroHeight};
}

// The same at this screen's density.
inline Scale ScreenScale() {
    return ScaleAt(ScreenDensity());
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
