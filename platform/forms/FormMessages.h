#pragma once

#include <windows.h>

namespace platform {

// The form layer's own window messages, each posted to a window of the form to finish a piece of
// work once the message loop is free. They start well above WM_APP, where the private messages
// of other code in the process (a derived form, a library) commonly begin, so that the two do not
// clash. Nothing keeps another program from posting or sending them, as it may any message to any
// window: so each handler goes by what its own state says is pending, and a stranger's message
// can only bring that work forward. A picture not yet decoded is decoded, the buttons are drawn
// for the focus as it is, a refusal whose box is still to come gets it once no other box is up;
// with nothing pending, the message does nothing. The handler's flag that its message is on its
// way may then clear early, and a second message follow, which finds nothing left to do.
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
