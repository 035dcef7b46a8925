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

} // namespace platform
