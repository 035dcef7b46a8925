// The whole program as a user works it: each case starts jumbla.exe from a fresh folder, works
// its window through messages and reads what it shows, copies, writes and returns.
#include "tests/driver/Access.h"
#include "tests/driver/Driver.h"
#include "tests/driver/Input.h"
#include "tests/driver/PeFile.h"
#include "tests/driver/TempFolder.h"
#include "tests/driver/WatchFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using driver::Bytes;
using driver::ClipboardText;
using driver::SettingsBytes;

const Bytes FirstStartRecord = SettingsBytes(true, true, 8, 222, 321, false, false);
const wchar_t* const Sentinel = L"an older string";

bool Checked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool AllOf(const std::wstring& text, const wchar_t* allowed) {
    return text.find_first_not_of(allowed) == std::wstring::npos;
}
const wchar_t* const Alphanumerics =
    L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const wchar_t* const Digits = L"0123456789";
const wchar_t* const Capitals = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const wchar_t* const SmallLetters = L"abcdefghijklmnopqrstuvwxyz";

class Program : public testing::Test {
protected:
    void SetUp() override { driver::SetClipboardText(Sentinel); }

    driver::Jumbla& Start(const std::wstring& arguments = L"",
                          const std::optional<Bytes>& settings = std::nullopt) {
        jumbla.emplace(folder.Path(), arguments, settings);
        return *jumbla;
    }
    driver::Jumbla& StartWindow(const std::optional<Bytes>& settings = std::nullopt) {
        Start(L"", settings);
        EXPECT_NE(jumbla->WaitForWindow(), nullptr);
        return *jumbla;
    }
    HWND C(const wchar_t* name) const { return jumbla->Control(name); }
    void Type(const wchar_t* name, const wchar_t* text) const {
        SendMessageW(C(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    std::wstring Output() const { return jumbla->Text(C(L"Edit2")); }
    // Closes the window as its close button does and returns the exit code.
    std::optional<DWORD> CloseAndWait() {
        PostMessageW(jumbla->Window(), WM_CLOSE, 0, 0);
        return jumbla->WaitForExit();
    }

    TempFolder folder;
    std::optional<driver::Jumbla> jumbla;
};

TEST_F(Program, FirstStartWithoutSettings) {
    StartWindow();
    EXPECT_TRUE(Checked(C(L"CheckBox1")));
    EXPECT_TRUE(Checked(C(L"CheckBox2")));
    EXPECT_FALSE(Checked(C(L"Excl")));
    EXPECT_FALSE(Checked(C(L"CheckBox3")));
    EXPECT_EQ(jumbla->Text(C(L"Edit1")), L"8");
    const std::wstring first = Output();
    EXPECT_EQ(first.size(), 8u);
    EXPECT_TRUE(AllOf(first, Alphanumerics)) << testing::PrintToString(first);
    EXPECT_EQ(ClipboardText(), Sentinel); // auto copy is off

    EXPECT_EQ(CloseAndWait(), 0u);
    EXPECT_EQ(jumbla->SettingsFile(), FirstStartRecord);
}

TEST_F(Program, GenerateCopyAndAutoCopy) {
    StartWindow();
    const std::wstring first = Output();
    EXPECT_TRUE(jumbla->Click(C(L"Button1")).Boxes.empty());
    EXPECT_NE(Output(), first);
    EXPECT_EQ(ClipboardText(), Sentinel);

    EXPECT_TRUE(jumbla->Click(C(L"Button2")).Boxes.empty());
    EXPECT_EQ(ClipboardText(), Output());
    for (const wchar_t* format : driver::PrivacyMarkers)
        EXPECT_TRUE(driver::ClipboardHasFormat(format)) << testing::PrintToString(format);

    // With auto copy on, every generation goes to the clipboard; Enter on a check box generates.
    jumbla->Click(C(L"CheckBox3"));
    ASSERT_TRUE(Checked(C(L"CheckBox3")));
    const std::wstring copied = Output();
    ASSERT_TRUE(driver::BringToFront(jumbla->Window()));
    ASSERT_TRUE(driver::WaitForFocus(jumbla->Window(), C(L"CheckBox3")));
    driver::PressKeys({VK_RETURN});
    EXPECT_TRUE(driver::WaitUntil([&] { return Output() != copied; }));
    EXPECT_EQ(ClipboardText(), Output());

    // Both kinds off: Generate empties the box, and the copy leaves nothing to paste.
    jumbla->Click(C(L"CheckBox1"));
    jumbla->Click(C(L"CheckBox2"));
    jumbla->Click(C(L"Button1"));
    EXPECT_EQ(Output(), L"");
    EXPECT_EQ(ClipboardText(), std::nullopt);
}

// A length typed, and what Generate makes of it: a string that long, or the error box.
struct LengthCase {
    std::wstring typed;
    int length; // -1: the error box below
    std::wstring box;
};

class Lengths : public Program {
protected:
    void Generate(const LengthCase& c) {
        SCOPED_TRACE(testing::PrintToString(c.typed.substr(0, 50)));
        Type(L"Edit1", c.typed.c_str());
        const std::wstring before = Output();
        const ULONGLONG pressed = GetTickCount64();
        const driver::Jumbla::Sent sent = jumbla->Click(C(L"Button1"));
        if (c.length >= 0) {
            EXPECT_TRUE(sent.Boxes.empty());
            EXPECT_EQ(Output().size(), static_cast<std::size_t>(c.length));
            EXPECT_TRUE(AllOf(Output(), Alphanumerics));
        } else {
            ASSERT_EQ(sent.Boxes.size(), 1u);
            const driver::Box& box = sent.Boxes[0];
            EXPECT_EQ(box.Caption, L"Jumbla");
            // Cut, so that a failure prints a readable text; the expected ones are shorter.
            EXPECT_EQ(box.Text.substr(0, 200), c.box);
            // At once, within the screen, and owned by the window it reports for.
            EXPECT_LT(box.ReadAt - pressed, 1000u);
            EXPECT_LE(box.Width, GetSystemMetrics(SM_CXSCREEN));
            EXPECT_EQ(box.Owner, jumbla->Window());
            EXPECT_EQ(Output(), before);
        }
        Type(L"Edit1", L"8");
    }
};

TEST_F(Lengths, TypedTexts) {
    StartWindow();
    const LengthCase cases[] = {
        {L" 12", 12, {}},
        {L"$10", 16, {}},
        {L"0", 0, {}},
        {L"-3", 0, {}},
        {L"500", 500, {}},
        {L"100000", 100000, {}},
        {L"12 ", -1, L"''12 '' is not a valid integer value."},
        {L"abc", -1, L"''abc'' is not a valid integer value."},
        {L"1048577", -1, L"The length must be at most 1048576."},
    };
    for (const LengthCase& c : cases)
        Generate(c);
}

TEST_F(Lengths, PastedTextFarWiderThanAnyScreen) {
    StartWindow();
    // Pasted by mistake: a text far wider than any screen, quoted only by its start. (Wine's edit
    // box takes most of a minute to take it in; the box must still come up at once after that.)
    const std::wstring pasted(200000, L'7');
    Generate({pasted, -1, L"''" + pasted.substr(0, 40) + L"...'' is not a valid integer value."});
}

// The system's question whether the session may end, asked as the system asks it, with a
// second's patience: the answer, and when it came.
struct Answer {
    bool answered = false;
    LRESULT result = 0;
    ULONGLONG milliseconds = 0, at = 0;
};
Answer QueryEndSession(HWND window) {
    const ULONGLONG asked = GetTickCount64();
    DWORD_PTR result = 0;
    const bool answered = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                              SMTO_NORMAL, 1000, &result) != 0;
    const ULONGLONG at = GetTickCount64();
    return {answered, static_cast<LRESULT>(result), at - asked, at};
}

// The reason a window gives the system for keeping the session from ending, as the system's
// screen shows it: empty when it gives none; nullopt under Wine, which keeps no reasons (its
// ShutdownBlockReasonQuery ends the caller).
std::optional<std::wstring> BlockReason(HWND window) {
    if (driver::RunsUnderWine())
        return std::nullopt;
    wchar_t reason[MAX_STR_BLOCKREASON] = {};
    DWORD size = MAX_STR_BLOCKREASON;
    if (ShutdownBlockReasonQuery(window, reason, &size) == FALSE)
        return L"";
    return reason;
}

// A length that is not a number, or one that Generate refuses, is not stored: the close and the
// log-off are refused with the error box, one box however often they are asked for. The log-off
// is answered at once and told why, and the box follows the answer.
TEST_F(Program, BadLengthRefusesCloseAndLogOff) {
    StartWindow();
    const HWND window = jumbla->Window();
    // After OK on the one box: it goes, and no other, hidden or yet to come, is left.
    const auto lastBoxGone = [&] {
        return driver::WaitUntil([&] { return jumbla->BoxCount() == 0; }) &&
               !driver::WaitUntil([&] { return jumbla->BoxCount() > 0; }, 500);
    };
    struct Case {
        const wchar_t* typed;
        const wchar_t* box;
    };
    for (const Case c : {Case{L"1x", L"''1x'' is not a valid integer value."},
                         Case{L"2000000", L"The length must be at most 1048576."}}) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        Type(L"Edit1", c.typed);
        // Closed as the X does. While the box is up, more requests come: the taskbar's Close
        // window, a task manager's WM_CLOSE, a log-off. Each is handled at once with no box.
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(driver::WaitUntil([&] { return jumbla->HasBox(); }));
        DWORD_PTR ignored = 0;
        EXPECT_NE(
            SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_NORMAL, 2000, &ignored), 0)
            << "SC_CLOSE waits on a box";
        EXPECT_NE(SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL, 2000, &ignored), 0)
            << "WM_CLOSE waits on a box";
        const Answer meanwhile = QueryEndSession(window);
        EXPECT_TRUE(meanwhile.answered);
        EXPECT_EQ(meanwhile.result, FALSE);
        jumbla->Settle();
        EXPECT_EQ(jumbla->BoxCount(), 1u);
        const std::optional<driver::Box> closeBox = jumbla->WaitForBoxAndClose();
        ASSERT_TRUE(closeBox.has_value());
        EXPECT_EQ(closeBox->Text, c.box);
        EXPECT_TRUE(lastBoxGone()) << "another box is left";
        EXPECT_TRUE(IsWindowEnabled(window));

