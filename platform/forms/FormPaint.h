#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/FormDefinition.h"
#include "platform/forms/Gdi.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace platform {

// A form's colours and how it paints its face: the brushes of the form and of its controls, taken
// from the definition and the system's colours as they are now, and the inner border, a frame in
// the form's colour between the window's edge and its client area. Colours named after the
// system's follow the system while the form runs; under a contrast theme, the system's colours
// stand in for the design's own.
class FormPaint {
public:
    explicit FormPaint(const FormDefinition& definition)
        : back_(definition.BackColor), text_(definition.Font.TextColor),
          borderWidth_(definition.BorderWidth) {}

    // Takes the form's and its controls' colours; a failure leaves the colours they had.
    void TakeColors(const std::vector<std::unique_ptr<TControl>>& controls);
    // Takes the colours again and draws the form and its controls anew in them.
    void FollowSystemColors(HWND form, const std::vector<std::unique_ptr<TControl>>& controls);

    // The client area inside the window's frame, less the inner border.
    void InsetClientArea(RECT& client) const;
    void PaintInnerBorder(HWND form) const;
    void EraseBackground(HWND form, HDC dc) const;

private:
    Color back_, text_; // as the definition gives them
    int borderWidth_ = 0;
    UniqueBrush backBrush_;
    std::vector<UniqueBrush> controlBrushes_;
};

} // namespace platform
