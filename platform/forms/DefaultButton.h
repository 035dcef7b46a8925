#pragma once

#include <windows.h>

namespace platform {

// The default push button of a form, as in a dialog: while a push button has the focus, that
// button is the default, drawn so, and Enter presses it; while any other control has it, the
// form's own default button is. The dialog manager moves it when Tab reaches a button, but not
// when a click, an accelerator or the form gives a button the focus, nor back when the focus
// then goes to another control: the form follows every change of the focus instead.
class DefaultButton {
public:
    explicit DefaultButton(int formDefaultId = 0) noexcept : id_(formDefaultId) {}

    // Posted to the form when the focus has moved, so that the buttons are drawn anew once the
    // dialog manager, which draws them in its own way as Tab moves the focus, is done.
    static constexpr UINT FollowFocusMessage = WM_APP + 3;

    // The form's own default button, which DM_GETDEFID names; 0 when it has none.
    int Id() const noexcept { return id_; }
    // A control of the form has taken the focus.
    void FocusMoved(HWND form);
    // FollowFocusMessage: draws the button that is the default now as the default, and every
    // other push button as a plain one.
    void FollowFocus(HWND form);

private:
    int id_ = 0;
    bool followPosted_ = false; // FollowFocusMessage is on its way
};

} // namespace platform
