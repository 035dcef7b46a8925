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

} // namespace platform
