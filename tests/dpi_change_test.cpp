// The window told of a new density while it runs, as the system tells it when the window is
// dragged onto a monitor of another density: it is laid out again, from its definition, as a
// fresh start at that density is, and the user's work stays as it was. No Wine sends these
// messages by itself, nor carries their pointers to another process: the test sends them, with
// their rectangle or size at the same address in both processes.
#include "tests/driver/Driver.h"
#include "tests/driver/ExpectedLayout.h"
#include "tests/driver/Input.h"
#include "tests/driver/SharedPage.h"
#include "tests/driver/TempFolder.h"
#include "platform/system/Module.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using driver::PressKeys;

class DensityChange : public testing::Test {
protected:
    void SetUp() override {
        jumbla.emplace(folder.Path(), L"");
        ASSERT_NE(jumbla->WaitForWindow(), nullptr) << "no window";
        window = jumbla->Window();
        page.emplace(jumbla->ProcessId());
        start = driver::ScreenDensity();
    }
    void TearDown() override {
        if (jumbla && jumbla->Window() != nullptr)
            PostMessageW(jumbla->Window(), WM_CLOSE, 0, 0);
        if (jumbla)
            jumbla->WaitForExit(5000);
    }

    // The window's answer to WM_GETDPISCALEDSIZE: its outer size at that density.
    SIZE ScaledSize(int density) {
        page->Write(SIZE{});
        EXPECT_NE(
            jumbla->Send(window, WM_GETDPISCALEDSIZE, MAKEWPARAM(density, density), page->Address())
                .Result,
            0);
        return page->Read<SIZE>();
    }
    // WM_DPICHANGED with the rectangle the system suggests.
    void ChangeTo(int density, const RECT& suggested) {
        page->Write(suggested);
        jumbla->Send(window, WM_DPICHANGED, MAKEWPARAM(density, density), page->Address());
        jumbla->Settle();
    }
    // What the window's frame and inner border add to its client area at a density, by the
    // system's own measure for that density.
    SIZE AroundClientAt(int density) const {
        using Function = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
        const auto adjust = platform::FindProcedure<Function>(GetModuleHandleW(L"user32.dll"),
                                                              "AdjustWindowRectExForDpi");
        RECT frame{};
        if (adjust == nullptr) {
            ADD_FAILURE() << "no AdjustWindowRectExForDpi";
            return {};
        }
        // The frame's styles only: a minimized or visible window's state bits size nothing.
        const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) &
                           ~DWORD{WS_MINIMIZE | WS_VISIBLE};
        adjust(&frame, style, FALSE, static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)),
               static_cast<UINT>(density));
        const int border = 2 * jumbla->Design().BorderWidth;
        return {frame.right - frame.left + border, frame.bottom - frame.top + border};
    }
    RECT Frame() const {
        RECT frame{};
        GetWindowRect(window, &frame);
        return frame;
    }

    TempFolder folder;
    std::optional<driver::Jumbla> jumbla;
    std::optional<driver::SharedPage> page;
    HWND window = nullptr;
    int start = 0;
};

// A round trip through other densities, each with a suggested rectangle elsewhere on the screen,
// once while the window is minimized: each layout is what a fresh start at that density shows,
// the window stands at the suggested rectangle, whose size the window itself gave, and the last,
// back at the first density, is the first layout to the pixel.
TEST_F(DensityChange, EachDensityIsLaidOutAsAFreshStartAndARoundTripGivesTheFirstBack) {
    struct Step {
        int density;
        bool minimized;
    };
    const Step steps[] = {{96, false}, {144, false}, {192, true}, {start, false}};
    const driver::ShownLayout first = driver::ShownLayoutOf(*jumbla);
    const RECT firstFrame = Frame();
    int shift = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "to " << step.density << " pixels per inch"
                                        << (step.minimized ? ", minimized" : ""));
        shift += 1;
        const SIZE size = ScaledSize(step.density);
        const RECT suggested{firstFrame.left + 40 * shift, firstFrame.top + 30 * shift,
                             firstFrame.left + 40 * shift + size.cx,
                             firstFrame.top + 30 * shift + size.cy};
        if (step.minimized) {
            ShowWindow(window, SW_MINIMIZE);
            jumbla->Settle();
            ASSERT_TRUE(IsIconic(window));
        }
        ChangeTo(step.density, suggested);
        if (step.minimized) {
            EXPECT_TRUE(IsIconic(window)) << "the window came back by itself";
            ShowWindow(window, SW_RESTORE);
            jumbla->Settle();
        }
        const RECT frame = Frame();
        EXPECT_TRUE(EqualRect(&frame, &suggested))
            << "stands at " << frame.left << "," << frame.top << " " << frame.right - frame.left
            << "x" << frame.bottom - frame.top << ", suggested " << suggested.left << ","
            << suggested.top << " " << size.cx << "x" << size.cy;
        driver::ShownLayout shown = driver::ShownLayoutOf(*jumbla);
        // Wine draws the frame at the window's first density still (it tells the old one for
        // the window, too): the client area it leaves is then larger or smaller by the
        // difference from the frame at the new density.
        const SIZE around = AroundClientAt(step.density);
        const SIZE aroundNow = {frame.right - frame.left - shown.client.cx,
                                frame.bottom - frame.top - shown.client.cy};
        const driver::ShownLayout asShown = shown;
        shown.client.cx += aroundNow.cx - around.cx;
        shown.client.cy += aroundNow.cy - around.cy;
        const SIZE client = driver::ExpectFreshStartLayout(jumbla->Design(), step.density, shown);
        EXPECT_EQ(size.cx, client.cx + around.cx) << "the size given is not the layout's";
        EXPECT_EQ(size.cy, client.cy + around.cy) << "the size given is not the layout's";
        if (step.density == start) {
            EXPECT_TRUE(asShown == first) << "not the first layout";
        }
    }
}

} // namespace
