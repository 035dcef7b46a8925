// A change of density whose layout fails half-way, made inside this process so that the
// controls' fonts can be read: the error is reported in the error box as any other, and every
// control still holds a live font, the one it had before.
#include "platform/forms/Application.h"
#include "platform/forms/DpiAwareness.h"
#include "window/Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Closes each error box of this thread, its text kept in `boxes`.
BOOL CALLBACK CloseBox(HWND window, LPARAM boxes) {
    wchar_t className[16]{};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) != L"#32770" || IsWindowVisible(window) == FALSE)
        return TRUE;
    std::wstring text;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t line[512]{};
        GetWindowTextW(child, line, 512);
        text += line;
    }
    reinterpret_cast<std::vector<std::wstring>*>(boxes)->push_back(text);
    SendMessageW(window, WM_COMMAND, IDOK, 0); // hidden at once: read only once
    return TRUE;
}

void CALLBACK LookForBoxes(HWND keeper, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), CloseBox, GetWindowLongPtrW(keeper, GWLP_USERDATA));
}

TEST(FailedLayout, EveryControlKeepsALiveFont) {
    platform::DeclarePerMonitorDpiAware();
    platform::Application.Initialize();
    TForm1 form;
    form.Create();
    const HWND window = form.Handle();

    // The controls are laid out in the order they were made, each taking its new font before
    // its move: with the last one's window gone, its move fails after all others hold theirs.
    const HWND last = GetWindow(GetWindow(window, GW_CHILD), GW_HWNDLAST);
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(DestroyWindow(last));
    std::vector<HWND> controls;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    std::vector<HGDIOBJ> fontsBefore;
    for (const HWND control : controls)
        fontsBefore.push_back(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));

    // The change as the system makes it, the size asked first; the error box that the failure
    // shows is closed as soon as it is up.
    std::vector<std::wstring> boxesSeen;
    const HWND keeper = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(keeper, nullptr);
    SetWindowLongPtrW(keeper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&boxesSeen));
    ASSERT_NE(SetTimer(keeper, 1, 50, LookForBoxes), 0u);
    SIZE size{};
    SendMessageW(window, WM_GETDPISCALEDSIZE, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&size));
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT suggested{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    DestroyWindow(keeper);

    ASSERT_EQ(boxesSeen.size(), 1u) << "the failure was not reported";
    EXPECT_NE(boxesSeen[0].find(L"Cannot lay out"), std::wstring::npos)
        << testing::PrintToString(boxesSeen[0]);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "control " << GetDlgCtrlID(controls[i]));
        const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(controls[i], WM_GETFONT, 0, 0));
        wchar_t className[32]{};
        GetClassNameW(controls[i], className, 32);
        SCOPED_TRACE(testing::PrintToString(std::wstring(className)));
        EXPECT_EQ(font, fontsBefore[i]) << "not the font it had";
        if (fontsBefore[i] != nullptr) { // the spin arrows have none
            EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT)) << "holds a deleted font";
        }
    }
}

} // namespace
