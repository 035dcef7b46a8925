/*
 * Runs a program from a given folder as a separate process and works it from outside, through
 * window messages, its settings file and the clipboard. Windows are found by process ID and class
 * name, and WaitForWindow stores the main one, which Controls, Control and Settle then rely on, so
 * it comes first. Control IDs come from the form definition in the program file itself. A message
 * that may raise error boxes is sent from a second thread, while the calling thread reads and
 * closes the boxes. Most waiting is polling against a deadline.
 */
#include "tests/driver/Driver.h"

#include "platform/forms/FormDefinition.h"
#include "platform/system/File.h"
#include "platform/system/Memory.h"
#include "platform/system/ModulePath.h"
#include "platform/system/UniqueHandle.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace driver {

namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Another process's text, asked for its length first. Between processes the buffer given is
// carried whole, and Wine 10 never answers a WM_GETTEXT with a buffer of a million characters.
std::wstring WindowText(HWND window) {
    // Room for one more character is added below, as WM_GETTEXT counts the terminating null in the
    // size it is given but not in the length it returns.
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // The length may count more than the text itself; the text read tells its own length.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT read =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(read));
    return text;
}

HWND FindTopLevel(DWORD processId, const wchar_t* className, bool visibleOnly) {
    const std::vector<HWND> found = TopLevelWindows(processId, className, visibleOnly);
    return found.empty() ? nullptr : found.front();
}

// A failure of the driver itself: the test that met it fails, naming the step and the reason.
[[noreturn]] void Fail(const char* what) {
    // The code is the calling thread's last error, so Fail belongs directly after the call that
    // failed, before another call can overwrite it.
    throw std::runtime_error(std::string(what) + " (error " + std::to_string(GetLastError()) + ")");
}

// The main window's form definition as the program file carries it, from which the tests learn
// each control's ID.
struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle module) noexcept { FreeLibrary(module); }
};

// Loaded as a data file, the program is only mapped for its resources and none of its code runs.
// The resource's bytes belong to that mapping, so they are converted to a string of their own
// while `loadedFile` still holds it.
platform::FormDefinition DesignOf(const std::wstring& program) {
    const platform::UniqueHandle<ModuleTraits> loadedFile(
        LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!loadedFile)
        Fail("cannot read the program's resources");
    const HMODULE module = loadedFile.Get();
    const HRSRC found = FindResourceW(module, L"TFORM1", MAKEINTRESOURCEW(10)); // RT_RCDATA
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const DWORD size = found != nullptr ? SizeofResource(module, found) : 0;
    const char* bytes =
        loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    std::wstring text;
    if (bytes != nullptr && size > 0) {
        // One UTF-16 unit for each byte is always enough: a three-byte UTF-8 character becomes one
        // unit and a four-byte one becomes two. The second resize cuts the text to what was really
        // written.
        text.resize(static_cast<std::size_t>(size));
        text.resize(static_cast<std::size_t>(MultiByteToWideChar(
            CP_UTF8, 0, bytes, static_cast<int>(size), text.data(), static_cast<int>(size))));
    }
    if (text.empty())
        Fail("the program carries no form definition");
    return platform::ParseFormDefinition(text);
}

struct WindowTraits {
    using Handle = HWND;
    static Handle Invalid() noexcept { return nullptr; }
    // DestroyWindow works only on the thread that created the window, so a UniqueWindow must end
    // on the thread that made it.
    static void Close(Handle window) noexcept { DestroyWindow(window); }
};
using UniqueWindow = platform::UniqueHandle<WindowTraits>;

// Holds the clipboard open, waiting a while for another program to let it go.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) {
        // If this throws, the object was never constructed and its destructor does not run, so
        // CloseClipboard is called only for a clipboard that was opened.
        if (!WaitUntil([owner] { return OpenClipboard(owner) != FALSE; }, 1000))
            Fail("cannot open the clipboard");
    }
    ~OpenClipboardScope() { CloseClipboard(); }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

