#pragma once

#include <string>

namespace platform {

// The first argument after the program's own name, or "" when there is none.
//
// Characters with codes 1 to 32 separate arguments. A double quote opens a stretch, up to the
// next double quote or the end of the line, whose characters (blanks included) belong to the
// argument; the quotes themselves are dropped. A backslash is an ordinary character, so paths
// pass through unchanged. Empty quotes ("") where an argument would start are skipped, so an
// empty quoted argument counts as no argument. A null pointer reads as an empty line.
std::wstring FirstArgument(const wchar_t* commandLine);

// The first argument of this process's own command line.
std::wstring FirstArgument();

} // namespace platform
