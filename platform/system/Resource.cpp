#include "platform/system/Resource.h"

#include "platform/system/Exception.h"

#include <windows.h>

#include <string>

namespace platform {

std::span<const unsigned char> ProgramResource(const wchar_t* name) {
    HMODULE program = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(program, name, MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found != nullptr ? LoadResource(program, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        RaiseLastError({L"The program's resource ", name, L" is missing"});
    return {static_cast<const unsigned char*>(bytes), SizeofResource(program, found)};
}

std::wstring ProgramTextResource(const wchar_t* name) {
    std::span<const unsigned char> bytes = ProgramResource(name);
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        bytes = bytes.subspan(3); // a byte order mark is not part of the text
    if (bytes.empty())
        return {};
    const auto* chars = reinterpret_cast<const char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, chars, size, nullptr, 0);
    if (length == 0)
        RaiseLastError({L"The program's resource ", name, L" is not UTF-8"});
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, chars, size, text.data(), length);
    return text;
}

} // namespace platform