// The box's message: the static text that is not the icon.
std::wstring BoxMessage(HWND box) {
    // Should several static texts qualify, the last one in the window order is kept; with none,
    // the message is empty.
    std::wstring message;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_ICON) == 0 &&
            !WindowText(child).empty())
            message = WindowText(child);
    }
    return message;
}

// Reads a box once it is up, in front with its message, and closes it. A box that does not come
// in front is read all the same after a while, so that the test sees where it is.
std::optional<Box> ReadAndCloseBox(HWND box) {
    WaitUntil([box] { return GetForegroundWindow() == box && !BoxMessage(box).empty(); }, 5000);
    RECT frame{};
    GetWindowRect(box, &frame);
    // Everything is recorded before the box is told to close, since afterwards its handle may no
    // longer be valid.
    Box read{WindowText(box), BoxMessage(box), GetWindow(box, GW_OWNER), frame.right - frame.left};
    read.Minimized = IsIconic(box) != FALSE;
    read.Maximized = IsZoomed(box) != FALSE;
    read.InFront = GetForegroundWindow() == box;
    read.ReadAt = GetTickCount64();
    // Posted, not sent, so that this thread does not wait for whatever the program does once the
    // box is gone.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return read;
}

} // namespace

std::wstring TestProgramFolder() {
    const std::wstring path = platform::ProgramFilePath();
    // The backslash is kept, so a file name can be appended directly: "C:\t\a.exe" gives "C:\t\".
    // Without a backslash, npos + 1 wraps to 0 and the result is empty.
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

Jumbla::Jumbla(const std::wstring& folder, const std::wstring& arguments,
               const std::optional<Bytes>& settings, const std::wstring& program,
               std::optional<WORD> showCommand)
    : folder_(folder) {
    // The folder is joined to the name as it stands, so it must end in a backslash. A program of
    // that name already there is overwritten.
    const std::wstring path = folder_ + program;
    if (!CopyFileW((TestProgramFolder() + program).c_str(), path.c_str(), FALSE))
        Fail("cannot copy the program under test");
    // Without `settings`, a jumbla.dat already in the folder is left alone. With them, the file is
    // complete and closed before the program starts, and a short write or a failed close counts as
    // a failure.
    if (settings) {
        platform::UniqueFile file(CreateFileW((folder_ + L"jumbla.dat").c_str(), GENERIC_WRITE, 0,
                                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                              nullptr));
        if (!file)
            Fail("cannot create the settings fixture");
        DWORD written = 0;
        if (!WriteFile(file.Get(), settings->data(), static_cast<DWORD>(settings->size()), &written,
                       nullptr) ||
            written != settings->size() || !platform::CloseFile(file))
            Fail("cannot write the settings fixture");
    }
    Start(program, arguments, showCommand);
}

Jumbla::Jumbla(InPlace, const std::wstring& folder, const std::wstring& arguments)
    : folder_(folder) {
    // Nothing is copied or written here, so the program meets the folder just as an earlier run or
    // the test left it.
    Start(L"jumbla.exe", arguments, std::nullopt);
}

void Jumbla::Start(const std::wstring& program, const std::wstring& arguments,
                   std::optional<WORD> showCommand) {
    // Places and pixels read from a process of another awareness would be scaled.
    if (!IsProcessDPIAware())
        Fail("the test program has not declared the program's DPI awareness");
    const std::wstring path = folder_ + program;
    program_ = path;
    // The quotes keep a path with spaces in one piece: folder "C:\a b\" with argument /x gives
    // "C:\a b\jumbla.exe" /x. The string is not const because CreateProcessW may write to the
    // buffer it is given.
    std::wstring commandLine = L"\"" + path + L"\"" + (arguments.empty() ? L"" : L" ") + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (showCommand) {
        // The system ignores wShowWindow unless this flag is set, so without `showCommand` the
        // program starts with the default.
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = *showCommand;
    }
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder_.c_str(), &startup, &process_))
        Fail("cannot start the program under test");
}

