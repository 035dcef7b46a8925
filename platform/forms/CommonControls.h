#pragma once

#include <windows.h>
#include <commctrl.h>

namespace platform {

// Loads the system's common controls library (for the spin arrows) from the system folder and
// registers its window classes. Once per process; raises on failure.
void LoadCommonControls();

} // namespace platform
