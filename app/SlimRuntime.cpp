// Our own definitions of a few hooks of the statically linked C++ runtime. Each one stands in for
// a runtime part that would otherwise drag much more into jumbla.exe than the program ever runs;
// what the program does on these paths stays the same.
#include "platform/system/Exception.h"

#include <windows.h>

#include <bits/functexcept.h>

#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace __gnu_cxx {

// Every error is caught in wWinMain, so the runtime's verbose report of an uncaught one is never
// needed; this keeps that report and its name demangler out of the file.
void __verbose_terminate_handler() {
    std::abort();
}

// The runtime's own formatter of the messages below (%s, %zu and %%), which links in nothing
// else.
int __snprintf_lite(char* buffer, std::size_t size, const char* format, std::va_list arguments);

} // namespace __gnu_cxx

namespace {

// The error box shows the message of any exception; the runtime's messages are plain ASCII.
[[noreturn]] void RaiseRuntimeError(const char* message) {
    std::wstring text;
    for (const char* c = message; *c != '\0'; ++c)
        text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    throw platform::Exception(std::move(text));
}

} // namespace

// The standard library's containers and strings report misuse through these. The runtime's own
// versions live in one member with every standard exception class, whose constructors bring in
// the old string ABI's whole implementation and std::random_device with it. These throw the
// program's one error type with the same message, which the error box shows as before.
namespace std {

void __throw_bad_alloc() {
    throw bad_alloc();
}

void __throw_bad_array_new_length() {
    throw bad_array_new_length();
}

void __throw_logic_error(const char* message) {
    RaiseRuntimeError(message);
}

void __throw_length_error(const char* message) {
    RaiseRuntimeError(message);
}

void __throw_out_of_range_fmt(const char* format, ...) {
    // At most two numbers and a short name go into the format, as in the runtime's own version.
    char message[512];
    std::va_list arguments;
    va_start(arguments, format);
    __gnu_cxx::__snprintf_lite(message, sizeof message, format, arguments);
    va_end(arguments);
    RaiseRuntimeError(message);
}

} // namespace std

// The thread library guards its table of thread-local keys with a read-write lock, and its one
// user of such locks is that table: its own lock implementation, with condition variables and
// time-outs, is far more than that needs. One system lock, taken exclusively by readers too,
// guards the table here; readers are rare (a thread's end), so nothing waits longer for it.
namespace {
SRWLOCK keyTableLock = SRWLOCK_INIT;
} // namespace

extern "C" {

int pthread_rwlock_rdlock(void**) {
    AcquireSRWLockExclusive(&keyTableLock);
    return 0;
}

int pthread_rwlock_wrlock(void**) {
    AcquireSRWLockExclusive(&keyTableLock);
    return 0;
}

int pthread_rwlock_unlock(void**) {
    ReleaseSRWLockExclusive(&keyTableLock);
    return 0;
}

} // extern "C"
