#pragma once

#include <windows.h>
#include <commctrl.h>

namespace platform {

// Loads the system's common controls library (for the spin arrows) from the system folder and
// registers its window classes. Once per process; raises on failure.
void LoadCommonControls();

// The common controls' subclassing of a window (SetWindowSubclass, RemoveWindowSubclass and
// DefSubclassProc). Each subclass of a window is one link of a chain that the library keeps, so
// that any of them can remove itself in any order and the system's procedure comes back once
// the last is gone. The spin arrows subclass their box this way.
struct WindowSubclassFunctions {
    decltype(&SetWindowSubclass) Set;
    decltype(&RemoveWindowSubclass) Remove;
    decltype(&DefSubclassProc) Default;
};
// Found in the library on the first call; raises when it has none of them.
const WindowSubclassFunctions& WindowSubclassing();

} // namespace platform
