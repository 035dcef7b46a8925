#include "platform/system/Exception.h"

#include "platform/system/Memory.h"

#include <windows.h>

namespace platform {

namespace {

[[noreturn]] void RaiseError(DWORD code, std::initializer_list<std::wstring_view> what) {
    std::wstring message;
    for (const std::wstring_view piece : what)
        message += piece;
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const UniqueLocalText reason(buffer);
    if (length != 0) {
        std::wstring text(reason.Get(), length);
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' ||
                                 text.back() == L' ' || text.back() == L'.'))
            text.pop_back();
        message += L": " + text;
    } else {
        message += L" (error " + std::to_wstring(code) + L")";
    }
    throw Exception(std::move(message));
}

} // namespace

void RaiseLastError(const wchar_t* what) {
    const DWORD code = GetLastError();
    RaiseError(code, {what});
}

void RaiseLastError(std::initializer_list<std::wstring_view> what) {
    const DWORD code = GetLastError();
    RaiseError(code, what);
}

} // namespace platform
