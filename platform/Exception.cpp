/*
 * Turns the thread's last error code into a thrown Exception: the caller's words, then the
 * system's text or, failing that, the number.
 */
#include "platform/Exception.h"

#include <windows.h>

namespace platform {

void RaiseLastError(const wchar_t* what) {
    // Read first, since any later system call may overwrite it.
    const DWORD code = GetLastError();
    std::wstring message = what;
    wchar_t* reason = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
    if (length != 0) {
        std::wstring text(reason, length);
        LocalFree(reason);
        // Trims the system's ending: "Access is denied.\r\n" joins as "what: Access is denied".
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' ||
                                 text.back() == L' ' || text.back() == L'.'))
            text.pop_back();
        message += L": " + text;
    } else {
        message += L" (error " + std::to_wstring(code) + L")";
    }
    throw Exception(message);
}

} // namespace platform
