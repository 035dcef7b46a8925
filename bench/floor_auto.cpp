// The floor of the auto mode's own work: read the 20-byte settings file beside the program, draw
// from the system's generator loaded from the system folder, put a string on the clipboard with
// the privacy formats, and end. Nothing is checked and nothing is parsed: no program that does
// this work can do less.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <initializer_list>

namespace {

void Put(UINT format, const void* data, SIZE_T size) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr)
        return;
    std::memcpy(GlobalLock(memory), data, size);
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory) == nullptr)
        GlobalFree(memory);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);

    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* name = path + length;
    while (name > path && name[-1] != L'\\')
        --name;
    std::wcscpy(name, L"jumbla.dat");
    unsigned char settings[20] = {};
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD read = 0;
    if (file != INVALID_HANDLE_VALUE) {
        ReadFile(file, settings, sizeof settings, &read, nullptr);
        CloseHandle(file);
    }

    unsigned char bytes[512];
    HMODULE bcrypt = LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    using GenRandom = LONG WINAPI(void*, PUCHAR, ULONG, ULONG);
    if (bcrypt != nullptr)
        reinterpret_cast<GenRandom*>(reinterpret_cast<void*>(GetProcAddress(
            bcrypt, "BCryptGenRandom")))(nullptr, bytes, sizeof bytes, 2); // system preferred
    const wchar_t characters[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int count = settings[4] > 0 && settings[4] < 64 ? settings[4] : 8;
    wchar_t text[64] = {};
    for (int i = 0; i < count; ++i)
        text[i] = characters[bytes[i] % 62];

    HWND owner =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (owner == nullptr || !OpenClipboard(owner))
        return 1;
    EmptyClipboard();
    const DWORD no = 0;
    for (const wchar_t* marker :
         {L"ExcludeClipboardContentFromMonitorProcessing", L"CanIncludeInClipboardHistory",
          L"CanUploadToCloudClipboard", L"Clipboard Viewer Ignore"})
        Put(RegisterClipboardFormatW(marker), &no, sizeof no);
    Put(CF_UNICODETEXT, text, (static_cast<SIZE_T>(count) + 1) * sizeof(wchar_t));
    CloseClipboard();
    return 0;
}
