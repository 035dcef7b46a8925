#include "platform/forms/CloseGuard.h"

#include "platform/forms/Application.h"

#include <string>
#include <utility>

namespace platform {

namespace {

// Reports an error in the error box.
void Report(const std::exception_ptr& error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        Application.HandleException();
    }
}

} // namespace

CloseGuard::Answer CloseGuard::Ask(HWND form) {
    Answer answer;
    if (question_) {
        try {
            question_(answer.CanClose);
        } catch (...) {
            return {false, std::current_exception()};
        }
    }
    if (answer.CanClose)
        WithdrawEndBlock(form); // nothing keeps the session from ending any more
    return answer;
}

bool CloseGuard::CloseQuery(HWND form) {
    const Answer answer = Ask(form);
    if (answer.Refusal)
        Report(answer.Refusal);
    return answer.CanClose;
}

void CloseGuard::Close(HWND form) {
    // One refusal at a time: while an error box is up, another request to close (the taskbar's,
    // or one sent by another program) brings that box to the front instead of a second one.
    if (Application.ShowingError()) {
        Application.BringErrorToFront();
        return;
    }
    if (CloseQuery(form))
        DestroyWindow(form);
}

LRESULT CloseGuard::QueryEndSession(HWND form) {
    // The system waits on the answer, and on Windows 10 and later its own screen hides every
    // window meanwhile: the answer comes at once, the system is told why, and the error box
    // follows once the query is answered.
    const Answer answer = Ask(form);
    if (answer.Refusal == nullptr)
        return answer.CanClose ? TRUE : FALSE;
    std::wstring reason;
    try {
        try {
            std::rethrow_exception(answer.Refusal);
        } catch (...) {
            reason = TApplication::ErrorText();
        }
    } catch (...) {
        // Out of memory even for the reason: the system names none, and the box still follows.
    }
    if (!reason.empty()) {
        // A system that cannot take the reason still has the answer, and the box says why. The
        // reason counts as given either way: withdrawing one the system never took does no harm.
        ShutdownBlockReasonCreate(form, reason.c_str());
        blockingEnd_ = true;
    }
    // A box that is up already stays the only one and says why; once it is closed, the reason
    // goes. A query repeated before the box comes shows the latest refusal in it. Should the post
    // fail, only the box is missing.
    if (!Application.ShowingError()) {
        pendingRefusal_ = answer.Refusal;
        if (!refusalPosted_)
            refusalPosted_ = PostMessageW(form, ShowRefusalMessage, 0, 0) != FALSE;
    }
    return FALSE;
}

void CloseGuard::ShowRefusal(HWND form) {
    refusalPosted_ = false;
    const std::exception_ptr refusal = std::exchange(pendingRefusal_, nullptr);
    // A box that came up meanwhile says why already.
    if (refusal != nullptr && !Application.ShowingError())
        Report(refusal);
    Settle(form);
}

void CloseGuard::ErrorBoxesClosed(HWND form) noexcept {
    Settle(form);
}

void CloseGuard::Settle(HWND form) noexcept {
    if (!refusalPosted_ && !Application.ShowingError())
        WithdrawEndBlock(form);
}

void CloseGuard::WithdrawEndBlock(HWND form) noexcept {
    if (!blockingEnd_)
        return;
    // A failure leaves a stale reason, which only a later refused end of the session would show,
    // and that one replaces it.
    ShutdownBlockReasonDestroy(form);
    blockingEnd_ = false;
}

} // namespace platform
