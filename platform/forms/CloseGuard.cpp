#include "platform/forms/CloseGuard.h"

#include "platform/forms/Application.h"
#include "platform/forms/FormMessages.h"

#include <string>
#include <utility>

namespace platform {

namespace {

// Brings this thread's error box that is up to the front; the system may only flash its taskbar
// button instead, when another program has the user's attention.
void BringBoxToFront() noexcept {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t name[8] = {};
            if (GetClassNameW(window, name, 8) == 0 || lstrcmpW(name, L"#32770") != 0 ||
                IsWindowVisible(window) == FALSE)
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    // Refused when another program has the user's attention: the box stays where it is.
    if (found != nullptr)
        SetForegroundWindow(found);
}

} // namespace

CloseGuard::Answer CloseGuard::Ask() {
    Answer answer;
    if (question_) {
        try {
            question_(answer.CanClose);
        } catch (...) {
            return {false, std::current_exception()};
        }
    }
    if (answer.CanClose) {
        // Nothing keeps the session from ending any more.
        unexplained_ = nullptr;
        WithdrawReason();
    }
    return answer;
}

void CloseGuard::OnClose() {
    // One refusal at a time: while an error box is up, another request to close (the taskbar's,
    // or one sent by another program) brings that box to the front instead of a second one.
    if (boxesUp_ > 0) {
        BringBoxToFront();
        return;
    }
    const Answer answer = Ask();
    if (answer.Refusal != nullptr)
        ShowRefusalBox(answer.Refusal);
    else if (answer.CanClose)
        DestroyWindow(form_);
}

LRESULT CloseGuard::OnQueryEndSession() {
    // The system waits on the answer, and on Windows 10 and later its own screen hides every
    // window meanwhile: the answer comes at once, the system is told why, and the box follows.
    const Answer answer = Ask();
    if (answer.Refusal == nullptr)
        return answer.CanClose ? TRUE : FALSE;
    GiveReason(answer.Refusal);
    // A refusal's box that is up already says why. Otherwise this refusal waits for its box,
    // behind any other box that is up; a query repeated before the box comes shows the latest.
    if (!refusalBoxUp_) {
        unexplained_ = answer.Refusal;
        Settle();
    }
    return FALSE;
}

void CloseGuard::OnEndSession(WPARAM ending) {
    if (ending == FALSE)
        return;
    Application.Terminate();
    if (form_ != nullptr)
        DestroyWindow(form_);
}

void CloseGuard::OnShowRefusal() {
    refusalPosted_ = false;
    // A box that came up meanwhile stays the only one; the refusal's follows once it is closed.
    if (boxesUp_ > 0)
        return;
    if (unexplained_ != nullptr)
        ShowRefusalBox(std::exchange(unexplained_, nullptr));
    else
        Settle();
}

void CloseGuard::OnErrorBoxOpened() noexcept {
    ++boxesUp_;
}

void CloseGuard::OnErrorBoxClosed() noexcept {
    if (boxesUp_ > 0 && --boxesUp_ == 0) {
        // A box's own message loop drops the message it takes after it was told to close (a
        // close sent from another thread, say): a refusal posted while it was up may never
        // arrive, so it is posted afresh. Should the first arrive too, it finds the box shown.
        refusalPosted_ = false;
        Settle();
    }
}

void CloseGuard::GiveReason(const std::exception_ptr& refusal) noexcept {
    std::wstring reason;
    try {
        try {
            std::rethrow_exception(refusal);
        } catch (...) {
            reason = TApplication::ErrorText();
        }
    } catch (...) {
        // Out of memory even for the reason: the system names none, and the box still follows.
    }
    if (reason.empty() || form_ == nullptr)
        return;
    // A system that cannot take the reason still has the answer, and the box says why. The
    // reason counts as given either way: withdrawing one the system never took does no harm.
    ShutdownBlockReasonCreate(form_, reason.c_str());
    reasonGiven_ = true;
}

void CloseGuard::ShowRefusalBox(std::exception_ptr refusal) noexcept {
    unexplained_ = nullptr; // this box explains the latest refusal
    refusalBoxUp_ = true;
    try {
        std::rethrow_exception(refusal);
    } catch (...) {
        Application.HandleException();
    }
    refusalBoxUp_ = false;
}

void CloseGuard::Settle() noexcept {
    if (boxesUp_ > 0 || refusalPosted_)
        return;
    if (unexplained_ == nullptr) {
        WithdrawReason();
        return;
    }
    // The box comes from the message loop, once whatever is on its way now is done. Should the
    // post fail, the reason stays and the next box to close tries again.
    refusalPosted_ = form_ != nullptr && PostMessageW(form_, ShowRefusalMessage, 0, 0) != FALSE;
}

void CloseGuard::WithdrawReason() noexcept {
    if (!reasonGiven_ || form_ == nullptr)
        return;
    // A failure leaves a stale reason, which only a later refused end of the session would show,
    // and that one replaces it.
    ShutdownBlockReasonDestroy(form_);
    reasonGiven_ = false;
}

} // namespace platform
