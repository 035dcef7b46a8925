#pragma once

#include "platform/forms/Colors.h"
#include "platform/forms/FormDefinition.h"
#include "platform/forms/Gdi.h"
#include "platform/forms/PngPicture.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// One standard control on a form. Its window is a child of the form's window, destroyed with it.
// Every control's window runs through the control's own procedure first, and the messages that
// the system sends the form about a control (its click, its colours, its drawing) are handed
// back to that control by the form: a control answers for itself.
class TControl : public TObject {
public:
    explicit TControl(const ControlDefinition& definition) : definition_(definition) {}
    // A window that outlives its control no longer runs through the control's procedure.
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;
    HWND Handle() const noexcept { return handle_; }
    const std::wstring& Name() const noexcept { return definition_.Name; }
    const ControlDefinition& Definition() const noexcept { return definition_; }

    TNotifyEvent OnClick;
    // Told whenever the control takes the keyboard focus (WM_SETFOCUS) and loses it
    // (WM_KILLFOCUS), by whatever route: the form's focus follows it.
    std::function<void()> OnSetFocus;
    std::function<void()> OnKillFocus;

    // Creates the control's window on the form with its control ID and font (the font goes in
    // before the text: some controls size things from the font they have), then sets it up. The
    // control asks `colors` for its colours whenever it is drawn; they outlive its window.
    void Create(HWND form, int id, HFONT font, const FormColors& colors);
    // Ties the control to the others of its form once all exist; `find` gives the control of a
    // name, or nullptr.
    virtual void Connect(const std::function<const TControl*(const std::wstring&)>& find) const;
    // Once the form's controls are tied to each other: from here on the window's messages come
    // through the control first. Its own procedure goes on top of whatever the window has by then
    // (the spin arrows subclass their box as they are tied to it), so that it is the first to
    // take itself out at the window's end, and each under it then does the same. Its object is
    // found from the window's own data, without the per-message look-up of the common controls'
    // subclassing, which asks the window server each time under Wine.
    void TakeOver();

    // The system's colours have changed and the form has taken its own again.
    virtual void OnColorsChanged() {}

    // A new density: the control takes its definition at that density and its font made for it,
    // and adds its place and size to the form's batch of moves (see DeferWindowPos), which it
    // gives back. Raises when the system refuses; the batch is then gone.
    virtual HDWP LayOut(const ControlDefinition& scaled, HFONT font, HDWP moves);
    // Once the batch of moves has been made: what the control keeps across a new layout is put
    // back where the system's control lost it.
    virtual void LaidOut() {}
    // A new layout that failed: the control takes back the definition and the font it had
    // before, so that it never holds a font of the failed layout, which goes with the error.
    void TakeBack(const ControlDefinition& definition, HFONT font);

    // Answers a message that the system sent the form about this control (WM_COMMAND,
    // WM_DRAWITEM, WM_CTLCOLOR...); nullopt leaves it to the form's default handling.
    virtual std::optional<LRESULT> OnReflected(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    std::wstring Text() const;
    void SetText(const std::wstring& text) const;

    // The window class, styles and extended styles of this kind of control.
    struct WindowKind {
        const wchar_t* ClassName;
        DWORD Style, ExStyle;
    };
    virtual WindowKind Kind() const = 0;
    // Called once the window exists, with the font already set.
    virtual void Created() {}
    // Its place and size on the form: the definition's.
    virtual RECT Place() const;
    // Handles one message of the control's own window; the default hands it to the system's
    // procedure for this kind of control.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Whether the arrow keys move the focus on from this control, as Tab and Shift+Tab do, rather
    // than mean something within it.
    virtual bool ArrowsMoveTheFocus() const noexcept { return false; }

    // Its colours as they are now, and the brush of its ground.
    FormColors::ControlPaint Colors() const { return colors_->Of(definition_); }

    ControlDefinition definition_;
    HWND handle_ = nullptr;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    // Gives the window back the procedure it had before TakeOver, and ends its tie to the object.
    void GiveBack();

    const FormColors* colors_ = nullptr;
    WNDPROC previous_ = nullptr; // the procedure under the control's own, once taken over
};

// A check box. The arrow keys move the focus on, and never toggle it.
class TCheckBox : public TControl {
public:
    using TControl::TControl;
    bool Checked() const;
    void SetChecked(bool checked) const;

protected:
    WindowKind Kind() const override;
    void Created() override;
    bool ArrowsMoveTheFocus() const noexcept override { return true; }
};

// A text box of the system's kind, one-line or multi-line. Every copy and every cut of its
// selection, by any route the box offers (Ctrl+C, Ctrl+Insert, Ctrl+X, Shift+Delete, its context
// menu, a WM_COPY or WM_CUT from anywhere), goes through the program's one clipboard routine,
// which keeps the copy out of clipboard history and clipboard managers. As in the system's own
// box, a copy or a cut of nothing leaves the clipboard alone, and a cut removes its selection
// undoably once it is copied; a read-only box removes nothing. Paste stays the system's own.
class TCustomEdit : public TControl {
public:
    using TControl::TControl;
    using TControl::Text;
    void SelectAll() const;
    // Puts the selected text on the clipboard; an empty selection empties the clipboard.
    void CopyToClipboard() const;

