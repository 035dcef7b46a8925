#include "platform/forms/FormControls.h"

#include "platform/forms/FormScaling.h"
#include "platform/system/Exception.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

namespace platform {

namespace {

std::unique_ptr<TControl> MakeControl(const ControlDefinition& definition) {
    switch (definition.Kind) {
    case ControlKind::CheckBox:
        return std::make_unique<TCheckBox>(definition);
    case ControlKind::Edit:
        return std::make_unique<TEdit>(definition);
    case ControlKind::UpDown:
        return std::make_unique<TUpDown>(definition);
    case ControlKind::Button:
        return std::make_unique<TButton>(definition);
    case ControlKind::Memo:
        return std::make_unique<TMemo>(definition);
    case ControlKind::Label:
        return std::make_unique<TLabel>(definition);
    case ControlKind::Image:
        return std::make_unique<TImage>(definition);
    }
    throw Exception(L"Unknown kind of control " + definition.Name);
}

// The controls in the order they are created, as Create says. Creation order is the z-order, and
// the system's accessibility proxy names a text box from the label just before it; a label takes
// no focus, so the tab order stays as it was.
std::vector<const ControlDefinition*> CreationOrder(const FormDefinition& definition) {
    std::vector<const ControlDefinition*> order;
    for (const ControlDefinition& control : definition.Controls)
        order.push_back(&control);
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        const auto rank = [](const ControlDefinition* c) {
            return c->TabOrder < 0 ? INT_MAX : c->TabOrder;
        };
        return rank(a) < rank(b);
    });
    const auto named = [&](const std::wstring& name) {
        return std::find_if(order.begin(), order.end(),
                            [&](const ControlDefinition* c) { return c->Name == name; });
    };
    for (const ControlDefinition& control : definition.Controls) {
        if (control.FocusControl.empty())
            continue;
        order.erase(named(control.Name));
        const auto target = named(control.FocusControl);
        if (target == order.end())
            throw Exception(L"The form has no control " + control.FocusControl + L" for " +
                            control.Name + L" to name");
        order.insert(target, &control);
    }
    return order;
}

// The window that a message to the form is about, for the messages that the system sends a
// control's parent.
HWND ControlOfMessage(UINT message, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM:
        return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    default:
        return nullptr;
    }
}

} // namespace

void FormControls::Create(HWND form, const FormDefinition& definition, HFONT formFont,
                          const FormColors& colors) {
    for (const ControlDefinition* controlDefinition : CreationOrder(definition)) {
        // The form keeps the object before its window exists: whatever of its set-up fails, the
        // object lives as long as the window that may already point at it.
        controls_.push_back(MakeControl(*controlDefinition));
        TControl& control = *controls_.back();
        HFONT font = formFont;
        if (controlDefinition->Font) {
            fonts_.push_back(MakeFont(*controlDefinition->Font));
            font = fonts_.back().Get();
        }
        const int id = ControlId(definition, controlDefinition->Name);
        control.Create(form, id, font, colors);
        if (controlDefinition->Default)
            defaultButtonId_ = id;
        if (firstInTabOrder_ == nullptr && controlDefinition->TabStop)
            firstInTabOrder_ = control.Handle();
    }
    const auto find = [this](const std::wstring& name) -> const TControl* {
        const auto found = std::find_if(controls_.begin(), controls_.end(),
                                        [&](const auto& c) { return c->Name() == name; });
        return found == controls_.end() ? nullptr : found->get();
    };
    for (const auto& control : controls_)
        control->Connect(find);
    for (const auto& control : controls_)
        control->TakeOver();
}

void FormControls::LayOut(const FormDefinition& scaled, HFONT formFont) {
    // Everything that may fail is made before any control changes.
    std::vector<UniqueFont> fonts;
    std::vector<std::pair<const ControlDefinition*, HFONT>> layouts;
    for (const auto& control : controls_) {
        const auto found =
            std::find_if(scaled.Controls.begin(), scaled.Controls.end(),
                         [&](const ControlDefinition& c) { return c.Name == control->Name(); });
        if (found == scaled.Controls.end())
            throw Exception(L"The form's definition has no control " + control->Name());
        HFONT font = formFont;
        if (found->Font) {
            fonts.push_back(MakeFont(*found->Font));
            font = fonts.back().Get();
        }
        layouts.emplace_back(&*found, font);
    }
    // Each control takes its new font before its move; should a move fail half-way, every
    // control gets its old definition and font back before the new fonts go with the error.
    std::vector<std::pair<ControlDefinition, HFONT>> before;
    before.reserve(controls_.size());
    for (const auto& control : controls_)
        before.emplace_back(control->Definition(), reinterpret_cast<HFONT>(SendMessageW(
                                                       control->Handle(), WM_GETFONT, 0, 0)));
    try {
        HDWP moves = BeginDeferWindowPos(static_cast<int>(controls_.size()));
        if (moves == nullptr)
            RaiseLastError(L"Cannot lay out the form's controls");
        for (std::size_t i = 0; i < controls_.size(); ++i)
            moves = controls_[i]->LayOut(*layouts[i].first, layouts[i].second, moves);
        if (EndDeferWindowPos(moves) == FALSE)
            RaiseLastError(L"Cannot lay out the form's controls");
    } catch (...) {
        for (std::size_t i = 0; i < controls_.size(); ++i)
            controls_[i]->TakeBack(before[i].first, before[i].second);
        throw;
    }
    for (const auto& control : controls_)
        control->LaidOut();
    fonts_.swap(fonts); // the old fonts go here, held by no control any more
}

TControl* FormControls::Find(HWND window) const {
    if (window == nullptr)
        return nullptr;
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [window](const auto& c) { return c->Handle() == window; });
    return found == controls_.end() ? nullptr : found->get();
}

TControl* FormControls::FindById(int id) const {
    const auto found = std::find_if(controls_.begin(), controls_.end(), [id](const auto& c) {
        return GetDlgCtrlID(c->Handle()) == id;
    });
    return found == controls_.end() ? nullptr : found->get();
}

std::optional<LRESULT> FormControls::Reflect(UINT message, WPARAM wParam, LPARAM lParam) const {
    // A command from a menu, an accelerator, or another program that clicks a button by its ID
    // carries no window: it names its control by the ID alone.
    TControl* const control = message == WM_COMMAND && lParam == 0
                                  ? FindById(LOWORD(wParam))
                                  : Find(ControlOfMessage(message, lParam));
    if (control == nullptr)
        return std::nullopt;
    return control->OnReflected(message, wParam, lParam);
}

} // namespace platform
