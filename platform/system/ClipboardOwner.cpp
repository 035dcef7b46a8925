#include "platform/system/ClipboardOwner.h"

#include "platform/system/Exception.h"

namespace platform {

ClipboardOwner::ClipboardOwner()
    : window_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr)) {
    if (window_ == nullptr)
        RaiseLastError(L"Cannot copy to the clipboard");
}

ClipboardOwner::~ClipboardOwner() {
    DestroyWindow(window_); // a window that will not go goes with the process
}

} // namespace platform
