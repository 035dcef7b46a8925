#pragma once

#include "platform/forms/FormControls.h"

#include <windows.h>

namespace platform {

// The keyboard focus of a form, kept as a dialog keeps it: which control has it, which one gets
// it back when the form returns, where WM_NEXTDLGCTL (which the arrow keys send) moves it, and
// which push button is the default. Each control reports the focus it takes and loses, so the
// focus is never polled; the form reports its own activation and its own focus.
// - A plain window does not keep its focus by itself: the control that last had it is given the
//   focus again as the form is activated or is itself given the focus, but not while the form is
//   minimized, when the window itself has the keys.
// - While a push button has the focus, that button is the default, drawn so, and Enter presses
//   it; while any other control has it, the form's own default button is. The dialog manager
//   draws the buttons anew when Tab reaches a button, but not when a click, an accelerator or the
//   form moves the focus, nor back when the focus then goes to another control: the buttons are
//   drawn anew after every change of the focus instead.
class FormFocus {
public:
    FormFocus() = default;
    FormFocus(const FormFocus&) = delete; // the controls' hooks hold on to it
    FormFocus& operator=(const FormFocus&) = delete;

    // Ties it to its form once the controls exist: the first in tab order has the focus first,
    // and each control's hooks report the focus it takes and loses.
    void Attach(HWND form, const FormControls& controls);

    // DM_GETDEFID: the form's own default button, as a dialog names it.
    LRESULT OnGetDefId() const noexcept;
    // The form's WM_ACTIVATE and WM_SETFOCUS.
    void OnActivate(WPARAM wParam) const;
    void OnSetFocus() const;
    // WM_NEXTDLGCTL, answered as a dialog's own procedure does: the focus goes to the next or the
    // previous control in tab order, or to the control named, and a text box's whole text is
    // selected. A control that takes no focus is never given it, but once named it is where the
    // next move in tab order starts, as if it had the focus: the dialog manager answers a label's
    // accelerator by naming the label, then moving on to the next control, the one it names.
    void OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    // FollowFocusMessage: draws the button that is the default now as the default, and every
    // other push button as a plain one.
    void OnFollowFocus();

private:
    // A control's WM_SETFOCUS and WM_KILLFOCUS.
    void OnControlSetFocus(HWND control);
    void OnControlKillFocus(HWND control) noexcept;
    void GiveBack() const;
    bool TakesFocus(HWND window) const;

    HWND form_ = nullptr;
    HWND focused_ = nullptr;    // the control that has the focus now, or nullptr
    HWND giveBack_ = nullptr;   // the control that last had it, to give it back to
    HWND moveFrom_ = nullptr;   // a control named that takes no focus, until the focus moves
    int defaultButtonId_ = 0;   // the form's own default button; 0 when it has none
    bool followPosted_ = false; // FollowFocusMessage is on its way
};

} // namespace platform
