// Every way a user copies from the window's text boxes, by real keys, clicks and menus: each copy
// carries the markers that keep it private, and a busy clipboard is reported, not lost.
#include "tests/driver/Driver.h"
#include "tests/driver/Input.h"
#include "tests/driver/WindowInFront.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>

namespace {

using driver::ClipboardText;
using driver::PressKeys;

const wchar_t* const Sentinel = L"an older string";

class Copying : public driver::WindowInFront {
protected:
    // Tabs to a box.
    void TabTo(const wchar_t* name) const {
        ASSERT_TRUE(driver::TabTo(jumbla->Window(), C(name))) << "Tab does not reach " << name;
    }
    // Waits for the clipboard to hold the text. The copy empties the clipboard first, which sends
    // its last owner (this process, when it set the sentinel) a message that must be answered.
    static bool ClipboardComesToHold(const std::wstring& text) {
        return driver::WaitUntil([&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            return ClipboardText() == text;
        });
    }
};

enum class Route {
    CtrlC,
    CtrlInsert,
    ShiftF10Menu,   // then Copy
    RightClickMenu, // then Copy
    CopyMessage,
    CtrlX,
    ShiftDelete,
    RightClickCut,
    CutMessage,
};

// What a route does to the clipboard and to the box.
enum class Outcome {
    Copies,    // the selection is on the clipboard, marked; the box keeps its text
    Cuts,      // likewise, and the selection is gone from the box until Undo
    LeavesAll, // neither the clipboard nor the box changes
};

struct CopyCase {
    const wchar_t* box;
    bool selected; // the box's whole text, or nothing (the caret at its end)
    Route route;
    Outcome outcome;
    const char* name;
};

// The selection as the box reports it: {start, end}.
std::pair<int, int> Selection(HWND box) {
    DWORD_PTR both = 0;
    SendMessageTimeoutW(box, EM_GETSEL, 0, 0, SMTO_NORMAL, 5000, &both);
    return {LOWORD(both), HIWORD(both)};
}

TEST_F(Copying, EveryCopyAndCutFromEveryBoxIsPrivate) {
    const CopyCase cases[] = {
        {L"Edit2", true, Route::CtrlC, Outcome::Copies, "output box, Ctrl+C"},
        {L"Edit2", true, Route::CtrlInsert, Outcome::Copies, "output box, Ctrl+Insert"},
        {L"Edit2", true, Route::ShiftF10Menu, Outcome::Copies, "output box, Shift+F10, Copy"},
        {L"Edit2", true, Route::RightClickMenu, Outcome::Copies, "output box, right click, Copy"},
        {L"Edit2", true, Route::CopyMessage, Outcome::Copies, "output box, WM_COPY"},
        {L"Memo1", true, Route::CtrlC, Outcome::Copies, "information box, Ctrl+C"},
        {L"Memo1", true, Route::RightClickMenu, Outcome::Copies, "information box, right click"},
        {L"Edit1", true, Route::CtrlInsert, Outcome::Copies, "length box, Ctrl+Insert"},
        // A read-only box removes nothing, whatever asks it to cut.
        {L"Edit2", true, Route::CutMessage, Outcome::Copies, "output box, WM_CUT"},
        {L"Edit2", true, Route::ShiftDelete, Outcome::Copies, "output box, Shift+Delete"},
        {L"Memo1", true, Route::CutMessage, Outcome::Copies, "information box, WM_CUT"},
        {L"Edit1", true, Route::CtrlX, Outcome::Cuts, "length box, Ctrl+X"},
        {L"Edit1", true, Route::ShiftDelete, Outcome::Cuts, "length box, Shift+Delete"},
        {L"Edit1", true, Route::RightClickCut, Outcome::Cuts, "length box, right click, Cut"},
        {L"Edit1", true, Route::CutMessage, Outcome::Cuts, "length box, WM_CUT"},
        // A copy or a cut of nothing leaves the user's own clipboard alone.
        {L"Edit2", false, Route::CtrlC, Outcome::LeavesAll, "output box, nothing, Ctrl+C"},
        {L"Edit2", false, Route::CtrlInsert, Outcome::LeavesAll, "output box, nothing, Ctrl+Ins"},
        {L"Edit2", false, Route::CopyMessage, Outcome::LeavesAll, "output box, nothing, WM_COPY"},
        {L"Edit2", false, Route::CutMessage, Outcome::LeavesAll, "output box, nothing, WM_CUT"},
        {L"Memo1", false, Route::CtrlC, Outcome::LeavesAll, "information box, nothing, Ctrl+C"},
        {L"Memo1", false, Route::CtrlInsert, Outcome::LeavesAll, "information, nothing, Ctrl+Ins"},
        {L"Edit1", false, Route::CtrlC, Outcome::LeavesAll, "length box, nothing, Ctrl+C"},
        {L"Edit1", false, Route::CtrlInsert, Outcome::LeavesAll, "length box, nothing, Ctrl+Ins"},
        {L"Edit1", false, Route::CtrlX, Outcome::LeavesAll, "length box, nothing, Ctrl+X"},
        {L"Edit1", false, Route::CutMessage, Outcome::LeavesAll, "length box, nothing, WM_CUT"},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        driver::SetClipboardText(Sentinel);
        ASSERT_NO_FATAL_FAILURE(TabTo(c.box));
        const HWND box = C(c.box);
        const std::wstring text = jumbla->Text(box);
        ASSERT_FALSE(text.empty());
        const int end = static_cast<int>(text.size());
        // The caret to the end, then, for a selection, everything back to the start selected.
        PressKeys({VK_CONTROL, VK_END});
        ASSERT_TRUE(driver::WaitUntil([&] { return Selection(box) == std::pair{end, end}; }));
        if (c.selected) {
            PressKeys({VK_CONTROL, VK_SHIFT, VK_HOME});
            ASSERT_TRUE(driver::WaitUntil([&] { return Selection(box) == std::pair{0, end}; }));
        }
        const auto fromMenu = [&](WORD item) {
            ASSERT_TRUE(driver::WaitUntil([&] { return jumbla->HasMenu(); })) << "no menu";
            PressKeys({item});
            ASSERT_TRUE(driver::WaitUntil([&] { return !jumbla->HasMenu(); })) << "menu stays";
        };
        switch (c.route) {
        case Route::CtrlC:
            PressKeys({VK_CONTROL, 'C'});
            break;
        case Route::CtrlInsert:
            PressKeys({VK_CONTROL, VK_INSERT});
            break;
        case Route::ShiftF10Menu:
            PressKeys({VK_SHIFT, VK_F10});
            ASSERT_NO_FATAL_FAILURE(fromMenu('C'));
            break;
        case Route::RightClickMenu:
            driver::ClickOn(box, driver::Button::Right);
            ASSERT_NO_FATAL_FAILURE(fromMenu('C'));
            break;
        case Route::CopyMessage:
            EXPECT_TRUE(jumbla->Send(box, WM_COPY).Boxes.empty());
            break;
        case Route::CtrlX:
            PressKeys({VK_CONTROL, 'X'});
            break;
        case Route::ShiftDelete:
            PressKeys({VK_SHIFT, VK_DELETE});
            break;
        case Route::RightClickCut:
            driver::ClickOn(box, driver::Button::Right);
            ASSERT_NO_FATAL_FAILURE(fromMenu('T'));
            break;
        case Route::CutMessage:
            EXPECT_TRUE(jumbla->Send(box, WM_CUT).Boxes.empty());
            break;
        }
        if (c.outcome == Outcome::LeavesAll) {
            // Keys are handled in the order they come: once Shift+Left has selected the last
            // character, the keys before it have been handled too.
            PressKeys({VK_SHIFT, VK_LEFT});
            EXPECT_TRUE(driver::WaitUntil([&] {
                return Selection(box) == std::pair{end - 1, end};
            }));
            jumbla->Settle();
            EXPECT_EQ(ClipboardText(), Sentinel);
            EXPECT_EQ(jumbla->Text(box), text);
            continue;
        }
        EXPECT_TRUE(ClipboardComesToHold(text))
            << "the clipboard holds " << testing::PrintToString(ClipboardText());
        for (const wchar_t* marker : driver::PrivacyMarkers)
            EXPECT_TRUE(driver::ClipboardHasFormat(marker)) << testing::PrintToString(marker);
        if (c.outcome == Outcome::Copies) {
            EXPECT_EQ(jumbla->Text(box), text);
            continue;
        }
        // A cut removes the selection as one step, which Ctrl+Z takes back.
        EXPECT_TRUE(driver::WaitUntil([&] { return jumbla->Text(box).empty(); }));
        PressKeys({VK_CONTROL, 'Z'});
        EXPECT_TRUE(driver::WaitUntil([&] { return jumbla->Text(box) == text; }))
            << "Undo does not bring back " << testing::PrintToString(text);
    }
}

TEST_F(Copying, BusyClipboardIsReportedAndTheWindowGoesOn) {
    // A copy, and a cut, which must then keep the text it could not put on the clipboard.
    const struct {
        const wchar_t* box;
        WORD key;
    } cases[] = {{L"Edit2", 'C'}, {L"Edit1", 'X'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.box));
        driver::SetClipboardText(Sentinel);
        ASSERT_NO_FATAL_FAILURE(TabTo(c.box));
        const HWND box = C(c.box);
        const std::wstring text = jumbla->Text(box);
        ASSERT_TRUE(OpenClipboard(nullptr));
        PressKeys({VK_CONTROL, c.key});
        const std::optional<driver::Box> error = jumbla->WaitForBoxAndClose();
        CloseClipboard();
        ASSERT_TRUE(error.has_value()) << "no error box";
        EXPECT_EQ(error->Caption, L"Jumbla");
        EXPECT_EQ(error->Text, L"Cannot open the clipboard.");
        EXPECT_EQ(ClipboardText(), Sentinel);
        EXPECT_EQ(jumbla->Text(box), text);

        // The window carries on: once the box has gone and the window is active again with the
        // focus back in the box, the same keys copy.
        ASSERT_TRUE(driver::WaitUntil([&] { return jumbla->BoxCount() == 0; })) << "box stays";
        ASSERT_TRUE(driver::BringToFront(jumbla->Window()));
        ASSERT_TRUE(driver::WaitForFocus(jumbla->Window(), box));
        PressKeys({VK_CONTROL, c.key});
        // What the clipboard and the box hold tells a lost key from a lost cut.
        EXPECT_TRUE(ClipboardComesToHold(text))
            << "the clipboard holds " << testing::PrintToString(ClipboardText()) << " and the box "
            << testing::PrintToString(jumbla->Text(box));
        if (c.key == 'X') { // the length goes back, or the window would refuse to close
            PressKeys({VK_CONTROL, 'V'});
            EXPECT_TRUE(driver::WaitUntil([&] { return jumbla->Text(box) == text; }))
                << "the box holds " << testing::PrintToString(jumbla->Text(box));
        }
    }
}

TEST_F(Copying, LengthBoxCutsAndPastesAsEver) {
    ASSERT_NO_FATAL_FAILURE(TabTo(L"Edit1"));
    PressKeys({VK_CONTROL, 'X'});
    EXPECT_TRUE(driver::WaitUntil([&] { return jumbla->Text(C(L"Edit1")).empty(); }));
    EXPECT_TRUE(ClipboardComesToHold(L"8"));
    PressKeys({VK_CONTROL, 'V'});
    EXPECT_TRUE(driver::WaitUntil([&] { return jumbla->Text(C(L"Edit1")) == L"8"; }));
}

} // namespace
