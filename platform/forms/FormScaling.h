#pragma once

#include "platform/forms/FormDefinition.h"
#include "platform/forms/Gdi.h"

namespace platform {

// The font a definition describes; raises when the system cannot make it.
UniqueFont MakeFont(const FontDefinition& font);

// Adapts a form designed at one density to another, in pixels per inch: the font follows the
// density (a raster face with no size near the one asked gives way to its scalable twin), and
// only if the text "0" then measures another height than the design's do all places (and the
// controls' own fonts) follow that ratio: each control's edges, so that its size is what lies
// between them and neighbours stay neighbours. A check box then too narrow for its caption is
// widened to fit, up to its neighbour on the right, and where that is not enough its font is made
// a little smaller; the check mark it makes room for is the system's at that density.
void ScaleToDensity(FormDefinition& form, int density);

// The places' part of that: every control's edges (and the controls' own fonts) multiplied by
// measured / the design's text height, each edge rounded on its own.
void ScaleBy(FormDefinition& form, int measured);

} // namespace platform
