// The main window as a user meets it: started from a fresh folder, under the screen density that
// the test's Wine prefix has, its real controls read from outside the process.
#include "tests/driver/Driver.h"
#include "tests/driver/ScreenScale.h"
#include "tests/driver/TempFolder.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using driver::Scale;
using driver::ScreenScale;

struct ControlRow {
    const wchar_t* name;
    const wchar_t* className;
    DWORD style; // bits that must be set
    const wchar_t* text;
    int left, top, width, height;
};

const wchar_t* const Information =
    L"The program generates casual \r\nsequence of numbers (0..9) and \r\nsymbols (A..z).\r\n\r\n"
    L"Use option auto for auto exit. \r\nExemple: jumbla auto\r\n\r\nThe current settings are\r\n"
    L"automatically saved to a file\r\njumbla.dat.\r\n\r\n"
    L"Made by the Jumbla developers, 2025-2026\r\nhttps://jumbla.example/";

// In tab order, which is the order the controls are created in; the two that take no focus last.
const ControlRow Rows[] = {
    {L"CheckBox1", L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, L"&Numbers", 0, 1, 119, 21},
    {L"CheckBox2", L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, L"&Symbols", 0, 30, 119, 20},
    {L"Excl", L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, L"&Exclude \"0,O,1,I,l\"", 0, 58, 127, 21},
    {L"Edit1", L"Edit", WS_TABSTOP, L"8", 59, 112, 46, 24},
    {L"UpDown1", L"msctls_updown32", UDS_SETBUDDYINT | UDS_ARROWKEYS, L"", 105, 112, 18, 24},
    {L"Edit2", L"Edit", ES_READONLY | WS_TABSTOP, nullptr, 0, 144, 218, 31},
    {L"Button1", L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, L"&Generate", 136, 0, 82, 63},
    {L"Memo1", L"Edit", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP, Information, 0, 285,
     218, 69},
    {L"Button2", L"Button", WS_TABSTOP, L"&Copy", 136, 73, 82, 63},
    {L"CheckBox3", L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, L"&Auto copy", 0, 87, 119, 21},
    {L"Label1", L"Static", 0, L"Length", 0, 112, -1, -1}, // sized to its text
    {L"Image1", L"Static", SS_NOTIFY, L"Open the Jumbla web page", 14, 180, 192, 100},
};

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

TEST_F(MainWindow, ControlsStandAsDesigned) {
    const Scale scale = ScreenScale();
    // And the window grows with the density as a whole, within what its font's sizes allow.
    const auto expectFollowsDensity = [density = driver::ScreenDensity()](int actual, int design) {
        const driver::DensityAsks asks = driver::DensityAsksOf(design, density);
        EXPECT_NEAR(actual, asks.length, asks.tolerance) << "designed " << design;
    };
    const HWND window = jumbla->Window();
    const std::vector<HWND> controls = jumbla->Controls();
    ASSERT_EQ(controls.size(), std::size(Rows));

    int clientWidth = 0, clientHeight = 0;
    for (const ControlRow& row : Rows) {
        const HWND control = jumbla->Control(row.name);
        SCOPED_TRACE(testing::Message() << "control " << testing::PrintToString(row.name));
        wchar_t className[64];
        GetClassNameW(control, className, 64);
        EXPECT_STREQ(className, row.className);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & row.style, row.style);
        if (row.text != nullptr) {
            EXPECT_EQ(jumbla->Text(control), row.text);
        }

        RECT place{};
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, scale(row.left));
        EXPECT_EQ(place.top, scale(row.top));
        expectFollowsDensity(place.left, row.left);
        expectFollowsDensity(place.top, row.top);
        if (row.width >= 0) {
            const int width = place.right - place.left;
            if (std::wstring(row.className) == L"Button" &&
                (row.style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
                // A check box may be widened to hold its caption (check_box_test measures by
                // how much), but never onto Generate on its right.
                RECT generate{};
                GetWindowRect(jumbla->Control(L"Button1"), &generate);
                MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&generate), 2);
                EXPECT_GE(width, scale(row.width));
                EXPECT_LE(place.right, generate.left);
            } else {
                EXPECT_EQ(width, scale(row.width));
                expectFollowsDensity(width, row.width);
            }
            EXPECT_EQ(place.bottom - place.top, scale(row.height));
            expectFollowsDensity(place.bottom - place.top, row.height);
            clientWidth = std::max(clientWidth, scale(row.left) + scale(row.width));
            clientHeight = std::max(clientHeight, scale(row.top) + scale(row.height));
        }
    }
    // Edit1 takes any text; only the output and information boxes are read-only.
    EXPECT_EQ(GetWindowLongW(jumbla->Control(L"Edit1"), GWL_STYLE) & ES_READONLY, 0);

    RECT client{}, frame{};
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    EXPECT_EQ(client.right, clientWidth);
    EXPECT_EQ(client.bottom, clientHeight);
    expectFollowsDensity(client.right, 218);
    expectFollowsDensity(client.bottom, 354);
    EXPECT_EQ(frame.left, 321);
    EXPECT_EQ(frame.top, 222);
    // The 4-pixel inner border lies between the frame and the client area on every side.
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int frameSide = (frame.right - frame.left - client.right) / 2;
    EXPECT_EQ(origin.x - frame.left, frameSide);
    EXPECT_EQ(frame.bottom - (origin.y + client.bottom), frameSide);
    EXPECT_GE(frameSide, 4 + 1);

    wchar_t caption[32];
    GetWindowTextW(window, caption, 32);
    EXPECT_STREQ(caption, L"Jumbla");
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              DWORD{WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX});
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
}

TEST_F(MainWindow, DefaultButtonAndSpinArrowsAreWired) {
    EXPECT_EQ(LOWORD(SendMessageW(jumbla->Window(), DM_GETDEFID, 0, 0)),
              GetDlgCtrlID(jumbla->Control(L"Button1")));
    EXPECT_EQ(HIWORD(SendMessageW(jumbla->Window(), DM_GETDEFID, 0, 0)), DC_HASDEFID);

    const HWND upDown = jumbla->Control(L"UpDown1");
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(upDown, UDM_GETBUDDY, 0, 0)),
              jumbla->Control(L"Edit1"));
    const LRESULT range = SendMessageW(upDown, UDM_GETRANGE, 0, 0);
    EXPECT_EQ(LOWORD(range), 128); // maximum
    EXPECT_EQ(HIWORD(range), 1);   // minimum
    EXPECT_EQ(LOWORD(SendMessageW(upDown, UDM_GETPOS, 0, 0)), 8);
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