        // A log-off, asked twice as a system may: each answer comes at once, the system has the
        // reason in the box's words, and the one box comes after the answers.
        const Answer first = QueryEndSession(window);
        const Answer second = QueryEndSession(window);
        for (const Answer& answer : {first, second}) {
            EXPECT_TRUE(answer.answered) << "no answer within a second";
            EXPECT_EQ(answer.result, FALSE);
            EXPECT_LT(answer.milliseconds, 500u);
        }
        std::printf("The log-off query was answered in %llu and %llu ms.\n", first.milliseconds,
                    second.milliseconds);
        if (const std::optional<std::wstring> reason = BlockReason(window)) {
            EXPECT_EQ(*reason, c.box);
        }
        const std::optional<driver::Box> logOffBox = jumbla->WaitForBoxAndClose();
        ASSERT_TRUE(logOffBox.has_value());
        EXPECT_EQ(logOffBox->Text, c.box);
        EXPECT_GE(logOffBox->ReadAt, second.at);
        EXPECT_EQ(logOffBox->Owner, window);
        EXPECT_TRUE(lastBoxGone()) << "a second box came";
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(jumbla->SettingsFile(), Bytes{});
    }

    // Once the length is valid the log-off may go on, the reason is withdrawn, and the settings
    // are saved as typed.
    Type(L"Edit1", L"500");
    const Answer allowed = QueryEndSession(window);
    EXPECT_TRUE(allowed.answered);
    EXPECT_EQ(allowed.result, TRUE);
    if (const std::optional<std::wstring> reason = BlockReason(window)) {
        EXPECT_EQ(*reason, L"");
    }
    EXPECT_EQ(jumbla->SettingsFile(), SettingsBytes(true, true, 500, 222, 321, false, false));
    jumbla->Send(window, WM_ENDSESSION, TRUE);
    EXPECT_EQ(jumbla->WaitForExit(), 0u);
}

