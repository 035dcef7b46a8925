// The main window made inside this process, so that its fonts can be followed through changes of
// density: each layout's fonts are in use while it stands, and released once the next one holds
// its own, over twenty round trips.
#include "platform/forms/Application.h"
#include "platform/forms/DpiAwareness.h"
#include "tests/driver/InPlaceDensityChange.h"
#include "tests/driver/ScreenScale.h"
#include "window/Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The fonts the form's controls hold now.
std::vector<HGDIOBJ> FontsHeld(HWND form) {
    std::vector<HGDIOBJ> fonts;
    for (HWND child = GetWindow(form, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(child, WM_GETFONT, 0, 0));
        if (font != nullptr && std::find(fonts.begin(), fonts.end(), font) == fonts.end())
            fonts.push_back(font);
    }
    return fonts;
}

TEST(DensityChangeFonts, EachLayoutsFontsAreReleasedOnceTheNextHoldsItsOwn) {
    platform::DeclarePerMonitorDpiAware();
    platform::Application.Initialize();
    TForm1 form;
    form.Create();
    const HWND window = form.Handle();
    const int start = driver::ScreenDensity();

    const DWORD objectsBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    std::vector<HGDIOBJ> previous = FontsHeld(window);
    const std::size_t atStart = previous.size();
    ASSERT_GE(atStart, 2u) << "the form's font and the output box's own";
    for (int trip = 0; trip < 20; ++trip) {
        for (const int density : {192, start}) {
            SCOPED_TRACE(testing::Message() << "trip " << trip << " to " << density);
            driver::ChangeDensityInPlace(window, density);
            const std::vector<HGDIOBJ> held = FontsHeld(window);
            for (const HGDIOBJ font : held)
                EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT)) << "held, not alive";
            for (const HGDIOBJ font : previous) {
                if (std::find(held.begin(), held.end(), font) == held.end()) {
                    EXPECT_EQ(GetObjectType(font), 0u) << "an old layout's font is left";
                }
            }
            previous = held;
        }
    }
    EXPECT_EQ(previous.size(), atStart);
    // Windows counts a process's GDI objects; Wine counts none (0), and there the fonts' own
    // ends above are what shows that nothing is left.
    if (objectsBefore != 0) {
        EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objectsBefore);
    }
}

} // namespace
