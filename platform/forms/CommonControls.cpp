#include "platform/forms/CommonControls.h"

#include "platform/system/Exception.h"
#include "platform/system/Module.h"

namespace platform {

namespace {

HMODULE CommonControlsLibrary() {
    // comctl32 is not always taken from the system folder by the default search, so it is
    // loaded from there explicitly.
    static const HMODULE comctl32 = LoadSystemLibrary(L"comctl32.dll");
    return comctl32;
}

// The library that a program without a manifest gets (version 5.8) may export the subclassing
// functions by ordinal only; their ordinals are the same in every version.
template <typename Function> Function* SubclassFunction(const char* name, WORD ordinal) {
    const HMODULE comctl32 = CommonControlsLibrary();
    if (Function* const byName = FindProcedure<Function>(comctl32, name))
        return byName;
    if (Function* const byOrdinal = FindProcedure<Function>(comctl32, MAKEINTRESOURCEA(ordinal)))
        return byOrdinal;
    RaiseMissingProcedure(name);
}

} // namespace

void LoadCommonControls() {
    using InitFunction = BOOL WINAPI(const INITCOMMONCONTROLSEX*);
    static const bool registered = [] {
        const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS};
        return GetProcedure<InitFunction>(CommonControlsLibrary(),
                                          "InitCommonControlsEx")(&classes) != FALSE;
    }();
    if (!registered)
        throw Exception(L"Cannot register the common controls");
}

const WindowSubclassFunctions& WindowSubclassing() {
    static const WindowSubclassFunctions functions{
        SubclassFunction<decltype(SetWindowSubclass)>("SetWindowSubclass", 410),
        SubclassFunction<decltype(RemoveWindowSubclass)>("RemoveWindowSubclass", 412),
        SubclassFunction<decltype(DefSubclassProc)>("DefSubclassProc", 413)};
    return functions;
}

} // namespace platform