TEST_F(Program, SettingsAndPlaceAreKeptAcrossRuns) {
    // Odd stored bytes: a boolean 2 is checked and comes back as 1; gaps come back unchanged.
    Bytes stored = SettingsBytes(false, true, 500, 150, 200, true, true);
    stored[1] = 2;
    stored[2] = 0xAB;
    stored[19] = 0xCD;
    StartWindow(stored);
    EXPECT_FALSE(Checked(C(L"CheckBox1")));
    EXPECT_TRUE(Checked(C(L"CheckBox2")));
    EXPECT_TRUE(Checked(C(L"CheckBox3")));
    EXPECT_TRUE(Checked(C(L"Excl")));
    EXPECT_EQ(jumbla->Text(C(L"Edit1")), L"500");
    EXPECT_EQ(Output().size(), 500u);
    EXPECT_TRUE(AllOf(Output(), L"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"));
    EXPECT_EQ(ClipboardText(), Output()); // auto copy at the start
    RECT frame{};
    GetWindowRect(jumbla->Window(), &frame);
    EXPECT_EQ(frame.left, 200);
    EXPECT_EQ(frame.top, 150);

    SetWindowPos(jumbla->Window(), nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(CloseAndWait(), 0u);
    Bytes expected = SettingsBytes(false, true, 500, 70, 60, true, true);
    expected[2] = 0xAB;
    expected[19] = 0xCD;
    EXPECT_EQ(jumbla->SettingsFile(), expected);

    StartWindow(std::nullopt);
    GetWindowRect(jumbla->Window(), &frame);
    EXPECT_EQ(frame.left, 60);
    EXPECT_EQ(frame.top, 70);
}

// A place stored while another monitor was attached, or a window dragged almost off the screen:
// the window opens where it was unless its caption is out of reach (not its full height and at
// least half its width on the screen), and then the least move puts it whole on the screen.
TEST_F(Program, StoredPlaceKeepsTheCaptionInReach) {
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    struct Case {
        const char* name;
        LONG left, top;
        bool kept;
    };
    const Case cases[] = {
        {"off every screen", work.right + 4000, work.bottom + 3000, false},
        {"off to the left", work.left - 3000, work.top + 100, false},
        {"caption above the screen", work.left + 100, work.top - 200, false},
        {"caption's top edge above the screen", work.left + 100, work.top - 10, false},
        {"only a corner in view", work.right - 24, work.bottom - 28, false},
        {"partly off to the left", work.left - 50, work.top + 10, true},
        {"most of it below the screen", work.left + 300, work.bottom - 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWindow(SettingsBytes(true, true, 8, c.top, c.left, false, false));
        RECT frame{};
        GetWindowRect(jumbla->Window(), &frame);
        const LONG width = frame.right - frame.left, height = frame.bottom - frame.top;
        const LONG left = c.kept ? c.left : std::clamp(c.left, work.left, work.right - width);
        const LONG top = c.kept ? c.top : std::clamp(c.top, work.top, work.bottom - height);
        EXPECT_EQ(frame.left, left);
        EXPECT_EQ(frame.top, top);
        EXPECT_EQ(CloseAndWait(), 0u);
        EXPECT_EQ(jumbla->SettingsFile(), SettingsBytes(true, true, 8, top, left, false, false));
    }
}

// A shortcut set to run maximized or minimized starts the program so. The window has no
// maximize button and opens at its own size and place; maximized or minimized at the close, it
// stores the place it is restored to.
TEST_F(Program, StartsAskedMaximizedOrMinimized) {
    const Bytes stored = SettingsBytes(true, true, 8, 150, 200, false, false);
    struct Case {
        const char* name;
        WORD show;
        bool minimized; // as opened
    };
    for (const Case c : {Case{"maximized", SW_SHOWMAXIMIZED, false},
                         Case{"minimized", SW_SHOWMINNOACTIVE, true}}) {
        SCOPED_TRACE(c.name);
        jumbla.emplace(folder.Path(), L"", stored, L"jumbla.exe", c.show);
        ASSERT_NE(jumbla->WaitForWindow(), nullptr);
        const HWND window = jumbla->Window();
        EXPECT_FALSE(IsZoomed(window));
        EXPECT_EQ(IsIconic(window) != FALSE, c.minimized);
        if (!c.minimized) {
            // The client area is what the controls need, as the form sizes itself to them.
            RECT client{}, controls{}, frame{};
            GetClientRect(window, &client);
            for (const HWND control : jumbla->Controls()) {
                RECT place{};
                GetWindowRect(control, &place);
                MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
                UnionRect(&controls, &controls, &place);
            }
            EXPECT_EQ(client.right, controls.right);
            EXPECT_EQ(client.bottom, controls.bottom);
            GetWindowRect(window, &frame);
            EXPECT_EQ(frame.left, 200);
            EXPECT_EQ(frame.top, 150);
            // The system can still maximize it (another program may); the place stays.
            ShowWindow(window, SW_MAXIMIZE);
            ASSERT_TRUE(IsZoomed(window));
        }
        EXPECT_EQ(CloseAndWait(), 0u);
        EXPECT_EQ(jumbla->SettingsFile(), stored);
    }
}

TEST_F(Program, BusyClipboardIsReported) {
    StartWindow();
    ASSERT_TRUE(OpenClipboard(nullptr));
    const driver::Jumbla::Sent copy = jumbla->Click(C(L"Button2"));
    CloseClipboard();
    ASSERT_EQ(copy.Boxes.size(), 1u);
    EXPECT_EQ(copy.Boxes[0].Text, L"Cannot open the clipboard.");
    EXPECT_EQ(ClipboardText(), Sentinel);
    // Once the clipboard is free again, the copy goes through.
    EXPECT_TRUE(jumbla->Click(C(L"Button2")).Boxes.empty());
    EXPECT_EQ(ClipboardText(), Output());
}

TEST_F(Program, ButtonClickedByItsIdAloneAnswers) {
    // Another program may click a button by its control ID alone, as automation scripts do: a
    // command that carries no window. The button answers as to any other click.
    StartWindow();
    const HWND copy = C(L"Button2");
    const driver::Jumbla::Sent sent =
        jumbla->Send(jumbla->Window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(copy), BN_CLICKED), 0);
    EXPECT_TRUE(sent.Boxes.empty());
    EXPECT_EQ(ClipboardText(), Output());
    EXPECT_EQ(CloseAndWait(), 0u);
}

struct AutoCase {
    const char* name;
    const wchar_t* arguments;
    std::optional<Bytes> settings;
    bool holdClipboard;
    bool ends;          // ends at once without a window
    bool copies;        // the clipboard gets a fresh string of the stored length
    const wchar_t* box; // the error box the window shows, if any
    bool refusesClose;  // the stored length is refused at the close too, until the user mends it
    // Started as a shortcut set to run so starts it. (Wine applies the start's show command to
    // no error box, so there these rows pass either way; Windows gives it to the first box.)
    std::optional<WORD> show = std::nullopt;
    // What a copy holds: that many characters, of these only, with every kind among them
    // (digits, capitals, small letters) present. None at all: the copy emptied the clipboard.
    std::size_t length = 12;
    const wchar_t* characters = L"0123456789";
};

class AutoMode : public Program, public testing::WithParamInterface<AutoCase> {};

TEST_P(AutoMode, Start) {
    const AutoCase& c = GetParam();
    if (c.holdClipboard) {
        ASSERT_TRUE(OpenClipboard(nullptr));
    }
    jumbla.emplace(folder.Path(), c.arguments, c.settings, L"jumbla.exe", c.show);
    if (c.ends) {
        EXPECT_EQ(jumbla->WaitForExit(), 0u);
        EXPECT_FALSE(jumbla->HasBox());
    } else {
        if (c.box != nullptr) {
            const std::optional<driver::Box> box = jumbla->WaitForBoxAndClose();
            ASSERT_TRUE(box.has_value());
            EXPECT_EQ(box->Text, c.box);
            // The window is still hidden: a box owned by it would have no taskbar button. The
            // box opens normal and in front, whatever the start asked for.
            EXPECT_EQ(box->Owner, nullptr);
            EXPECT_FALSE(box->Minimized);
            EXPECT_FALSE(box->Maximized);
            EXPECT_TRUE(box->InFront);
        }
        EXPECT_NE(jumbla->WaitForWindow(), nullptr);
    }
    if (c.holdClipboard)
        CloseClipboard();
    const std::optional<std::wstring> clipboard = ClipboardText();
    if (c.copies && c.length == 0) {
        EXPECT_EQ(clipboard, std::nullopt); // nothing older stays to be pasted by mistake
    } else if (c.copies) {
        ASSERT_TRUE(clipboard.has_value());
        EXPECT_EQ(clipboard->size(), c.length);
        EXPECT_TRUE(AllOf(*clipboard, c.characters))
            << testing::PrintToString(clipboard->substr(0, 100));
        for (const wchar_t* kind : {Digits, Capitals, SmallLetters}) {
            if (std::wstring(c.characters).find_first_of(kind) != std::wstring::npos) {
                EXPECT_NE(clipboard->find_first_of(kind), std::wstring::npos)
                    << "none of " << testing::PrintToString(std::wstring(kind));
            }
        }
        for (const wchar_t* marker : driver::PrivacyMarkers)
            EXPECT_TRUE(driver::ClipboardHasFormat(marker)) << testing::PrintToString(marker);
    } else {
        EXPECT_EQ(clipboard, Sentinel);
    }
    if (c.ends) { // the settings file is never written in auto mode
        EXPECT_EQ(jumbla->SettingsFile(), c.settings.value_or(Bytes{}));
    } else {
        if (c.refusesClose) {
            const driver::Jumbla::Sent close = jumbla->Send(jumbla->Window(), WM_CLOSE);
            ASSERT_EQ(close.Boxes.size(), 1u);
            EXPECT_EQ(close.Boxes[0].Text, c.box);
            Type(L"Edit1", L"12");
        }
        EXPECT_EQ(CloseAndWait(), 0u);
    }
}

const Bytes AutoCopyTwelveDigits = SettingsBytes(true, false, 12, 100, 100, true, false);

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoMode,
    testing::Values(
        AutoCase{"AutoCopyOn", L"auto", AutoCopyTwelveDigits, false, true, true, nullptr, false},
        AutoCase{"NoSettings", L"auto", std::nullopt, false, true, false, nullptr, false},
        AutoCase{"EmptyQuotedFirst", L"\"\" auto", AutoCopyTwelveDigits, false, true, true, nullptr,
                 false},
        AutoCase{"CapitalsOpenTheWindow", L"AUTO", AutoCopyTwelveDigits, false, false, true,
                 nullptr, false},
        AutoCase{"LengthOverTheBound", L"auto",
                 SettingsBytes(true, false, 2000000, 100, 100, true, false), false, false, false,
                 L"The length must be at most 1048576.", true},
        AutoCase{"BusyClipboard", L"auto", AutoCopyTwelveDigits, true, false, false,
                 L"Cannot open the clipboard.", false},
        AutoCase{"BusyClipboardFromAShortcutRunMinimized", L"auto", AutoCopyTwelveDigits, true,
                 false, false, L"Cannot open the clipboard.", false, SW_SHOWMINNOACTIVE},
        AutoCase{"BusyClipboardFromAShortcutRunMaximized", L"auto", AutoCopyTwelveDigits, true,
                 false, false, L"Cannot open the clipboard.", false, SW_SHOWMAXIMIZED}),
    [](const auto& test) { return test.param.name; });

