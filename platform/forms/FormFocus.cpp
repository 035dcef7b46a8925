#include "platform/forms/FormFocus.h"

#include "platform/forms/FormMessages.h"

namespace platform {

namespace {

bool IsPushButton(HWND window) {
    return (SendMessageW(window, WM_GETDLGCODE, 0, 0) &
            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

} // namespace

void FormFocus::Attach(HWND form, const FormControls& controls) {
    form_ = form;
    giveBack_ = controls.FirstInTabOrder();
    defaultButtonId_ = controls.DefaultButtonId();
    for (const auto& control : controls.All()) {
        const HWND window = control->Handle();
        control->OnSetFocus = [this, window] { OnControlSetFocus(window); };
        control->OnKillFocus = [this, window] { OnControlKillFocus(window); };
    }
}

LRESULT FormFocus::OnGetDefId() const noexcept {
    return defaultButtonId_ != 0 ? MAKELRESULT(defaultButtonId_, DC_HASDEFID) : 0;
}

void FormFocus::OnControlSetFocus(HWND control) {
    focused_ = giveBack_ = control;
    moveFrom_ = nullptr;
    // Posted messages come before the next key, so Enter finds the buttons drawn anew. Should
    // the post fail, the buttons stay as they are until the focus moves again.
    if (!followPosted_)
        followPosted_ = PostMessageW(form_, FollowFocusMessage, 0, 0) != FALSE;
}

void FormFocus::OnControlKillFocus(HWND control) noexcept {
    if (focused_ == control)
        focused_ = nullptr;
}

void FormFocus::OnActivate(WPARAM wParam) const {
    // Not while minimized: the window itself has the keys then.
    if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0)
        GiveBack();
}

void FormFocus::OnSetFocus() const {
    if (IsIconic(form_) == FALSE)
        GiveBack();
}

void FormFocus::GiveBack() const {
    if (giveBack_ != nullptr && IsChild(form_, giveBack_) != FALSE)
        SetFocus(giveBack_); // a refusal leaves the focus on the window, where the keys still work
}

bool FormFocus::TakesFocus(HWND window) const {
    return window != nullptr && IsChild(form_, window) != FALSE &&
           IsWindowVisible(window) != FALSE && IsWindowEnabled(window) != FALSE &&
           (GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP) != 0;
}

void FormFocus::OnNextDlgCtl(WPARAM wParam, LPARAM lParam) {
    // A move in tab order starts where a dialog would have the focus now: on a control named
    // just before that takes no focus, else on the focused control.
    const HWND from =
        moveFrom_ != nullptr && IsChild(form_, moveFrom_) != FALSE ? moveFrom_ : focused_;
    moveFrom_ = nullptr;
    const bool named = LOWORD(lParam) != 0;
    const HWND target = named ? reinterpret_cast<HWND>(wParam)
                              : GetNextDlgTabItem(form_, from, wParam != 0 ? TRUE : FALSE);
    if (!TakesFocus(target)) {
        if (named && target != nullptr && IsChild(form_, target) != FALSE)
            moveFrom_ = target;
        return;
    }
    if ((SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0)
        SendMessageW(target, EM_SETSEL, 0, -1);
    SetFocus(target); // the control reports it, and the default button follows
}

void FormFocus::OnFollowFocus() {
    followPosted_ = false;
    if (focused_ == nullptr)
        return; // the focus left the form meanwhile: it comes back through a control
    HWND current = nullptr;
    if (IsPushButton(focused_))
        current = focused_;
    else if (defaultButtonId_ != 0)
        current = GetDlgItem(form_, defaultButtonId_);
    for (HWND child = GetWindow(form_, GW_CHILD); child != nullptr;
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
