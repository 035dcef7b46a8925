#pragma once

#include <string>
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

// Raises an Exception naming a failed system call and the system's own reason.
[[noreturn]] void RaiseLastError(const wchar_t* what);

} // namespace platform
