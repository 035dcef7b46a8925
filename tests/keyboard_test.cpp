// The keyboard as a user meets it: real key presses and clicks reach the window through the
// system's input queue, and the focus is read as the system sees it.
#include "tests/driver/Driver.h"
#include "tests/driver/Input.h"
#include "tests/driver/WindowInFront.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using driver::PressKeys;

// The tab order: every stop that Tab visits, in turn.
const wchar_t* const TabOrder[] = {L"CheckBox1", L"CheckBox2", L"Excl",    L"Edit1",    L"Edit2",
                                   L"Button1",   L"Memo1",     L"Button2", L"CheckBox3"};
constexpr std::size_t Stops = std::size(TabOrder);

class Keyboard : public driver::WindowInFront {
protected:
    std::wstring Output() const { return jumbla->Text(C(L"Edit2")); }
    bool Checked(const wchar_t* name) const {
        return SendMessageW(C(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool FocusComesTo(const wchar_t* name) const {
        return driver::WaitForFocus(jumbla->Window(), C(name));
    }
    bool DrawnAsDefault(const wchar_t* name) const {
        return (GetWindowLongW(C(name), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    }
    // Where the focus is now in the tab order, or Stops when it is elsewhere.
    std::size_t FocusStop() const {
        const HWND focus = driver::FocusOf(jumbla->Window());
        return static_cast<std::size_t>(
            std::find_if(std::begin(TabOrder), std::end(TabOrder),
                         [&](const wchar_t* name) { return C(name) == focus; }) -
            std::begin(TabOrder));
    }
    // Tabs forward from wherever the focus is to the given stop, waiting for each step.
    void TabTo(std::size_t stop) {
        // The window may still be handing the focus to its control after an activation.
        driver::WaitUntil([&] { return FocusStop() < Stops; });
        std::size_t at = FocusStop();
        ASSERT_LT(at, Stops) << "the focus is outside the tab order";
        while (at != stop) {
            at = (at + 1) % Stops;
            PressKeys({VK_TAB});
            ASSERT_TRUE(FocusComesTo(TabOrder[at])) << "Tab did not reach " << at;
        }
    }
};

// From each stop of the tab order: where Tab and Shift+Tab land, and what Enter does. Enter
// presses Generate, the default button, except where the focused control takes it: Copy is
// pressed itself, and the information box keeps it, as a multi-line box does.
enum class Enter { Generates, Copies, StaysInTheBox };
struct Stop {
    const wchar_t* name;
    const wchar_t* tab;
    const wchar_t* shiftTab;
    Enter enter;
};
const Stop Table[] = {
    {L"CheckBox1", L"CheckBox2", L"CheckBox3", Enter::Generates},
    {L"CheckBox2", L"Excl", L"CheckBox1", Enter::Generates},
    {L"Excl", L"Edit1", L"CheckBox2", Enter::Generates},
    {L"Edit1", L"Edit2", L"Excl", Enter::Generates},
    {L"Edit2", L"Button1", L"Edit1", Enter::Generates},
    {L"Button1", L"Memo1", L"Edit2", Enter::Generates},
    {L"Memo1", L"Button2", L"Button1", Enter::StaysInTheBox},
    {L"Button2", L"CheckBox3", L"Memo1", Enter::Copies},
    {L"CheckBox3", L"CheckBox1", L"Button2", Enter::Generates},
};

TEST_F(Keyboard, ClickIntoTheInformationBoxThenTab) {
    driver::ClickOn(C(L"Memo1"));
    ASSERT_TRUE(FocusComesTo(L"Memo1")) << "a click did not focus the information box";
    PressKeys({VK_TAB});
    EXPECT_TRUE(FocusComesTo(L"Button2"));
    PressKeys({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(FocusComesTo(L"Memo1"));
    PressKeys({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(FocusComesTo(L"Button1"));
}

TEST_F(Keyboard, TabShiftTabEscapeAndEnterFromEveryStop) {
    ASSERT_TRUE(FocusComesTo(L"CheckBox1")) << "the window does not open on its first stop";
    for (std::size_t i = 0; i < Stops; ++i) {
        const Stop& stop = Table[i];
        SCOPED_TRACE(testing::Message() << "from " << testing::PrintToString(stop.name));
        ASSERT_NO_FATAL_FAILURE(TabTo(i));
        // Escape closes nothing: the keys after it still work in this window.
        PressKeys({VK_ESCAPE});
        PressKeys({VK_SHIFT, VK_TAB});
        EXPECT_TRUE(FocusComesTo(stop.shiftTab)) << "Shift+Tab went elsewhere";
        ASSERT_TRUE(IsWindowVisible(jumbla->Window())) << "Escape closed the window";
        PressKeys({VK_TAB});
        ASSERT_TRUE(FocusComesTo(stop.name)) << "Tab did not come back";
        PressKeys({VK_TAB});
        EXPECT_TRUE(FocusComesTo(stop.tab)) << "Tab went elsewhere";
        PressKeys({VK_SHIFT, VK_TAB});
        ASSERT_TRUE(FocusComesTo(stop.name)) << "Shift+Tab did not come back";

        const std::wstring before = Output();
        driver::SetClipboardText(L"not a generated string");
        PressKeys({VK_RETURN});
        switch (stop.enter) {
        case Enter::Generates:
            EXPECT_TRUE(driver::WaitUntil([&] { return Output() != before; })) << "no Generate";
            break;
        case Enter::Copies:
            EXPECT_TRUE(driver::WaitUntil([&] { return driver::ClipboardText() == before; }))
                << "no Copy";
            EXPECT_EQ(Output(), before) << "Enter generated";
            break;
        case Enter::StaysInTheBox:
            // A Tab after it shows that Enter has been handled, since nothing else would.
            PressKeys({VK_TAB});
            EXPECT_TRUE(FocusComesTo(stop.tab));
            EXPECT_EQ(Output(), before) << "Enter generated";
            EXPECT_EQ(driver::ClipboardText(), L"not a generated string") << "Enter copied";
            PressKeys({VK_SHIFT, VK_TAB});
            ASSERT_TRUE(FocusComesTo(stop.name));
            break;
        }
    }
    // Nothing was saved: only a close writes the settings.
    EXPECT_EQ(GetFileAttributesW((folder.Path() + L"jumbla.dat").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The accelerators are the letters marked with "&" in the captions of the form definition that
// the program carries, so that one added there is tested here too.
struct Accelerator {
    WORD key; // with Alt; a letter's or a digit's key code is its upper-case character
    const platform::ControlDefinition* control;
};

std::vector<Accelerator> AcceleratorsOf(const platform::FormDefinition& design) {
    std::vector<Accelerator> accelerators;
    for (const platform::ControlDefinition& c : design.Controls) {
        // A box's text is what the user types, not a caption.
        if (c.Kind == platform::ControlKind::Edit || c.Kind == platform::ControlKind::Memo)
            continue;
        const std::wstring& caption = c.Text;
        for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] != L'&')
                continue;
            if (caption[i + 1] != L'&') { // "&&" shows one "&"
                accelerators.push_back({static_cast<WORD>(std::towupper(caption[i + 1])), &c});
                break;
            }
            ++i;
        }
    }
    return accelerators;
}

// What pressing a button is seen to do, by the handler its click is bound to.
enum class Pressed { Generates, Copies };
const std::pair<const wchar_t*, Pressed> ButtonHandlers[] = {{L"Button1Click", Pressed::Generates},
                                                             {L"Button2Click", Pressed::Copies}};

// From every stop: a check box's accelerator takes the focus to it and toggles it, a label's
// takes the focus to the control it names, and a button's presses it.
TEST_F(Keyboard, AcceleratorsFromEveryStop) {
    const std::vector<Accelerator> accelerators = AcceleratorsOf(jumbla->Design());
    ASSERT_FALSE(accelerators.empty());
    for (std::size_t i = 0; i < Stops; ++i) {
        SCOPED_TRACE(testing::Message() << "from " << testing::PrintToString(TabOrder[i]));
        for (const auto& [key, control] : accelerators) {
            const std::wstring alt = L"Alt+" + std::wstring(1, static_cast<wchar_t>(key));
            SCOPED_TRACE(testing::Message() << testing::PrintToString(alt) << " on "
                                            << testing::PrintToString(control->Name));
            ASSERT_TRUE((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
                << "no key for this accelerator";
            const wchar_t* const name = control->Name.c_str();
            switch (control->Kind) {
            case platform::ControlKind::CheckBox:
                // Toggled twice, so the options stay as designed for the keys after it.
                for (int press = 0; press < 2; ++press) {
                    ASSERT_NO_FATAL_FAILURE(TabTo(i));
                    const bool was = Checked(name);
                    PressKeys({VK_MENU, key});
                    EXPECT_TRUE(FocusComesTo(name));
                    EXPECT_TRUE(driver::WaitUntil([&] { return Checked(name) != was; }))
                        << "did not toggle";
                }
                break;
            case platform::ControlKind::Label:
                ASSERT_NO_FATAL_FAILURE(TabTo(i));
                PressKeys({VK_MENU, key});
                EXPECT_TRUE(FocusComesTo(control->FocusControl.c_str()));
                break;
            case platform::ControlKind::Button: {
                const auto handler =
                    std::find_if(std::begin(ButtonHandlers), std::end(ButtonHandlers),
                                 [&](const auto& h) { return control->OnClick == h.first; });
                ASSERT_NE(handler, std::end(ButtonHandlers))
                    << "what its handler does is not known here";
                ASSERT_NO_FATAL_FAILURE(TabTo(i));
                const std::wstring before = Output();
                driver::SetClipboardText(L"not a generated string");
                PressKeys({VK_MENU, key});
                if (handler->second == Pressed::Generates)
                    EXPECT_TRUE(driver::WaitUntil([&] { return Output() != before; }))
                        << "no Generate";
                else
                    EXPECT_TRUE(driver::WaitUntil([&] {
                        return driver::ClipboardText() == Output();
                    })) << "no Copy";
                break;
            }
            default:
                ADD_FAILURE() << "an accelerator on a kind of control this test does not know";
            }
        }
    }
}

// The focus comes back to the control that had it, as in a dialog, however the window was left:
// minimized from its system menu and restored as the taskbar restores it, or left for another
// window, by a click into it or picked on the taskbar.
TEST_F(Keyboard, FocusComesBackAfterMinimizeAndSwitching) {
    // A window of the test's own, for the user to switch to.
    WNDCLASSW elsewhereClass{};
    elsewhereClass.lpfnWndProc = DefWindowProcW;
    elsewhereClass.hInstance = GetModuleHandleW(nullptr);
    elsewhereClass.lpszClassName = L"Elsewhere";
    RegisterClassW(&elsewhereClass);
    const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> made(
        CreateWindowExW(0, L"Elsewhere", L"Elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400,
                        300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr),
        &DestroyWindow);
    ASSERT_NE(made, nullptr);
    const HWND elsewhere = made.get();
    // The other window answers its messages as any running program's does, also while the
    // test waits on Jumbla: the system activates it whenever Jumbla is minimized.
    const auto until = [](const std::function<bool()>& condition) {
        return driver::WaitUntil([&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            return condition();
        });
    };
    const HWND window = jumbla->Window();
    ASSERT_TRUE(driver::BringToFront(window));
    enum class Route { MinimizeAndRestore, ClickElsewhere, PickElsewhere };
    const struct {
        Route route;
        const char* name;
    } routes[] = {{Route::MinimizeAndRestore, "minimize"},
                  {Route::ClickElsewhere, "click into another window"},
                  {Route::PickElsewhere, "pick another window"}};
    for (const auto& [route, name] : routes) {
        for (const std::size_t stop :
             {std::size_t{3}, std::size_t{4}, std::size_t{6}, std::size_t{7}, std::size_t{8}}) {
            SCOPED_TRACE(testing::Message()
                         << name << " from " << testing::PrintToString(TabOrder[stop]));
            ASSERT_NO_FATAL_FAILURE(TabTo(stop));
            if (route == Route::MinimizeAndRestore) {
                PressKeys({VK_MENU, VK_SPACE}); // the system menu
                ASSERT_TRUE(until([&] { return jumbla->HasMenu(); }));
                PressKeys({'N'}); // Minimize
                ASSERT_TRUE(until([&] { return IsIconic(window) != FALSE; }));
                PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
                ASSERT_TRUE(until([&] { return IsIconic(window) == FALSE; }));
            } else {
                if (route == Route::ClickElsewhere)
                    driver::ClickOn(elsewhere);
                else // picked on the taskbar
                    ASSERT_TRUE(driver::BringToFront(elsewhere));
                ASSERT_TRUE(until([&] { return GetForegroundWindow() == elsewhere; }));
            }
            // Back as the taskbar and Alt+Tab bring a window back: activated, with no click in it.
            ASSERT_TRUE(driver::BringToFront(window));
            jumbla->Settle(); // the system passes the focus through the window on its way
            EXPECT_TRUE(FocusComesTo(TabOrder[stop]))
                << "the focus is on " << FocusStop() << " of the tab order";
        }
    }
}

// The default button follows the focus, as in a dialog, on every route the focus takes to a
// button and away from it. Each route starts from a fresh window, since a walk with Tab would
// leave the default on another button and hide a fault.
enum class FocusRoute { ClickCopy, AltC, TabToCopy, CopyThenAltN, CopyThenClickLength, Minimize };
struct DefaultCase {
    const char* name;
    FocusRoute route;
    const wchar_t* focus;        // where the route leaves the focus
    const wchar_t* drawnDefault; // the one button drawn as the default
    Enter enter;
};
void PrintTo(const DefaultCase& c, std::ostream* out) {
    *out << c.name;
}

class DefaultButton : public Keyboard, public testing::WithParamInterface<DefaultCase> {
protected:
    void MinimizeAndRestore() {
        const HWND window = jumbla->Window();
        PressKeys({VK_MENU, VK_SPACE}); // the system menu
        ASSERT_TRUE(driver::WaitUntil([&] { return jumbla->HasMenu(); }));
        PressKeys({'N'}); // Minimize
        ASSERT_TRUE(driver::WaitUntil([&] { return IsIconic(window) != FALSE; }));
        PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        ASSERT_TRUE(driver::WaitUntil([&] { return IsIconic(window) == FALSE; }));
        ASSERT_TRUE(driver::BringToFront(window));
        jumbla->Settle();
    }
};

TEST_P(DefaultButton, FollowsTheFocus) {
    const DefaultCase& c = GetParam();
    ASSERT_TRUE(FocusComesTo(L"CheckBox1"));
    switch (c.route) {
    case FocusRoute::ClickCopy:
        driver::ClickOn(C(L"Button2"));
        break;
    case FocusRoute::AltC:
        PressKeys({VK_MENU, 'C'});
        break;
    case FocusRoute::TabToCopy:
        ASSERT_NO_FATAL_FAILURE(TabTo(7));
        break;
    case FocusRoute::CopyThenAltN:
        driver::ClickOn(C(L"Button2"));
        ASSERT_TRUE(FocusComesTo(L"Button2"));
        PressKeys({VK_MENU, 'N'});
        break;
    case FocusRoute::CopyThenClickLength:
        PressKeys({VK_MENU, 'C'});
        ASSERT_TRUE(FocusComesTo(L"Button2"));
        driver::ClickOn(C(L"Edit1"));
        break;
    case FocusRoute::Minimize:
        driver::ClickOn(C(L"Button2"));
        ASSERT_TRUE(FocusComesTo(L"Button2"));
        ASSERT_NO_FATAL_FAILURE(MinimizeAndRestore());
        break;
    }
    ASSERT_TRUE(FocusComesTo(c.focus)) << "the focus is on " << FocusStop() << " of the tab order";
    const wchar_t* const other =
        std::wstring(c.drawnDefault) == L"Button1" ? L"Button2" : L"Button1";
    EXPECT_TRUE(driver::WaitUntil([&] { return DrawnAsDefault(c.drawnDefault); }))
        << "not drawn as the default: " << testing::PrintToString(c.drawnDefault);
    EXPECT_FALSE(DrawnAsDefault(other))
        << "also drawn as the default: " << testing::PrintToString(other);

    const std::wstring before = Output();
    driver::SetClipboardText(L"not a generated string");
    PressKeys({VK_RETURN});
    if (c.enter == Enter::Copies) {
        EXPECT_TRUE(driver::WaitUntil([&] { return driver::ClipboardText() == before; }))
            << "Enter did not copy";
        EXPECT_EQ(Output(), before) << "Enter generated";
    } else {
        EXPECT_TRUE(driver::WaitUntil([&] { return Output() != before; }))
            << "Enter did not generate";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, DefaultButton,
    testing::Values(
        DefaultCase{"ClickOnCopy", FocusRoute::ClickCopy, L"Button2", L"Button2", Enter::Copies},
        DefaultCase{"AltC", FocusRoute::AltC, L"Button2", L"Button2", Enter::Copies},
        DefaultCase{"TabToCopy", FocusRoute::TabToCopy, L"Button2", L"Button2", Enter::Copies},
        DefaultCase{"CopyThenAltN", FocusRoute::CopyThenAltN, L"CheckBox1", L"Button1",
                    Enter::Generates},
        DefaultCase{"CopyThenClickIntoTheLength", FocusRoute::CopyThenClickLength, L"Edit1",
                    L"Button1", Enter::Generates},
        DefaultCase{"CopyThenMinimizeAndRestore", FocusRoute::Minimize, L"Button2", L"Button2",
                    Enter::Copies}),
    [](const auto& test) { return test.param.name; });

TEST_F(Keyboard, UpAndDownStepTheLengthWithinItsRange) {
    // Each case ends with a step back, so that a step which must not change the number is seen
    // to have been taken.
    struct Case {
        const wchar_t* typed;
        WORD first, second;
        const wchar_t* shownAfterFirst;
        const wchar_t* shownAfterSecond;
    };
    ASSERT_NO_FATAL_FAILURE(TabTo(3));
    ASSERT_TRUE(FocusComesTo(L"Edit1"));
    for (const Case& c :
         {Case{L"8", VK_UP, VK_DOWN, L"9", L"8"}, Case{L"128", VK_UP, VK_DOWN, L"128", L"127"},
          Case{L"1", VK_DOWN, VK_UP, L"1", L"2"}}) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        const auto shown = [&](const wchar_t* text) {
            return driver::WaitUntil([&] { return jumbla->Text(C(L"Edit1")) == text; });
        };
        SendMessageW(C(L"Edit1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
        PressKeys({c.first});
        EXPECT_TRUE(shown(c.shownAfterFirst));
        PressKeys({c.second});
        EXPECT_TRUE(shown(c.shownAfterSecond))
            << "shown: " << testing::PrintToString(jumbla->Text(C(L"Edit1")));
    }
    // A typed 500 stands; a step from it leaves it or brings it into range, never past it.
    SendMessageW(C(L"Edit1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"500"));
    PressKeys({VK_UP});
    PressKeys({VK_TAB}); // once the focus has moved on, the step has been handled
    ASSERT_TRUE(FocusComesTo(L"Edit2"));
    const std::wstring stepped = jumbla->Text(C(L"Edit1"));
    EXPECT_TRUE(stepped == L"500" || (_wtoi(stepped.c_str()) >= 1 && _wtoi(stepped.c_str()) <= 128))
        << testing::PrintToString(stepped);
}

} // namespace

// The arrow keys. On a check box or a push button they move the focus to the next control that
// takes it in tab order (Down and Right) or the previous one (Up and Left), as Tab and Shift+Tab
// do, and never toggle a box; the default button follows the focus as it does for Tab. In the
// boxes they keep their own meaning: they step the length, and move the caret.
namespace {

enum class InTheBox { Nothing, StepsUp, StepsDown, MovesTheCaret };
struct ArrowCase {
    const wchar_t* start;
    WORD key;
    const wchar_t* end; // where the focus is after the key
    const wchar_t* drawnDefault;
    InTheBox box;
};
// In tab order of the start, so that the walk between the cases is short.
const ArrowCase ArrowTable[] = {
    {L"CheckBox1", VK_DOWN, L"CheckBox2", L"Button1", InTheBox::Nothing},
    {L"CheckBox1", VK_UP, L"CheckBox3", L"Button1", InTheBox::Nothing},
    {L"CheckBox2", VK_RIGHT, L"Excl", L"Button1", InTheBox::Nothing},
    {L"Excl", VK_LEFT, L"CheckBox2", L"Button1", InTheBox::Nothing},
    {L"Excl", VK_DOWN, L"Edit1", L"Button1", InTheBox::Nothing},
    {L"Edit1", VK_UP, L"Edit1", L"Button1", InTheBox::StepsUp},
    {L"Edit1", VK_DOWN, L"Edit1", L"Button1", InTheBox::StepsDown},
    {L"Edit2", VK_LEFT, L"Edit2", L"Button1", InTheBox::MovesTheCaret},
    {L"Button1", VK_LEFT, L"Edit2", L"Button1", InTheBox::Nothing},
    {L"Button1", VK_DOWN, L"Memo1", L"Button1", InTheBox::Nothing},
    {L"Memo1", VK_UP, L"Memo1", L"Button1", InTheBox::MovesTheCaret},
    {L"Button2", VK_UP, L"Memo1", L"Button1", InTheBox::Nothing},
    {L"Button2", VK_RIGHT, L"CheckBox3", L"Button1", InTheBox::Nothing},
    {L"CheckBox3", VK_UP, L"Button2", L"Button2", InTheBox::Nothing},
    {L"CheckBox3", VK_DOWN, L"CheckBox1", L"Button1", InTheBox::Nothing},
};

const char* KeyName(WORD key) {
    switch (key) {
    case VK_UP:
        return "Up";
    case VK_DOWN:
        return "Down";
    case VK_LEFT:
        return "Left";
    default:
        return "Right";
    }
}

class ArrowKeys : public Keyboard {
protected:
    static std::size_t StopOf(const wchar_t* name) {
        return static_cast<std::size_t>(
            std::find_if(std::begin(TabOrder), std::end(TabOrder),
                         [&](const wchar_t* stop) { return std::wstring(stop) == name; }) -
            std::begin(TabOrder));
    }
    // The selection of a text box, start and end, as the box reports them.
    std::pair<int, int> Selection(const wchar_t* name) const {
        const auto both = static_cast<DWORD>(SendMessageW(C(name), EM_GETSEL, 0, 0));
        return {LOWORD(both), HIWORD(both)};
    }
    std::array<bool, 4> Checks() const {
        return {Checked(L"CheckBox1"), Checked(L"CheckBox2"), Checked(L"Excl"),
                Checked(L"CheckBox3")};
    }
    // The push button drawn as the default is `name`, and only that one.
    bool OnlyDefault(const wchar_t* name) const {
        const wchar_t* const other = std::wstring(name) == L"Button1" ? L"Button2" : L"Button1";
        return DrawnAsDefault(name) && !DrawnAsDefault(other);
    }
};

TEST_F(ArrowKeys, MoveOnFromBoxesAndButtonsAndKeepTheirMeaningInTheBoxes) {
    ASSERT_TRUE(FocusComesTo(L"CheckBox1")) << "the window does not open on its first stop";
    for (const ArrowCase& c : ArrowTable) {
        SCOPED_TRACE(testing::Message()
                     << KeyName(c.key) << " from " << testing::PrintToString(c.start));
        ASSERT_NO_FATAL_FAILURE(TabTo(StopOf(c.start)));
        const std::array<bool, 4> checks = Checks();
        const int length = _wtoi(jumbla->Text(C(L"Edit1")).c_str());
        PressKeys({c.key});
        EXPECT_TRUE(FocusComesTo(c.end))
            << "the focus is on " << FocusStop() << " of the tab order";
        switch (c.box) {
        case InTheBox::Nothing:
            break;
        case InTheBox::StepsUp:
        case InTheBox::StepsDown: {
            const int stepped = length + (c.box == InTheBox::StepsUp ? 1 : -1);
            EXPECT_TRUE(driver::WaitUntil([&] {
                return jumbla->Text(C(L"Edit1")) == std::to_wstring(stepped);
            })) << "the length shows "
                << testing::PrintToString(jumbla->Text(C(L"Edit1")));
            break;
        }
        case InTheBox::MovesTheCaret: {
            // Tab selected the whole text; the key leaves the caret inside it, selecting nothing.
            const auto text = static_cast<int>(jumbla->Text(C(c.start)).size());
            EXPECT_TRUE(driver::WaitUntil([&] {
                const auto [from, to] = Selection(c.start);
                return from == to && from < text;
            })) << "the selection is "
                << Selection(c.start).first << " to " << Selection(c.start).second << " of "
                << text;
            break;
        }
        }
        EXPECT_TRUE(driver::WaitUntil([&] { return OnlyDefault(c.drawnDefault); }))
            << "not the only one drawn as the default: " << testing::PrintToString(c.drawnDefault);
        EXPECT_EQ(Checks(), checks) << "a check box was toggled";
    }
}

// WM_NEXTDLGCTL, which the dialog manager and other programs send, as a dialog answers it: the
// next or previous control that takes the focus, or the control named, but never one that takes
// no focus.
TEST_F(ArrowKeys, NextDialogControlMovesTheFocusOnlyToWhatTakesIt) {
    struct Case {
        const wchar_t* named; // nullptr: the next (wParam 0) or previous (wParam 1) control
        WPARAM previous;
        const wchar_t* end;
    };
    const Case cases[] = {{nullptr, 0, L"CheckBox2"},  {nullptr, 1, L"CheckBox1"},
                          {nullptr, 1, L"CheckBox3"},  {L"Button2", 0, L"Button2"},
                          {L"Label1", 0, L"Button2"},  {L"Image1", 0, L"Button2"},
                          {L"UpDown1", 0, L"Button2"}, {L"Edit1", 0, L"Edit1"}};
    ASSERT_TRUE(FocusComesTo(L"CheckBox1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "named " << testing::PrintToString(c.named ? c.named : L"") << ", previous "
                     << c.previous);
        if (c.named != nullptr)
            SendMessageW(jumbla->Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(C(c.named)),
                         TRUE);
        else
            SendMessageW(jumbla->Window(), WM_NEXTDLGCTL, c.previous, FALSE);
        EXPECT_TRUE(FocusComesTo(c.end))
            << "the focus is on " << FocusStop() << " of the tab order";
    }
    // As Tab does, the box's whole text is selected.
    EXPECT_EQ(Selection(L"Edit1"),
              std::make_pair(0, static_cast<int>(jumbla->Text(C(L"Edit1")).size())));
}

} // namespace
