#include "platform/forms/DefaultButton.h"

namespace platform {

namespace {

bool IsPushButton(HWND window) {
    return (SendMessageW(window, WM_GETDLGCODE, 0, 0) &
            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

} // namespace

void DefaultButton::FocusMoved(HWND form) {
    // Posted messages come before the next key, so Enter finds the buttons drawn anew. Should
    // the post fail, the buttons stay as they are until the focus moves again.
    if (!followPosted_)
        followPosted_ = PostMessageW(form, FollowFocusMessage, 0, 0) != FALSE;
}

void DefaultButton::FollowFocus(HWND form) {
    followPosted_ = false;
    const HWND focused = GetFocus();
    if (focused == nullptr || IsChild(form, focused) == FALSE)
        return; // the focus left the form meanwhile: it comes back through a control
    HWND current = nullptr;
    if (IsPushButton(focused))
        current = focused;
    else if (id_ != 0)
        current = GetDlgItem(form, id_);
    for (HWND child = GetWindow(form, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsPushButton(child))
            continue;
        const LONG wanted = child == current ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // Only a change is drawn anew, so that nothing flickers.
        if ((GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) != wanted)
            SendMessageW(child, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
    }
}

} // namespace platform
