// The main window as a user meets it: started from a fresh folder, under the screen density that
// the test's Wine prefix has, its real controls read from outside the process and held to the
// form definition that the program carries (form_definition_test holds that to the design).
#include "tests/driver/Driver.h"
#include "tests/driver/ExpectedLayout.h"
#include "tests/driver/TempFolder.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::ControlDefinition;
using K = platform::ControlKind;

// What the window must make of a control of the definition: its window class, and the style bits
// (under the mask) that its kind and its definition ask for.
struct Made {
    const wchar_t* className;
    DWORD mask, style;
};

Made MadeOf(const ControlDefinition& c) {
    const DWORD tabStop = c.TabStop ? WS_TABSTOP : 0;
    const DWORD readOnly = c.ReadOnly ? ES_READONLY : 0;
    switch (c.Kind) {
    case K::CheckBox:
        return {L"Button", BS_TYPEMASK | WS_TABSTOP, BS_AUTOCHECKBOX | tabStop};
    case K::Button:
        return {L"Button", BS_TYPEMASK | WS_TABSTOP,
                (c.Default ? DWORD{BS_DEFPUSHBUTTON} : DWORD{BS_PUSHBUTTON}) | tabStop};
    case K::Edit:
        return {L"Edit", ES_MULTILINE | ES_READONLY | WS_TABSTOP, readOnly | tabStop};
    case K::Memo:
        return {L"Edit", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP,
                ES_MULTILINE | readOnly |
                    (c.ScrollBars == platform::ScrollBarKind::Vertical ? WS_VSCROLL : 0) | tabStop};
    case K::UpDown:
        return {L"msctls_updown32", UDS_SETBUDDYINT | UDS_ARROWKEYS | WS_TABSTOP,
                UDS_SETBUDDYINT | UDS_ARROWKEYS | tabStop};
    case K::Label:
        return {L"Static", SS_TYPEMASK | WS_TABSTOP, SS_LEFT};
    case K::Image:
        return {L"Static", SS_NOTIFY | WS_TABSTOP, SS_NOTIFY};
    }
    return {L"", 0, 0};
}

// The text the window shows: the caption or the box's text, a multi-line box's lines joined by
// line ends; none for a read-only one-line box, which only the program writes. The picture's
// text, never drawn, is its name for screen readers.
std::optional<std::wstring> TextOf(const ControlDefinition& c) {
    if (c.Kind == K::Edit && c.ReadOnly)
        return std::nullopt;
    if (c.Kind == K::Image)
        return c.AccessibleName;
    if (c.Kind != K::Memo)
        return c.Text;
    std::wstring text;
    for (const std::wstring& line : c.Lines)
        text += (&line == &c.Lines.front() ? L"" : L"\r\n") + line;
    return text;
}

class MainWindow : public testing::Test {
protected:
    void SetUp() override {
        jumbla.emplace(folder.Path(), L"");
        ASSERT_NE(jumbla->WaitForWindow(), nullptr) << "no window";
    }
    void TearDown() override {
        if (jumbla && jumbla->Window() != nullptr)
            PostMessageW(jumbla->Window(), WM_CLOSE, 0, 0);
        if (jumbla)
            jumbla->WaitForExit(5000);
    }

    TempFolder folder;
    std::optional<driver::Jumbla> jumbla;
};

// Every control of the definition stands where the definition puts it, scaled to the screen's
// density, and is made of the class, style and text it asks for.
TEST_F(MainWindow, ControlsStandAsDesigned) {
    const platform::FormDefinition& design = jumbla->Design();
    const HWND window = jumbla->Window();
    const std::vector<HWND> controls = jumbla->Controls();
    ASSERT_EQ(controls.size(), design.Controls.size());

    for (const ControlDefinition& c : design.Controls) {
        const HWND control = jumbla->Control(c.Name.c_str());
        SCOPED_TRACE(testing::Message() << "control " << testing::PrintToString(c.Name));
        const Made made = MadeOf(c);
        wchar_t className[64];
        GetClassNameW(control, className, 64);
        EXPECT_STREQ(className, made.className);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & made.mask, made.style);
        if (const std::optional<std::wstring> text = TextOf(c)) {
            EXPECT_EQ(jumbla->Text(control), *text);
        }
    }
    driver::ExpectFreshStartLayout(design, driver::ScreenDensity(), driver::ShownLayoutOf(*jumbla));

    RECT client{}, frame{};
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, design.Left);
    EXPECT_EQ(frame.top, design.Top);
    // The inner border lies between the frame and the client area on every side.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int frameSide = (frame.right - frame.left - client.right) / 2;
    EXPECT_EQ(origin.x - frame.left, frameSide);
    EXPECT_EQ(frame.bottom - (origin.y + client.bottom), frameSide);
    EXPECT_GE(frameSide, design.BorderWidth + 1);

    EXPECT_EQ(jumbla->Text(window), design.Caption);
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto when = [](bool on, DWORD bits) { return on ? bits : 0; };
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME),
              WS_CAPTION | when(design.SystemMenu, WS_SYSMENU) |
                  when(design.Minimize, WS_MINIMIZEBOX) | when(design.Maximize, WS_MAXIMIZEBOX) |
                  when(design.Sizeable, WS_THICKFRAME));
}

TEST_F(MainWindow, DefaultButtonAndSpinArrowsAreWired) {
    LRESULT defaultId = 0; // none, unless the definition names a default button
    for (const ControlDefinition& c : jumbla->Design().Controls) {
        SCOPED_TRACE(testing::Message() << "control " << testing::PrintToString(c.Name));
        const HWND control = jumbla->Control(c.Name.c_str());
        if (c.Default)
            defaultId = MAKELRESULT(GetDlgCtrlID(control), DC_HASDEFID);
        if (c.Kind == K::UpDown) {
            EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(control, UDM_GETBUDDY, 0, 0)),
                      jumbla->Control(c.Associate.c_str()));
            const LRESULT range = SendMessageW(control, UDM_GETRANGE, 0, 0);
            EXPECT_EQ(LOWORD(range), c.Max);
            EXPECT_EQ(HIWORD(range), c.Min);
            EXPECT_EQ(LOWORD(SendMessageW(control, UDM_GETPOS, 0, 0)), c.Position);
        }
    }
    EXPECT_EQ(SendMessageW(jumbla->Window(), DM_GETDEFID, 0, 0), defaultId);
}

TEST_F(MainWindow, BoxesHaveTheirColours) {
    // Near the right end of each box, past any text: the output box is green, the length box
    // has the system's window colour, the information box the button face.
    struct Case {
        const wchar_t* control;
        bool scrolls; // the right end lies left of the vertical scroll bar
        COLORREF colour;
    };
    HDC screen = GetDC(nullptr);
    for (const Case c :
         {Case{L"Edit2", false, RGB(0, 128, 0)}, Case{L"Edit1", false, GetSysColor(COLOR_WINDOW)},
          Case{L"Memo1", true, GetSysColor(COLOR_BTNFACE)}}) {
        RECT box{};
        GetWindowRect(jumbla->Control(c.control), &box);
        const int right = c.scrolls ? box.right - GetSystemMetrics(SM_CXVSCROLL) : box.right;
        EXPECT_EQ(GetPixel(screen, right - 8, box.bottom - 6), c.colour)
            << "control " << testing::PrintToString(c.control);
    }
    ReleaseDC(nullptr, screen);
}

} // namespace
