#pragma once

#include "platform/forms/ErrorBoxListener.h"

#include <windows.h>

#include <exception>
#include <functional>

namespace platform {

// The close of a form and the end of the session, with everything a refusal leaves pending.
// The form's OnCloseQuery is asked; an error it raises refuses, and is reported in an error box.
// - One refusal box at a time: while any error box is up, another request to close brings that
//   box to the front instead of showing a second one.
// - A log-off or shut-down (WM_QUERYENDSESSION) is answered at once, and the system is given the
//   error's message as the reason the session cannot end yet; the refusal's box follows once the
//   query is answered, or, while another error box is up, once the last box is closed. A
//   refusal is always explained: only a refusal's own box, a close's, stands in for it.
// - The reason lasts as long as the refusal holds: it is withdrawn once no error box is up and
//   no refusal waits to be shown, or once a close passes.
// - When the session does end (WM_ENDSESSION), the application ends and the form goes.
class CloseGuard final : public ErrorBoxListener {
public:
    // Asks the form's OnCloseQuery; it sets its argument to false to refuse without an error.
    using Question = std::function<void(bool& canClose)>;
    // `form` is the form's window as the form holds it: nullptr before it exists and once it is
    // gone.
    CloseGuard(const HWND& form, Question question) : form_(form), question_(std::move(question)) {}

    // WM_CLOSE: closes the form, unless it is refused.
    void OnClose();
    // WM_QUERYENDSESSION: the answer.
    LRESULT OnQueryEndSession();
    // WM_ENDSESSION.
    void OnEndSession(WPARAM ending);
    // ShowRefusalMessage.
    void OnShowRefusal();

    void OnErrorBoxOpened() noexcept override;
    void OnErrorBoxClosed() noexcept override;

private:
    struct Answer {
        bool CanClose = true;
        std::exception_ptr Refusal; // the error that refused, if any
    };
    Answer Ask();
    void GiveReason(const std::exception_ptr& refusal) noexcept;
    // Reports a refusal in its own box.
    void ShowRefusalBox(std::exception_ptr refusal) noexcept;
    // Once no box is up: shows what waits to be shown, or withdraws the reason.
    void Settle() noexcept;
    void WithdrawReason() noexcept;

    const HWND& form_;
    Question question_;
    int boxesUp_ = 0;                // error boxes up, the refusal's own among them
    bool refusalBoxUp_ = false;      // a refusal's own box is up
    bool reasonGiven_ = false;       // the system has a reason from the form not to end the session
    bool refusalPosted_ = false;     // ShowRefusalMessage is on its way
    std::exception_ptr unexplained_; // a refusal whose box is still to come
};

} // namespace platform
