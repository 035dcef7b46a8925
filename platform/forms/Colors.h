#pragma once

#include "platform/forms/FormDefinition.h"

#include <windows.h>

namespace platform {

// A colour as stored, as it is now: a system colour follows the system.
COLORREF ColorOf(const Color& color);

// Whether the user has a contrast theme on; where the system cannot tell, it counts as off.
bool HighContrastOn();

// The colours of a text and of the ground behind it.
struct DrawingColors {
    COLORREF Text = 0, Back = 0;
    bool operator==(const DrawingColors&) const = default;
};

// The colours a control is drawn in on a form drawn in `form`: the form's own, unless its
// definition gives it colours of its own. Under a contrast theme, a control whose design fixes a
// colour of its own takes the system's window colours instead: the design's colour may be
// unreadable on the theme's, while the theme makes its window colours readable together.
DrawingColors ColorsFor(const ControlDefinition& control, DrawingColors form, bool highContrast);

} // namespace platform
