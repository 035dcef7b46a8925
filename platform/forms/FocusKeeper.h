#pragma once

#include <windows.h>

namespace platform {

// Keeps a form's focus as a dialog does. A plain window does not keep its focus by itself: the
// control that has it is saved as the form is left or minimized, and given the focus again as
// the form is activated or is itself given the focus. A minimized window loses the focus, and is
// not always deactivated first.
class FocusKeeper {
public:
    // The control that has the focus when the form is first activated.
    void Keep(HWND control) noexcept { focus_ = control; }

    // WM_ACTIVATE, WM_SETFOCUS and WM_SIZE of the form.
    void Activated(HWND form, WPARAM wParam);
    void FormFocused(HWND form) const;
    void Sized(HWND form, WPARAM wParam);

private:
    void Save(HWND form);
    void Restore(HWND form) const;

    HWND focus_ = nullptr; // the control to give the focus back to
};

} // namespace platform
