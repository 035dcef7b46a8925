// The window told of a new density while it runs, as the system tells it when the window is
// dragged onto a monitor of another density: it is laid out again, from its definition, as a
// fresh start at that density is, and the user's work stays as it was. No Wine sends these
// messages by itself, nor carries their pointers to another process: the test sends them, with
// their rectangle or size at the same address in both processes.
#include "tests/driver/Driver.h"
#include "tests/driver/ExpectedLayout.h"
#include "tests/driver/Input.h"
#include "tests/driver/SharedPage.h"
#include "tests/driver/TempFolder.h"
#include "platform/system/Module.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using driver::PressKeys;

class DensityChange : public testing::Test {
protected:
    void SetUp() override {
        jumbla.emplace(folder.Path(), L"");
        ASSERT_NE(jumbla->WaitForWindow(), nullptr) << "no window";
        window = jumbla->Window();
        page.emplace(jumbla->ProcessId());
        start = driver::ScreenDensity();
    }
    void TearDown() override {
        if (jumbla && jumbla->Window() != nullptr)
            PostMessageW(jumbla->Window(), WM_CLOSE, 0, 0);
        if (jumbla)
            jumbla->WaitForExit(5000);
    }

    // The window's answer to WM_GETDPISCALEDSIZE: its outer size at that density.
    SIZE ScaledSize(int density) {
        page->Write(SIZE{});
        // Sent directly, so that it leaves alone any box that is up.
        DWORD_PTR answered = 0;
        EXPECT_NE(SendMessageTimeoutW(window, WM_GETDPISCALEDSIZE, MAKEWPARAM(density, density),
                                      page->Address(), SMTO_NORMAL, 10000, &answered),
                  0);
        EXPECT_NE(answered, 0u);
        return page->Read<SIZE>();
    }
    // WM_DPICHANGED with the rectangle the system suggests.
    void ChangeTo(int density, const RECT& suggested) {
        page->Write(suggested);
        const driver::Jumbla::Sent sent =
            jumbla->Send(window, WM_DPICHANGED, MAKEWPARAM(density, density), page->Address());
        EXPECT_TRUE(sent.Boxes.empty())
            << "an error: " << testing::PrintToString(sent.Boxes[0].Text);
        jumbla->Settle();
    }
    // A change to the density at the size the window gives for it, 40 pixels right and 30 down
    // from where it stands, as a drag onto the next monitor would suggest.
    void ChangeTo(int density) {
        const SIZE size = ScaledSize(density);
        const RECT frame = Frame();
        ChangeTo(density, {frame.left + 40, frame.top + 30, frame.left + 40 + size.cx,
                           frame.top + 30 + size.cy});
    }
    HWND C(const wchar_t* name) const { return jumbla->Control(name); }
    // What the window's frame and inner border add to its client area at a density, by the
    // system's own measure for that density.
    SIZE AroundClientAt(int density) const {
        using Function = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
        const auto adjust = platform::FindProcedure<Function>(GetModuleHandleW(L"user32.dll"),
                                                              "AdjustWindowRectExForDpi");
        RECT frame{};
        if (adjust == nullptr) {
            ADD_FAILURE() << "no AdjustWindowRectExForDpi";
            return {};
        }
        // The frame's styles only: a minimized or visible window's state bits size nothing.
        const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) &
                           ~DWORD{WS_MINIMIZE | WS_VISIBLE};
        adjust(&frame, style, FALSE, static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)),
               static_cast<UINT>(density));
        const int border = 2 * jumbla->Design().BorderWidth;
        return {frame.right - frame.left + border, frame.bottom - frame.top + border};
    }
    RECT Frame() const {
        RECT frame{};
        GetWindowRect(window, &frame);
        return frame;
    }
    // The window laid out as a fresh start at the density is, at the size it gives when asked
    // for that density, with its top left corner at `place`.
    void ExpectLaidOutAt(int density, POINT place) {
        const RECT frame = Frame();
        const SIZE size = ScaledSize(density);
        EXPECT_EQ(frame.left, place.x) << "stands elsewhere";
        EXPECT_EQ(frame.top, place.y) << "stands elsewhere";
        EXPECT_EQ(frame.right - frame.left, size.cx) << "not the size the window gives";
        EXPECT_EQ(frame.bottom - frame.top, size.cy) << "not the size the window gives";
        // Wine draws the frame at the window's first density still (it tells the old one for
        // the window, too): the client area it leaves is then larger or smaller by the
        // difference from the frame at the new density.
        driver::ShownLayout shown = driver::ShownLayoutOf(*jumbla);
        const SIZE around = AroundClientAt(density);
        shown.client = {frame.right - frame.left - around.cx, frame.bottom - frame.top - around.cy};
        const SIZE client = driver::ExpectFreshStartLayout(jumbla->Design(), density, shown);
        EXPECT_EQ(size.cx, client.cx + around.cx) << "the size given is not the layout's";
        EXPECT_EQ(size.cy, client.cy + around.cy) << "the size given is not the layout's";
    }

    TempFolder folder;
    std::optional<driver::Jumbla> jumbla;
    std::optional<driver::SharedPage> page;
    HWND window = nullptr;
    int start = 0;
};

