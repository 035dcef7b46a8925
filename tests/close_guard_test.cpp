// A refused log-off is always explained, and the reason that it gives the system lasts exactly as
// long as the refusal: until the box that explains it is closed. The main window is made inside
// this process, so that what it tells the system can be watched; another thread of the test plays
// the user meanwhile, and a third holds the clipboard where a copy must fail.
#include "platform/forms/Application.h"
#include "tests/driver/Driver.h"
#include "window/Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::wstring Refusal = L"''x'' is not a valid integer value.";
const std::wstring CopyFailed = L"Cannot open the clipboard.";

// The reason the window has given the system not to end the session, and not withdrawn, as its
// calls to the system tell it. Wine keeps no reason to ask for, so the calls are watched where
// the program makes them: this program's import table is pointed at recorders that pass each
// call on to the system.
class ReasonSpy {
public:
    static void Install() {
        // Read from the import table itself, as the program's calls read it, before it changes.
        create_ = &ShutdownBlockReasonCreate;
        destroy_ = &ShutdownBlockReasonDestroy;
        ASSERT_TRUE(Redirect(reinterpret_cast<void*>(create_), reinterpret_cast<void*>(&Created)));
        ASSERT_TRUE(
            Redirect(reinterpret_cast<void*>(destroy_), reinterpret_cast<void*>(&Destroyed)));
    }
    static std::optional<std::wstring> Reason() {
        const std::lock_guard lock(mutex_);
        return reason_;
    }

private:
    using Create = BOOL WINAPI(HWND, LPCWSTR);
    using Destroy = BOOL WINAPI(HWND);

    static BOOL WINAPI Created(HWND window, LPCWSTR reason) {
        {
            const std::lock_guard lock(mutex_);
            reason_ = reason;
        }
        return create_(window, reason);
    }
    static BOOL WINAPI Destroyed(HWND window) {
        {
            const std::lock_guard lock(mutex_);
            reason_.reset();
        }
        return destroy_(window);
    }

    // Points every entry of this program's import table that holds `from` at `to`.
    static bool Redirect(void* from, void* to) {
        auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
        const auto* const dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* const nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY imports =
            nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        bool found = false;
        for (auto* module =
                 reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             module->Name != 0; ++module) {
            for (auto* entry = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
                 entry->u1.Function != 0; ++entry) {
                if (reinterpret_cast<void*>(entry->u1.Function) != from)
                    continue;
                DWORD old = 0;
                if (VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, PAGE_READWRITE,
                                   &old) == FALSE)
                    return false;
                entry->u1.Function = reinterpret_cast<ULONG_PTR>(to);
                VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, old, &old);
                found = true;
            }
        }
        return found;
    }

    static inline Create* create_ = nullptr;
    static inline Destroy* destroy_ = nullptr;
    static inline std::mutex mutex_;
    static inline std::optional<std::wstring> reason_;
};

// The error boxes of this process that are shown.
std::vector<HWND> ShownBoxes() {
    return driver::TopLevelWindows(GetCurrentProcessId(), L"#32770", true);
}

std::wstring WindowText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The message of an error box: its static text that is not the icon.
std::wstring BoxMessage(HWND box) {
    std::wstring message;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        if (lstrcmpiW(name, L"Static") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_ICON) == 0 &&
            !WindowText(child).empty())
            message = WindowText(child);
    }
    return message;
}

// Handles this thread's messages, as the program's loop would, until the condition holds or the
// time is up.
void PumpUntil(const std::function<bool()>& condition, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (!condition() && GetTickCount64() < end) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        else
            Sleep(10);
    }
}

// Another thread holds the clipboard open for as long as the object lives, as a busy program
// does: a copy meanwhile is refused, and reported in an error box.
class ClipboardHeld {
public:
    ClipboardHeld() {
        holder_ = std::thread([this] {
            held_ = OpenClipboard(nullptr) != FALSE;
            opened_ = true;
            while (!release_)
                Sleep(10);
            if (held_)
                CloseClipboard();
        });
        driver::WaitUntil([this] { return opened_.load(); });
    }
    ~ClipboardHeld() {
        release_ = true;
        holder_.join();
    }
    ClipboardHeld(const ClipboardHeld&) = delete;
    ClipboardHeld& operator=(const ClipboardHeld&) = delete;
    bool Held() const { return held_; }

private:
    std::thread holder_;
    std::atomic<bool> opened_ = false, held_ = false, release_ = false;
};

// One error box as the user saw it: what it said, how many boxes were up, and the reason the
// system held meanwhile.
struct Seen {
    std::wstring Message;
    std::size_t BoxesUp = 0;
    std::optional<std::wstring> Reason;
};

