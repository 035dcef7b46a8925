#include "platform/forms/FormScaling.h"

#include "platform/system/Exception.h"

namespace platform {

UniqueFont MakeFont(const FontDefinition& font) {
    UniqueFont made(CreateFontW(font.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str()));
    if (!made)
        RaiseLastError({L"Cannot make the font ", font.Name});
    return made;
}

void ScaleToScreen(FormDefinition& form) {
    const WindowDc screen(nullptr, GetDC(nullptr));
    if (!screen)
        RaiseLastError(L"Cannot read the screen's density");
    const int density = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    if (density != form.PixelsPerInch)
        form.Font.Height = MulDiv(form.Font.Height, density, form.PixelsPerInch);

    const UniqueFont font = MakeFont(form.Font);
    SIZE zero{};
    {
        const SelectedObject selected(screen.Get(), font.Get());
        if (GetTextExtentPoint32W(screen.Get(), L"0", 1, &zero) == FALSE)
            RaiseLastError(L"Cannot measure the form's font");
    }
    const int measured = zero.cy;
    if (measured == form.TextHeight)
        return;
    const auto scale = [&](int& value) { value = MulDiv(value, measured, form.TextHeight); };
    scale(form.ClientWidth);
    scale(form.ClientHeight);
    for (ControlDefinition& control : form.Controls) {
        scale(control.Left);
        scale(control.Top);
        scale(control.Width);
        scale(control.Height);
        if (control.Font)
            scale(control.Font->Height);
    }
}

} // namespace platform
