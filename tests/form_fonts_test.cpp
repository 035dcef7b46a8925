// The main window made inside this process, so that its fonts can be read: they grow with the
// screen's density, and each box still holds a whole line of its text.
#include "platform/forms/Application.h"
#include "platform/forms/DpiAwareness.h"
#include "platform/forms/Gdi.h"
#include "tests/driver/ScreenScale.h"
#include "window/Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(FormFonts, GrowWithTheDensityAndFitTheirBoxes) {
    // As the program does, before any window exists.
    platform::DeclarePerMonitorDpiAware();
    platform::Application.Initialize();
    TForm1 form;
    form.Create();
    const int density = driver::ScreenDensity();

    struct Row {
        platform::TControl* control;
        bool ofCharacters; // the design gives the characters' height, not that of "0"
        int designHeight;  // at 120 pixels per inch
    };
    // The form's own font, in which "0" is 16 high by design, and the output box's Arial, whose
    // characters are 20 high.
    const Row rows[] = {{form.Label1, false, 16},
                        {form.Edit1, false, 16},
                        {form.Button1, false, 16},
                        {form.Memo1, false, 16},
                        {form.Edit2, true, 20}};
    for (const Row& row : rows) {
        const HWND control = row.control->Handle();
        const platform::WindowDc dc(control, GetDC(control));
        const platform::SelectedObject font(
            dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        ASSERT_TRUE(GetTextMetricsW(dc.Get(), &metrics));
        SIZE zero{};
        ASSERT_TRUE(GetTextExtentPoint32W(dc.Get(), L"0", 1, &zero));
        const int height = row.ofCharacters ? metrics.tmHeight - metrics.tmInternalLeading
                                            : static_cast<int>(zero.cy);
        SCOPED_TRACE(testing::Message()
                     << row.control->Name() << " at " << density << " ppi: text height " << height);

        const driver::DensityAsks asks = driver::DensityAsksOf(row.designHeight, density);
        EXPECT_NEAR(height, asks.length, asks.tolerance);
        RECT inside{};
        GetClientRect(control, &inside);
        EXPECT_GE(inside.bottom, metrics.tmHeight) << "a line of text does not fit";
    }
}

} // namespace
