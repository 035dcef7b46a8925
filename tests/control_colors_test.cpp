// Which colours a control is drawn in, with the contrast theme off and on. The system cannot turn
// a contrast theme on everywhere the tests run, so the theme's state is given to the rule.
#include "platform/forms/Colors.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::Color;
using platform::ColorsFor;
using platform::ControlDefinition;
using platform::DrawingColors;
using platform::FontDefinition;

Color System(int index) {
    return {true, index, 0, 0, 0};
}
Color Fixed(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return {false, 0, red, green, blue};
}

ControlDefinition Control(std::optional<Color> back, std::optional<Color> text) {
    ControlDefinition control;
    control.BackColor = back;
    if (text)
        control.Font = FontDefinition{L"Arial", -20, *text};
    return control;
}

struct ColorCase {
    const char* name;
    ControlDefinition control;
    DrawingColors off, on; // with the theme off, and on
};

TEST(ControlColors, FixedColorsGiveWayToTheContrastTheme) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE), windowText = GetSysColor(COLOR_WINDOWTEXT);
    const DrawingColors form{windowText, face};
    const DrawingColors window{windowText, GetSysColor(COLOR_WINDOW)};
    const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const ColorCase cases[] = {
        {"the form's colours", Control(std::nullopt, std::nullopt), form, form},
        {"green ground, system text",
         Control(Fixed(0, 128, 0), System(COLOR_HIGHLIGHTTEXT)),
         {highlightText, RGB(0, 128, 0)},
         window},
        {"system ground",
         Control(System(COLOR_INFOBK), std::nullopt),
         {windowText, GetSysColor(COLOR_INFOBK)},
         {windowText, GetSysColor(COLOR_INFOBK)}},
        {"fixed text on the form's ground",
         Control(std::nullopt, Fixed(200, 0, 0)),
         {RGB(200, 0, 0), face},
         window},
        {"system text and ground",
         Control(System(COLOR_WINDOW), System(COLOR_HIGHLIGHTTEXT)),
         {highlightText, GetSysColor(COLOR_WINDOW)},
         {highlightText, GetSysColor(COLOR_WINDOW)}},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawingColors off = ColorsFor(c.control, form, false);
        const DrawingColors on = ColorsFor(c.control, form, true);
        EXPECT_EQ(off.Text, c.off.Text);
        EXPECT_EQ(off.Back, c.off.Back);
        EXPECT_EQ(on.Text, c.on.Text);
        EXPECT_EQ(on.Back, c.on.Back);
    }
}

} // namespace