// Each stored option, with Auto copy on: the string the window would have made and copied. 64
// characters are long enough for every kind allowed to turn up.
AutoCase StoredOptions(const char* name, bool numbers, bool symbols, bool exclude,
                       const wchar_t* characters) {
    return {.name = name,
            .arguments = L"auto",
            .settings = SettingsBytes(numbers, symbols, 64, 100, 100, true, exclude),
            .holdClipboard = false,
            .ends = true,
            .copies = true,
            .box = nullptr,
            .refusesClose = false,
            .length = characters[0] == L'\0' ? 0u : 64u,
            .characters = characters};
}

// The stored length as the window reads it back from its length box, and then bounded.
AutoCase StoredLength(const char* name, std::int32_t length) {
    const bool bounded = length <= 1048576;
    return {.name = name,
            .arguments = L"auto",
            .settings = SettingsBytes(true, true, length, 100, 100, true, false),
            .holdClipboard = false,
            .ends = bounded,
            .copies = bounded,
            .box = bounded ? nullptr : L"The length must be at most 1048576.",
            .refusesClose = !bounded,
            .length = static_cast<std::size_t>(std::max(length, 0)),
            .characters = Alphanumerics};
}

// A file that holds no whole record, or more than one, or odd bytes where the options are.
Bytes ShortRecord() {
    return Bytes(AutoCopyTwelveDigits.begin(), AutoCopyTwelveDigits.end() - 1);
}
Bytes LongerRecord() {
    Bytes bytes = AutoCopyTwelveDigits;
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    return bytes;
}
Bytes OddBooleans() {
    Bytes bytes = SettingsBytes(false, false, 64, 100, 100, false, false);
    bytes[0] = 0x80;  // Numbers
    bytes[16] = 2;    // AutoCopy
    bytes[17] = 0xFF; // Exclude
    return bytes;
}

