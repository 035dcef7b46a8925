// The keyboard as a user meets it: real key presses and clicks reach the window through the
// system's input queue, and the focus is read as the system sees it. What each key should do is
// worked out from the form definition that the program carries and the form layer's rules, so
// that a control added or moved there changes the expectations with it.
#include "tests/driver/Driver.h"
#include "tests/driver/Input.h"
#include "tests/driver/WindowInFront.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cwctype>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using driver::PressKeys;
using platform::ControlDefinition;
using platform::ControlKind;
using platform::FormDefinition;

// The form layer's rules, read off a definition.

// What takes the focus: every control with a tab stop, in tab order, those without a place in it
// after the others, as the definition lists them.
std::vector<const ControlDefinition*> StopsOf(const FormDefinition& design) {
    std::vector<const ControlDefinition*> stops;
    for (const ControlDefinition& c : design.Controls)
        if (c.TabStop)
            stops.push_back(&c);
    std::stable_sort(stops.begin(), stops.end(), [](const auto* a, const auto* b) {
        const auto rank = [](const ControlDefinition* c) {
            return c->TabOrder < 0 ? INT_MAX : c->TabOrder;
        };
        return rank(a) < rank(b);
    });
    return stops;
}

const ControlDefinition* DefaultButtonOf(const FormDefinition& design) {
    const auto found = std::find_if(design.Controls.begin(), design.Controls.end(),
                                    [](const ControlDefinition& c) { return c.Default; });
    return found == design.Controls.end() ? nullptr : &*found;
}

// The key of a caption's accelerator (with Alt; a letter's or a digit's key code is its
// upper-case character), or nullopt when it has none.
std::optional<WORD> AcceleratorOf(const ControlDefinition& c) {
    // A box's text is what the user types, not a caption.
    if (c.Kind == ControlKind::Edit || c.Kind == ControlKind::Memo)
        return std::nullopt;
    const std::wstring& caption = c.Text;
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&')
            continue;
        if (caption[i + 1] != L'&') // "&&" shows one "&"
            return static_cast<WORD>(std::towupper(caption[i + 1]));
        ++i;
    }
    return std::nullopt;
}

// The real exceptions to "Enter presses the default button": a push button with the focus is
// pressed itself, and a multi-line box keeps Enter for its own lines.
enum class OwnEnter { PressesItself, KeepsIt };
const std::pair<ControlKind, OwnEnter> TakesEnter[] = {
    {ControlKind::Button, OwnEnter::PressesItself}, {ControlKind::Memo, OwnEnter::KeepsIt}};

std::optional<OwnEnter> OwnEnterOf(const ControlDefinition& c) {
    for (const auto& [kind, own] : TakesEnter)
        if (kind == c.Kind)
            return own;
    return std::nullopt;
}

// The button that is the default while `focus` has the focus: a push button itself, else the
// definition's default button; nullptr when there is none.
const ControlDefinition* DefaultWhileFocused(const FormDefinition& design,
                                             const ControlDefinition& focus) {
    return OwnEnterOf(focus) == OwnEnter::PressesItself ? &focus : DefaultButtonOf(design);
}

// The spin arrows that step a box, or nullptr.
const ControlDefinition* SpinOf(const FormDefinition& design, const ControlDefinition& box) {
    const auto found = std::find_if(
        design.Controls.begin(), design.Controls.end(), [&](const ControlDefinition& c) {
            return c.Kind == ControlKind::UpDown && c.Associate == box.Name;
        });
    return found == design.Controls.end() ? nullptr : &*found;
}

// What pressing a button is seen to do, by the handler its click is bound to.
enum class Pressed { Generates, Copies, Nothing };
const std::pair<const wchar_t*, Pressed> ButtonHandlers[] = {{L"Button1Click", Pressed::Generates},
                                                             {L"Button2Click", Pressed::Copies}};

