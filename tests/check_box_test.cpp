// The main window made inside this process, so that its controls' fonts can be read: every check
// box holds its whole caption at this screen's density, and none reaches a neighbour.
#include "platform/forms/Application.h"
#include "platform/forms/DpiAwareness.h"
#include "platform/forms/FormDefinition.h"
#include "platform/forms/Gdi.h"
#include "platform/system/Resource.h"
#include "tests/driver/ScreenScale.h"
#include "window/Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A caption measured in the check box's own font, in the box's own device context.
struct Caption {
    int textWidth = 0;    // as drawn, the accelerator mark not shown
    int zeroWidth = 0;    // of the character "0"
    int averageWidth = 0; // of the font's characters
};

Caption Measure(HWND box) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    const platform::WindowDc dc(box, GetDC(box));
    const platform::SelectedObject font(
        dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
    RECT drawn{};
    DrawTextW(dc.Get(), text.c_str(), -1, &drawn, DT_CALCRECT | DT_SINGLELINE);
    INT zero = 0;
    GetCharWidth32W(dc.Get(), L'0', L'0', &zero);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    return {static_cast<int>(drawn.right - drawn.left), zero,
            static_cast<int>(metrics.tmAveCharWidth)};
}

RECT PlaceInForm(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

TEST(CheckBoxes, HoldTheirCaptionsWithoutReachingANeighbour) {
    // As the program does, before any window exists.
    platform::DeclarePerMonitorDpiAware();
    platform::Application.Initialize();
    TForm1 form;
    form.Create();

    const driver::Scale scale = driver::ScreenScale();
    const auto density = static_cast<int>(GetDpiForWindow(form.Handle()));
    const platform::FormDefinition design =
        platform::ParseFormDefinition(platform::ProgramTextResource(L"TFORM1"));
    // Every control of the design is a neighbour; the hidden labels that name boxes for screen
    // readers take no room.
    std::vector<HWND> others;
    for (HWND child = GetWindow(form.Handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0)
            others.push_back(child);
    ASSERT_EQ(others.size(), design.Controls.size());

    for (const platform::ControlDefinition& c : design.Controls) {
        if (c.Kind != platform::ControlKind::CheckBox)
            continue;
        const HWND box = GetDlgItem(form.Handle(), platform::ControlId(design, c.Name));
        ASSERT_NE(box, nullptr);
        const Caption caption = Measure(box);
        const RECT place = PlaceInForm(box);
        const int width = place.right - place.left;
        SCOPED_TRACE(testing::Message()
                     << testing::PrintToString(c.Name) << " at " << density << " ppi: width "
                     << width << ", caption " << caption.textWidth);
        ASSERT_GT(caption.textWidth, 0);

        // A classic check box draws its mark (13 pixels at 96 ppi), half a "0" of space, then
        // the caption, with a one-pixel focus frame around it: the least it needs.
        const int least =
            MulDiv(12, density, 96) + 1 + caption.zeroWidth / 2 + caption.textWidth + 1;
        EXPECT_GE(width, least) << "the caption is cut off";
        const RECT designed = scale.Place(c.Left, c.Top, c.Width, c.Height);
        const int designedWidth = designed.right - designed.left;
        if (width != designedWidth) {
            // Widened, then only to fit: at most one average character more than the least.
            EXPECT_GT(width, designedWidth);
            EXPECT_LE(width, least + caption.averageWidth);
        }
        for (const HWND other : others) {
            RECT overlap{};
            const RECT otherPlace = PlaceInForm(other);
            EXPECT_TRUE(other == box || !IntersectRect(&overlap, &place, &otherPlace))
                << "overlaps control " << GetDlgCtrlID(other);
        }
    }
}

} // namespace
