#pragma once

#include <array>
#include <cstdint>
#include <string>

// Strings of digits and Latin letters drawn by chance from NumberSource.
namespace generator {

struct CharRange {
    wchar_t Lower; // first character of the class
    wchar_t Upper; // one past the last character of the class
};

// The three character classes: digits, capital letters, small letters.
inline constexpr std::array<CharRange, 3> CharRanges{{
    {L'0', L'9' + 1},
    {L'A', L'Z' + 1},
    {L'a', L'z' + 1},
}};

// The longest string that one generation makes.
inline constexpr std::int32_t MaxLength = 1048576;

// Raises the error that reports a length above MaxLength; any other length passes.
void CheckLength(std::int32_t Length);

// Makes a string of exactly Length characters drawn by chance: digits when Numbers is on,
// letters when Symbols is on, each turn choosing the class first and then the character. With
// Exclude on, the look-alikes 0, 1, I, O and l never appear. A Length of 0 or less, or both
// kinds off, gives the empty string; a Length above MaxLength raises an error.
std::wstring GenerateText(bool Numbers, bool Symbols, bool Exclude, std::int32_t Length);

} // namespace generator