// The user, on a thread of its own: closes every error box with OK as it comes, after noting what
// it saw. `atFirstBox` runs while the first box is up, before the user looks at it.
class User {
public:
    explicit User(std::function<void()> atFirstBox = {}) {
        thread_ = std::thread([this, atFirstBox] {
            while (!stop_) {
                const std::vector<HWND> boxes = ShownBoxes();
                if (boxes.empty()) {
                    Sleep(10);
                    continue;
                }
                if (seen_.empty() && atFirstBox)
                    atFirstBox();
                seen_.push_back(
                    {BoxMessage(boxes.front()), ShownBoxes().size(), ReasonSpy::Reason()});
                count_ = seen_.size();
                SendMessageW(boxes.front(), WM_COMMAND, IDOK, 0);
                driver::WaitUntil([&] { return !IsWindow(boxes.front()); });
            }
        });
    }
    ~User() { Stop(); }
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    std::size_t Count() const { return count_; }
    // The boxes seen, once the program has had a moment to show one more.
    std::vector<Seen> Stop() {
        if (thread_.joinable()) {
            PumpUntil([] { return false; }, 500);
            stop_ = true;
            thread_.join();
        }
        return seen_;
    }

private:
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::atomic<std::size_t> count_ = 0;
    std::vector<Seen> seen_;
};

class EndSessionReason : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ReasonSpy::Install();
        platform::Application.Title = L"Jumbla";
        platform::Application.Initialize();
        platform::Application.CreateForm(Form1);
        // A length that is not a number refuses every close and every log-off.
        Form1->Edit1->SetText(L"x");
    }

    static HWND Form() { return Form1->Handle(); }
    static LRESULT QueryEndSession() {
        return SendMessageW(Form(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    }
    // What the system holds, as the window's calls told it; on Windows the system is asked too.
    static void ExpectReason(const std::optional<std::wstring>& expected) {
        EXPECT_EQ(ReasonSpy::Reason(), expected);
        if (!driver::RunsUnderWine()) {
            DWORD size = 0;
            const bool held = ShutdownBlockReasonQuery(Form(), nullptr, &size) != FALSE && size > 0;
            EXPECT_EQ(held, expected.has_value());
        }
    }
};

TEST_F(EndSessionReason, CloseBoxExplainsALogOffThatComesWhileItIsUp) {
    std::atomic<LRESULT> answer = TRUE;
    User user([&] { answer = QueryEndSession(); });
    SendMessageW(Form(), WM_CLOSE, 0, 0); // returns once the box is closed
    const std::vector<Seen> seen = user.Stop();
    EXPECT_EQ(answer, FALSE);
    ASSERT_EQ(seen.size(), 1u) << "the log-off showed a box of its own after the close's";
    EXPECT_EQ(seen[0].Message, Refusal);
    EXPECT_EQ(seen[0].BoxesUp, 1u);
    EXPECT_EQ(seen[0].Reason, Refusal);
    ExpectReason(std::nullopt);
    EXPECT_TRUE(IsWindow(Form())) << "the refused close closed the window";
}

TEST_F(EndSessionReason, RefusalOnItsOwnIsShownOnceTheQueryIsAnswered) {
    EXPECT_EQ(QueryEndSession(), FALSE);
    ExpectReason(Refusal);
    EXPECT_TRUE(ShownBoxes().empty()) << "the box came before the answer";
    User user;
    // The box comes from the message loop, once the query is answered.
    PumpUntil([&] { return user.Count() > 0; }, 30000);
    const std::vector<Seen> seen = user.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Message, Refusal);
    EXPECT_EQ(seen[0].Reason, Refusal);
    ExpectReason(std::nullopt);
}

TEST_F(EndSessionReason, RefusalBehindAnUnrelatedBoxIsShownOnceThatBoxCloses) {
    // A copy refused by a busy clipboard shows its own box. The log-off comes while that box is
    // up, or just before it, when the refusal's box is on its way but the copy's comes first.
    struct Route {
        const char* name;
        bool queryFirst;
    };
    for (const Route route : {Route{"log-off while the copy's box is up", false},
                              Route{"log-off just before the copy", true}}) {
        SCOPED_TRACE(route.name);
        std::optional<ClipboardHeld> clipboard(std::in_place);
        ASSERT_TRUE(clipboard->Held());
        std::atomic<LRESULT> answer = TRUE;
        if (route.queryFirst)
            answer = QueryEndSession();
        User user([&] {
            if (!route.queryFirst)
                answer = QueryEndSession();
        });
        SendMessageW(Form1->Button2->Handle(), BM_CLICK, 0, 0); // returns once its box is closed
        clipboard.reset();
        PumpUntil([&] { return user.Count() >= 2; }, 30000);
        const std::vector<Seen> seen = user.Stop();
        EXPECT_EQ(answer, FALSE);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].Message, CopyFailed);
        EXPECT_EQ(seen[1].Message, Refusal);
        for (const Seen& box : seen) {
            EXPECT_EQ(box.BoxesUp, 1u);
            EXPECT_EQ(box.Reason, Refusal) << "the reason went before the refusal was shown";
        }
        ExpectReason(std::nullopt);
    }
}

} // namespace
