// Built into a copy of jumbla.exe for the tests alone: watches the process from inside, from
// before the program's start to its end, and writes what it saw into "watch.txt" beside the
// program file: one line for every window the process creates, "window CLASS in PARENT'S CLASS",
// and at its end one line for every DLL then loaded, "dll NAME", in small letters.
#include <windows.h>
#include <psapi.h>

#include <cwctype>
#include <string>
#include <vector>

namespace {

class Watch {
public:
    Watch() : hook_(SetWindowsHookExW(WH_CBT, Created, nullptr, GetCurrentThreadId())) {}
    ~Watch() {
        UnhookWindowsHookEx(hook_);
        std::wstring report = hook_ != nullptr ? windows_ : L"no hook\n";
        for (const std::wstring& dll : LoadedDlls())
            report += L"dll " + dll + L"\n";
        Write(report);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

private:
    static LRESULT CALLBACK Created(int code, WPARAM wParam, LPARAM lParam);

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

    HHOOK hook_;
    static std::wstring windows_;
};

std::wstring Watch::windows_;

LRESULT CALLBACK Watch::Created(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        // The window exists already, with its parent: the desktop ("#32769") for a top-level
        // window, the root of the message-only windows ("Message") for one of those.
        const auto window = reinterpret_cast<HWND>(wParam);
        wchar_t name[256] = {}, parent[256] = {};
        GetClassNameW(window, name, 256);
        GetClassNameW(GetAncestor(window, GA_PARENT), parent, 256);
        windows_ += std::wstring(L"window ") + name + L" in " + parent + L"\n";
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Made before the program's start, ended after its end.
const Watch watch;

} // namespace
