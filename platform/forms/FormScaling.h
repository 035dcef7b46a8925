#pragma once

#include "platform/forms/FormDefinition.h"
#include "platform/forms/Gdi.h"

namespace platform {

// The font a definition describes; raises when the system cannot make it.
UniqueFont MakeFont(const FontDefinition& font);

// Adapts a form designed at one density to another, in pixels per inch: the font follows the
// density (a raster face with no size near the one asked gives way to its scalable twin), and
// only if the text "0" then measures another height than the design's do all places and sizes
// (and the controls' own fonts) follow that ratio. A check box then too narrow for its caption is
// widened to fit, up to its neighbour on the right, and where that is not enough its font is made
// a little smaller; the check mark it makes room for is the system's at that density.
void ScaleToDensity(FormDefinition& form, int density);

} // namespace platform