// A case of the design that a test walks to, which that test fails without, rather than passing
// with the case left unchecked.
void ExpectReached(const std::set<std::string>& reached, std::initializer_list<const char*> all) {
    for (const char* needed : all)
        EXPECT_TRUE(reached.count(needed) != 0)
            << "the definition no longer has a case of this test: " << needed;
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

class Keyboard : public driver::WindowInFront {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowInFront::SetUp());
        stops_ = StopsOf(Design());
        ASSERT_GE(stops_.size(), 2u) << "the form has fewer than two stops for Tab";
    }

    const FormDefinition& Design() const { return jumbla->Design(); }
    const ControlDefinition& Stop(std::size_t i) const { return *stops_.at(i); }
    std::size_t Stops() const { return stops_.size(); }
    std::size_t Next(std::size_t i) const { return (i + 1) % Stops(); }
    std::size_t Previous(std::size_t i) const { return (i + Stops() - 1) % Stops(); }
    std::size_t StopOf(const ControlDefinition& c) const {
        return static_cast<std::size_t>(std::find(stops_.begin(), stops_.end(), &c) -
                                        stops_.begin());
    }
    HWND C(const ControlDefinition& c) const { return jumbla->Control(c.Name.c_str()); }
    using WindowInFront::C;

    // The box that a Generate fills: the one read-only text box.
    const ControlDefinition& OutputBox() const {
        const auto found = std::find_if(
            Design().Controls.begin(), Design().Controls.end(),
            [](const ControlDefinition& c) { return c.Kind == ControlKind::Edit && c.ReadOnly; });
        if (found == Design().Controls.end())
            throw std::runtime_error("the form has no read-only box for the string made");
        return *found;
    }
    std::wstring Output() const { return jumbla->Text(C(OutputBox())); }
    bool Checked(const ControlDefinition& c) const {
        return SendMessageW(C(c), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    // Every check box's state, in the definition's order.
    std::vector<bool> Checks() const {
        std::vector<bool> checks;
        for (const ControlDefinition& c : Design().Controls)
            if (c.Kind == ControlKind::CheckBox)
                checks.push_back(Checked(c));
        return checks;
    }
    bool FocusComesTo(const ControlDefinition& c) const {
        return driver::WaitForFocus(jumbla->Window(), C(c));
    }
    bool DrawnAsDefault(const ControlDefinition& c) const {
        return (GetWindowLongW(C(c), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    }
    // The push button drawn as the default is `c`, and no other.
    bool OnlyDefault(const ControlDefinition& c) const {
        return std::all_of(Design().Controls.begin(), Design().Controls.end(),
                           [&](const ControlDefinition& button) {
                               return button.Kind != ControlKind::Button ||
                                      DrawnAsDefault(button) == (&button == &c);
                           });
    }
    std::string FocusName() const {
        const std::size_t at = FocusStop();
        return at < Stops() ? Narrow(Stop(at).Name) : "no stop";
    }
    // Where the focus is now in the tab order, or Stops() when it is elsewhere.
    std::size_t FocusStop() const {
        const HWND focus = driver::FocusOf(jumbla->Window());
        return static_cast<std::size_t>(
            std::find_if(stops_.begin(), stops_.end(),
                         [&](const ControlDefinition* c) { return C(*c) == focus; }) -
            stops_.begin());
    }
    // Walks with Tab, or with Shift+Tab where that is shorter, from wherever the focus is to the
    // given stop, waiting for each step.
    void TabTo(std::size_t stop) {
        // The window may still be handing the focus to its control after an activation.
        driver::WaitUntil([&] { return FocusStop() < Stops(); });
        std::size_t at = FocusStop();
        ASSERT_LT(at, Stops()) << "the focus is outside the tab order";
        const bool back = (at + Stops() - stop) % Stops() < (stop + Stops() - at) % Stops();
        while (at != stop) {
            at = back ? Previous(at) : Next(at);
            if (back)
                PressKeys({VK_SHIFT, VK_TAB});
            else
                PressKeys({VK_TAB});
            ASSERT_TRUE(FocusComesTo(Stop(at)))
                << (back ? "Shift+Tab" : "Tab") << " did not reach " << Narrow(Stop(at).Name);
        }
    }
    // What pressing the button is seen to do, by its handler.
    Pressed PressOf(const ControlDefinition& button) const {
        for (const auto& [handler, pressed] : ButtonHandlers)
            if (button.OnClick == handler)
                return pressed;
        ADD_FAILURE() << "what the handler of " << Narrow(button.Name) << " does is not known here";
        return Pressed::Nothing;
    }
    // Presses Enter and checks what it does with the focus on `focus`.
    void ExpectEnterFrom(const ControlDefinition& focus) {
        const std::wstring before = Output();
        driver::SetClipboardText(L"not a generated string");
        PressKeys({VK_RETURN});
        const ControlDefinition* const pressed = DefaultWhileFocused(Design(), focus);
        if (OwnEnterOf(focus) == OwnEnter::KeepsIt || pressed == nullptr) {
            // A Tab after it shows that Enter has been handled, since nothing else would.
            PressKeys({VK_TAB});
            EXPECT_TRUE(FocusComesTo(Stop(Next(StopOf(focus)))));
            EXPECT_EQ(Output(), before) << "Enter generated";
            EXPECT_EQ(driver::ClipboardText(), L"not a generated string") << "Enter copied";
            PressKeys({VK_SHIFT, VK_TAB});
            ASSERT_TRUE(FocusComesTo(focus));
            return;
        }
        switch (PressOf(*pressed)) {
        case Pressed::Generates:
            EXPECT_TRUE(driver::WaitUntil([&] { return Output() != before; })) << "no Generate";
            break;
        case Pressed::Copies:
            EXPECT_TRUE(driver::WaitUntil([&] { return driver::ClipboardText() == before; }))
                << "no Copy";
            EXPECT_EQ(Output(), before) << "Enter generated";
            break;
        case Pressed::Nothing:
            break;
        }
    }

    // From every stop: a check box's accelerator takes the focus to it and toggles it, a label's
    // takes the focus to the control it names, and a button's presses it. Tells which kinds of
    // control had an accelerator.
    std::set<ControlKind> AcceleratorsFromEveryStop() {
        std::set<ControlKind> kinds;
        for (std::size_t i = 0; i < Stops(); ++i) {
            SCOPED_TRACE(testing::Message() << "from " << Narrow(Stop(i).Name));
            for (const ControlDefinition& control : Design().Controls) {
                const std::optional<WORD> key = AcceleratorOf(control);
                if (!key)
                    continue;
                kinds.insert(control.Kind);
                SCOPED_TRACE(testing::Message() << "Alt+" << static_cast<char>(*key) << " on "
                                                << Narrow(control.Name));
                EXPECT_TRUE((*key >= 'A' && *key <= 'Z') || (*key >= '0' && *key <= '9'))
                    << "no key for this accelerator";
                switch (control.Kind) {
                case ControlKind::CheckBox:
                    // Toggled twice, so the options stay as designed for the keys after it.
                    for (int press = 0; press < 2; ++press) {
                        TabTo(i);
                        const bool was = Checked(control);
                        PressKeys({VK_MENU, *key});
                        EXPECT_TRUE(FocusComesTo(control)) << "the focus is on " << FocusName();
                        EXPECT_TRUE(driver::WaitUntil([&] { return Checked(control) != was; }))
                            << "did not toggle";
                    }
                    break;
                case ControlKind::Label: {
                    const auto named = std::find_if(
                        Design().Controls.begin(), Design().Controls.end(),
                        [&](const ControlDefinition& c) { return c.Name == control.FocusControl; });
                    if (named == Design().Controls.end()) {
                        ADD_FAILURE() << "a label's accelerator that names no control";
                        break;
                    }
                    TabTo(i);
                    PressKeys({VK_MENU, *key});
                    EXPECT_TRUE(FocusComesTo(*named)) << "the focus is on " << FocusName();
                    break;
                }
                case ControlKind::Button: {
                    const Pressed pressed = PressOf(control);
                    TabTo(i);
                    const std::wstring before = Output();
                    driver::SetClipboardText(L"not a generated string");
                    PressKeys({VK_MENU, *key});
                    if (pressed == Pressed::Generates) {
                        EXPECT_TRUE(driver::WaitUntil([&] { return Output() != before; }))
                            << "no Generate";
                    } else if (pressed == Pressed::Copies) {
                        EXPECT_TRUE(driver::WaitUntil([&] {
                            return driver::ClipboardText() == Output();
                        })) << "no Copy";
                    }
                    break;
                }
                default:
                    ADD_FAILURE() << "an accelerator on a kind of control this test does not know";
                }
                if (HasFatalFailure())
                    return kinds;
            }
        }
        return kinds;
    }

    std::vector<const ControlDefinition*> stops_;
};

TEST_F(Keyboard, ClickIntoTheInformationBoxThenTab) {
    std::set<std::string> reached;
    for (std::size_t i = 0; i < Stops(); ++i) {
        if (OwnEnterOf(Stop(i)) != OwnEnter::KeepsIt)
            continue;
        reached.insert("a multi-line box");
        SCOPED_TRACE(Narrow(Stop(i).Name));
        driver::ClickOn(C(Stop(i)));
        ASSERT_TRUE(FocusComesTo(Stop(i))) << "a click did not focus the box";
        PressKeys({VK_TAB});
        EXPECT_TRUE(FocusComesTo(Stop(Next(i)))) << "the focus is on " << FocusName();
        PressKeys({VK_SHIFT, VK_TAB});
        EXPECT_TRUE(FocusComesTo(Stop(i)));
        PressKeys({VK_SHIFT, VK_TAB});
        EXPECT_TRUE(FocusComesTo(Stop(Previous(i)))) << "the focus is on " << FocusName();
    }
    ExpectReached(reached, {"a multi-line box"});
}

// From each stop of the tab order: where Tab and Shift+Tab land, and what Enter does.
TEST_F(Keyboard, TabShiftTabEscapeAndEnterFromEveryStop) {
    ASSERT_TRUE(FocusComesTo(Stop(0))) << "the window does not open on its first stop";
    std::set<std::string> reached;
    for (std::size_t i = 0; i < Stops(); ++i) {
        const ControlDefinition& stop = Stop(i);
        SCOPED_TRACE(testing::Message() << "from " << Narrow(stop.Name));
        ASSERT_NO_FATAL_FAILURE(TabTo(i));
        // Escape closes nothing: the keys after it still work in this window.
        PressKeys({VK_ESCAPE});
        PressKeys({VK_SHIFT, VK_TAB});
        EXPECT_TRUE(FocusComesTo(Stop(Previous(i)))) << "Shift+Tab went to " << FocusName();
        ASSERT_TRUE(IsWindowVisible(jumbla->Window())) << "Escape closed the window";
        PressKeys({VK_TAB});
        ASSERT_TRUE(FocusComesTo(stop)) << "Tab did not come back";
        PressKeys({VK_TAB});
        EXPECT_TRUE(FocusComesTo(Stop(Next(i)))) << "Tab went to " << FocusName();
        PressKeys({VK_SHIFT, VK_TAB});
        ASSERT_TRUE(FocusComesTo(stop)) << "Shift+Tab did not come back";

        const std::optional<OwnEnter> own = OwnEnterOf(stop);
        reached.insert(!own                             ? "Enter presses the default button"
                       : own == OwnEnter::PressesItself ? "Enter presses a focused button"
                                                        : "a box keeps Enter");
        ASSERT_NO_FATAL_FAILURE(ExpectEnterFrom(stop));
    }
    ExpectReached(reached, {"Enter presses the default button", "Enter presses a focused button",
                            "a box keeps Enter"});
    // Nothing was saved: only a close writes the settings.
    EXPECT_EQ(GetFileAttributesW((folder.Path() + L"jumbla.dat").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Keyboard, AcceleratorsFromEveryStop) {
    const std::set<ControlKind> kinds = AcceleratorsFromEveryStop();
    EXPECT_EQ(kinds.count(ControlKind::CheckBox), 1u) << "no check box with an accelerator";
    EXPECT_EQ(kinds.count(ControlKind::Button), 1u) << "no button with an accelerator";
}

// A form of a test program of its own, whose labels have accelerators: the dialog manager names
// the label, then moves on in tab order from it, to the box that the label names.
class LabelledForm : public Keyboard {
protected:
    const wchar_t* Program() const override { return L"labelled_form.exe"; }
};

TEST_F(LabelledForm, AcceleratorsFromEveryStop) {
    const std::set<ControlKind> kinds = AcceleratorsFromEveryStop();
    EXPECT_EQ(kinds.count(ControlKind::Label), 1u) << "no label with an accelerator";
}

// The focus comes back to the control that had it, as in a dialog, however the window was left:
// minimized from its system menu and restored as the taskbar restores it, or left for another
// window, by a click into it or picked on the taskbar. It is tried from the last stop of each
// kind, never the first stop, which has the focus when the window opens.
TEST_F(Keyboard, FocusComesBackAfterMinimizeAndSwitching) {
    std::vector<std::size_t> tried;
    for (std::size_t i = Stops(); i-- > 1;)
        if (std::none_of(tried.begin(), tried.end(),
                         [&](std::size_t t) { return Stop(t).Kind == Stop(i).Kind; }))
            tried.push_back(i);
    std::sort(tried.begin(), tried.end());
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
        for (const std::size_t stop : tried) {
            SCOPED_TRACE(testing::Message() << name << " from " << Narrow(Stop(stop).Name));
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
            EXPECT_TRUE(FocusComesTo(Stop(stop))) << "the focus is on " << FocusName();
        }
    }
}

// The default button follows the focus, as in a dialog, on every route the focus takes to a
// push button that is not the default, and away from it. Each route starts from a fresh window,
// since a walk with Tab would leave the default on another button and hide a fault.
enum class FocusRoute {
    ClickTheButton,
    ItsAccelerator,
    TabToTheButton,
    ThenACheckBoxAccelerator,
    ThenAClickIntoABox,
    ThenMinimizeAndRestore
};

class DefaultButton : public Keyboard, public testing::WithParamInterface<FocusRoute> {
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
    // The first of the kind in tab order that satisfies `also`; nullptr when there is none.
    const ControlDefinition* FirstStop(ControlKind kind,
                                       const std::function<bool(const ControlDefinition&)>& also) {
        for (const ControlDefinition* stop : stops_)
            if (stop->Kind == kind && also(*stop))
                return stop;
        return nullptr;
    }
};

TEST_P(DefaultButton, FollowsTheFocus) {
    const ControlDefinition* const button =
        FirstStop(ControlKind::Button, [](const ControlDefinition& c) { return !c.Default; });
    ASSERT_NE(button, nullptr) << "the form has no push button besides the default";
    const std::optional<WORD> buttonKey = AcceleratorOf(*button);
    ASSERT_TRUE(buttonKey) << "the button has no accelerator";
    ASSERT_TRUE(FocusComesTo(Stop(0)));
    const ControlDefinition* end = button;
    switch (GetParam()) {
    case FocusRoute::ClickTheButton:
        driver::ClickOn(C(*button));
        break;
    case FocusRoute::ItsAccelerator:
        PressKeys({VK_MENU, *buttonKey});
        break;
    case FocusRoute::TabToTheButton:
        ASSERT_NO_FATAL_FAILURE(TabTo(StopOf(*button)));
        break;
    case FocusRoute::ThenACheckBoxAccelerator:
        end = FirstStop(ControlKind::CheckBox,
                        [](const ControlDefinition& c) { return AcceleratorOf(c).has_value(); });
        ASSERT_NE(end, nullptr) << "the form has no check box with an accelerator";
        driver::ClickOn(C(*button));
        ASSERT_TRUE(FocusComesTo(*button));
        PressKeys({VK_MENU, *AcceleratorOf(*end)});
        break;
    case FocusRoute::ThenAClickIntoABox:
        end = FirstStop(ControlKind::Edit, [](const ControlDefinition&) { return true; });
        ASSERT_NE(end, nullptr) << "the form has no text box";
        PressKeys({VK_MENU, *buttonKey});
        ASSERT_TRUE(FocusComesTo(*button));
        driver::ClickOn(C(*end));
        break;
    case FocusRoute::ThenMinimizeAndRestore:
        driver::ClickOn(C(*button));
        ASSERT_TRUE(FocusComesTo(*button));
        ASSERT_NO_FATAL_FAILURE(MinimizeAndRestore());
        break;
    }
    ASSERT_TRUE(FocusComesTo(*end)) << "the focus is on " << FocusName();
    const ControlDefinition* const drawn = DefaultWhileFocused(Design(), *end);
    ASSERT_NE(drawn, nullptr) << "the form has no default button";
    EXPECT_TRUE(driver::WaitUntil([&] { return OnlyDefault(*drawn); }))
        << "not the only one drawn as the default: " << Narrow(drawn->Name);
    ExpectEnterFrom(*end);
}

std::string RouteName(const testing::TestParamInfo<FocusRoute>& route) {
    switch (route.param) {
    case FocusRoute::ClickTheButton:
        return "ClickTheButton";
    case FocusRoute::ItsAccelerator:
        return "ItsAccelerator";
    case FocusRoute::TabToTheButton:
        return "TabToTheButton";
    case FocusRoute::ThenACheckBoxAccelerator:
        return "ThenACheckBoxAccelerator";
    case FocusRoute::ThenAClickIntoABox:
        return "ThenAClickIntoABox";
    case FocusRoute::ThenMinimizeAndRestore:
        return "ThenMinimizeAndRestore";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Routes, DefaultButton,
                         testing::Values(FocusRoute::ClickTheButton, FocusRoute::ItsAccelerator,
                                         FocusRoute::TabToTheButton,
                                         FocusRoute::ThenACheckBoxAccelerator,
                                         FocusRoute::ThenAClickIntoABox,
                                         FocusRoute::ThenMinimizeAndRestore),
                         RouteName);

TEST_F(Keyboard, UpAndDownStepTheLengthWithinItsRange) {
    const auto box = std::find_if(stops_.begin(), stops_.end(), [&](const ControlDefinition* c) {
        return SpinOf(Design(), *c) != nullptr;
    });
    ASSERT_NE(box, stops_.end()) << "the form has no box with spin arrows";
    const ControlDefinition& spin = *SpinOf(Design(), **box);
    ASSERT_GE(spin.Max - spin.Min, 2 * spin.Increment) << "too small a range to step in";
    ASSERT_NO_FATAL_FAILURE(TabTo(StopOf(**box)));
    const HWND window = C(**box);
    // Each case ends with a step back, so that a step which must not change the number is seen
    // to have been taken.
    struct Case {
        int typed;
        WORD first, second;
        int shownAfterFirst, shownAfterSecond;
    };
    const int step = spin.Increment;
    for (const Case& c : {Case{spin.Position, VK_UP, VK_DOWN, spin.Position + step, spin.Position},
                          Case{spin.Max, VK_UP, VK_DOWN, spin.Max, spin.Max - step},
                          Case{spin.Min, VK_DOWN, VK_UP, spin.Min, spin.Min + step}}) {
        SCOPED_TRACE(c.typed);
        const auto shown = [&](int number) {
            return driver::WaitUntil(
                [&] { return jumbla->Text(window) == std::to_wstring(number); });
        };
        const std::wstring typed = std::to_wstring(c.typed);
        SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        PressKeys({c.first});
        EXPECT_TRUE(shown(c.shownAfterFirst));
        PressKeys({c.second});
        EXPECT_TRUE(shown(c.shownAfterSecond))
            << "shown: " << testing::PrintToString(jumbla->Text(window));
    }
    // A number typed well over the top stands; a step from it leaves it or brings it into range,
    // never past it.
    const std::wstring over = std::to_wstring(spin.Max * 4);
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(over.c_str()));
    PressKeys({VK_UP});
    PressKeys({VK_TAB}); // once the focus has moved on, the step has been handled
    ASSERT_TRUE(FocusComesTo(Stop(Next(StopOf(**box)))));
    const std::wstring stepped = jumbla->Text(window);
    const int number = _wtoi(stepped.c_str());
    EXPECT_TRUE(stepped == over || (number >= spin.Min && number <= spin.Max))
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
    std::size_t start, end; // stops: where the key is pressed, and where the focus is after it
    WORD key;
    InTheBox box;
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
    // The selection of a text box, start and end, as the box reports them.
    std::pair<int, int> Selection(const ControlDefinition& box) const {
        const auto both = static_cast<DWORD>(SendMessageW(C(box), EM_GETSEL, 0, 0));
        return {LOWORD(both), HIWORD(both)};
    }
    // What each arrow key does from each stop, in tab order of the start, so that the walk
    // between the cases is short.
    std::vector<ArrowCase> Cases() const {
        std::vector<ArrowCase> cases;
        for (std::size_t i = 0; i < Stops(); ++i) {
            const ControlDefinition& stop = Stop(i);
            switch (stop.Kind) {
            case ControlKind::CheckBox:
            case ControlKind::Button:
                for (const WORD key : std::initializer_list<WORD>{VK_UP, VK_LEFT})
                    cases.push_back({i, Previous(i), key, InTheBox::Nothing});
                for (const WORD key : std::initializer_list<WORD>{VK_DOWN, VK_RIGHT})
                    cases.push_back({i, Next(i), key, InTheBox::Nothing});
                break;
            case ControlKind::Edit:
                if (SpinOf(Design(), stop) != nullptr) {
                    cases.push_back({i, i, VK_UP, InTheBox::StepsUp});
                    cases.push_back({i, i, VK_DOWN, InTheBox::StepsDown});
                } else {
                    cases.push_back({i, i, VK_LEFT, InTheBox::MovesTheCaret});
                }
                break;
            case ControlKind::Memo:
                cases.push_back({i, i, VK_UP, InTheBox::MovesTheCaret});
                cases.push_back({i, i, VK_LEFT, InTheBox::MovesTheCaret});
                break;
            default:
                ADD_FAILURE() << "a stop of a kind this test does not know: " << Narrow(stop.Name);
            }
        }
        return cases;
    }
};

TEST_F(ArrowKeys, MoveOnFromBoxesAndButtonsAndKeepTheirMeaningInTheBoxes) {
    ASSERT_TRUE(FocusComesTo(Stop(0))) << "the window does not open on its first stop";
    std::set<std::string> reached;
    for (const ArrowCase& c : Cases()) {
        const ControlDefinition& start = Stop(c.start);
        const ControlDefinition& end = Stop(c.end);
        SCOPED_TRACE(testing::Message() << KeyName(c.key) << " from " << Narrow(start.Name));
        ASSERT_NO_FATAL_FAILURE(TabTo(c.start));
        const ControlDefinition* const before = DefaultWhileFocused(Design(), start);
        const ControlDefinition* const drawn = DefaultWhileFocused(Design(), end);
        ASSERT_TRUE(before != nullptr && drawn != nullptr) << "the form has no default button";
        ASSERT_TRUE(driver::WaitUntil([&] { return OnlyDefault(*before); }))
            << "not the only one drawn as the default before the key: " << Narrow(before->Name);
        if (before != drawn)
            reached.insert("an arrow moves the default");
        const std::vector<bool> checks = Checks();
        const int length = _wtoi(jumbla->Text(C(start)).c_str());
        PressKeys({c.key});
        EXPECT_TRUE(FocusComesTo(end)) << "the focus is on " << FocusName();
        switch (c.box) {
        case InTheBox::Nothing:
            break;
        case InTheBox::StepsUp:
        case InTheBox::StepsDown: {
            reached.insert("an arrow steps a box");
            const int step = SpinOf(Design(), start)->Increment;
            const int stepped = length + (c.box == InTheBox::StepsUp ? step : -step);
            EXPECT_TRUE(driver::WaitUntil([&] {
                return jumbla->Text(C(start)) == std::to_wstring(stepped);
            })) << "the box shows "
                << testing::PrintToString(jumbla->Text(C(start)));
            break;
        }
        case InTheBox::MovesTheCaret: {
            reached.insert("an arrow moves the caret");
            // Tab selected the whole text; the key leaves the caret inside it, selecting nothing.
            const auto text = static_cast<int>(jumbla->Text(C(start)).size());
            ASSERT_GT(text, 0) << "an empty box shows no move of the caret";
            EXPECT_TRUE(driver::WaitUntil([&] {
                const auto [from, to] = Selection(start);
                return from == to && from < text;
            })) << "the selection is "
                << Selection(start).first << " to " << Selection(start).second << " of " << text;
            break;
        }
        }
        EXPECT_TRUE(driver::WaitUntil([&] { return OnlyDefault(*drawn); }))
            << "not the only one drawn as the default: " << Narrow(drawn->Name);
        EXPECT_EQ(Checks(), checks) << "a check box was toggled";
    }
    ExpectReached(reached, {"an arrow steps a box", "an arrow moves the caret",
                            "an arrow moves the default"});
}

// WM_NEXTDLGCTL, which the dialog manager and other programs send, as a dialog answers it: the
// next or previous control that takes the focus, or the control named, but never one that takes
// no focus. A control named that takes no focus is where the next move starts, as the dialog
// manager has it for a label's accelerator: it names the label, then moves on to the next
// control, the one that the label names.
TEST_F(ArrowKeys, NextDialogControlMovesTheFocusOnlyToWhatTakesIt) {
    const HWND window = jumbla->Window();
    const auto next = [&](WPARAM previous) {
        SendMessageW(window, WM_NEXTDLGCTL, previous, FALSE);
    };
    const auto named = [&](const ControlDefinition& c) {
        SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(C(c)), TRUE);
    };
    const auto at = [&](const ControlDefinition& c) {
        return FocusComesTo(c) ? std::string() : "the focus is on " + FocusName();
    };
    ASSERT_TRUE(FocusComesTo(Stop(0)));
    next(0);
    EXPECT_EQ(at(Stop(1)), "") << "to the next";
    next(1);
    EXPECT_EQ(at(Stop(0)), "") << "to the previous";
    next(1);
    EXPECT_EQ(at(Stop(Stops() - 1)), "") << "to the previous from the first";

    std::set<std::string> reached;
    const ControlDefinition& middle = Stop(Stops() / 2);
    named(middle);
    EXPECT_EQ(at(middle), "") << "to " << Narrow(middle.Name);
    for (const ControlDefinition& c : Design().Controls) {
        if (c.TabStop)
            continue;
        reached.insert("a control that takes no focus");
        named(c);
        EXPECT_EQ(at(middle), "") << "to " << Narrow(c.Name);
    }
    const auto box = std::find_if(stops_.begin(), stops_.end(), [&](const ControlDefinition* c) {
        return c->Kind == ControlKind::Edit && c != &middle;
    });
    if (box != stops_.end()) {
        reached.insert("a text box");
        named(**box);
        EXPECT_EQ(at(**box), "") << "to " << Narrow((*box)->Name);
        // As Tab does, the box's whole text is selected.
        EXPECT_EQ(Selection(**box),
                  std::make_pair(0, static_cast<int>(jumbla->Text(C(**box)).size())));
    }

    // Named a label, then on: from the label, not from the focus. Each move starts where the
    // focus alone would lead elsewhere.
    for (const ControlDefinition& label : Design().Controls) {
        const std::size_t target =
            static_cast<std::size_t>(std::find_if(stops_.begin(), stops_.end(),
                                                  [&](const ControlDefinition* c) {
                                                      return c->Name == label.FocusControl;
                                                  }) -
                                     stops_.begin());
        if (label.Kind != ControlKind::Label || target == Stops())
            continue;
        reached.insert("a label that names a stop");
        SCOPED_TRACE(Narrow(label.Name));
        named(Stop(target));
        ASSERT_TRUE(FocusComesTo(Stop(target)));
        named(label);
        next(0);
        EXPECT_EQ(at(Stop(target)), "") << "on from the label";
        named(Stop(Next(target)));
        ASSERT_TRUE(FocusComesTo(Stop(Next(target))));
        named(label);
        next(1);
        EXPECT_EQ(at(Stop(Previous(target))), "") << "back from the label";
        // Once moved on, the focus is where the next move starts again.
        next(0);
        EXPECT_EQ(at(Stop(target)), "") << "on from the focus";
    }
    ExpectReached(reached,
                  {"a control that takes no focus", "a text box", "a label that names a stop"});
}

} // namespace
