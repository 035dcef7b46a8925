#include "platform/forms/FormScaling.h"

#include "platform/forms/DensityMetrics.h"
#include "platform/system/Exception.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>

namespace platform {

namespace {

// The width a check box needs to show its whole caption in a font: the system's check mark, a
// gap of one average character (the space before the text and the focus frame around it) and
// the caption as drawn, its accelerator mark not shown.
int CheckBoxWidthFor(HDC dc, HFONT font, const std::wstring& caption, int density) {
    const SelectedObject selected(dc, font);
    RECT text{};
    TEXTMETRICW metrics{};
    if (DrawTextW(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE) == 0 ||
        GetTextMetricsW(dc, &metrics) == FALSE)
        RaiseLastError(L"Cannot measure a check box's caption");
    return SystemMetricAt(SM_CXMENUCHECK, density) + metrics.tmAveCharWidth +
           (text.right - text.left);
}

// The widest a box may grow: up to the nearest control to its right on the same rows.
int WidestBefore(const FormDefinition& form, const ControlDefinition& box) {
    int nearest = INT_MAX;
    for (const ControlDefinition& other : form.Controls) {
        const bool sameRows =
            other.Top < box.Top + box.Height && box.Top < other.Top + other.Height;
        if (&other != &box && sameRows && other.Left >= box.Left + box.Width)
            nearest = std::min(nearest, other.Left - box.Left);
    }
    return nearest;
}

// A scaled check box may be too narrow for its caption, because text does not scale in step
// with the density: such a box is widened to fit, but never onto its neighbour on the right.
// Where even that room is too narrow (a scalable twin is wider than the raster face designed
// with), the box's own font is made a pixel smaller at a time, to no less than four fifths of
// its height, so that the caption stays whole.
void FitCheckBoxesToCaptions(FormDefinition& form, HDC dc, const FontDefinition& formFont,
                             HFONT madeFormFont, int density) {
    for (ControlDefinition& box : form.Controls) {
        if (box.Kind != ControlKind::CheckBox || box.Text.empty())
            continue;
        FontDefinition font = box.Font.value_or(formFont);
        const int room = WidestBefore(form, box);
        const UniqueFont ownFont = box.Font ? MakeFont(*box.Font) : UniqueFont();
        int needed =
            CheckBoxWidthFor(dc, box.Font ? ownFont.Get() : madeFormFont, box.Text, density);
        if (needed > room) {
            const int smallest = std::abs(font.Height) * 4 / 5;
            while (needed > room && std::abs(font.Height) > smallest) {
                font.Height += font.Height < 0 ? 1 : -1;
                needed = CheckBoxWidthFor(dc, MakeFont(font).Get(), box.Text, density);
            }
            box.Font = font;
        }
        if (box.Width < needed)
            box.Width = std::min(needed, room);
    }
}

// Raster faces and the scalable faces drawn to the same design, for the sizes the raster face
// lacks.
struct ScalableTwin {
    const wchar_t* raster;
    const wchar_t* scalable;
};
constexpr ScalableTwin ScalableTwins[] = {{L"MS Sans Serif", L"Microsoft Sans Serif"}};

// The scalable twin of a raster face, or nullptr for any other face.
const wchar_t* ScalableTwinOf(const std::wstring& face) {
    const ScalableTwin* const twin =
        std::find_if(std::begin(ScalableTwins), std::end(ScalableTwins), [&](const auto& t) {
            return CompareStringOrdinal(t.raster, -1, face.c_str(), -1, TRUE) == CSTR_EQUAL;
        });
    return twin == std::end(ScalableTwins) ? nullptr : twin->scalable;
}

// Makes the font the definition describes. A raster face comes in a few sizes only, and the
// system gives the nearest one for any height asked: far from it (above a tenth off), text would
// not grow with the density, so the definition then names the face's scalable twin instead, and
// the font made is the twin's. Any other font is made as it is.
UniqueFont MakeFontOfItsSize(HDC dc, FontDefinition& font) {
    UniqueFont made = MakeFont(font);
    const wchar_t* const twin = ScalableTwinOf(font.Name);
    if (twin == nullptr)
        return made;
    TEXTMETRICW metrics{};
    {
        const SelectedObject selected(dc, made.Get());
        if (GetTextMetricsW(dc, &metrics) == FALSE)
            RaiseLastError({L"Cannot measure the font ", font.Name});
    }
    if ((metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) != 0)
        return made;
    // A negative height asks for the characters' height, a positive one for the cell's.
    const int asked = std::abs(font.Height);
    const int got =
        font.Height < 0 ? metrics.tmHeight - metrics.tmInternalLeading : metrics.tmHeight;
    if (std::abs(got - asked) * 10 <= asked)
        return made;
    font.Name = twin;
    return MakeFont(font);
}

} // namespace

// A control's edges are scaled, not its size: its width is what lies between its scaled left
// and right edges, so that two controls that touch in the design still touch, and two apart
// never overlap, however each edge rounds.
void ScaleBy(FormDefinition& form, int measured) {
    const auto scaled = [&](int value) { return MulDiv(value, measured, form.TextHeight); };
    form.ClientWidth = scaled(form.ClientWidth);
    form.ClientHeight = scaled(form.ClientHeight);
    for (ControlDefinition& control : form.Controls) {
        const int right = scaled(control.Left + control.Width);
        const int bottom = scaled(control.Top + control.Height);
        control.Left = scaled(control.Left);
        control.Top = scaled(control.Top);
        control.Width = right - control.Left;
        control.Height = bottom - control.Top;
        if (control.Font)
            control.Font->Height = scaled(control.Font->Height);
    }
}

UniqueFont MakeFont(const FontDefinition& font) {
    UniqueFont made(CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str()));
    if (!made)
        RaiseLastError({L"Cannot make the font ", font.Name});
    return made;
}

void ScaleToDensity(FormDefinition& form, int density) {
    // Fonts are asked for in pixels, so the screen's own density does not change what they
    // measure: any density is measured on it.
    const WindowDc screen(nullptr, GetDC(nullptr));
    if (!screen)
        RaiseLastError(L"Cannot measure the form's font");
    if (density != form.PixelsPerInch)
        form.Font.Height = MulDiv(form.Font.Height, density, form.PixelsPerInch);

    const UniqueFont font = MakeFontOfItsSize(screen.Get(), form.Font);
    SIZE zero{};
    {
        const SelectedObject selected(screen.Get(), font.Get());
        if (GetTextExtentPoint32W(screen.Get(), L"0", 1, &zero) == FALSE)
            RaiseLastError(L"Cannot measure the form's font");
    }
    const int measured = zero.cy;
    if (measured != form.TextHeight)
        ScaleBy(form, measured);
    // A control's own font is made here only to see whether its face has the size; the form
    // makes it again for the control.
    for (ControlDefinition& control : form.Controls) {
        if (control.Font && ScalableTwinOf(control.Font->Name) != nullptr)
            MakeFontOfItsSize(screen.Get(), *control.Font);
    }
    FitCheckBoxesToCaptions(form, screen.Get(), form.Font, font.Get(), density);
}

} // namespace platform
