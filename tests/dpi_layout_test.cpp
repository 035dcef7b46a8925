// Changes of density made inside this process, where the controls' fonts and the boxes' state
// can be read: a layout that fails half-way is reported in the error box as any other error, and
// every control still holds a live font, the one it had before; a one-line box that loses its
// scroll position to the new font is given it back.
#include "platform/forms/Application.h"
#include "platform/forms/DpiAwareness.h"
#include "tests/driver/InPlaceDensityChange.h"
#include "tests/driver/ScreenScale.h"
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

TEST(LayoutInProcess, AFailureHalfWayLeavesEveryControlWithALiveFont) {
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

    // The error box that the failure shows is closed as soon as it is up.
    std::vector<std::wstring> boxesSeen;
    const HWND keeper = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(keeper, nullptr);
    SetWindowLongPtrW(keeper, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&boxesSeen));
    ASSERT_NE(SetTimer(keeper, 1, 50, LookForBoxes), 0u);
    driver::ChangeDensityInPlace(window, 192);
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

// A one-line box that scrolls back to its start whenever it takes a font, as a system's box may
// (Wine's keeps its place by itself).
// The box's own procedure, under the test's while the test's is on top.
WNDPROC boxProcedure = nullptr;
LRESULT CALLBACK BackToTheStartOnANewFont(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(boxProcedure, box, message, wParam, lParam);
    if (message == WM_SETFONT) {
        SendMessageW(box, EM_SETSEL, 0, 0);
        SendMessageW(box, EM_SCROLLCARET, 0, 0);
    }
    return result;
}

TEST(LayoutInProcess, AOneLineBoxKeepsItsFirstVisibleCharacter) {
    platform::DeclarePerMonitorDpiAware();
    platform::Application.Initialize();
    TForm1 form;
    form.Create();
    const HWND window = form.Handle();
    ShowWindow(window, SW_SHOWNOACTIVATE);
    const HWND box = form.Edit2->Handle();
    std::wstring text;
    for (int i = 0; i < 9; ++i)
        text += L"0123456789";
    form.Edit2->SetText(text);
    boxProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BackToTheStartOnANewFont)));
    ASSERT_NE(boxProcedure, nullptr);
    const int start = driver::ScreenDensity();
    // The caret moved one character at a time, as the Right and Left keys move it: from the
    // start to the end, then back part of the way.
    const auto moveCaretTo = [box](int from, int to) {
        for (int at = from; at != to; at += from < to ? 1 : -1) {
            SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(at), at);
            SendMessageW(box, EM_SCROLLCARET, 0, 0);
        }
        SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(to), to);
        SendMessageW(box, EM_SCROLLCARET, 0, 0);
    };
    const int end = static_cast<int>(text.size());
    struct Step {
        int from, caret;
    };
    for (const Step step : {Step{0, end}, Step{end, 20}}) {
        const int caret = step.caret;
        SCOPED_TRACE(testing::Message() << "caret at " << caret);
        moveCaretTo(step.from, caret);
        const LRESULT first = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
        ASSERT_GT(first, 0) << "not scrolled";
        for (const int density : {192, 144, start}) {
            driver::ChangeDensityInPlace(window, density);
            EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), first)
                << "at " << density << " pixels per inch";
            DWORD selectionStart = 0, selectionEnd = 0;
            SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                         reinterpret_cast<LPARAM>(&selectionEnd));
            EXPECT_EQ(selectionStart, static_cast<DWORD>(caret));
            EXPECT_EQ(selectionEnd, static_cast<DWORD>(caret));
        }
    }
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(boxProcedure));
}

} // namespace
