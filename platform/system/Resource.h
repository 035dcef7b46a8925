#pragma once

#include <span>

namespace platform {

// The bytes of one RCDATA resource of the program file; they live as long as the process.
// Raises when the resource is missing.
std::span<const unsigned char> ProgramResource(const wchar_t* name);

} // namespace platform

#include <string>

namespace platform {

// An RCDATA resource holding UTF-8 text, as a wide string.
std::wstring ProgramTextResource(const wchar_t* name);

} // namespace platform
