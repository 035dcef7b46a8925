// Every way a user copies from the window's text boxes, by real keys, clicks and menus: each copy
// carries the markers that keep it private, and a busy clipboard is reported, not lost.
#include "tests/driver/Driver.h"
#include "tests/driver/Input.h"
#include "tests/driver/WindowInFront.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using driver::ClipboardText;
using driver::PressKeys;

const wchar_t* const Sentinel = L"an older string";

class Copying : public driver::WindowInFront {
protected:
    // Tabs to a box, which then has its whole text selected.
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

enum class Route { CtrlC, CtrlInsert, ShiftF10Menu, RightClickMenu, CopyMessage };

struct CopyCase {
    const wchar_t* box;
    Route route;
    const char* name;
};

TEST_F(Copying, EveryRouteFromEveryBoxIsPrivate) {
    const CopyCase cases[] = {
        {L"Edit2", Route::CtrlC, "output box, Ctrl+C"},
        {L"Edit2", Route::CtrlInsert, "output box, Ctrl+Insert"},
        {L"Edit2", Route::ShiftF10Menu, "output box, Shift+F10 and Copy"},
        {L"Edit2", Route::RightClickMenu, "output box, right click and Copy"},
        {L"Edit2", Route::CopyMessage, "output box, WM_COPY from another program"},
        {L"Memo1", Route::CtrlC, "information box, Ctrl+C"},
        {L"Memo1", Route::RightClickMenu, "information box, right click and Copy"},
        {L"Edit1", Route::CtrlInsert, "length box, Ctrl+Insert"},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        driver::SetClipboardText(Sentinel);
        ASSERT_NO_FATAL_FAILURE(TabTo(c.box));
        const HWND box = C(c.box);
        const std::wstring text = jumbla->Text(box);
        ASSERT_FALSE(text.empty());
        switch (c.route) {
        case Route::CtrlC:
            PressKeys({VK_CONTROL, 'C'});
            break;
        case Route::CtrlInsert:
            PressKeys({VK_CONTROL, VK_INSERT});
            break;
        case Route::ShiftF10Menu:
        case Route::RightClickMenu:
            if (c.route == Route::ShiftF10Menu)
                PressKeys({VK_SHIFT, VK_F10});
            else
                driver::ClickOn(box, driver::Button::Right);
            ASSERT_TRUE(driver::WaitUntil([&] { return jumbla->HasMenu(); })) << "no menu";
            PressKeys({'C'});
            ASSERT_TRUE(driver::WaitUntil([&] { return !jumbla->HasMenu(); })) << "menu stays";
            break;
        case Route::CopyMessage:
            EXPECT_TRUE(jumbla->Send(box, WM_COPY).Boxes.empty());
            break;
        }
        EXPECT_TRUE(ClipboardComesToHold(text))
            << "the clipboard holds " << testing::PrintToString(ClipboardText());
        for (const wchar_t* marker : driver::PrivacyMarkers)
            EXPECT_TRUE(driver::ClipboardHasFormat(marker)) << testing::PrintToString(marker);
    }
}

TEST_F(Copying, BusyClipboardIsReportedAndTheWindowGoesOn) {
    driver::SetClipboardText(Sentinel);
    ASSERT_NO_FATAL_FAILURE(TabTo(L"Edit2"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    PressKeys({VK_CONTROL, 'C'});
    const std::optional<driver::Box> box = jumbla->WaitForBoxAndClose();
    CloseClipboard();
    ASSERT_TRUE(box.has_value()) << "no error box";
    EXPECT_EQ(box->Caption, L"Jumbla");
    EXPECT_EQ(box->Text, L"Cannot open the clipboard.");
    EXPECT_EQ(ClipboardText(), Sentinel);

    // The window carries on: once the clipboard is free, the same keys copy.
    ASSERT_TRUE(driver::BringToFront(jumbla->Window()));
    ASSERT_TRUE(driver::WaitForFocus(jumbla->Window(), C(L"Edit2")));
    PressKeys({VK_CONTROL, 'C'});
    EXPECT_TRUE(ClipboardComesToHold(jumbla->Text(C(L"Edit2"))));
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
