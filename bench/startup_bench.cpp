// Measures jumbla.exe against baseline programs on the same Wine and machine, in one run: the
// auto mode, the time to a visible window with its first string and with its logo drawn (once
// the design's floor is seen to show what the window shows), Generate in the running window, and
// the program's footprint. Each figure is the median of repeated runs after a warm-up.
#include "platform/forms/Gdi.h"
#include "tests/driver/Driver.h"
#include "tests/driver/PeFile.h"
#include "tests/driver/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int RunCount = 21;

double Now() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Starts a program in a folder and returns its process; the caller closes the handles.
PROCESS_INFORMATION Start(const std::wstring& program, const std::wstring& arguments,
                          const std::wstring& folder) {
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        std::fprintf(stderr, "cannot start %ls\n", program.c_str());
        ExitProcess(1);
    }
    return process;
}

void Close(PROCESS_INFORMATION& process) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Seconds from the start of the program to its end.
double TimeToExit(const std::wstring& program, const std::wstring& arguments,
                  const std::wstring& folder) {
    const double start = Now();
    PROCESS_INFORMATION process = Start(program, arguments, folder);
    WaitForSingleObject(process.hProcess, 30000);
    const double end = Now();
    Close(process);
    return end - start;
}

// The length of a control's text; another process's control must be asked by message.
int TextLength(HWND control) {
    return static_cast<int>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0));
}

// A visible top-level window of the process whose read-only one-line box holds a text; nullptr
// while it has none.
HWND ShownWithItsString(DWORD processId) {
    struct Search {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s.processId || !IsWindowVisible(window))
                return TRUE;
            for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
                wchar_t className[16] = {};
                GetClassNameW(child, className, 16);
                if (std::wstring(className) == L"Edit" && (style & ES_READONLY) != 0 &&
                    (style & ES_MULTILINE) == 0 && TextLength(child) > 0)
                    s.found = window;
            }
            return s.found != nullptr ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The pixels of the window's picture (the static that draws itself) as the screen shows them, row
