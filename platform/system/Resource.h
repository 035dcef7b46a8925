#pragma once

#include <span>
#include <string>

namespace platform {

// The bytes of one RCDATA resource of the program file; they live as long as the process.
// Raises when the resource is missing.
std::span<const unsigned char> ProgramResource(const wchar_t* name);

// An RCDATA resource holding UTF-8 text, as a wide string. Raises when it is missing or is not
// UTF-8.
std::wstring ProgramTextResource(const wchar_t* name);

} // namespace platform
