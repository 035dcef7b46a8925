#pragma once

#include "platform/system/UniqueHandle.h"

#include <windows.h>

namespace platform {

// The window's small and big icons (its title bar's, and the one Alt+Tab shows), made from the
// program's icon at the size the system gives them at the window's density, so that a monitor at
// 200% shows the icon's own larger image rather than a smaller one stretched. The window holds
// icons of this object's own: each pair replaces the one before, which goes once the window no
// longer holds it, and the last pair goes with this object, after the window.
class FormIcons {
public:
    // Both icons made at that density and given to the window.
    void SetFor(HWND window, int density);
    // A change of the window's density: the icons made again for it, once the window has them
    // (its first showing gives them the density it is shown at).
    void OnDpiChanged(HWND window, int density);

private:
    struct IconTraits {
        using Handle = HICON;
        static Handle Invalid() noexcept { return nullptr; }
        static void Close(Handle icon) noexcept { DestroyIcon(icon); }
    };
    using UniqueIcon = UniqueHandle<IconTraits>;

    UniqueIcon small_, big_;
};

} // namespace platform