// by row; none when it has no picture.
std::vector<DWORD> PicturePixels(HWND window) {
    HWND picture = nullptr;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr && picture == nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        if (std::wstring(className) == L"Static" && (style & SS_TYPEMASK) == SS_OWNERDRAW)
            picture = child;
    }
    RECT place{};
    if (picture == nullptr || !GetWindowRect(picture, &place))
        return {};
    const int width = place.right - place.left, height = place.bottom - place.top;
    BITMAPINFO format{};
    format.bmiHeader = {sizeof format.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const platform::WindowDc screen(nullptr, GetDC(nullptr));
    const platform::UniqueMemoryDc copy(CreateCompatibleDC(screen.Get()));
    const platform::UniqueBitmap bitmap(
        CreateDIBSection(copy.Get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!screen || !copy || !bitmap)
        return {};
    const platform::SelectedObject selected(copy.Get(), bitmap.Get());
    if (!BitBlt(copy.Get(), 0, 0, width, height, screen.Get(), place.left, place.top, SRCCOPY))
        return {};
    const auto* const first = static_cast<const DWORD*>(bits);
    return {first, first + width * height};
}

// Whether the window's picture shows more than one colour: until its logo is decoded and drawn
// it shows its ground alone, or nothing yet.
bool ShowsItsPicture(HWND window) {
    const std::vector<DWORD> pixels = PicturePixels(window);
    return std::any_of(pixels.begin(), pixels.end(), [&](DWORD p) { return p != pixels[0]; });
}

// What a window shows of its design: its frame's size and styles, each shown control's class,
// styles, place in the frame and text (but the string's), and the pixels of its picture.
struct Look {
    std::vector<std::wstring> parts;
    std::vector<DWORD> picture;
};
Look LookOf(HWND window) {
    const auto describe = [](HWND shown, const RECT& origin, bool withText) {
        RECT place{};
        GetWindowRect(shown, &place);
        wchar_t className[32] = {};
        GetClassNameW(shown, className, 32);
        std::wstring text(static_cast<std::size_t>(TextLength(shown)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            SendMessageW(shown, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
        wchar_t line[160];
        std::swprintf(line, 160, L"%ls style %08lx ex %08lx at %ld,%ld size %ldx%ld", className,
                      static_cast<unsigned long>(GetWindowLongW(shown, GWL_STYLE)),
                      static_cast<unsigned long>(GetWindowLongW(shown, GWL_EXSTYLE)),
                      place.left - origin.left, place.top - origin.top, place.right - place.left,
                      place.bottom - place.top);
        return std::wstring(line) + (withText ? L" \"" + text + L"\"" : L"");
    };
    RECT frame{};
    GetWindowRect(window, &frame);
    Look look{{describe(window, frame, false)}, PicturePixels(window)};
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        const bool isString = std::wstring(className) == L"Edit" && (style & ES_READONLY) != 0 &&
                              (style & ES_MULTILINE) == 0;
        look.parts.push_back(describe(child, frame, !isString));
    }
    std::sort(look.parts.begin() + 1, look.parts.end());
    return look;
}

// Seconds from the start of the program to its window being visible with its string, and to its
// logo drawn as well; then the window is closed and its end awaited.
struct WindowTimes {
    double shown, drawn;
};
// With `look`, it is taken once the logo has been drawn.
WindowTimes TimeToWindow(const std::wstring& program, const std::wstring& folder,
                         Look* look = nullptr) {
    const double start = Now();
    PROCESS_INFORMATION process = Start(program, L"", folder);
    const auto waitFor = [&](const auto& ready, const char* what) {
        while (!ready()) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0 || Now() - start > 30) {
                std::fprintf(stderr, "%ls never showed %s\n", program.c_str(), what);
                ExitProcess(1);
            }
            Sleep(0);
        }
        return Now() - start;
    };
    HWND shownWindow = nullptr;
    const double shown =
        waitFor([&] { return (shownWindow = ShownWithItsString(process.dwProcessId)) != nullptr; },
                "its window with its string");
    const double drawn = waitFor([&] { return ShowsItsPicture(shownWindow); }, "its logo");
    if (look != nullptr) {
        Sleep(500); // the window's last strokes after the logo: the focus, the default button
        *look = LookOf(shownWindow);
    }
    EnumWindows(
        [](HWND window, LPARAM processId) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == static_cast<DWORD>(processId))
                PostMessageW(window, WM_CLOSE, 0, 0);
            return TRUE;
        },
        static_cast<LPARAM>(process.dwProcessId));
    WaitForSingleObject(process.hProcess, 30000);
    Close(process);
    return {shown, drawn};
}

// The times of repeated runs of several measures, taken in turn: run r of every measure comes
// from the same moment, so their ratio in that run is not swayed by how busy the machine was.
struct Runs {
    std::vector<std::vector<double>> times; // per measure, per run
    double Median(std::size_t measure) const { return ::Median(times[measure]); }
    // The median over the runs of measure a's time over measure b's in the same run.
    double Ratio(std::size_t a, std::size_t b) const {
        std::vector<double> ratios;
        for (std::size_t run = 0; run < times[a].size(); ++run)
            ratios.push_back(times[a][run] / times[b][run]);
        return ::Median(ratios);
    }
};

// Runs each measure once as a warm-up, then RunCount times in turn.
Runs Measure(const std::vector<std::function<double()>>& measures) {
    Runs runs{std::vector<std::vector<double>>(measures.size())};
    for (const auto& measure : measures)
        measure();
    for (int run = 0; run < RunCount; ++run)
        for (std::size_t i = 0; i < measures.size(); ++i)
            runs.times[i].push_back(measures[i]());
    return runs;
}

void Row(const char* measure, double milliseconds, const char* note = "") {
    std::printf("%-52s %10.2f ms  %s\n", measure, milliseconds, note);
}