Jumbla::~Jumbla() {
    // A program still running is ended and waited for, because its file cannot be deleted while
    // the process lives. The handles are closed last, as the waits need them.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND Jumbla::WaitForWindow(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        window_ = FindTopLevel(process_.dwProcessId, L"TForm1", true);
        if (window_ != nullptr) {
            Settle();
            return window_;
        }
        // This wait is both the pause between two looks and the check for an early exit, so a
        // program that ends without a window is noticed at once instead of at the deadline.
        if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

std::optional<DWORD> Jumbla::WaitForExit(DWORD milliseconds) {
    // A program still running gives nullopt, which keeps it apart from one that ended with code 0.
    if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

bool Jumbla::HasBox() {
    return FindTopLevel(process_.dwProcessId, L"#32770", true) != nullptr;
}

std::size_t Jumbla::BoxCount() const {
    // Hidden boxes count here too, unlike in HasBox, which sees only visible ones.
    return TopLevelWindows(process_.dwProcessId, L"#32770", false).size();
}

bool Jumbla::HasMenu() {
    // #32768 is the system's window class for popup menus.
    return FindTopLevel(process_.dwProcessId, L"#32768", true) != nullptr;
}

bool Jumbla::HasWindowOfClass(const wchar_t* className) const {
    return FindTopLevel(process_.dwProcessId, className, false) != nullptr;
}

// The time limit covers only the box's appearance; ReadAndCloseBox may then wait up to five
// seconds more for it to come in front.
std::optional<Box> Jumbla::WaitForBoxAndClose(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        if (HWND box = FindTopLevel(process_.dwProcessId, L"#32770", true))
            return ReadAndCloseBox(box);
        Sleep(20);
    }
    return std::nullopt;
}

std::vector<HWND> Jumbla::Controls() const {
    std::vector<HWND> controls;
    // The hidden labels that name boxes for screen readers are no controls of the design.
    for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0)
            controls.push_back(child);
    return controls;
}

const platform::FormDefinition& Jumbla::Design() const {
    // Read from the program file at first use and kept, so later lookups cost no load and the
    // reference returned stays good for this object's life.
    if (!design_)
        design_ = DesignOf(program_);
    return *design_;
}

HWND Jumbla::Control(const wchar_t* name) const {
    const HWND control = GetDlgItem(window_, platform::ControlId(Design(), name));
    if (control == nullptr)
        throw std::runtime_error("no such control");
    return control;
}

std::wstring Jumbla::Text(HWND control) const {
    return WindowText(control);
}

// A modal box keeps the message from returning until it is closed, so sending from this thread
// would block the very code that closes it. The sender writes to this function's locals by
// reference and is therefore joined before they are read or go out of scope.
Jumbla::Sent Jumbla::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Sent sent;
    DWORD_PTR result = 0;
    std::atomic<bool> done = false;
    std::thread sender([&] {
        SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 30000, &result);
        done = true;
    });
    // While the message is being handled, any error box it shows is read and closed.
    for (;;) {
        // Boxes are looked for before `done` is tested, and each one closed leads straight to
        // another look, so a message that shows several in turn gets them all in order.
        if (HWND box = FindTopLevel(process_.dwProcessId, L"#32770", true)) {
            sent.Boxes.push_back(*ReadAndCloseBox(box));
            // The box is read once: wait until it has gone before looking for the next.
            WaitUntil([box] { return !IsWindow(box) || !IsWindowVisible(box); });
            continue;
        }
        if (done)
            break;
        Sleep(10);
    }
    sender.join();
    sent.Result = static_cast<LRESULT>(result);
    return sent;
}

Jumbla::Sent Jumbla::Click(HWND button) {
    return Send(button, BM_CLICK);
}

