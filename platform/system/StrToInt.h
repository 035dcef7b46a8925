#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Reads the whole text as one 32-bit integer and raises an Exception for anything else, so that
// a mistyped number is reported instead of silently becoming part of a value. The message quotes
// the text: whole up to 40 characters, else its first 40 followed by "...".
//
// Accepted: leading blanks (code 32 only), one optional sign, then decimal digits or a
// hexadecimal number after "$", "x", "X", "0x" or "0X", and nothing after the number.
// Decimal numbers must fit the signed range. Hexadecimal numbers are bit patterns: "$FFFFFFFF"
// is -1, and a minus sign negates the pattern with 32-bit wrap-around.
std::int32_t StrToInt(const std::wstring& text);

} // namespace platform
