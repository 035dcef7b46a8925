#include "platform/system/Shell.h"

#include "platform/system/Com.h"
#include "platform/system/Module.h"

namespace platform {

void ShellOpen(HWND owner, const wchar_t* target) {
    // The shell may hand the verb to handlers that are COM objects, so the thread joins an
    // apartment first. Should it fail to, the shell is asked all the same: it shows its own
    // message for whatever it then cannot open.
    JoinComApartment();
    // The shell is large; it is loaded the first time it is needed, not at every start.
    static const HMODULE shell32 = LoadSystemLibrary(L"shell32.dll");
    using ExecuteFunction = HINSTANCE WINAPI(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static ExecuteFunction* const execute = GetProcedure<ExecuteFunction>(shell32, "ShellExecuteW");
    execute(owner, L"open", target, nullptr, nullptr, SW_SHOW);
}

} // namespace platform
