#pragma once

#include <windows.h>

namespace platform {

// Asks the system shell to open a document or web address, with the given window as owner; the
// calling thread joins a COM apartment for it first. The shell shows its own message when it
// cannot open the target; the outcome is not reported here.
void ShellOpen(HWND owner, const wchar_t* target);

} // namespace platform
