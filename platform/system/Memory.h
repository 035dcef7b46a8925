#pragma once

#include "platform/system/UniqueHandle.h"

#include <windows.h>

namespace platform {

// Memory from GlobalAlloc, as the clipboard takes it.
struct GlobalTraits {
    using Handle = HGLOBAL;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle memory) noexcept { GlobalFree(memory); }
};
using UniqueGlobal = UniqueHandle<GlobalTraits>;

// A text that a system function allocated with LocalAlloc for its caller.
struct LocalTextTraits {
    using Handle = wchar_t*;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle text) noexcept { LocalFree(text); }
};
using UniqueLocalText = UniqueHandle<LocalTextTraits>;

} // namespace platform
