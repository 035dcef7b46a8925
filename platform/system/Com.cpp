#include "platform/system/Com.h"

#include "platform/system/Module.h"

#include <objbase.h>

namespace platform {

namespace {

HMODULE Ole32() {
    static const HMODULE ole32 = LoadSystemLibrary(L"ole32.dll");
    return ole32;
}

} // namespace

HRESULT JoinComApartment() {
    using InitializeFunction = HRESULT WINAPI(LPVOID, DWORD);
    static const HRESULT joined = GetProcedure<InitializeFunction>(Ole32(), "CoInitializeEx")(
        nullptr, COINIT_APARTMENTTHREADED);
    return joined == RPC_E_CHANGED_MODE ? S_OK : joined;
}

HRESULT CreateComObject(REFCLSID type, REFIID face, void** object) {
    using CreateFunction = HRESULT WINAPI(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
    static CreateFunction* const create = GetProcedure<CreateFunction>(Ole32(), "CoCreateInstance");
    return create(type, nullptr, CLSCTX_INPROC_SERVER, face, object);
}

} // namespace platform
