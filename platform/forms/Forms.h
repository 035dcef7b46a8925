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
// - Controls are created in tab order (TabOrder ascending, those that take no focus last); that
//   order is also the order the Tab key follows. A label with a FocusControl is created just
//   before that control instead, where screen readers look for the control's name; it takes no
//   focus, so the Tab key passes it by. A box with an AccessibleName gets a hidden label of that
//   name just before it once the form is shown. Each control's window has the control ID that
//   its place in the definition gives it (ControlId), by which it can be found from outside.
// - A control answers for itself: the form hands it the messages that the system sends the form
//   about it (its click, its colours, its drawing), and every control's window runs through the
//   control's own procedure first.
// - The form behaves as a dialog for the keyboard: the focus comes back after the window was
//   left, and the default button follows the focus.
// - Colours named after the system's follow the system while the form runs. Under a contrast
//   theme, a control with a fixed colour of its own takes the system's window colours instead.
// - An exception thrown by a handler goes no further than the form: the application object
//   reports its message in the error box and the form carries on. Thrown from OnCloseQuery, it
//   also refuses the close, and a log-off or shut-down that asked through WM_QUERYENDSESSION:
//   that one is answered at once, the system is given the message as the reason, and the box
//   comes after the answer; the reason goes once no refusal is pending. While an error box is
//   up, a request to close shows no second one.

#include "platform/forms/CloseGuard.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DefaultButton.h"
#include "platform/forms/FocusKeeper.h"
#include "platform/forms/FormBinding.h"
#include "platform/forms/FormControls.h"
#include "platform/forms/FormDefinition.h"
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
// colours and painting (FormPaint), its place (FormPlace), its first showing (FormShow), its
// focus (FocusKeeper), its default button (DefaultButton), and its close (CloseGuard).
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
    void SetLeft(int left) const;
    void SetTop(int top) const;

    // Moves a form whose caption the user cannot reach with the mouse (see PlaceInReach) the
    // least distance that puts it whole on the nearest monitor's work area; a form whose caption
    // is in reach stays where it is, even when part of it is off the screen.
    void MoveOntoScreen() const;

    TNotifyEvent OnCreate;
    TCloseQueryEvent OnCloseQuery;

    // Reads the definition, creates the window and its controls, binds them, and runs OnCreate.
    // The window is not yet shown.
    void Create();
    // Shows the form, once, as its start asked (a shortcut may ask for minimized), but never
    // maximized unless it has a maximize button.
    void Show() const;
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

    void CreateWindowFrom(const FormDefinition& definition);
    void BindHandlers(const Published& published, const FormDefinition& definition);
    LRESULT CalculateClientArea(WPARAM wParam, LPARAM lParam);
    LRESULT PaintFrame(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Reflect(UINT message, WPARAM wParam, LPARAM lParam);
    void Destroyed() const;

    HWND handle_ = nullptr;
    FormControls controls_;
    std::optional<FormPaint> paint_;
    UniqueFont font_;
    FocusKeeper focus_;
    DefaultButton defaultButton_;
    CloseGuard close_;
};

} // namespace platform
