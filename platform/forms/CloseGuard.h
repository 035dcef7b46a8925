#pragma once

#include <windows.h>

#include <exception>
#include <functional>

namespace platform {

// Whether a form may close, and what a refusal does: to a close, and to the end of the session.
// The form's OnCloseQuery is asked; an error it raises refuses, and is reported in the error box.
// - One refusal at a time: while an error box is up, another request to close brings that box to
//   the front instead of showing a second one.
// - A log-off or shut-down (WM_QUERYENDSESSION) is answered at once, and the system is given the
//   error's message as the reason the session cannot end yet; the box follows once the query is
//   answered. The reason is withdrawn as soon as no refusal is pending any more: once no error
//   box is up and none is on its way, or once a close passes.
class CloseGuard {
public:
    // Asks the form's OnCloseQuery; it sets its argument to false to refuse without an error.
    using Question = std::function<void(bool& canClose)>;
    explicit CloseGuard(Question question) : question_(std::move(question)) {}

    // Posted to the form to show the error that refused the end of the session, once the query
    // has been answered.
    static constexpr UINT ShowRefusalMessage = WM_APP + 2;

    // WM_CLOSE: closes the form, unless it is refused.
    void Close(HWND form);
    // WM_QUERYENDSESSION: the answer.
    LRESULT QueryEndSession(HWND form);
    // ShowRefusalMessage.
    void ShowRefusal(HWND form);
    // Called once the last error box that was up is closed.
    void ErrorBoxesClosed(HWND form) noexcept;

    // Whether the form has given the system a reason not to end the session.
    bool BlockingEnd() const noexcept { return blockingEnd_; }

private:
    struct Answer {
        bool CanClose = true;
        std::exception_ptr Refusal; // the error that refused, if any
    };
    Answer Ask(HWND form);
    // Whether the form may close; an error is reported in the error box.
    bool CloseQuery(HWND form);
    // Withdraws the reason once nothing refused is pending: no box up, none on its way.
    void Settle(HWND form) noexcept;
    void WithdrawEndBlock(HWND form) noexcept;

    Question question_;
    bool blockingEnd_ = false;   // the system has a reason from the form not to end the session
    bool refusalPosted_ = false; // ShowRefusalMessage is on its way
    std::exception_ptr pendingRefusal_; // what it is to show
};

} // namespace platform
