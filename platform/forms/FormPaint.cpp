#include "platform/forms/FormPaint.h"

namespace platform {

void FormPaint::OnSysColorChange(HWND form,
                                 const std::vector<std::unique_ptr<TControl>>& controls) {
    colors_.Retake();
    // The common controls keep colours of their own and learn of a change only from their form.
    for (const auto& control : controls) {
        SendMessageW(control->Handle(), WM_SYSCOLORCHANGE, 0, 0);
        control->OnColorsChanged();
    }
    // A failed request leaves the old colours until the next paint of each part.
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void FormPaint::OnNcCalcSize(RECT& client) const {
    InflateRect(&client, -borderWidth_, -borderWidth_);
}

void FormPaint::OnEraseBackground(HWND form, HDC dc) const {
    // A failed fill is mended by the next paint.
    RECT client{};
    GetClientRect(form, &client);
    FillRect(dc, &client, colors_.FormBrush());
}

void FormPaint::OnNcPaint(HWND form) const {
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
    FillRect(dc.Get(), &band, colors_.FormBrush());
}

} // namespace platform
