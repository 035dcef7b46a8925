#include "platform/forms/FormDensity.h"

#include "platform/forms/DensityMetrics.h"
#include "platform/forms/FormPlace.h"
#include "platform/forms/FormScaling.h"
#include "platform/system/Exception.h"

#include <algorithm>
#include <utility>

namespace platform {

FormWindowStyle WindowStyleOf(const FormDefinition& definition) {
    DWORD style = WS_CAPTION | WS_CLIPCHILDREN;
    if (definition.SystemMenu)
        style |= WS_SYSMENU;
    if (definition.Minimize)
        style |= WS_MINIMIZEBOX;
    if (definition.Maximize)
        style |= WS_MAXIMIZEBOX;
    if (definition.Sizeable)
        style |= WS_THICKFRAME;
    return {style, WS_EX_WINDOWEDGE};
}

FormLayout LayoutAt(const FormDefinition& design, int density) {
    FormLayout layout{design, {}};
    FormDefinition& scaled = layout.Scaled;
    ScaleToDensity(scaled, density);
    int clientWidth = scaled.ClientWidth, clientHeight = scaled.ClientHeight;
    if (scaled.AutoSize) {
        clientWidth = clientHeight = 0;
        for (const ControlDefinition& control : scaled.Controls) {
            clientWidth = std::max(clientWidth, control.Left + control.Width);
            clientHeight = std::max(clientHeight, control.Top + control.Height);
        }
    }
    const int border = scaled.BorderWidth;
    const FormWindowStyle style = WindowStyleOf(scaled);
    const RECT frame = FrameAround({0, 0, clientWidth + 2 * border, clientHeight + 2 * border},
                                   style.Style, style.ExStyle, density);
    layout.Frame = {frame.right - frame.left, frame.bottom - frame.top};
    return layout;
}

const FormLayout& FormDensity::Start(FormDefinition design) {
    design_ = std::move(design);
    density_ = SystemDensity();
    layout_ = LayoutAt(design_, density_);
    font_ = MakeFont(layout_.Scaled.Font);
    return layout_;
}

const FormDefinition& FormDensity::Attach(HWND form) {
    form_ = form;
    if (const int density = DensityOf(form_); density != density_) {
        layout_ = LayoutAt(design_, density);
        font_ = MakeFont(layout_.Scaled.Font);
        density_ = density;
        if (SetWindowPos(form_, nullptr, 0, 0, layout_.Frame.cx, layout_.Frame.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) == FALSE)
            RaiseLastError(L"Cannot size the form");
    }
    return layout_.Scaled;
}

void FormDensity::OnShow(FormControls& controls) {
    if (const int density = DensityOf(form_); density != density_)
        LayOut(controls, density, nullptr);
}

void FormDensity::OnDpiChanged(FormControls& controls, WPARAM wParam, LPARAM lParam) {
    // The new density comes with the message: a system may still give the old one for the window
    // until the message has been answered.
    LayOut(controls, LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
}

LRESULT FormDensity::OnGetDpiScaledSize(WPARAM wParam, LPARAM lParam) {
    const int density = LOWORD(wParam);
    if (density == density_) {
        *reinterpret_cast<SIZE*>(lParam) = layout_.Frame;
    } else {
        // Asked again for the same density (the system may ask more than once before it
        // changes), the layout made for the first answer stands.
        if (!asked_ || asked_->first != density)
            asked_.emplace(density, LayoutAt(design_, density));
        *reinterpret_cast<SIZE*>(lParam) = asked_->second.Frame;
    }
    return TRUE;
}

void FormDensity::LayOut(FormControls& controls, int density, const RECT* suggested) {
    FormLayout layout =
        asked_ && asked_->first == density ? std::move(asked_->second) : LayoutAt(design_, density);
    asked_.reset();
    UniqueFont font = MakeFont(layout.Scaled.Font);
    // A failure here leaves every control with its old font, which font_ still holds.
    controls.LayOut(layout.Scaled, font.Get());
    std::swap(font_, font); // the old form font goes at the end, held by no control any more
    layout_ = std::move(layout);
    density_ = density;

    // The window cannot be resized: whatever size the suggestion has (the system sizes it by the
    // ratio of the densities when it did not ask the window first, or the answer failed), the
    // window takes its own layout's size, at the suggestion's top left corner. Without a
    // suggestion it keeps its top left corner.
    const bool minimized = IsIconic(form_) != FALSE;
    const RECT restored = RestoredFrame(form_);
    POINT place{restored.left, restored.top};
    if (suggested != nullptr && !minimized)
        place = {suggested->left, suggested->top};
    const RECT frame{place.x, place.y, place.x + layout_.Frame.cx, place.y + layout_.Frame.cy};
    if (minimized) {
        // A minimized window stands at the parking place, which is all the system's suggestion
        // can be about: it is restored where it was, at the new layout's size, and stays
        // minimized and inactive meanwhile.
        SetRestoredFrame(form_, frame);
    } else if (SetWindowPos(form_, nullptr, frame.left, frame.top, frame.right - frame.left,
                            frame.bottom - frame.top,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_DEFERERASE) ==
               FALSE) {
        RaiseLastError(L"Cannot move the form");
    }
    // The one drawing of the new layout: the frame, the face and every control, erased here and
    // not as the window changed size (SWP_DEFERERASE above), which would draw them all twice. A
    // failure leaves it to the next paint.
    RedrawWindow(form_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

} // namespace platform