void Jumbla::Settle() {
    // Give the program's loop time for what was posted, then wait until it answers again.
    Sleep(150);
    // WM_NULL does nothing, but its answer comes only once the program's thread handles messages
    // again. The outcome is not checked: after ten seconds without an answer the test simply goes
    // on.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

Bytes Jumbla::SettingsFile() const {
    // Shared every way, so that reading never gets in the way of the program's own save.
    const platform::UniqueFile file(
        CreateFileW((folder_ + L"jumbla.dat").c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        // A file that does not exist is an ordinary result, returned as no bytes; any other reason
        // for not opening it fails the test.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return {};
        Fail("cannot open the settings file");
    }
    // Larger than the 20 bytes SettingsBytes makes, so a file that is too long shows in the
    // result's size: 24 bytes on disk come back as 24. Beyond 64 the rest is not read.
    Bytes bytes(64);
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        Fail("cannot read the settings file");
    bytes.resize(read);
    return bytes;
}

std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className, bool visibleOnly) {
    struct Search {
        DWORD processId;
        const wchar_t* className;
        bool visibleOnly;
        std::vector<HWND> found;
    } search{processId, className, visibleOnly, {}};
    // The callback is a plain function pointer and can capture nothing, so the search travels
    // through the LPARAM. It returns TRUE even after a match, so that every window is visited.
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.processId && ClassOf(window) == s.className &&
                (!s.visibleOnly || IsWindowVisible(window)))
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool RunsUnderWine() {
    // Wine's ntdll exports this function and the one in Windows does not.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    // The condition is tested before the clock, so it is tried at least once even with a limit of
    // 0, and once more after the last sleep.
    while (!condition()) {
        if (GetTickCount64() >= end)
            return false;
        Sleep(20);
    }
    return true;
}

Bytes SettingsBytes(bool numbers, bool symbols, std::int32_t length, std::int32_t top,
                    std::int32_t left, bool autoCopy, bool exclude) {
    // Two flags at 0 and 1, three four-byte integers at 4, 8 and 12, two flags at 16 and 17, and
    // zeros in the gaps. The integers are stored in the machine's byte order: a length of 8 fills
    // bytes 4 to 7 with 8, 0, 0, 0.
    Bytes bytes(20, 0);
    bytes[0] = numbers;
    bytes[1] = symbols;
    std::memcpy(&bytes[4], &length, 4);
    std::memcpy(&bytes[8], &top, 4);
    std::memcpy(&bytes[12], &left, 4);
    bytes[16] = autoCopy;
    bytes[17] = exclude;
    return bytes;
}

std::optional<std::wstring> ClipboardText() {
    const OpenClipboardScope open(nullptr);
    // No text on the clipboard gives nullopt, while a text of no characters gives an empty string.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return std::nullopt;
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* chars = data != nullptr ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    if (chars == nullptr)
        Fail("cannot read the clipboard's text");
    // Copied up to the first null while the block is locked, as the memory belongs to the
    // clipboard and may go once it is closed.
    std::wstring text = chars;
    GlobalUnlock(data);
    return text;
}

bool ClipboardHasFormat(const wchar_t* registeredName) {
    // Registering a name that is already known returns its existing number, so this finds the
    // format another program registered. Asking whether it is available does not need the
    // clipboard open.
    const UINT format = RegisterClipboardFormatW(registeredName);
    if (format == 0)
        Fail("cannot register a clipboard format");
    return IsClipboardFormatAvailable(format) != FALSE;
}

void SetClipboardText(const std::wstring& text) {
    // The clipboard needs an owner window for SetClipboardData to take.
    const UniqueWindow owner(
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    if (!owner)
        Fail("cannot make the clipboard's owner window");
    // Declared after `owner`, so it is destroyed first and the clipboard is closed before its
    // owner window goes.
    const OpenClipboardScope open(owner.Get());
    if (!EmptyClipboard())
        Fail("cannot empty the clipboard");
    // The terminating null is counted too: "abc" takes (3 + 1) * 2 = 8 bytes.
    const std::size_t size = (text.size() + 1) * sizeof(wchar_t);
    // SetClipboardData wants movable memory, which has to be locked to get an address to write to.
    platform::UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, size));
    void* target = memory ? GlobalLock(memory.Get()) : nullptr;
    if (target == nullptr)
        Fail("cannot copy to the clipboard");
    std::memcpy(target, text.c_str(), size);
    GlobalUnlock(memory.Get());
    // Ownership passes only when this succeeds; on failure the block still belongs to `memory`.
    if (SetClipboardData(CF_UNICODETEXT, memory.Get()) == nullptr)
        Fail("cannot put a text on the clipboard");
    memory.Release(); // the clipboard owns it now
}

} // namespace driver