// A round trip through other densities, each with a suggested rectangle elsewhere on the screen,
// once while the window is minimized: each layout is what a fresh start at that density shows,
// the window stands at the suggested rectangle, whose size the window itself gave (minimized, it
// comes back where it was), and the last, back at the first density, is the first layout to the
// pixel.
TEST_F(DensityChange, EachDensityIsLaidOutAsAFreshStartAndARoundTripGivesTheFirstBack) {
    struct Step {
        int density;
        bool minimized;
    };
    const Step steps[] = {{96, false}, {144, false}, {192, true}, {start, false}};
    const driver::ShownLayout first = driver::ShownLayoutOf(*jumbla);
    const RECT firstFrame = Frame();
    int shift = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "to " << step.density << " pixels per inch"
                                        << (step.minimized ? ", minimized" : ""));
        shift += 1;
        const SIZE size = ScaledSize(step.density);
        const RECT suggested{firstFrame.left + 40 * shift, firstFrame.top + 30 * shift,
                             firstFrame.left + 40 * shift + size.cx,
                             firstFrame.top + 30 * shift + size.cy};
        const RECT before = Frame();
        if (step.minimized) {
            ShowWindow(window, SW_MINIMIZE);
            jumbla->Settle();
            ASSERT_TRUE(IsIconic(window));
        }
        ChangeTo(step.density, suggested);
        if (step.minimized) {
            EXPECT_TRUE(IsIconic(window)) << "the window came back by itself";
            ShowWindow(window, SW_RESTORE);
            jumbla->Settle();
        }
        ExpectLaidOutAt(step.density, step.minimized ? POINT{before.left, before.top}
                                                     : POINT{suggested.left, suggested.top});
        if (step.density == start) {
            EXPECT_TRUE(driver::ShownLayoutOf(*jumbla) == first) << "not the first layout";
        }
    }
}

// Every order in which the system may tell of a change: with the size asked first (once, twice,
// or for another density), or not asked at all, when it suggests the rectangle scaled by the
// ratio of the densities; a minimized window told of a rectangle about its parking place, with a
// window of the test's own in front all along. The window always takes its own size for the new
// density, at the suggestion's top left corner, or, minimized, where it was.
TEST_F(DensityChange, EveryOrderOfTheChangeGivesTheWindowItsOwnSizeAndLayout) {
    enum class Suggests { OwnSize, ScaledByRatio };
    struct Case {
        int density;
        std::vector<int> asked; // the densities asked for first
        Suggests suggests;
        bool minimized;
    };
    const Case cases[] = {
        {96, {}, Suggests::ScaledByRatio, false},     {192, {}, Suggests::ScaledByRatio, false},
        {144, {144, 144}, Suggests::OwnSize, false},  {96, {96}, Suggests::ScaledByRatio, false},
        {192, {144}, Suggests::ScaledByRatio, false}, {144, {}, Suggests::ScaledByRatio, true},
        {192, {192}, Suggests::OwnSize, true},        {start, {}, Suggests::ScaledByRatio, false},
    };
    // A window of the test's own, which the user is working in while the program is minimized.
    const HWND own =
        CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600,
                        500, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(own, nullptr);
    int density = start;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << density << " to " << c.density << " pixels per inch, "
                     << c.asked.size() << " asked first, "
                     << (c.suggests == Suggests::OwnSize ? "its own size" : "scaled by the ratio")
                     << (c.minimized ? ", minimized" : ""));
        const RECT before = Frame();
        SIZE size{};
        for (const int asked : c.asked)
            size = ScaledSize(asked);
        if (c.suggests == Suggests::ScaledByRatio)
            size = {MulDiv(before.right - before.left, c.density, density),
                    MulDiv(before.bottom - before.top, c.density, density)};
        POINT place{before.left + 40, before.top + 30};
        if (c.minimized) {
            ShowWindow(window, SW_SHOWMINNOACTIVE);
            jumbla->Settle();
            ASSERT_TRUE(IsIconic(window));
            ASSERT_TRUE(driver::BringToFront(own));
            // Where the system parks a minimized window, as its place then reads on Windows
            // (Wine parks it elsewhere).
            place = {-32000, -32000};
        }
        ChangeTo(c.density, {place.x, place.y, place.x + size.cx, place.y + size.cy});
        density = c.density;
        if (c.minimized) {
            EXPECT_TRUE(IsIconic(window)) << "the window came back by itself";
            EXPECT_EQ(GetForegroundWindow(), own) << "the program took the user's window's place";
            ShowWindow(window, SW_RESTORE);
            jumbla->Settle();
            place = {before.left, before.top};
        }
        ExpectLaidOutAt(c.density, place);
    }
    DestroyWindow(own);
}

