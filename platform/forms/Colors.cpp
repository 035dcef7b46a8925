#include "platform/forms/Colors.h"

#include "platform/system/Exception.h"

namespace platform {

namespace {

// A colour as stored, as it is now: a system colour follows the system.
COLORREF ColorOf(const Color& color) {
    return color.IsSystem ? GetSysColor(color.SystemIndex)
                          : RGB(color.Red, color.Green, color.Blue);
}

// Whether the user has a contrast theme on; where the system cannot tell, it counts as off.
bool HighContrastOn() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != FALSE &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

UniqueBrush MakeBrush(COLORREF color) {
    UniqueBrush brush(CreateSolidBrush(color));
    if (!brush)
        RaiseLastError(L"Cannot make a brush for the form's colours");
    return brush;
}

} // namespace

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

FormColors::FormColors(const FormDefinition& definition)
    : back_(definition.BackColor), text_(definition.Font.TextColor),
      controls_(definition.Controls) {
    Retake();
}

void FormColors::Retake() {
    // Everything is made first and put in place only once all of it exists, so that a failure
    // leaves the colours the form had.
    const bool contrast = HighContrastOn();
    const DrawingColors form{ColorOf(text_), ColorOf(back_)};
    UniqueBrush formBrush = MakeBrush(form.Back);
    std::vector<ControlPaint> paints;
    std::vector<UniqueBrush> brushes;
    for (const ControlDefinition& control : controls_) {
        const DrawingColors colors = ColorsFor(control, form, contrast);
        ControlPaint paint{colors.Text, colors.Back, formBrush.Get()};
        if (paint.Back != form.Back) {
            brushes.push_back(MakeBrush(paint.Back));
            paint.Brush = brushes.back().Get();
        }
        paints.push_back(paint);
    }
    form_ = form;
    paints_ = std::move(paints);
    formBrush_ = std::move(formBrush); // the old brushes go only now, when nothing uses them
    controlBrushes_ = std::move(brushes);
}

FormColors::ControlPaint FormColors::Of(const ControlDefinition& control) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].Name == control.Name)
            return paints_[i];
    return {form_.Text, form_.Back, formBrush_.Get()}; // not one of the form's: drawn as the form
}

std::optional<LRESULT> FormColors::AnswerColorRequest(UINT message, HDC dc,
                                                      const ControlDefinition& control) const {
    // An editable box keeps the system's window colours unless its design gives it colours.
    if (message == WM_CTLCOLOREDIT && !control.BackColor && !control.Font)
        return std::nullopt;
    const ControlPaint paint = Of(control);
    SetTextColor(dc, paint.Text);
    SetBkColor(dc, paint.Back);
    return reinterpret_cast<LRESULT>(paint.Brush);
}

} // namespace platform
