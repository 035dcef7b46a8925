#pragma once

#include <windows.h>

namespace platform {

// A window for the clipboard to name as the owner of a copy where the program has no window of
// its own: a copy without an owner may be refused. It is the least a window can be: message-only
// (never shown, on no desktop, sent no broadcasts), of the system's plain static class, so that
// the program registers nothing for it. Destroyed with the object; what it put on the clipboard
// stays there. Raises when it cannot be made.
class ClipboardOwner {
public:
    ClipboardOwner();
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    HWND Handle() const noexcept { return window_; }

private:
    HWND window_ = nullptr;
};

} // namespace platform
