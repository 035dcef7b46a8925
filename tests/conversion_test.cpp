#include "platform/system/CommandLine.h"
#include "platform/system/Exception.h"
#include "platform/system/StrToInt.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

using platform::FirstArgument;
using platform::StrToInt;

// The error message for a text, or a marker when the text was wrongly accepted.
std::wstring RejectionOf(const std::wstring& text) {
    try {
        return L"(accepted as " + std::to_wstring(StrToInt(text)) + L")";
    } catch (const platform::Exception& e) {
        return e.Message();
    }
}

std::wstring ExpectedRejection(const std::wstring& text) {
    return L"''" + text + L"'' is not a valid integer value";
}

TEST(StrToInt, AcceptsEachFormAtItsBoundaries) {
    struct Case {
        std::wstring text;
        std::int32_t value;
    };
    const Case cases[] = {
        {L"0", 0},
        {L"-0", 0},
        {L"+7", 7},
        {L"-7", -7},
        {L"   12", 12},
        {L" -12", -12},
        {L"000000000000012", 12},
        {L"2147483647", INT_MAX},
        {L"-2147483648", INT_MIN},
        {L"-00000000002147483648", INT_MIN},
        // Every hexadecimal prefix, and digits of both cases.
        {L"$1F", 31},
        {L"x1f", 31},
        {L"X1F", 31},
        {L"0x1F", 31},
        {L"0X1f", 31},
        {L"$01234567", 0x01234567},
        {L"$abcdef", 0xABCDEF},
        {L"0x0", 0},
        // Leading zeros do not count against the eight digits a pattern holds.
        {L"$000000000FF", 255},
        {L"$10000000", 0x10000000},
        {L"$0FFFFFFFF", -1},
        // Patterns are read as signed, and a minus sign negates them with wrap-around.
        {L"$7FFFFFFF", INT_MAX},
        {L"$80000000", INT_MIN},
        {L"$89ABCDEF", -1985229329},
        {L"$FFFFFFFF", -1},
        {L"+$10", 16},
        {L"-0x10", -16},
        {L"-$FFFFFFFF", 1},
        {L"-$80000000", INT_MIN},
        {L"  -X7FFFFFFF", -INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RejectionOf(c.text), L"(accepted as " + std::to_wstring(c.value) + L")")
            << c.text;
}

TEST(StrToInt, RejectsAnythingElseNamingTheText) {
    const std::wstring cases[] = {
        // Nothing, or a sign or prefix with nothing after it.
        L"", L"   ", L"+", L"-", L"$", L"x", L"X", L"0x", L"0X", L"-$", L"+0x",
        // Only code 32 counts as a leading blank; nothing at all may follow the number.
        L"\t12", L"\u00A012", L"12 ", L"0x1F ", std::wstring(L"12\0", 3),
        // Signs: one only, before the prefix, with no blank after it.
        L"- 5", L"+-5", L"--5", L"$-1", L"0x+1",
        // Characters that are no digits of the form at hand.
        L"abc", L"12a", L"1e3", L"1.0", L"$G", L"$1g", L"0x$1", L"00x1", L"\uFF11\uFF12", L"\u0661",
        // Decimal numbers outside the signed range, also far outside.
        L"2147483648", L"+2147483648", L"-2147483649", L"99999999999999999999",
        // Hexadecimal numbers with more than 32 bits of value.
        L"$100000000", L"$FFFFFFFFF", L"-$100000000", L"0x000000012345678A"};
    for (const std::wstring& text : cases)
        EXPECT_EQ(RejectionOf(text), ExpectedRejection(text)) << text;
}

// The message is spelled out here so that a fault in its wording cannot hide behind the helper.
TEST(StrToInt, MessageQuotesTheTextExactlyAsGiven) {
    EXPECT_EQ(RejectionOf(L"abc"), L"''abc'' is not a valid integer value");
    EXPECT_EQ(RejectionOf(L"12 "), L"''12 '' is not a valid integer value");
    EXPECT_EQ(RejectionOf(L""), L"'''' is not a valid integer value");
}

// A long text, pasted by mistake, is quoted by its first 40 characters; up to 40 it is whole.
TEST(StrToInt, MessageQuotesOnlyTheStartOfALongText) {
    const std::wstring forty = L"1234567890abcdefghij1234567890abcdefghij";
    ASSERT_EQ(forty.size(), 40u);
    struct Case {
        std::wstring text, quoted;
    };
    const Case cases[] = {
        {forty, forty},
        {forty + L"x", forty + L"..."},
        {std::wstring(300, L'7'), std::wstring(40, L'7') + L"..."},
        // A character of two code units (U+1F600) across the cut is left out whole.
        {forty.substr(0, 39) + L"\U0001F600", forty.substr(0, 39) + L"..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RejectionOf(c.text), L"''" + c.quoted + L"'' is not a valid integer value")
            << c.text.size();
}

TEST(FirstArgument, SplitsTheCommandLine) {
    struct Case {
        const wchar_t* line;
        std::wstring first;
    };
    const Case cases[] = {
        {nullptr, L""},
        {L"", L""},
        {L"prog", L""},
        {L"prog   ", L""},
        {L"prog auto", L"auto"},
        {L"   prog  auto second", L"auto"},
        // Codes 1 to 32 separate; code 33 is already part of an argument.
        {L"prog\1auto", L"auto"},
        {L"prog\tauto\n", L"auto"},
        {L"prog !", L"!"},
        // Empty quotes where an argument would start are no argument.
        {L"prog \"\"", L""},
        {L"prog \"\" auto", L"auto"},
        {L"prog \"\"\"\" auto", L"auto"},
        {L"prog \"\" \"\"\tauto", L"auto"},
        {L"prog \"\"auto", L"auto"},
        {L"prog \"\"\"a b\"", L"a b"},
        {L"\"\" prog auto", L"auto"},
        // Quoted stretches join the characters around them and keep separators inside.
        {L"prog \"a b\"c", L"a bc"},
        {L"prog au\"to\"", L"auto"},
        {L"prog a\"\"b", L"ab"},
        {L"prog \"a\tb\" c", L"a\tb"},
        {L"prog \"auto", L"auto"},
        {L"prog \"a b c", L"a b c"},
        // A backslash escapes nothing.
        {L"prog a\\\"b c\"", L"a\\b c"},
        {L"prog C:\\dir\\ next", L"C:\\dir\\"},
        // The program's name follows the same rule: a closing quote does not end its token.
        {L"\"C:\\My Programs\\jumbla.exe\" auto", L"auto"},
        {L"\"C:\\My Programs\\jumbla.exe\"auto", L""},
        {L"\"C:\\My Programs\\jumbla.exe", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstArgument(c.line), c.first) << (c.line != nullptr ? c.line : L"(null)");
}

} // namespace
