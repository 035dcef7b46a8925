// The floor of this design: the same twelve standard controls with the same fonts in a window of
// the same size, comctl32 loaded from the system folder, and a fixed string. With "auto" the
// window stays hidden, the string is copied and the program ends; with "auto random" it also
// loads the system's random number generator from the system folder and draws from it first, as
// every generation must. Otherwise the window shows.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <cwchar>

namespace {

const wchar_t FixedString[] = L"Ab3dEf7h";

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Copy(HWND owner) {
    if (!OpenClipboard(owner))
        return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof FixedString);
    if (memory != nullptr) {
        std::memcpy(GlobalLock(memory), FixedString, sizeof FixedString);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    HMODULE comctl32 = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    using Init = BOOL WINAPI(const INITCOMMONCONTROLSEX*);
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_UPDOWN_CLASS};
    if (comctl32 != nullptr)
        reinterpret_cast<Init*>(
            reinterpret_cast<void*>(GetProcAddress(comctl32, "InitCommonControlsEx")))(&classes);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"FloorForm";
    RegisterClassExW(&windowClass);
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, 226, 362};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window =
        CreateWindowExW(0, L"FloorForm", L"Floor", style, 321, 222, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    HFONT font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                             0, L"MS Sans Serif");
    HFONT outputFont = CreateFontW(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0,
                                   0, 0, 0, L"Arial");
    struct Control {
        const wchar_t* className;
        DWORD style;
        const wchar_t* text;
        int left, top, width, height;
    };
    const Control controls[] = {
        {L"BUTTON", BS_AUTOCHECKBOX, L"&Numbers", 0, 1, 119, 21},
        {L"BUTTON", BS_AUTOCHECKBOX, L"&Symbols", 0, 30, 119, 20},
        {L"BUTTON", BS_AUTOCHECKBOX, L"&Exclude \"0,O,1,I,l\"", 0, 58, 127, 21},
        {L"EDIT", ES_AUTOHSCROLL, L"8", 59, 112, 46, 24},
        {UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ARROWKEYS, L"", 105, 112, 18, 24},
        {L"EDIT", ES_AUTOHSCROLL | ES_READONLY, FixedString, 0, 144, 218, 31},
        {L"BUTTON", BS_DEFPUSHBUTTON, L"&Generate", 136, 0, 82, 63},
        {L"EDIT", ES_MULTILINE | ES_READONLY | WS_VSCROLL, L"The program generates casual ", 0, 285,
         218, 69},
        {L"BUTTON", BS_PUSHBUTTON, L"&Copy", 136, 73, 82, 63},
        {L"BUTTON", BS_AUTOCHECKBOX, L"&Auto copy", 0, 87, 119, 21},
        {L"STATIC", SS_LEFT, L"Length", 0, 112, 40, 16},
        {L"STATIC", SS_NOTIFY, L"", 14, 180, 192, 100},
    };
    for (int i = 0; i < 12; ++i) {
        const Control& c = controls[i];
        HWND control = CreateWindowExW(0, c.className, c.text, WS_CHILD | WS_VISIBLE | c.style,
                                       c.left, c.top, c.width, c.height, window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)),
                                       instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(i == 5 ? outputFont : font),
                     FALSE);
        if (i == 5) // the output box takes strings of any length the program makes
            SendMessageW(control, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    }
    if (std::wcscmp(commandLine, L"auto random") == 0) {
        HMODULE bcrypt = LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        using GenRandom = LONG WINAPI(void*, PUCHAR, ULONG, ULONG);
        unsigned char bytes[512];
        if (bcrypt != nullptr)
            reinterpret_cast<GenRandom*>(reinterpret_cast<void*>(
                GetProcAddress(bcrypt, "BCryptGenRandom")))(nullptr, bytes, sizeof bytes, 2);
    }
    if (std::wcsncmp(commandLine, L"auto", 4) == 0) {
        Copy(window);
        DestroyWindow(window);
        return 0;
    }
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DeleteObject(font);
    DeleteObject(outputFont);
    return 0;
}
