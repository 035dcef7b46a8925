#pragma once

#include <windows.h>

namespace platform {

// The form layer's own window messages, each posted to a window of the form to finish a piece of
// work once the message loop is free. They start well above WM_APP, where other code's private
// messages commonly begin, so that a message another program posts there is never one of these.
inline constexpr UINT FirstFormMessage = WM_APP + 0x2A00;

// Posted by a picture's first paint to its own window; TImage answers it: it decodes the
// picture and paints it.
inline constexpr UINT DecodePictureMessage = FirstFormMessage + 0;

// Posted by CloseGuard to the form once a refused end of the session is answered; the form hands
// it to CloseGuard, which shows the refusal's error box.
inline constexpr UINT ShowRefusalMessage = FirstFormMessage + 1;

// Posted by FormFocus to the form when the focus has moved; the form hands it to FormFocus,
// which draws the buttons anew once the dialog manager, which draws them in its own way as Tab
// moves the focus, is done.
inline constexpr UINT FollowFocusMessage = FirstFormMessage + 2;

} // namespace platform
