#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The one error type of the program: its message is what the error box shows.
class Exception {
public:
    explicit Exception(std::wstring message) : message_(std::move(message)) {}
    const std::wstring& Message() const noexcept { return message_; }

private:
    std::wstring message_;
};

// Raises an Exception naming a failed system call and the system's own reason. The last error
// code is read first, before any work that could change it; a message made of several pieces
// (a fixed text and a name) is therefore passed in pieces, joined only once the code is read.
[[noreturn]] void RaiseLastError(const wchar_t* what);
[[noreturn]] void RaiseLastError(std::initializer_list<std::wstring_view> what);

} // namespace platform
