#include "generator/GenerateText.h"

#include "generator/NumberSource.h"
#include "platform/system/Exception.h"

namespace generator {

namespace {

constexpr int Digits = 0;
constexpr int Capitals = 1;
constexpr int SmallLetters = 2;

bool IsLookAlike(wchar_t c) {
    return c == L'0' || c == L'1' || c == L'I' || c == L'O' || c == L'l';
}

wchar_t DrawFrom(const CharRange& range, bool exclude) {
    wchar_t c;
    do {
        c = static_cast<wchar_t>(NumberSource::Between(range.Lower, range.Upper));
    } while (exclude && IsLookAlike(c));
    return c;
}

} // namespace

void CheckLength(std::int32_t Length) {
    if (Length > MaxLength)
        throw platform::Exception(L"The length must be at most " + std::to_wstring(MaxLength));
}

std::wstring GenerateText(bool Numbers, bool Symbols, bool Exclude, std::int32_t Length) {
    const NumberSource::Generation generation;
    CheckLength(Length);
    if (Length <= 0 || (!Numbers && !Symbols))
        return {};

    const int firstClass = Numbers ? Digits : Capitals;
    const int endClass = Symbols ? SmallLetters + 1 : Digits + 1;

    std::wstring result(static_cast<std::size_t>(Length), L'\0');
    for (wchar_t& c : result) {
        const int cls =
            endClass - firstClass == 1 ? firstClass : NumberSource::Between(firstClass, endClass);
        c = DrawFrom(CharRanges[static_cast<std::size_t>(cls)], Exclude);
    }
    return result;
}

} // namespace generator
