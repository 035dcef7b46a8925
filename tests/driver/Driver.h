#pragma once

// Drives jumbla.exe from another process, as a user would: starts it from a folder of its own,
// finds its window and controls, sends clicks and keys, reads texts, boxes and the clipboard.
#include "platform/forms/FormDefinition.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// How long a wait for something the program does lasts before the test calls it a hang: far
// longer than a busy machine, running the whole suite side by side, ever takes, so that only a
// fault reaches it. A start or an end of the program waits longer, since Wine may be starting
// the prefix's services meanwhile.
inline constexpr DWORD Wait = 30000;
inline constexpr DWORD LongWait = 60000;

using Bytes = std::vector<std::uint8_t>;

// The folder of the running test program, where jumbla.exe is built beside it.
std::wstring TestProgramFolder();

// The error box of a process: its caption, its text, its owner window (nullptr when it has
// none), its width, and when the driver had read its texts (GetTickCount64), which a box still
// busy laying out its text holds up; whether it was minimized, maximized, or the window in front.
struct Box {
    std::wstring Caption, Text;
    HWND Owner = nullptr;
    int Width = 0;
    ULONGLONG ReadAt = 0;
    bool Minimized = false, Maximized = false, InFront = false;
};

class Jumbla {
public:
    // Copies jumbla.exe, or another program built beside the tests, into `folder` (with a
    // settings file, if given) and starts it there; with a show command, as a shortcut set to
    // run minimized or maximized starts it.
    Jumbla(const std::wstring& folder, const std::wstring& arguments,
           const std::optional<Bytes>& settings = std::nullopt,
           const std::wstring& program = L"jumbla.exe",
           std::optional<WORD> showCommand = std::nullopt);
    // Starts the jumbla.exe that is already in `folder`, as a user starts it where it was
    // unpacked.
    struct InPlace {};
    Jumbla(InPlace, const std::wstring& folder, const std::wstring& arguments);
    ~Jumbla();
    Jumbla(const Jumbla&) = delete;
    Jumbla& operator=(const Jumbla&) = delete;

    // The main window, once it is visible; nullptr if none showed within the time.
    HWND WaitForWindow(DWORD milliseconds = LongWait);
    // The exit code, once the process has ended; nullopt if it did not end within the time.
    std::optional<DWORD> WaitForExit(DWORD milliseconds = LongWait);
    // An error box of the process, read and closed with OK; nullopt if none showed in time.
    std::optional<Box> WaitForBoxAndClose(DWORD milliseconds = Wait);
    bool HasBox();
    // How many error boxes the process has, shown or hidden.
    std::size_t BoxCount() const;
    // Whether the process shows a menu, such as a text box's context menu.
    bool HasMenu();
    // Whether the process has a top-level window of the class, shown or hidden.
    bool HasWindowOfClass(const wchar_t* className) const;

    HWND Window() const { return window_; }
    // The visible controls in creation order (which is the tab order).
    std::vector<HWND> Controls() const;
    // A control by the designer's name, found by the control ID that the form definition gives it.
    HWND Control(const wchar_t* name) const;
    // The main window's form definition, as the started program file carries it.
    const platform::FormDefinition& Design() const;
    std::wstring Text(HWND control) const;

    // Sends a message from a helper thread and waits for it to be handled, closing any error box
    // it shows meanwhile; returns the boxes seen and the message's result.
    struct Sent {
        LRESULT Result = 0;
        std::vector<Box> Boxes;
    };
    Sent Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // A click on a push button (or anything that answers BM_CLICK).
    Sent Click(HWND button);
    // Waits until the program's message loop has handled everything posted before.
    void Settle();

    // The settings file's bytes; empty when there is no file. Raises when it cannot be read.
    Bytes SettingsFile() const;
    const std::wstring& Folder() const { return folder_; }
    DWORD ProcessId() const { return process_.dwProcessId; }

private:
    void Start(const std::wstring& program, const std::wstring& arguments,
               std::optional<WORD> showCommand);

    std::wstring folder_;
    std::wstring program_; // the program file started
    mutable std::optional<platform::FormDefinition> design_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// The top-level windows of a process of that class, only the visible ones or all.
std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className, bool visibleOnly);

// Whether the tests run under Wine rather than Windows, for the cases only Windows can show.
bool RunsUnderWine();

// Polls until the condition holds or the time is up; tells whether it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds = Wait);

// The settings file's 20 bytes for the given values, gaps zero.
Bytes SettingsBytes(bool numbers, bool symbols, std::int32_t length, std::int32_t top,
                    std::int32_t left, bool autoCopy, bool exclude);

// The clipboard's text; nullopt when it holds none. Raises when the clipboard cannot be read, so
// that a busy clipboard never passes for an empty one.
std::optional<std::wstring> ClipboardText();
// The registered formats that mark a copy as private: kept out of the system's clipboard
// history, its cloud clipboard and its monitors, and out of clipboard managers.
inline const wchar_t* const PrivacyMarkers[] = {
    L"ExcludeClipboardContentFromMonitorProcessing", L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard", L"Clipboard Viewer Ignore"};
bool ClipboardHasFormat(const wchar_t* registeredName);
// Puts a text on the clipboard, as another program would; raises when it cannot.
void SetClipboardText(const std::wstring& text);

} // namespace driver
