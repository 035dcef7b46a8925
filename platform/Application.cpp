#include "platform/Application.h"

#include "platform/CommonControls.h"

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

std::wstring TApplication::BoxText(const std::wstring& message) {
    if (!message.empty() && message.back() > L'.')
        return message + L".";
    return message;
}

void TApplication::HandleException() const {
    std::wstring message;
    try {
        throw;
    } catch (const Exception& error) {
        message = error.Message();
    } catch (const std::bad_alloc&) {
        message = L"Out of memory";
    } catch (const std::exception& error) {
        for (const char* c = error.what(); *c != '\0'; ++c)
            message += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    } catch (...) {
        message = L"Unexpected error";
    }
    const HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
    // The box is the report; if even it cannot be shown there is no one left to tell.
    MessageBoxW(owner, BoxText(message).c_str(), Title.c_str(), MB_OK | MB_ICONERROR);
}

} // namespace platform
