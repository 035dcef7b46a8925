#pragma once

#include "platform/forms/Controls.h"
#include "platform/forms/FormDefinition.h"
#include "platform/forms/Gdi.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

// The controls of one form: made from its definition, tied together, and found again by their
// windows to answer what the system tells the form about them.
class FormControls {
public:
    // Creates every control of the definition on the form's window, each with its own font or
    // the form's, and the colours that `colors` gives it. Creation order is the tab order,
    // controls that take no focus last, except that a label that names a control comes just
    // before it, where screen readers look for the name. Each control's window has the control ID
    // that ControlId gives it.
    void Create(HWND form, const FormDefinition& definition, HFONT formFont,
                const FormColors& colors);

    // Lays every control out again from the definition at a new density: each takes its place,
    // size and font (its own, made here, or the form's), all moved in one batch, drawn by none
    // of them; the fonts of the old layout are released once no control holds them.
    void LayOut(const FormDefinition& scaled, HFONT formFont);

    const std::vector<std::unique_ptr<TControl>>& All() const noexcept { return controls_; }
    // The control that has the focus first: the first one in tab order; nullptr when none.
    HWND FirstInTabOrder() const noexcept { return firstInTabOrder_; }
    // The control ID of the form's default button; 0 when it has none.
    int DefaultButtonId() const noexcept { return defaultButtonId_; }

    // Hands a message that the system sent the form about one of its controls to that control:
    // a command, a drawing request, a request for colours. A command that carries no window is
    // about the control with its ID. nullopt when it is about none of them or the control leaves
    // it to the form.
    std::optional<LRESULT> Reflect(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    // The control whose window this is, or that has this control ID; nullptr when none has.
    TControl* Find(HWND window) const;
    TControl* FindById(int id) const;

    std::vector<std::unique_ptr<TControl>> controls_;
    std::vector<UniqueFont> fonts_;
    HWND firstInTabOrder_ = nullptr;
    int defaultButtonId_ = 0;
};

} // namespace platform