const wchar_t* const Letters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

INSTANTIATE_TEST_SUITE_P(
    WithoutWindow, AutoMode,
    testing::Values(
        StoredOptions("LettersOnly", false, true, false, Letters),
        StoredOptions("DigitsAndLetters", true, true, false, Alphanumerics),
        StoredOptions("DigitsWithoutLookAlikes", true, false, true, L"23456789"),
        StoredOptions("LettersWithoutLookAlikes", false, true, true,
                      L"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"),
        StoredOptions("AllWithoutLookAlikes", true, true, true,
                      L"23456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"),
        StoredOptions("NeitherKind", false, false, false, L""), StoredLength("NegativeLength", -5),
        StoredLength("LengthAtTheBound", 1048576), StoredLength("LengthOneOverTheBound", 1048577),
        AutoCase{"AutoCopyOff", L"auto", SettingsBytes(true, false, 12, 100, 100, false, false),
                 false, true, false, nullptr, false},
        AutoCase{"ShortFile", L"auto", ShortRecord(), false, true, false, nullptr, false},
        AutoCase{"LongerFile", L"auto", LongerRecord(), false, true, true, nullptr, false},
        AutoCase{.name = "OddBooleanBytes",
                 .arguments = L"auto",
                 .settings = OddBooleans(),
                 .holdClipboard = false,
                 .ends = true,
                 .copies = true,
                 .box = nullptr,
                 .refusesClose = false,
                 .length = 64,
                 .characters = L"23456789"}),
    [](const auto& test) { return test.param.name; });

