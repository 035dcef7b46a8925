// The length box is subclassed twice: by its control, and after that by the spin arrows that
// step it. When the box ends, each subclass takes itself out, so that the box's last message
// leaves it with the system's own procedure, not with one that points at an object that is gone.
// The main window is made inside this process, so that its box's procedure can be read.
#include "platform/forms/Application.h"
#include "window/Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

HWND watched = nullptr;
LONG_PTR procedureAfterLastMessage = 0;

// Called after each message sent on this thread has been answered.
LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto& sent = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent.hwnd == watched && sent.message == WM_NCDESTROY)
        procedureAfterLastMessage = GetWindowLongPtrW(sent.hwnd, GWLP_WNDPROC);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Subclasses, EachTakesItselfOutWhenTheBoxEnds) {
    platform::Application.Initialize();
    // The procedure that the system gives every box of this kind.
    const HWND plain = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(plain, nullptr);
    const LONG_PTR systemProcedure = GetWindowLongPtrW(plain, GWLP_WNDPROC);
    DestroyWindow(plain);

    auto form = std::make_unique<TForm1>();
    form->Create();
    watched = form->Edit1->Handle();
    ASSERT_NE(GetWindowLongPtrW(watched, GWLP_WNDPROC), systemProcedure)
        << "the box is not subclassed at all";
    const HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    form.reset(); // the window ends, and its controls with it
    UnhookWindowsHookEx(hook);
    EXPECT_NE(procedureAfterLastMessage, 0) << "the box's last message was not seen";
    EXPECT_EQ(procedureAfterLastMessage, systemProcedure);
}

} // namespace
