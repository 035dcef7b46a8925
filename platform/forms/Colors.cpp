#include "platform/forms/Colors.h"

namespace platform {

COLORREF ColorOf(const Color& color) {
    return color.IsSystem ? GetSysColor(color.SystemIndex)
                          : RGB(color.Red, color.Green, color.Blue);
}

bool HighContrastOn() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != FALSE &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

DrawingColors ColorsFor(const ControlDefinition& control, DrawingColors form, bool highContrast) {
    const bool fixed = (control.BackColor && !control.BackColor->IsSystem) ||
                       (control.Font && !control.Font->TextColor.IsSystem);
    if (highContrast && fixed)
        return {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)};
    DrawingColors colors = form;
    if (control.Font)
        colors.Text = ColorOf(control.Font->TextColor);
    if (control.BackColor)
        colors.Back = ColorOf(*control.BackColor);
    return colors;
}

} // namespace platform