// What jumbla_watched.exe, jumbla.exe with a watcher built in, wrote down about its run: every
// window it created, as "CLASS in PARENT'S CLASS", and the DLLs loaded at its end.
struct Watched {
    std::vector<std::wstring> windows;
    std::set<std::wstring> dlls;
};

Watched ReadWatch(const std::wstring& folder) {
    Watched watched;
    watched.windows = driver::WatchedLines(folder, L"window ");
    for (std::wstring& dll : driver::WatchedLines(folder, L"dll "))
        watched.dlls.insert(std::move(dll));
    return watched;
}

// What the window needs and the auto mode does not: the common controls, COM and the picture
// decoder, the shell.
const wchar_t* const WindowDlls[] = {L"comctl32.dll", L"ole32.dll", L"combase.dll",
                                     L"windowscodecs.dll", L"shell32.dll"};

struct WatchCase {
    const char* name;
    std::optional<Bytes> settings;
    std::vector<std::wstring> windows; // all the windows the process creates
};

class AutoModeWatched : public Program, public testing::WithParamInterface<WatchCase> {};

// The auto mode makes no window of the program's own, and loads nothing for one: a copy takes
// one message-only window of the system's static class, for the clipboard to name as its owner.
TEST_P(AutoModeWatched, MakesNoWindowOfItsOwn) {
    const WatchCase& c = GetParam();
    jumbla.emplace(folder.Path(), L"auto", c.settings, L"jumbla_watched.exe");
    ASSERT_EQ(jumbla->WaitForExit(), 0u);
    const Watched watched = ReadWatch(folder.Path());
    EXPECT_EQ(watched.windows, c.windows);
    EXPECT_TRUE(watched.dlls.contains(L"bcrypt.dll")) << "the string was made";
    for (const wchar_t* dll : WindowDlls)
        EXPECT_FALSE(watched.dlls.contains(dll)) << testing::PrintToString(dll);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AutoModeWatched,
    testing::Values(
        WatchCase{"Copies", AutoCopyTwelveDigits, {L"Static in Message"}},
        WatchCase{"CopiesNothing", SettingsBytes(true, false, 12, 100, 100, false, false), {}},
        WatchCase{"NoSettings", std::nullopt, {}}),
    [](const auto& test) { return test.param.name; });

