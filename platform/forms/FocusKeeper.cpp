#include "platform/forms/FocusKeeper.h"

namespace platform {

void FocusKeeper::Activated(HWND form, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE)
        Save(form);
    else if (HIWORD(wParam) == 0) // not while minimized: the window itself has the keys then
        Restore(form);
}

void FocusKeeper::FormFocused(HWND form) const {
    if (IsIconic(form) == FALSE)
        Restore(form);
}

void FocusKeeper::Sized(HWND form, WPARAM wParam) {
    if (wParam == SIZE_MINIMIZED)
        Save(form);
}

void FocusKeeper::Save(HWND form) {
    const HWND focused = GetFocus();
    if (focused != nullptr && IsChild(form, focused))
        focus_ = focused;
}

void FocusKeeper::Restore(HWND form) const {
    if (focus_ != nullptr && IsChild(form, focus_))
        SetFocus(focus_); // a refusal leaves the focus on the window, where the keys still work
}

} // namespace platform