    // The selection and the first line shown (in a one-line box the first character) stay as
    // they were across a new layout.
    HDWP LayOut(const ControlDefinition& scaled, HFONT font, HDWP moves) override;
    void LaidOut() override;

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Kept {
        std::pair<DWORD, DWORD> selection;
        LRESULT firstLine = 0;
    };

    std::pair<DWORD, DWORD> Selection() const; // start and end, as the box reports them
    // A one-line box scrolled so that `first` is its first visible character, as near as its
    // scrolling allows, with the selection set again.
    void ShowFrom(LRESULT first, std::pair<DWORD, DWORD> selection) const;
    bool HasSelection() const;
    std::wstring SelectedText() const;
    // What the user's copy and cut do: nothing at all when nothing is selected.
    void CopySelection() const;
    void CutSelection() const;

    std::optional<Kept> kept_; // during a new layout
};

class TEdit : public TCustomEdit {
public:
    using TControl::SetText;
    using TCustomEdit::TCustomEdit;

protected:
    WindowKind Kind() const override;
    void Created() override;
};

class TUpDown : public TControl {
public:
    using TControl::TControl;
    void SetPosition(int position) const;
    // Binds the arrows to the text box that they step.
    void Connect(const std::function<const TControl*(const std::wstring&)>& find) const override;

protected:
    WindowKind Kind() const override;
    void Created() override;
};

// A push button. The arrow keys move the focus on.
class TButton : public TControl {
public:
    using TControl::TControl;
    // A click: by the mouse, the keyboard, or Enter while this is the default button.
    std::optional<LRESULT> OnReflected(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    WindowKind Kind() const override;
    void Created() override;
    bool ArrowsMoveTheFocus() const noexcept override { return true; }
};

// A multi-line text box. For the keyboard it behaves as in a form: Enter stays in the box, while
// Tab moves on through the tab order and Escape belongs to the form, as for any other control.
class TMemo : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;

protected:
    WindowKind Kind() const override;
    void Created() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A label is as large as its text in its font, whatever the definition's size.
class TLabel : public TControl {
public:
    using TControl::TControl;

protected:
    WindowKind Kind() const override;
    void Created() override;
    RECT Place() const override;
};

// A picture, drawn by the control itself over its ground colour: at its own size, in the
// control's top left corner or centred (Center); stretched to the control (Stretch); shrunk to
// fit, whole and centred, where it is larger than the control. The picture is decoded only once
// the control is first painted, so a form that is never shown never pays for it.
class TImage : public TControl {
public:
    using TControl::TControl;

    // Its click and its drawing.
    std::optional<LRESULT> OnReflected(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Drops the decoded picture, blended on a colour that no longer holds; the next paint
    // decodes it again.
    void OnColorsChanged() override;

protected:
    WindowKind Kind() const override;
    void Created() override;
    // The decoding that the first paint asks for.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Draw(const DRAWITEMSTRUCT& item);
    void LoadPicture();

    std::optional<Picture> picture_;
    bool decodeRequested_ = false;
};

} // namespace platform
