#include "platform/forms/FormPaint.h"

#include "platform/forms/Colors.h"
#include "platform/system/Exception.h"

#include <utility>

namespace platform {

void FormPaint::TakeColors(const std::vector<std::unique_ptr<TControl>>& controls) {
    // Everything is made first and put in place only once all of it exists, so that a failure
    // leaves the colours the form had.
    const bool contrast = HighContrastOn();
    const COLORREF back = ColorOf(back_), text = ColorOf(text_);
    UniqueBrush backBrush(CreateSolidBrush(back));
    if (!backBrush)
        RaiseLastError(L"Cannot make the form's brush");
    std::vector<UniqueBrush> brushes;
    std::vector<TControl::Look> looks;
    for (const auto& control : controls) {
        const ControlDefinition& definition = control->Definition();
        const DrawingColors colors = ColorsFor(definition, {text, back}, contrast);
        TControl::Look look{colors.Text, colors.Back, backBrush.Get(),
                            definition.BackColor.has_value() || definition.Font.has_value()};
        if (look.Back != back) {
            brushes.emplace_back(CreateSolidBrush(look.Back));
            if (!brushes.back())
                RaiseLastError(L"Cannot make a control's brush");
            look.Brush = brushes.back().Get();
        }
        looks.push_back(look);
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        controls[i]->SetLook(looks[i]);
    backBrush_ = std::move(backBrush); // the old brushes go only now, when nothing uses them
    controlBrushes_ = std::move(brushes);
}

void FormPaint::FollowSystemColors(HWND form,
                                   const std::vector<std::unique_ptr<TControl>>& controls) {
    TakeColors(controls);
    // The common controls keep colours of their own and learn of a change only from their form.
    for (const auto& control : controls) {
        SendMessageW(control->Handle(), WM_SYSCOLORCHANGE, 0, 0);
        control->ColorsChanged();
    }
    // A failed request leaves the old colours until the next paint of each part.
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void FormPaint::InsetClientArea(RECT& client) const {
    InflateRect(&client, -borderWidth_, -borderWidth_);
}

void FormPaint::EraseBackground(HWND form, HDC dc) const {
    // A failed fill is mended by the next paint.
    RECT client{};
    GetClientRect(form, &client);
    FillRect(dc, &client, backBrush_.Get());
}

void FormPaint::PaintInnerBorder(HWND form) const {
    if (borderWidth_ <= 0)
        return;
    // Painting failures are left alone: the next paint draws the border again.
    RECT window{}, client{};
    GetWindowRect(form, &window);
    GetClientRect(form, &client);
    MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    RECT band = client;
    InflateRect(&band, borderWidth_, borderWidth_);
    const WindowDc dc(form, GetWindowDC(form));
    if (dc.Get() == nullptr)
        return; // the next paint draws it
    ExcludeClipRect(dc.Get(), client.left, client.top, client.right, client.bottom);
    FillRect(dc.Get(), &band, backBrush_.Get());
}

} // namespace platform
