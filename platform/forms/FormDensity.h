#pragma once

#include "platform/forms/FormControls.h"
#include "platform/forms/FormDefinition.h"
#include "platform/forms/Gdi.h"

#include <windows.h>

#include <optional>
#include <utility>

namespace platform {

// The window's styles that a form definition asks for.
struct FormWindowStyle {
    DWORD Style, ExStyle;
};
FormWindowStyle WindowStyleOf(const FormDefinition& definition);

// The form laid out at one density, made from the definition as designed and never from the
// rectangles of another layout: every control's place and size (FormScaling's rule), and the
// window's outer size, which holds the controls (when the definition sizes itself to them) or
// the definition's client area, with the inner border around it.
struct FormLayout {
    FormDefinition Scaled;
    SIZE Frame{};
};
FormLayout LayoutAt(const FormDefinition& design, int density);

// The form at one density at a time. The form is laid out for the monitor it stands on when it is
// made, again before it is first shown if it has been moved meanwhile to a monitor of another
// density, and again at each density the system tells it of (WM_DPICHANGED). It keeps the
// definition as designed, from which every layout is made, so that a round trip through other
// densities gives back the first layout to the pixel, and the form's font at its density.
class FormDensity {
public:
    // The first layout, for the density the system started with, at which the window is made;
    // that of most monitors the window opens on, so that a start usually lays out once.
    const FormLayout& Start(FormDefinition design);
    // Once the window exists: laid out again, and sized, if the monitor it stands on has another
    // density. Gives the layout that the controls are made from.
    const FormDefinition& Attach(HWND form);
    HFONT Font() const noexcept { return font_.Get(); }
    int Density() const noexcept { return density_; }

    // Before the first showing: a window moved to a monitor of another density is laid out for
    // it where it stands.
    void OnShow(FormControls& controls);
    // WM_DPICHANGED: the controls laid out and their fonts made at the new density, the window
    // at its own size for it, whatever size the suggested rectangle has, at that rectangle's top
    // left corner; a minimized window is restored where it was, at that size. Everything is
    // drawn once. A layout that fails leaves the controls with the fonts they had.
    void OnDpiChanged(FormControls& controls, WPARAM wParam, LPARAM lParam);
    // WM_GETDPISCALEDSIZE: the window's outer size at the new density, so that the rectangle
    // the system suggests fits it exactly. The layout made for the answer is kept, for the
    // same question again and for the change that follows.
    LRESULT OnGetDpiScaledSize(WPARAM wParam, LPARAM lParam);

private:
    void LayOut(FormControls& controls, int density, const RECT* suggested);

    HWND form_ = nullptr;
    FormDefinition design_;
    FormLayout layout_;
    int density_ = 0;
    // The layout made for WM_GETDPISCALEDSIZE, which the WM_DPICHANGED that follows takes.
    std::optional<std::pair<int, FormLayout>> asked_;
    UniqueFont font_;
};

} // namespace platform
