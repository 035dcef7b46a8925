#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/FormIcons.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace platform {

// Shows a form's window for the first time, as its start asked (a shortcut may ask for
// minimized), but never maximized unless it has a maximize button. Only then does it get its
// icons, made by `icons` at the density it is laid out at, and each box or picture that the design
// gives an accessible name a hidden label of that name: a start that never shows the form never
// pays for them.
void ShowFirstTime(HWND form, const std::vector<std::unique_ptr<TControl>>& controls,
                   FormIcons& icons, int density);

} // namespace platform
