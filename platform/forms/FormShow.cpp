#include "platform/forms/FormShow.h"

#include "platform/forms/ScreenPlace.h"

namespace platform {

namespace {

void NameUnlabelledControls(HWND form, const std::vector<std::unique_ptr<TControl>>& controls) {
    // Screen readers name a text box from the label just before it. A box that the design gives
    // no label of its own, but an accessible name, gets a hidden label of that name; without it,
    // the box would be read with the name of some earlier label. A picture gets one too, beside
    // the name it carries as its own text: a proxy that names a picture from its text reads that,
    // and one that looks for the label before an owner-drawn control finds this one rather than
    // the caption of some earlier control. Each label is a child window of the form and goes with
    // it. A label that cannot be made or placed leaves the control as it was: it is still there
    // to be used, only not named.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const auto& control : controls) {
        const std::wstring& name = control->Definition().AccessibleName;
        if (name.empty())
            continue;
        const HWND label =
            CreateWindowExW(0, L"STATIC", name.c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0,
                            0, form, nullptr, instance, nullptr);
        if (label == nullptr)
            continue;
        const HWND before = GetWindow(control->Handle(), GW_HWNDPREV);
        SetWindowPos(label, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

} // namespace

void ShowFirstTime(HWND form, const std::vector<std::unique_ptr<TControl>>& controls,
                   FormIcons& icons, int density) {
    icons.SetFor(form, density);
    NameUnlabelledControls(form, controls);
    const bool maximizable = (GetWindowLongW(form, GWL_STYLE) & WS_MAXIMIZEBOX) != 0;
    ShowWindow(form, StartShowCommand(maximizable));
    UpdateWindow(form); // a failed first paint is repaired by the next one
}

} // namespace platform
