// The reason that a refused log-off gives the system lasts only while a refusal is pending: it
// goes once the error box that refused is closed, also when the log-off came while another box
// was up. The main window is made inside this process, so that what it told the system can be
// read; another thread of the test plays the user and the system meanwhile.
#include "platform/forms/Application.h"
#include "tests/driver/Driver.h"
#include "window/Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The error boxes of this process that are shown.
std::vector<HWND> ShownBoxes() {
    return driver::TopLevelWindows(GetCurrentProcessId(), L"#32770", true);
}

// Whether the system holds a reason from the window not to end the session. Wine keeps none.
bool SystemHoldsReason(HWND window) {
    DWORD size = 0;
    return ShutdownBlockReasonQuery(window, nullptr, &size) != FALSE && size > 0;
}

class EndSessionReason : public testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::Application.Title = L"Jumbla";
        platform::Application.Initialize();
        platform::Application.CreateForm(Form1);
        // A length that is not a number refuses every close and every log-off.
        Form1->Edit1->SetText(L"x");
    }

    HWND Form() const { return Form1->Handle(); }
    bool Blocking() const { return Form1->Closing().BlockingEnd(); }
    void ExpectBlocking(bool expected) const {
        EXPECT_EQ(Blocking(), expected);
        if (!driver::RunsUnderWine()) {
            EXPECT_EQ(SystemHoldsReason(Form()), expected);
        }
    }
    // What the user does: waits for the box and closes it with OK, after `meanwhile`.
    template <typename Meanwhile> std::thread User(Meanwhile meanwhile) {
        return std::thread([this, meanwhile] {
            EXPECT_TRUE(driver::WaitUntil([] { return !ShownBoxes().empty(); }, 10000));
            meanwhile();
            for (const HWND box : ShownBoxes())
                SendMessageW(box, WM_COMMAND, IDOK, 0);
            userDone = true;
        });
    }
    std::atomic<bool> userDone = false;
};

TEST_F(EndSessionReason, GoesWhenTheCloseBoxThatRefusedIsClosed) {
    std::atomic<LRESULT> answer = TRUE;
    std::atomic<bool> blockingMeanwhile = false;
    std::thread user = User([&] {
        // The system's query waits until the form has answered it; the answer and the reason
        // are there once it returns.
        answer = SendMessageW(Form(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        blockingMeanwhile = Blocking();
        EXPECT_EQ(ShownBoxes().size(), 1u) << "the log-off showed a second box";
    });
    SendMessageW(Form(), WM_CLOSE, 0, 0); // returns once the box is closed
    user.join();
    EXPECT_EQ(answer, FALSE);
    EXPECT_TRUE(blockingMeanwhile);
    ExpectBlocking(false);
    EXPECT_TRUE(IsWindow(Form())) << "the refused close closed the window";
}

TEST_F(EndSessionReason, GoesWhenTheBoxThatCameFirstIsClosed) {
    // The refusal is answered at once and its box is on its way, but another error comes first:
    // that box is the only one, and the reason lasts as long as it is up.
    EXPECT_EQ(SendMessageW(Form(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
    ExpectBlocking(true);
    std::atomic<bool> blockingMeanwhile = false;
    std::thread user = User([&] {
        Sleep(300); // time for the refusal's own box to come, were it to
        blockingMeanwhile = Blocking();
        EXPECT_EQ(ShownBoxes().size(), 1u);
    });
    // Generate with that length raises; its box pumps the messages, the refusal's among them.
    SendMessageW(Form1->Button1->Handle(), BM_CLICK, 0, 0);
    user.join();
    EXPECT_TRUE(blockingMeanwhile);
    ExpectBlocking(false);
    // Nothing is left to show.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(EndSessionReason, GoesWhenTheRefusalsOwnBoxIsClosed) {
    EXPECT_EQ(SendMessageW(Form(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), FALSE);
    ExpectBlocking(true);
    std::atomic<bool> blockingMeanwhile = false;
    std::thread user = User([&] { blockingMeanwhile = Blocking(); });
    // The box comes from the message loop, once the query is answered.
    MSG message;
    while (!userDone) {
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        else
            Sleep(10);
    }
    user.join();
    EXPECT_TRUE(blockingMeanwhile);
    ExpectBlocking(false);
}

} // namespace
