#include "platform/system/StrToInt.h"

#include "platform/system/Exception.h"

namespace platform {

namespace {

// How much of the text the message quotes: a text pasted by mistake can be far wider than the
// screen, and an error box laying it out on one line takes long to come up.
constexpr std::size_t QuotedLength = 40;

// The text as the message quotes it: whole when short, else its start followed by "...". The
// cut never splits a character made of two code units.
std::wstring Quoted(const std::wstring& text) {
    if (text.size() <= QuotedLength)
        return text;
    std::size_t end = QuotedLength;
    if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) // the first half of a pair
        --end;
    return text.substr(0, end) + L"...";
}

// The doubled apostrophes are part of the message as the program has always shown it, and are
// kept on purpose: people who already use it know the message word for word.
[[noreturn]] void RaiseNotInteger(const std::wstring& text) {
    throw Exception(L"''" + Quoted(text) + L"'' is not a valid integer value");
}

// Only ASCII digits and letters count: other scripts' digits must not sneak into a number.
int HexDigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

bool IsHexMark(wchar_t c) {
    return c == L'$' || c == L'x' || c == L'X';
}

} // namespace

std::int32_t StrToInt(const std::wstring& text) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size && text[i] == L' ')
        ++i;

    bool negative = false;
    if (i < size && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }

    bool hex = false;
    if (i < size && IsHexMark(text[i])) {
        hex = true;
        i += 1;
    } else if (i + 1 < size && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
        hex = true;
        i += 2;
    }

    // A sign or prefix with no digits after it is not a number; from here on every remaining
    // character must be a digit, so at least one digit is guaranteed.
    if (i == size)
        RaiseNotInteger(text);

    if (hex) {
        // Leading zeros cost nothing; a digit is refused only when it would push bits out of
        // the 32-bit pattern.
        std::uint32_t pattern = 0;
        for (; i < size; ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0 || pattern > 0x0FFFFFFFu)
                RaiseNotInteger(text);
            pattern = pattern * 16u + static_cast<std::uint32_t>(digit);
        }
        // The minus sign negates the pattern without a range test, wrapping in 32 bits.
        if (negative)
            pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }

    // 64 bits hold any value up to the limit times ten plus a digit, so the test after each
    // digit never sees an overflowed value, however long the text.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (; i < size; ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9')
            RaiseNotInteger(text);
        magnitude = magnitude * 10u + static_cast<std::uint64_t>(c - L'0');
        if (magnitude > limit)
            RaiseNotInteger(text);
    }
    const auto bits = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

} // namespace platform
