#pragma once

#include <windows.h>

namespace platform {

// Asks the system shell to open a document or web address, with the given window as owner. The
// shell shows its own message when it cannot; the outcome is not reported here.
void ShellOpen(HWND owner, const wchar_t* target);

} // namespace platform
