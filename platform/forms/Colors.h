#pragma once

#include "platform/forms/FormDefinition.h"
#include "platform/forms/Gdi.h"

#include <windows.h>

#include <optional>
#include <vector>

namespace platform {

// The colours of a text and of the ground behind it.
struct DrawingColors {
    COLORREF Text = 0, Back = 0;
    bool operator==(const DrawingColors&) const = default;
};

// The colours a control is drawn in on a form drawn in `form`: the form's own, unless its
// definition gives it colours of its own. Under a contrast theme, a control whose design fixes a
// colour of its own takes the system's window colours instead: the design's colour may be
// unreadable on the theme's, while the theme makes its window colours readable together.
DrawingColors ColorsFor(const ControlDefinition& control, DrawingColors form, bool highContrast);

// Every colour and brush of one form, decided here: the form's from its definition, and each
// control's by ColorsFor, as the system's colours are now. Colours named after the system's
// follow the system while the form runs: the form takes them again when the system's change.
// The controls ask for theirs whenever they draw.
class FormColors {
public:
    // Raises when a brush cannot be made.
    explicit FormColors(const FormDefinition& definition);
    // Takes the colours again, as the system's are now; a failure leaves the colours as they were.
    void Retake();

    // The brush of the form's own ground.
    HBRUSH FormBrush() const noexcept { return formBrush_.Get(); }
    // A control's colours, and the brush that paints its ground.
    struct ControlPaint {
        COLORREF Text = 0, Back = 0;
        HBRUSH Brush = nullptr;
    };
    ControlPaint Of(const ControlDefinition& control) const;
    // The answer to a control's request for its colours (WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC,
    // WM_CTLCOLORBTN): sets the text's colours in `dc` and gives the brush of its ground; nullopt
    // where the system's own colours stay, in an editable box whose design gives it none.
    std::optional<LRESULT> AnswerColorRequest(UINT message, HDC dc,
                                              const ControlDefinition& control) const;

private:
    Color back_, text_;                       // the form's, as its definition gives them
    std::vector<ControlDefinition> controls_; // the controls', as their definitions give them
    // As they were taken: the form's, each control's (in the order of controls_), and the
    // brushes of the grounds that are not the form's.
    DrawingColors form_;
    UniqueBrush formBrush_;
    std::vector<ControlPaint> paints_;
    std::vector<UniqueBrush> controlBrushes_;
};

} // namespace platform