// Across changes of density, the focus, the texts, the caret and the selection in the length,
// the check boxes and the information box's scroll position stay; Enter still presses the
// default button.
TEST_F(DensityChange, WhatTheUserWasDoingStays) {
    ASSERT_TRUE(driver::BringToFront(window));
    PressKeys({VK_MENU, 'G'});
    ASSERT_TRUE(driver::WaitUntil([&] { return jumbla->Text(C(L"Edit2")).size() == 8; }));
    PressKeys({VK_MENU, 'N'});
    ASSERT_TRUE(driver::WaitUntil(
        [&] { return SendMessageW(C(L"CheckBox1"), BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    ASSERT_TRUE(driver::TabTo(window, C(L"Edit1")));
    // "123" with its last digit selected from the right: the caret stands before it.
    for (const WORD key : {WORD{VK_END}, WORD{VK_BACK}, WORD{'1'}, WORD{'2'}, WORD{'3'}})
        PressKeys({key});
    PressKeys({VK_SHIFT, VK_LEFT});
    for (int line = 0; line < 3; ++line)
        SendMessageW(C(L"Memo1"), WM_VSCROLL, SB_LINEDOWN, 0);
    jumbla->Settle();

    struct State {
        std::wstring output, length;
        DWORD start = 0, end = 0;
        LRESULT firstLine = 0;
        bool numbers = false, symbols = false;
        HWND focus = nullptr;
        bool operator==(const State&) const = default;
    };
    const auto state = [&] {
        State now{jumbla->Text(C(L"Edit2")), jumbla->Text(C(L"Edit1"))};
        SendMessageW(C(L"Edit1"), EM_GETSEL, reinterpret_cast<WPARAM>(&now.start),
                     reinterpret_cast<LPARAM>(&now.end));
        now.firstLine = SendMessageW(C(L"Memo1"), EM_GETFIRSTVISIBLELINE, 0, 0);
        now.numbers = SendMessageW(C(L"CheckBox1"), BM_GETCHECK, 0, 0) == BST_CHECKED;
        now.symbols = SendMessageW(C(L"CheckBox2"), BM_GETCHECK, 0, 0) == BST_CHECKED;
        now.focus = driver::FocusOf(window);
        return now;
    };
    const State before = state();
    ASSERT_EQ(before.length, L"123");
    ASSERT_EQ(before.start, 2u);
    ASSERT_EQ(before.end, 3u);
    ASSERT_EQ(before.firstLine, 3);
    ASSERT_EQ(before.focus, C(L"Edit1"));
    for (const int density : {144, 96, 192, start}) {
        ChangeTo(density);
        const State after = state();
        EXPECT_TRUE(after == before)
            << "at " << density << ": length " << testing::PrintToString(after.length)
            << " selected " << after.start << "-" << after.end << ", first line "
            << after.firstLine;
    }
    // The caret stood before the selected "3", which the next digit replaces: "124". Enter then
    // presses Generate, the default button, for 124 characters.
    PressKeys({'4'});
    ASSERT_TRUE(driver::WaitUntil([&] { return jumbla->Text(C(L"Edit1")) == L"124"; }))
        << testing::PrintToString(jumbla->Text(C(L"Edit1")));
    PressKeys({VK_RETURN});
    EXPECT_TRUE(driver::WaitUntil([&] { return jumbla->Text(C(L"Edit2")).size() == 124; }));
}

// The string box keeps its first visible character across changes of density: a long string
// scrolled to its end stays scrolled to its end, and one scrolled back part of the way stays
// there.
TEST_F(DensityChange, TheStringBoxKeepsItsFirstVisibleCharacter) {
    ASSERT_TRUE(driver::BringToFront(window));
    ASSERT_TRUE(driver::TabTo(window, C(L"Edit1")));
    PressKeys({VK_END});
    for (const WORD key : {WORD{VK_BACK}, WORD{VK_BACK}, WORD{VK_BACK}, WORD{'9'}, WORD{'0'}})
        PressKeys({key});
    PressKeys({VK_RETURN});
    const HWND output = C(L"Edit2");
    ASSERT_TRUE(driver::WaitUntil([&] { return jumbla->Text(output).size() == 90; }));
    ASSERT_TRUE(driver::TabTo(window, output));
    struct Scrolled {
        const char* how;
        int lefts; // the Left key pressed after End
    };
    for (const Scrolled scrolled :
         {Scrolled{"to its end", 0}, Scrolled{"back part of the way", 70}}) {
        SCOPED_TRACE(scrolled.how);
        PressKeys({VK_END});
        for (int i = 0; i < scrolled.lefts; ++i)
            PressKeys({VK_LEFT});
        // The keys arrive as the box takes them: the caret where the last one leaves it.
        const LRESULT caret = 90 - scrolled.lefts;
        ASSERT_TRUE(driver::WaitUntil([&] {
            return LOWORD(SendMessageW(output, EM_GETSEL, 0, 0)) == caret;
        })) << "the caret is not where the keys took it";
        jumbla->Settle();
        const LRESULT first = SendMessageW(output, EM_GETFIRSTVISIBLELINE, 0, 0);
        ASSERT_GT(first, 0) << "the string is not scrolled";
        for (const int density : {96, 192, 144, start}) {
            ChangeTo(density);
            EXPECT_EQ(SendMessageW(output, EM_GETFIRSTVISIBLELINE, 0, 0), first)
                << "at " << density << " pixels per inch";
        }
    }
}

// A refusal to close that is up when the density changes stays up, over the window laid out
// anew, until the user closes it.
TEST_F(DensityChange, ARefusalBoxThatIsUpStays) {
    ASSERT_TRUE(driver::BringToFront(window));
    ASSERT_TRUE(driver::TabTo(window, C(L"Edit1")));
    PressKeys({VK_END});
    PressKeys({'X'}); // the key of x: the length is "8x"
    ASSERT_TRUE(driver::WaitUntil([&] { return jumbla->Text(C(L"Edit1")) == L"8x"; }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(driver::WaitUntil([&] { return jumbla->HasBox(); }));
    // Sent directly: the driver's own sending closes any box it finds.
    const SIZE size = ScaledSize(144);
    const RECT frame = Frame();
    page->Write(RECT{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy});
    DWORD_PTR ignored = 0;
    ASSERT_NE(SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), page->Address(),
                                  SMTO_NORMAL, 10000, &ignored),
              0);
    EXPECT_TRUE(jumbla->HasBox());
    EXPECT_EQ(jumbla->BoxCount(), 1u);
    const RECT now = Frame();
    EXPECT_EQ(now.right - now.left, size.cx);
    EXPECT_TRUE(jumbla->WaitForBoxAndClose().has_value());
    EXPECT_FALSE(jumbla->WaitForExit(500).has_value()) << "the window closed on a bad length";
}

// The window is aware of each monitor's density, as another process reads it. Whether that is
// version 2 only the window's own process can tell (watched_start_test).
TEST_F(DensityChange, TheWindowIsPerMonitorAware) {
    using ContextOfWindow = DPI_AWARENESS_CONTEXT WINAPI(HWND);
    using AwarenessOfContext = DPI_AWARENESS WINAPI(DPI_AWARENESS_CONTEXT);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto contextOf =
        platform::FindProcedure<ContextOfWindow>(user32, "GetWindowDpiAwarenessContext");
    const auto awarenessOf =
        platform::FindProcedure<AwarenessOfContext>(user32, "GetAwarenessFromDpiAwarenessContext");
    ASSERT_NE(contextOf, nullptr);
    ASSERT_NE(awarenessOf, nullptr);
    EXPECT_EQ(awarenessOf(contextOf(window)), DPI_AWARENESS_PER_MONITOR_AWARE);
}

} // namespace
