#include "platform/system/SystemRandom.h"

#include "platform/system/Exception.h"
#include "platform/system/Module.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

using GenRandomFunction = NTSTATUS WINAPI(BCRYPT_ALG_HANDLE, PUCHAR, ULONG, ULONG);

// bcrypt.dll is not one of the DLLs the system always takes from its own folder, so it is
// loaded explicitly from there, once.
GenRandomFunction* SystemGenRandom() {
    static const HMODULE bcrypt = LoadSystemLibrary(L"bcrypt.dll");
    static GenRandomFunction* const genRandom =
        GetProcedure<GenRandomFunction>(bcrypt, "BCryptGenRandom");
    return genRandom;
}

} // namespace

void FillSystemRandom(std::span<std::uint8_t> bytes) {
    GenRandomFunction* const genRandom = SystemGenRandom();
    while (!bytes.empty()) {
        const std::size_t chunk =
            std::min<std::size_t>(bytes.size(), std::numeric_limits<ULONG>::max());
        const NTSTATUS status = genRandom(nullptr, bytes.data(), static_cast<ULONG>(chunk),
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (status < 0)
            throw Exception(L"The system random number generator failed");
        bytes = bytes.subspan(chunk);
    }
}

void WipeRandom(std::span<std::uint8_t> bytes) noexcept {
    SecureZeroMemory(bytes.data(), bytes.size());
}

} // namespace platform
