#pragma once

#include "platform/forms/Gdi.h"

#include <span>

namespace platform {

// An opaque bitmap of a PNG picture, decoded by the system's imaging component, its alpha blended
// over the given background colour.
struct Picture {
    UniqueBitmap Bitmap;
    int Width = 0, Height = 0;
};
Picture DecodePng(std::span<const unsigned char> png, COLORREF background);

// Draws the picture in a place: at its own size, in the top left corner or centred; stretched to
// the place; or shrunk to fit, whole and centred, where it is larger than the place (on a screen
// of lower density). Drawing failures are left alone: the next paint draws it again.
void DrawPicture(HDC dc, const RECT& place, const Picture& picture, bool center, bool stretch);

} // namespace platform
