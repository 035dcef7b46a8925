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
//   name just before it once the form is shown.
// - Colours named after the system's follow the system while the form runs. Under a contrast
//   theme, a control with a fixed colour of its own takes the system's window colours instead.
// - An exception thrown by a handler goes no further than the form: the application object
//   reports its message in the error box and the form carries on. Thrown from OnCloseQuery, it
//   also refuses the close, and a log-off or shut-down that asked through WM_QUERYENDSESSION:
//   that one is answered at once, the system is given the message as the reason, and the box
//   comes after the answer. While an error box is up, a request to close shows no second one.

#include "platform/forms/Controls.h"
#include "platform/forms/FormDefinition.h"
#include "platform/forms/Gdi.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A top-level window built from a stored form definition: its controls are created from the
// definition, handed to the derived form's fields by name, and their events bound to its handlers
// by name. It behaves as a dialog for the keyboard (tab order, accelerators, default button).
class TForm : public TObject {
public:
    TForm() = default;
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
    // Asks OnCloseQuery whether the form may close; true when it may. An error it raises is
    // reported in the error box.
    bool CloseQuery();

protected:
    // What a derived form publishes for its definition to fill and bind.
    struct FieldBinding {
        std::wstring Name;
        std::function<bool(TControl&)> Assign; // false when the control is of another kind
    };
    struct HandlerBinding {
        std::wstring Name;
        TNotifyEvent Notify;
        TCloseQueryEvent CloseQuery;
    };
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

    // Posted to the form to show the error that refused the end of the session, once the query
    // has been answered.
    static constexpr UINT ShowRefusalMessage = WM_APP + 2;
    // What OnCloseQuery answered: whether the form may close, and the error it raised, if any
    // (which refuses the close).
    struct CloseAnswer {
        bool CanClose = true;
        std::exception_ptr Refusal;
    };
    CloseAnswer AskOnCloseQuery();
    void Close();
    LRESULT QueryEndSession();
    void ShowRefusal();
    // Tells the system that the form no longer keeps the session from ending.
    void WithdrawEndBlock();

    void CreateWindowFrom(const FormDefinition& definition);
    void CreateControls(FormDefinition& definition);
    void BindFields(const Published& published);
    void BindHandlers(const Published& published, const FormDefinition& definition);
    RECT Frame() const;
    TControl* ControlOf(HWND window) const;
    void PaintInnerBorder() const;
    // Keeps the control that has the focus, and gives it the focus again.
    void SaveFocus();
    void RestoreFocus() const;
    void NameUnlabelledControls() const;
    // Takes the form's and its controls' colours from the definition and the system's colours as
    // they are now; under a contrast theme, the system's colours stand in for the design's own.
    void TakeColors();
    // Takes the colours again and draws everything anew in them.
    void FollowSystemColors();
    void Command(WPARAM wParam, LPARAM lParam);
    LRESULT ControlColors(HDC dc, HWND control) const;

    HWND handle_ = nullptr;
    std::vector<std::unique_ptr<TControl>> controls_;
    int borderWidth_ = 0;
    int defaultButtonId_ = 0;
    bool blockingEnd_ = false;   // the system has a reason from the form not to end the session
    bool refusalPosted_ = false; // ShowRefusalMessage is on its way
    std::exception_ptr pendingRefusal_; // what it is to show
    HWND focus_ = nullptr; // the control to give the focus back to when the form is reactivated
    Color backColorDefinition_, textColorDefinition_;
    COLORREF backColor_ = 0; // the form's face colour, which the picture is blended on
    UniqueBrush backBrush_;
    UniqueFont font_;
    std::vector<UniqueFont> controlFonts_;
    std::vector<UniqueBrush> controlBrushes_;
};

} // namespace platform