// The watcher sees the window's own start make the window and load the common controls.
TEST_F(Program, WatcherSeesTheWindowsStart) {
    jumbla.emplace(folder.Path(), L"", std::nullopt, L"jumbla_watched.exe");
    ASSERT_NE(jumbla->WaitForWindow(), nullptr);
    EXPECT_EQ(CloseAndWait(), 0u);
    const Watched watched = ReadWatch(folder.Path());
    EXPECT_EQ(std::count(watched.windows.begin(), watched.windows.end(), L"TForm1 in #32769"), 1)
        << testing::PrintToString(watched.windows);
    EXPECT_TRUE(watched.dlls.contains(L"comctl32.dll"));
}

// Something another program or the user does to the settings file or its folder, undone when
// the returned object goes.
using Interference = std::shared_ptr<void>;

std::wstring SettingsPath(const std::wstring& folder) {
    return folder + L"jumbla.dat";
}

// The settings file opened by another program, allowing others only what `share` says.
Interference HoldSettingsFile(const std::wstring& folder, DWORD share) {
    HANDLE file = CreateFileW(SettingsPath(folder).c_str(), GENERIC_READ, share, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot hold the settings file");
    return Interference(file, CloseHandle);
}

Interference HideSettingsFile(const std::wstring& folder) {
    if (!SetFileAttributesW(SettingsPath(folder).c_str(),
                            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
        throw std::runtime_error("cannot hide the settings file");
    return nullptr; // it stays hidden
}

struct InterferenceCase {
    const char* name;
    // In the way while the program starts and loads, and gone before the close; otherwise it
    // comes once the window is up and lasts through the close.
    bool atStart;
    std::function<Interference(const std::wstring& folder)> interfere;
};

class StoredSettings : public Program, public testing::WithParamInterface<InterferenceCase> {};

// Whatever gets in the way, the stored options are never lost: a file the start could not read
// stays byte for byte as it was, and a close that can write the file saves the new options in
// it, with the file's hidden and system marks as they were.
TEST_P(StoredSettings, CloseKeepsWhatIsStored) {
    const InterferenceCase& c = GetParam();
    const Bytes stored = SettingsBytes(false, true, 500, 150, 200, false, true);
    const std::wstring file = SettingsPath(folder.Path());
    folder.WriteFile(L"jumbla.dat", stored);
    Interference interference = c.atStart ? c.interfere(folder.Path()) : nullptr;
    StartWindow();
    // A file that could not be read leaves the designed length; a file read gives its own.
    EXPECT_EQ(jumbla->Text(C(L"Edit1")), c.atStart ? L"8" : L"500");
    interference = c.atStart ? nullptr : c.interfere(folder.Path());
    const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const DWORD marked = GetFileAttributesW(file.c_str()) & marks;

    Type(L"Edit1", L"12");
    EXPECT_EQ(CloseAndWait(), 0u);
    interference.reset();
    EXPECT_EQ(jumbla->SettingsFile(),
              c.atStart ? stored : SettingsBytes(false, true, 12, 150, 200, false, true));
    EXPECT_EQ(GetFileAttributesW(file.c_str()) & marks, marked);
}

INSTANTIATE_TEST_SUITE_P(
    Interferences, StoredSettings,
    testing::Values(
        InterferenceCase{"HeldUnsharedAtStart", true,
                         [](const std::wstring& folder) { return HoldSettingsFile(folder, 0); }},
        InterferenceCase{"ReadWithoutDeleteSharingAtClose", false,
                         [](const std::wstring& folder) {
                             return HoldSettingsFile(folder, FILE_SHARE_READ | FILE_SHARE_WRITE);
                         }},
        InterferenceCase{"FolderRefusesNewFiles", false, driver::RefuseNewFiles},
        InterferenceCase{"HiddenSystemFile", false, HideSettingsFile}),
    [](const auto& test) { return test.param.name; });

} // namespace
