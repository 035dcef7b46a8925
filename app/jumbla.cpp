// Jumbla: makes random strings of digits and letters.
#include "platform/forms/Application.h"
#include "platform/forms/DpiAwareness.h"
#include "window/AutoMode.h"
#include "window/Unit1.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using platform::Application;
    // First of all, before any window exists: its layout follows the screen's real density.
    platform::DeclarePerMonitorDpiAware();
    try {
        // Before any DLL is loaded: look for DLLs in the system folder only, never beside the
        // program, where a Downloads folder may hold planted ones.
        if (SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) == FALSE)
            platform::RaiseLastError(L"Cannot restrict where DLLs are loaded from");
        // The auto mode needs no window. When a step of it fails, the window's start below goes
        // through them all again and shows the error (see TForm1::FormCreate).
        if (AutoModeAsked() && CopyWithoutWindow())
            return 0;
        Application.Title = L"Jumbla";
        Application.Initialize();
        Application.CreateForm(Form1);
        Application.Run();
    } catch (...) {
        Application.HandleException();
    }
    return 0;
}
