#include "platform/system/Module.h"

#include "platform/system/Exception.h"

#include <string>

namespace platform {

HMODULE LoadSystemLibrary(const wchar_t* name) {
    const HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr)
        RaiseLastError({L"Cannot load ", name});
    return module;
}

void RaiseMissingProcedure(const char* name) {
    std::wstring wide;
    for (const char* p = name; *p != '\0'; ++p)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    throw Exception(L"The system function " + wide + L" is missing");
}

} // namespace platform
