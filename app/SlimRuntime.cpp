// Stand-ins for a few helpers of the statically linked C++ runtime, which would otherwise drag
// much more into jumbla.exe than the program ever runs. None of them takes a runtime name: the
// linker sends every call of a helper to the stand-in of its own (`--wrap`, see CMakeLists.txt),
// so the runtime's own helpers and whatever they need stay out of the file, and any use of the
// standard library still links.
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

namespace {

// A misuse that the runtime reports with a message: a standard exception with the runtime's
// message, which the error box shows, as it would show the runtime's own. It is not of the
// standard's classes for it (std::out_of_range and its kin), whose constructors are what is kept
// out; platform/system/Exception.h says what that means for a catch.
class RuntimeError final : public std::exception {
public:
    explicit RuntimeError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

} // namespace

// The link names below are the runtime's names with the linker's "__wrap_" in front.
#define JUMBLA_STANDS_IN_FOR(name) __asm__("__wrap_" name)

namespace slim_runtime {

// Every error is caught in wWinMain, so the runtime's verbose report of an uncaught one is never
// needed: this keeps that report and its name demangler out of the file.
[[noreturn]] void TerminateQuietly()
    JUMBLA_STANDS_IN_FOR("_ZN9__gnu_cxx27__verbose_terminate_handlerEv");
void TerminateQuietly() {
    std::abort();
}

// The standard library's containers, strings and conversions report misuse through these. The
// runtime's own versions live in one member with every standard exception class, whose
// constructors bring in the old string implementation whole (some 53 KB). Errors without a
// message are of their standard classes, which are small.
[[noreturn]] void ThrowBadAlloc() JUMBLA_STANDS_IN_FOR("_ZSt17__throw_bad_allocv");
void ThrowBadAlloc() {
    throw std::bad_alloc();
}

[[noreturn]] void ThrowBadArrayNewLength()
    JUMBLA_STANDS_IN_FOR("_ZSt28__throw_bad_array_new_lengthv");
void ThrowBadArrayNewLength() {
    throw std::bad_array_new_length();
}

[[noreturn]] void ThrowBadCast() JUMBLA_STANDS_IN_FOR("_ZSt16__throw_bad_castv");
void ThrowBadCast() {
    throw std::bad_cast();
}

[[noreturn]] void ThrowBadTypeid() JUMBLA_STANDS_IN_FOR("_ZSt18__throw_bad_typeidv");
void ThrowBadTypeid() {
    throw std::bad_typeid();
}

[[noreturn]] void ThrowBadException() JUMBLA_STANDS_IN_FOR("_ZSt21__throw_bad_exceptionv");
void ThrowBadException() {
    throw std::bad_exception();
}

// Errors with a message are raised as a RuntimeError, by one function under every helper's name.
[[noreturn]] void ThrowRuntimeError(const char* message) __asm__("slim_runtime_ThrowRuntimeError");
void ThrowRuntimeError(const char* message) {
    throw RuntimeError(message);
}

#define JUMBLA_THROWS_RUNTIME_ERROR __attribute__((alias("slim_runtime_ThrowRuntimeError")))
[[noreturn]] void ThrowLogicError(const char*)
    JUMBLA_STANDS_IN_FOR("_ZSt19__throw_logic_errorPKc") JUMBLA_THROWS_RUNTIME_ERROR;
[[noreturn]] void ThrowDomainError(const char*)
    JUMBLA_STANDS_IN_FOR("_ZSt20__throw_domain_errorPKc") JUMBLA_THROWS_RUNTIME_ERROR;
[[noreturn]] void ThrowInvalidArgument(const char*)
    JUMBLA_STANDS_IN_FOR("_ZSt24__throw_invalid_argumentPKc") JUMBLA_THROWS_RUNTIME_ERROR;
[[noreturn]] void ThrowLengthError(const char*)
    JUMBLA_STANDS_IN_FOR("_ZSt20__throw_length_errorPKc") JUMBLA_THROWS_RUNTIME_ERROR;
[[noreturn]] void ThrowOutOfRange(const char*)
    JUMBLA_STANDS_IN_FOR("_ZSt20__throw_out_of_rangePKc") JUMBLA_THROWS_RUNTIME_ERROR;
[[noreturn]] void ThrowRuntimeErrorHelper(const char*)
    JUMBLA_STANDS_IN_FOR("_ZSt21__throw_runtime_errorPKc") JUMBLA_THROWS_RUNTIME_ERROR;
[[noreturn]] void ThrowRangeError(const char*)
    JUMBLA_STANDS_IN_FOR("_ZSt19__throw_range_errorPKc") JUMBLA_THROWS_RUNTIME_ERROR;
[[noreturn]] void ThrowOverflowError(const char*)
    JUMBLA_STANDS_IN_FOR("_ZSt22__throw_overflow_errorPKc") JUMBLA_THROWS_RUNTIME_ERROR;
[[noreturn]] void ThrowUnderflowError(const char*)
    JUMBLA_STANDS_IN_FOR("_ZSt23__throw_underflow_errorPKc") JUMBLA_THROWS_RUNTIME_ERROR;

[[noreturn]] void ThrowOutOfRangeFormatted(const char* format, ...)
    JUMBLA_STANDS_IN_FOR("_ZSt24__throw_out_of_range_fmtPKcz");
void ThrowOutOfRangeFormatted(const char* format, ...) {
    // The library's formats hold names (%s), sizes (%zu) and %% alone.
    std::string message;
    std::va_list arguments;
    va_start(arguments, format);
    for (const char* c = format; *c != '\0'; ++c) {
        if (*c != '%') {
            message += *c;
        } else if (c[1] == 's') {
            message += va_arg(arguments, const char*);
            ++c;
        } else if (c[1] == 'z' && c[2] == 'u') {
            message += std::to_string(va_arg(arguments, std::size_t));
            c += 2;
        } else if (c[1] == '%') {
            message += '%';
            ++c;
        } else {
            message += '%'; // no format the library uses: kept as it stands
        }
    }
    va_end(arguments);
    throw RuntimeError(message);
}

} // namespace slim_runtime
