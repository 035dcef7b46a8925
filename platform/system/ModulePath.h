#pragma once

#include <string>

namespace platform {

// The full path of the running program file, of any length.
std::wstring ProgramFilePath();

} // namespace platform
