#include "platform/forms/Application.h"

#include "platform/forms/CommonControls.h"
#include "platform/forms/ScreenPlace.h"

#include <optional>

namespace platform {

TApplication Application;

void TApplication::Initialize() {
    LoadCommonControls();
}

void TApplication::Run() {
    if (!terminated_ && mainForm_) {
        mainForm_->Show();
        MSG message;
        for (;;) {
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            if (got == 0 || got == -1)
                break;
            // The dialog manager gives a plain window the tab order, accelerators and Enter.
            const HWND main = mainForm_->Handle();
            if (main != nullptr && IsDialogMessageW(main, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    mainForm_.reset();
}

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

namespace {

// The text that the error box shows for a message.
std::wstring BoxText(const std::wstring& message) {
    if (!message.empty() && message.back() > L'.')
        return message + L".";
    return message;
}

// The message of the error being handled.
std::wstring CurrentMessage() {
    try {
        throw;
    } catch (const Exception& error) {
        return error.Message();
    } catch (const std::bad_alloc&) {
        return L"Out of memory";
    } catch (const std::exception& error) {
        std::wstring message;
        for (const char* c = error.what(); *c != '\0'; ++c)
            message += static_cast<wchar_t>(static_cast<unsigned char>(*c));
        return message;
    } catch (...) {
        return L"Unexpected error";
    }
}

} // namespace

std::wstring TApplication::ErrorText() {
    return BoxText(CurrentMessage());
}

void TApplication::HandleException() noexcept {
    std::wstring text;
    bool made = false;
    try {
        text = ErrorText();
        made = true;
    } catch (...) {
        // Making the text takes memory, which may be what ran out; the fixed text needs none.
    }
    // A box owned by a hidden window (a main form still being created, or not shown yet) has no
    // taskbar button and can get lost behind other windows while the process waits on it. Such a
    // box stands alone, comes to the front and keeps the thread's windows disabled until OK.
    const HWND main = mainForm_ ? mainForm_->Handle() : nullptr;
    const bool shown = main != nullptr && IsWindowVisible(main) != FALSE;
    const UINT modality = shown ? MB_APPLMODAL : MB_TASKMODAL | MB_SETFOREGROUND;
    // The system gives the start's show command (a shortcut's "Run: Minimized", say) to the
    // first window shown that looks like the process's main one, which a box standing alone
    // does: the command is spent on an invisible window of the process's own first. That window
    // goes only with the box: gone before, it could hand the activation to another program.
    std::optional<StartShowCommandSpent> spent;
    if (!shown)
        spent.emplace();
    ErrorBoxListener* const listener = mainForm_ ? &mainForm_->ErrorBoxes() : nullptr;
    if (listener != nullptr)
        listener->OnErrorBoxOpened();
    // The box is the report; if even it cannot be shown there is no one left to tell.
    MessageBoxW(shown ? main : nullptr, made ? text.c_str() : L"Unexpected error.", Title.c_str(),
                MB_OK | MB_ICONERROR | modality);
    if (listener != nullptr)
        listener->OnErrorBoxClosed();
}

} // namespace platform
