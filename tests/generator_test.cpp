/*
 * Checks the random string generator and the number source from the outside, through their results
 * alone. The draws are random, so the tests rest on sample sizes large enough that a chance
 * failure is negligible. Parameterized cases compare the set of characters seen with the set
 * allowed; further tests cover empty results, the upper length limit, the frequencies and the
 * integer ranges.
 */
#include "generator/GenerateText.h"
#include "generator/NumberSource.h"
#include "platform/system/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace {

using generator::GenerateText;
using generator::MaxLength;

std::wstring Span(wchar_t first, wchar_t last) {
    std::wstring s;
    for (wchar_t c = first; c <= last; ++c)
        s += c;
    return s;
}

const std::wstring AllDigits = Span(L'0', L'9');
const std::wstring AllLetters = Span(L'A', L'Z') + Span(L'a', L'z');

// Works on its own copy of s, so the shared alphabets stay whole.
std::wstring Without(std::wstring s, const std::wstring& removed) {
    std::erase_if(s, [&](wchar_t c) { return removed.find(c) != std::wstring::npos; });
    return s;
}

// With symbols on, the allowed characters are letters, not punctuation. Only the set of characters
// in allowed counts, not their order.
struct OptionCase {
    bool numbers, symbols, exclude;
    std::wstring allowed;
};

class GenerateTextOptions : public testing::TestWithParam<OptionCase> {};

// Over enough draws every allowed character turns up, nothing else ever does, and the length is
// always exactly the one asked for.
TEST_P(GenerateTextOptions, ProducesExactlyTheAllowedCharacters) {
    const OptionCase& c = GetParam();
    // Even a letter at chance 1/78 is expected about 256 times in 20000 draws, so a missing one
    // means it cannot be drawn.
    const std::wstring text = GenerateText(c.numbers, c.symbols, c.exclude, 20000);
    ASSERT_EQ(text.size(), 20000u);
    const std::set<wchar_t> seen(text.begin(), text.end());
    EXPECT_EQ(seen, std::set<wchar_t>(c.allowed.begin(), c.allowed.end()));
}

const std::wstring LookAlikes = L"01IOl";

// Look-alikes leave 8 of the 10 digits and 49 of the 52 letters. With both kinds off the result is
// empty, which EmptyCases checks.
INSTANTIATE_TEST_SUITE_P(
    AllCombinations, GenerateTextOptions,
    testing::Values(OptionCase{true, true, false, AllDigits + AllLetters},
                    OptionCase{true, false, false, AllDigits},
                    OptionCase{false, true, false, AllLetters},
                    OptionCase{true, true, true, Without(AllDigits + AllLetters, LookAlikes)},
                    OptionCase{true, false, true, Span(L'2', L'9')},
                    OptionCase{false, true, true, Without(AllLetters, LookAlikes)}));

TEST(GenerateText, ShortLengthsAreExact) {
    for (const std::int32_t length : {1, 2, 8, 128})
        for (const bool exclude : {false, true})
            EXPECT_EQ(GenerateText(true, false, exclude, length).size(),
                      static_cast<std::size_t>(length));
}

TEST(GenerateText, EmptyCases) {
    for (const std::int32_t length : {0, -1, -3, INT_MIN})
        EXPECT_EQ(GenerateText(true, true, false, length), L"") << length;
    // With neither kind chosen there is nothing to draw from, so even a valid length gives an
    // empty string.
    for (const std::int32_t length : {1, 8, MaxLength})
        EXPECT_EQ(GenerateText(false, false, true, length), L"") << length;
}

TEST(GenerateText, LengthIsBounded) {
    EXPECT_EQ(GenerateText(true, true, true, MaxLength).size(), 1048576u);
    for (const std::int32_t length : {MaxLength + 1, INT_MAX}) {
        // Caught by hand so that the message can be compared too; the failure added is non-fatal,
        // so the next length is still tried.
        try {
            GenerateText(true, true, false, length);
            ADD_FAILURE() << "no error for " << length;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.Message(), L"The length must be at most 1048576");
        }
    }
}

TEST(GenerateText, ConsecutiveCallsDiffer) {
    EXPECT_NE(GenerateText(true, true, false, 32), GenerateText(true, true, false, 32));
}

// Class first, then character: with both kinds on each digit comes with chance 1/30 and each
// letter with 1/78. A fixed sample and a chi-square bound at p = 1e-6 keep this from flaking.
TEST(GenerateText, DistributionFollowsClassThenCharacter) {
    constexpr std::int32_t sample = 1000000;
    const std::wstring text = GenerateText(true, true, false, sample);
    std::map<wchar_t, double> counts;
    for (const wchar_t c : text)
        ++counts[c];
    double chiSquare = 0;
    for (const wchar_t c : AllDigits + AllLetters) {
        // Digits sort before letters, so the comparison picks the class: about 33333 expected for
        // each digit and 12821 for each letter.
        const double expected = sample * (c <= L'9' ? 1.0 / 30 : 1.0 / 78);
        // A character never drawn is counted as 0 here and adds its whole expected count to the
        // sum.
        const double diff = counts[c] - expected;
        chiSquare += diff * diff / expected;
    }
    // The upper 1e-6 point of the chi-square distribution with 61 degrees of freedom is 128.9.
    EXPECT_LT(chiSquare, 128.9);
}

TEST(NumberSource, BetweenKeepsItsContract) {
    EXPECT_EQ(NumberSource::Between(5, 5), 5);
    EXPECT_EQ(NumberSource::Between(INT_MIN, INT_MIN), INT_MIN);
    EXPECT_EQ(NumberSource::Below(0), 0u);
    EXPECT_EQ(NumberSource::Below(1), 0u);

    // The bounds may come in either order; the smaller is included and the larger is not, so both
    // 0, 3 and 3, 0 give 0 to 2.
    struct Bounds {
        std::int32_t from, to, lowest, highest;
    };
    for (const Bounds b :
         {Bounds{0, 3, 0, 2}, Bounds{3, 0, 0, 2}, Bounds{-2, 2, -2, 1}, Bounds{2, -2, -2, 1},
          Bounds{INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1}}) {
        std::set<std::int32_t> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(NumberSource::Between(b.from, b.to));
        EXPECT_EQ(*seen.begin(), b.lowest) << b.from << ", " << b.to;
        EXPECT_EQ(*seen.rbegin(), b.highest) << b.from << ", " << b.to;
        // With both ends seen, the count shows there is no gap: -2 to 1 must give 4 values.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(b.highest - b.lowest + 1));
    }
    // The widest span: the draw must not overflow into the wrong sign pattern or range.
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The span of 4294967295 does not fit a signed 32-bit integer. INT_MAX is the larger
        // bound, so it must never come up.
        const std::int32_t v = NumberSource::Between(INT_MAX, INT_MIN);
        EXPECT_LT(v, INT_MAX);
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

} // namespace
