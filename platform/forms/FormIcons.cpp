#include "platform/forms/FormIcons.h"

#include "platform/forms/DensityMetrics.h"

#include <utility>

namespace platform {

void FormIcons::SetFor(HWND window, int density) {
    const auto replace = [&](UniqueIcon& held, WPARAM which, int widthIndex, int heightIndex) {
        // Not shared: a shared icon is the system's, made once at one size for every window.
        UniqueIcon icon(static_cast<HICON>(LoadImageW(
            GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, SystemMetricAt(widthIndex, density),
            SystemMetricAt(heightIndex, density), LR_DEFAULTCOLOR)));
        if (!icon)
            return; // an icon that cannot be made leaves the window the one it has
        SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon.Get()));
        held = std::move(icon); // the one before goes now that the window holds this one
    };
    replace(small_, ICON_SMALL, SM_CXSMICON, SM_CYSMICON);
    replace(big_, ICON_BIG, SM_CXICON, SM_CYICON);
}

void FormIcons::OnDpiChanged(HWND window, int density) {
    if (small_ || big_)
        SetFor(window, density);
}

} // namespace platform