long long FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0); // each row as soon as it is measured
    const std::wstring here = driver::TestProgramFolder();
    const std::wstring jumbla = here + L"jumbla.exe";
    TempFolder autoFolder, windowFolder, floorFolder;
    CopyFileW(jumbla.c_str(), (autoFolder.Path() + L"jumbla.exe").c_str(), FALSE);
    CopyFileW(jumbla.c_str(), (windowFolder.Path() + L"jumbla.exe").c_str(), FALSE);
    // The floor of the auto mode's work reads the same settings file beside itself.
    CopyFileW((here + L"floor_auto.exe").c_str(), (autoFolder.Path() + L"floor_auto.exe").c_str(),
              FALSE);
    const driver::Bytes autoCopy = driver::SettingsBytes(true, true, 8, 222, 321, true, false);
    HANDLE file = CreateFileW((autoFolder.Path() + L"jumbla.dat").c_str(), GENERIC_WRITE, 0,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, autoCopy.data(), 20, &written, nullptr);
    CloseHandle(file);

    std::printf("%-52s %13s\n", "measure (median of 21 after a warm-up)", "value");
    std::printf("(a ratio is the median of the ratios of the runs taken together)\n");

    // 1. The auto mode against the floors.
    const Runs autoMode = Measure({
        [&] { return TimeToExit(autoFolder.Path() + L"jumbla.exe", L"auto", autoFolder.Path()); },
        [&] { return TimeToExit(here + L"floor_bare.exe", L"", floorFolder.Path()); },
        [&] { return TimeToExit(here + L"floor_design.exe", L"auto", floorFolder.Path()); },
        [&] { return TimeToExit(here + L"floor_design.exe", L"auto random", floorFolder.Path()); },
        [&] { return TimeToExit(autoFolder.Path() + L"floor_auto.exe", L"", autoFolder.Path()); },
    });
    Row("auto: jumbla.exe auto (generates, copies)", autoMode.Median(0) * 1e3);
    Row("auto: bare floor (copies a fixed string)", autoMode.Median(1) * 1e3);
    Row("auto: design floor (its controls hidden, copies)", autoMode.Median(2) * 1e3);
    Row("auto: design floor with the system generator loaded", autoMode.Median(3) * 1e3);
    Row("auto: work floor (reads settings, draws, copies)", autoMode.Median(4) * 1e3);
    std::printf("%-52s %10.2f\n", "ratio 1: jumbla auto / work floor", autoMode.Ratio(0, 4));
    std::printf("%-52s %10.2f\n", "ratio 1: jumbla auto / design floor", autoMode.Ratio(0, 2));
    std::printf("%-52s %10.2f\n", "ratio 1: jumbla auto / floor with the generator",
                autoMode.Ratio(0, 3));
    std::printf("%-52s %10.2f\n", "ratio 1: jumbla auto / bare floor", autoMode.Ratio(0, 1));

    // 2. The window, visible with its first string, and with its logo drawn too: the whole of
    // a start's work. Both times of a program come from one start; the programs take turns. The
    // warm-up checks that the floor shows what the window shows.
    Look windowLook, floorLook;
    TimeToWindow(windowFolder.Path() + L"jumbla.exe", windowFolder.Path(), &windowLook);
    TimeToWindow(here + L"floor_design.exe", floorFolder.Path(), &floorLook);
    if (windowLook.parts != floorLook.parts || windowLook.picture != floorLook.picture) {
        std::printf("The design floor does not show the window's design:\n");
        for (const auto& [who, look] : {std::pair{"window", &windowLook}, {"floor ", &floorLook}})
            for (const std::wstring& part : look->parts)
                std::printf("  %s %ls\n", who, part.c_str());
        std::printf("  the pictures are %s\n",
                    windowLook.picture == floorLook.picture ? "the same" : "not the same");
        return 1;
    }
    Runs window{std::vector<std::vector<double>>(4)};
    for (int run = 0; run < RunCount; ++run) {
        for (const auto& [program, folder, measure] :
             {std::tuple{windowFolder.Path() + L"jumbla.exe", windowFolder.Path(), 0},
              std::tuple{here + L"floor_design.exe", floorFolder.Path(), 2}}) {
            const WindowTimes times = TimeToWindow(program, folder);
            window.times[static_cast<std::size_t>(measure)].push_back(times.shown);
            window.times[static_cast<std::size_t>(measure) + 1].push_back(times.drawn);
        }
    }
    Row("window: jumbla.exe to visible with its string", window.Median(0) * 1e3);
    Row("window: jumbla.exe to its logo drawn as well", window.Median(1) * 1e3);
    Row("window: design floor to visible with its string", window.Median(2) * 1e3);
    Row("window: design floor to its logo drawn as well", window.Median(3) * 1e3);
    std::printf("%-52s %10.2f\n", "ratio 2: jumbla window / design floor, logo drawn",
                window.Ratio(1, 3));
    std::printf("%-52s %10.2f\n", "ratio 2: the same, to visible with the string",
                window.Ratio(0, 2));

    // 3. Generate in the running window, from the click to the output box holding the string.
    {
        TempFolder folder;
        driver::Jumbla running(folder.Path(), L"");
        if (running.WaitForWindow() == nullptr)
            return 1;
        const HWND edit1 = running.Control(L"Edit1");
        const HWND button1 = running.Control(L"Button1");
        const HWND edit2 = running.Control(L"Edit2");
        std::vector<double> roundTrips;
        for (int i = 0; i < 200; ++i) {
            const double start = Now();
            SendMessageW(running.Window(), WM_NULL, 0, 0);
            roundTrips.push_back(Now() - start);
        }
        Row("message round trip to the window", Median(roundTrips) * 1e3);
        for (const int length : {128, 100000, 1048576}) {
            const std::wstring text = std::to_wstring(length);
            SendMessageW(edit1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            std::vector<double> times;
            for (int i = 0; i <= RunCount; ++i) {
                const double start = Now();
                SendMessageW(button1, BM_CLICK, 0, 0);
                const double end = Now();
                if (TextLength(edit2) != length)
                    std::printf("(the output box holds %d characters)\n", TextLength(edit2));
                if (i > 0)
                    times.push_back(end - start);
            }
            const std::string name = "generate: click to string, length " + std::to_string(length);
            Row(name.c_str(), Median(times) * 1e3);
        }
        PostMessageW(running.Window(), WM_CLOSE, 0, 0);
        running.WaitForExit();
    }

    // The platform's own share of Generate: a standard read-only box of the same size and font,
    // in this process, taking a text of each length (no generation at all).
    {
        HWND frame = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                     200, nullptr, nullptr, nullptr, nullptr);
        HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                   WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_READONLY, 0, 0, 218,
                                   31, frame, nullptr, nullptr, nullptr);
        HFONT arial = CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0,
                                  0, 0, 0, L"Arial");
        SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(arial), FALSE);
        SendMessageW(box, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
        const wchar_t characters[] =
            L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        for (const int length : {128, 100000, 1048576}) {
            std::wstring text(static_cast<std::size_t>(length), L' ');
            for (std::size_t i = 0; i < text.size(); ++i)
                text[i] = characters[(i * 7919) % 62];
            std::vector<double> times;
            for (int i = 0; i <= 5; ++i) {
                const double start = Now();
                SetWindowTextW(box, text.c_str());
                if (i > 0)
                    times.push_back(Now() - start);
            }
            const std::string name =
                "floor: text into a standard box, length " + std::to_string(length);
            Row(name.c_str(), Median(times) * 1e3);
        }
        DestroyWindow(frame);
        DeleteObject(arial);
    }

    // 5. Footprint.
    std::printf("%-52s %10lld bytes\n", "footprint: jumbla.exe", FileSize(jumbla));
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    for (const std::wstring& dll : driver::PeFile(driver::FileBytes(jumbla)).ImportedDlls()) {
        const std::string name = "footprint: imports " + std::string(dll.begin(), dll.end());
        std::printf("%-52s %10lld bytes (system folder)\n", name.c_str(),
                    FileSize(std::wstring(system) + L"\\" + dll));
    }
    return 0;
}
