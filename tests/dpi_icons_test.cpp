// The main window made and shown inside this process, where its icons can be read (another
// process cannot read them under Wine): its small and big icons are made at the size the system
// gives them at the window's density, again at each change of density, and each icon replaced,
// and the last ones with the window, are destroyed.
#include "platform/forms/Application.h"
#include "platform/forms/DpiAwareness.h"
#include "platform/system/Module.h"
#include "tests/driver/InPlaceDensityChange.h"
#include "tests/driver/ScreenScale.h"
#include "window/Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The size of an icon's image; nullopt once the icon is destroyed.
std::optional<SIZE> IconSize(HICON icon) {
    ICONINFO info{};
    if (GetIconInfo(icon, &info) == FALSE)
        return std::nullopt;
    BITMAP mask{};
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr)
        DeleteObject(info.hbmColor);
    // Without a colour image the mask holds the AND and the XOR masks one above the other.
    return SIZE{mask.bmWidth, info.hbmColor != nullptr ? mask.bmHeight : mask.bmHeight / 2};
}

struct Icons {
    HICON small, big;
};

Icons IconsOf(HWND window) {
    return {reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)),
            reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0))};
}

// The sizes the system gives a small and a big icon at a density.
void ExpectSizesAt(const Icons& icons, int density) {
    using MetricForDpi = int WINAPI(int, UINT);
    const auto metric = platform::FindProcedure<MetricForDpi>(GetModuleHandleW(L"user32.dll"),
                                                              "GetSystemMetricsForDpi");
    ASSERT_NE(metric, nullptr);
    const auto at = [&](int index) { return metric(index, static_cast<UINT>(density)); };
    const std::optional<SIZE> small = IconSize(icons.small), big = IconSize(icons.big);
    ASSERT_TRUE(small.has_value()) << "no live small icon";
    ASSERT_TRUE(big.has_value()) << "no live big icon";
    EXPECT_EQ(small->cx, at(SM_CXSMICON));
    EXPECT_EQ(small->cy, at(SM_CYSMICON));
    EXPECT_EQ(big->cx, at(SM_CXICON));
    EXPECT_EQ(big->cy, at(SM_CYICON));
}

TEST(FormIcons, FollowTheDensityAndEachReplacedOneIsDestroyed) {
    platform::DeclarePerMonitorDpiAware();
    platform::Application.Initialize();
    const int start = driver::ScreenDensity();
    Icons last{};
    {
        TForm1 form;
        form.Create();
        form.Show();
        const HWND window = form.Handle();
        last = IconsOf(window);
        {
            SCOPED_TRACE("shown");
            ExpectSizesAt(last, start);
        }
        for (const int density : {192, 96, start}) {
            SCOPED_TRACE(testing::Message() << "changed to " << density);
            driver::ChangeDensityInPlace(window, density);
            const Icons now = IconsOf(window);
            ExpectSizesAt(now, density);
            EXPECT_FALSE(IconSize(last.small).has_value()) << "the small icon replaced is left";
            EXPECT_FALSE(IconSize(last.big).has_value()) << "the big icon replaced is left";
            last = now;
        }
    }
    EXPECT_FALSE(IconSize(last.small).has_value()) << "the small icon outlives the window";
    EXPECT_FALSE(IconSize(last.big).has_value()) << "the big icon outlives the window";
}

} // namespace
