#pragma once

#include "platform/forms/Colors.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FormDefinition.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace platform {

// How a form paints its face: its ground, and the inner border, a frame in the form's colour
// between the window's edge and its client area, in the colours that its FormColors decide; and
// the form drawn anew when the system's colours change.
class FormPaint {
public:
    explicit FormPaint(const FormDefinition& definition)
        : colors_(definition), borderWidth_(definition.BorderWidth) {}

    const FormColors& Colors() const noexcept { return colors_; }

    // WM_NCCALCSIZE: the client area inside the window's frame, less the inner border.
    void OnNcCalcSize(RECT& client) const;
    // WM_NCPAINT and WM_NCACTIVATE, once the system has drawn the frame.
    void OnNcPaint(HWND form) const;
    void OnEraseBackground(HWND form, HDC dc) const;
    // WM_SYSCOLORCHANGE, and a contrast theme turned on or off: takes the colours again and
    // draws the form and its controls anew in them.
    void OnSysColorChange(HWND form, const std::vector<std::unique_ptr<TControl>>& controls);

private:
    FormColors colors_;
    int borderWidth_ = 0;
};

} // namespace platform
