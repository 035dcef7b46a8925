#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The one error type of the program: its message is what the error box shows.
//
// The standard library's errors reach the error box too, with the library's message, and are
// caught as std::exception (or with catch (...)), never by their own classes. In jumbla.exe the
// runtime's stand-ins (app/SlimRuntime.cpp) raise every library error that carries a message
// (std::out_of_range, std::invalid_argument, std::length_error and the other kin of
// std::logic_error and std::runtime_error) as one class of their own, derived from std::exception
// alone, so a catch of those classes never sees them. std::bad_alloc and the other errors
// without a message keep their standard classes. tests/check_library_catches.py fails on a catch
// of a class the stand-ins replace anywhere in the program's code.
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
