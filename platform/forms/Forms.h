#pragma once

// The form layer's conventions.
// - A form is a class derived from TForm. Its controls are pointer fields named as in its form
//   definition, and its handlers are member functions; Publish() lists both by name (Field,
//   Handler) together with the name of the RCDATA resource that holds the definition.
// - Create() binds them: it reads the definition, creates the window and its controls, gives each
//   control to the field of its name, binds each event the definition names (OnCreate,
//   OnCloseQuery, a control's OnClick) to the handler of that name, and only then runs OnCreate.
//   A control without a field, a field without a control, a field or handler of the wrong kind,
//   or an event naming a handler that is not published raises, and the form is not created. A
//   published handler that no event names is left unused.
// - The controls are created in the order that FormControls::Create gives, which is also the
//   order the Tab key follows; each control's window has the control ID that its name gives it
//   (ControlId), by which it can be found from outside. A control with an AccessibleName is
//   given that name for screen readers once the form is shown.
// - A control answers for itself: the form hands it the messages that the system sends the form
//   about it (its click, its colours, its drawing), and every control's window runs through the
//   control's own procedure first.
// - The form behaves as a dialog for the keyboard, and one piece keeps its focus (FormFocus):
//   the focus comes back after the window was left, the default button follows the focus, and
//   WM_NEXTDLGCTL moves it. The arrow keys move the focus on from a check box or a push button
//   in tab order, as Tab and Shift+Tab do, and keep their own meaning in the boxes.
// - Every colour and brush, the form's and each control's, is decided by the form's FormColors;
//   a control asks it for its own whenever it draws.
// - An exception thrown by a handler goes no further than the form: the application object
//   reports its message in the error box and the form carries on. Thrown from OnCloseQuery, it
//   also refuses the close, or the end of the session; what a refusal does is CloseGuard's.
// - The form stands at one density at a time, that of the monitor it is on, and every layout is
//   made from its definition at that density, never from the rectangles of another
//   (FormDensity): the one when it is made, and one whenever the system tells it of a new density.
// - The form's pieces answer the window messages through hooks named OnXxx after the message or
//   event they answer; the form layer's own messages are defined in FormMessages.h.

#include "platform/forms/CloseGuard.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FormBinding.h"
#include "platform/forms/FormControls.h"
#include "platform/forms/FormDensity.h"
#include "platform/forms/FormDefinition.h"
#include "platform/forms/FormFocus.h"
#include "platform/forms/FormIcons.h"
#include "platform/forms/FormPaint.h"
#include "platform/forms/Gdi.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// A top-level window built from a stored form definition: its controls are created from the
// definition, handed to the derived form's fields by name, and their events bound to its handlers
// by name. It behaves as a dialog for the keyboard (tab order, accelerators, default button).
// Each of its concerns has a piece of its own: its controls (FormControls, FormBinding), its
// colours (Colors) and painting (FormPaint), its place (FormPlace), its first showing
// (FormShow), its icons (FormIcons), its focus and its default button (FormFocus), its density
// and layout (FormDensity), and its close and the end of the session (CloseGuard).
class TForm : public TObject {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    HWND Handle() const noexcept { return handle_; }
    // The window's place on the screen: while minimized or maximized, its restored place.
    int Left() const;
    int Top() const;
    // Moves the window's top left corner there, in one move: a move of one edge and then the
    // other could pass through a place on another monitor, and lay the form out there for nothing.
    void SetPlace(int left, int top) const;

    // Moves the form into the user's reach, as MoveIntoReach does.
    void MoveOntoScreen() const;

    TNotifyEvent OnCreate;
    TCloseQueryEvent OnCloseQuery;

    // Reads the definition, creates the window and its controls, binds them, and runs OnCreate.
    // The window is not yet shown.
    void Create();
    // Shows the form, once, as its start asked (a shortcut may ask for minimized), but never
    // maximized unless it has a maximize button; laid out first for the density of the monitor
    // it stands on then.
    void Show();
    // What the application tells of every error box it shows: a refusal to close waits for them.
    ErrorBoxListener& ErrorBoxes() noexcept { return close_; }

protected:
    // What a derived form publishes for its definition to fill and bind.
    struct Published {
        std::wstring DefinitionResource;
        std::vector<FieldBinding> Fields;
        std::vector<HandlerBinding> Handlers;
    };
    virtual Published Publish() = 0;

    template <typename Control> static FieldBinding Field(const wchar_t* name, Control*& field) {
        return {name, [&field](TControl& control) {
                    field = dynamic_cast<Control*>(&control);
                    return field != nullptr;
                }};
    }
    template <typename Form>
    static HandlerBinding Handler(const wchar_t* name, Form* form, void (Form::*method)(TObject*)) {
        return {name, [form, method](TObject* sender) { (form->*method)(sender); }, {}};
    }
    template <typename Form>
    static HandlerBinding Handler(const wchar_t* name, Form* form,
                                  void (Form::*method)(TObject*, bool&)) {
        return {name, {}, [form, method](TObject* sender, bool& canClose) {
                    (form->*method)(sender, canClose);
                }};
    }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;

    void CreateWindowFrom(const FormDefinition& definition, SIZE frame);
    void BindHandlers(const Published& published, const FormDefinition& definition);
    LRESULT CalculateClientArea(WPARAM wParam, LPARAM lParam);
    LRESULT PaintFrame(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Reflect(UINT message, WPARAM wParam, LPARAM lParam);
    void Destroyed() const;

    HWND handle_ = nullptr;
    FormControls controls_;
    std::optional<FormPaint> paint_;
    FormDensity density_;
    FormIcons icons_; // outlives the window, which the destructor's body destroys
    FormFocus focus_;
    CloseGuard close_;
};

} // namespace platform
