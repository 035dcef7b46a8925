// Built into a copy of jumbla.exe for the tests alone: watches the process from inside, from
// before the program's start to its end, and writes what it saw into "watch.txt" beside the
// program file: one line for every window the process creates, "window CLASS in PARENT'S CLASS";
// for each top-level one, the awareness of the density its thread made it with, "context CLASS
// NAME" (the names below), and each move before and after its first showing, "move CLASS LEFT,TOP
// hidden" or "... shown"; and at its end one line for every DLL then loaded, "dll NAME", in small
// letters.
#include "platform/system/Module.h"

#include <windows.h>
#include <psapi.h>

#include <cwctype>
#include <string>
#include <vector>

namespace {

class Watch {
public:
    Watch()
        : hook_(SetWindowsHookExW(WH_CBT, Created, nullptr, GetCurrentThreadId())),
          moves_(SetWindowsHookExW(WH_CALLWNDPROC, Sent, nullptr, GetCurrentThreadId())) {}
    ~Watch() {
        UnhookWindowsHookEx(hook_);
        UnhookWindowsHookEx(moves_);
        std::wstring report = hook_ != nullptr ? windows_ : L"no hook\n";
        for (const std::wstring& dll : LoadedDlls())
            report += L"dll " + dll + L"\n";
        Write(report);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    static LRESULT CALLBACK Created(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK Sent(int code, WPARAM wParam, LPARAM lParam);

    // The documented awareness context that the thread's equals, by the system's own comparison:
    // the contexts it gives are values of its own, not the documented ones.
    static const wchar_t* ThreadContext() {
        using ThreadContextFunction = DPI_AWARENESS_CONTEXT WINAPI();
        using EqualFunction = BOOL WINAPI(DPI_AWARENESS_CONTEXT, DPI_AWARENESS_CONTEXT);
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        const auto threadContext =
            platform::FindProcedure<ThreadContextFunction>(user32, "GetThreadDpiAwarenessContext");
        const auto equal =
            platform::FindProcedure<EqualFunction>(user32, "AreDpiAwarenessContextsEqual");
        if (threadContext == nullptr || equal == nullptr)
            return L"unknown";
        const struct {
            DPI_AWARENESS_CONTEXT context;
            const wchar_t* name;
        } known[] = {{DPI_AWARENESS_CONTEXT_UNAWARE, L"unaware"},
                     {DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, L"system"},
                     {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, L"per-monitor"},
                     {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, L"per-monitor-v2"},
                     {DPI_AWARENESS_CONTEXT_UNAWARE_GDISCALED, L"unaware-gdi-scaled"}};
        const DPI_AWARENESS_CONTEXT context = threadContext();
        for (const auto& [candidate, name] : known)
            if (equal(context, candidate) != FALSE)
                return name;
        return L"other";
    }

    static std::wstring ClassOf(HWND window) {
        wchar_t name[256] = {};
        GetClassNameW(window, name, 256);
        return name;
    }

    static std::vector<std::wstring> LoadedDlls() {
        std::vector<HMODULE> modules(1024);
        DWORD needed = 0;
        if (K32EnumProcessModules(GetCurrentProcess(), modules.data(),
                                  static_cast<DWORD>(modules.size() * sizeof(HMODULE)),
                                  &needed) == FALSE)
            return {L"(the modules could not be listed)"};
        modules.resize(needed / sizeof(HMODULE));
        std::vector<std::wstring> names;
        for (HMODULE module : modules) {
            wchar_t path[MAX_PATH] = {};
            GetModuleFileNameW(module, path, MAX_PATH);
            std::wstring name(path);
            name = name.substr(name.find_last_of(L"\\/") + 1);
            for (wchar_t& c : name)
                c = static_cast<wchar_t>(std::towlower(c));
            names.push_back(name);
        }
        return names;
    }

    static void Write(const std::wstring& report) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring file(path);
        file = file.substr(0, file.find_last_of(L'\\') + 1) + L"watch.txt";
        const HANDLE out = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(out, report.data(), static_cast<DWORD>(report.size() * sizeof(wchar_t)), &written,
                  nullptr);
        CloseHandle(out);
    }

    HHOOK hook_, moves_;
    static std::wstring windows_;
};

std::wstring Watch::windows_;

LRESULT CALLBACK Watch::Created(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        // The window exists already, with its parent: the desktop ("#32769") for a top-level
        // window, the root of the message-only windows ("Message") for one of those.
        const auto window = reinterpret_cast<HWND>(wParam);
        const HWND parent = GetAncestor(window, GA_PARENT);
        windows_ += L"window " + ClassOf(window) + L" in " + ClassOf(parent) + L"\n";
        if (parent == GetDesktopWindow())
            windows_ += L"context " + ClassOf(window) + L" " + ThreadContext() + L"\n";
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK Watch::Sent(int code, WPARAM wParam, LPARAM lParam) {
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent.message == WM_WINDOWPOSCHANGED &&
        GetAncestor(sent.hwnd, GA_PARENT) == GetDesktopWindow()) {
        // The system leaves SWP_NOMOVE in the flags of a change that keeps the place.
        const auto& place = *reinterpret_cast<const WINDOWPOS*>(sent.lParam);
        if ((place.flags & SWP_NOMOVE) == 0)
            windows_ += L"move " + ClassOf(sent.hwnd) + L" " + std::to_wstring(place.x) + L"," +
                        std::to_wstring(place.y) +
                        (IsWindowVisible(sent.hwnd) ? L" shown\n" : L" hidden\n");
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Made before the program's start, ended after its end.
const Watch watch;

} // namespace
