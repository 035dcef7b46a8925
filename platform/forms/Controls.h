#pragma once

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
class TControl : public TObject {
public:
    explicit TControl(const ControlDefinition& definition) : definition_(definition) {}
    HWND Handle() const noexcept { return handle_; }
    const std::wstring& Name() const noexcept { return definition_.Name; }
    const ControlDefinition& Definition() const noexcept { return definition_; }

    TNotifyEvent OnClick;

protected:
    friend class TForm;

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

    // How the control is coloured: its text, its background and the brush that paints it, set by
    // the form from the definition or from the form's own colours.
    struct Look {
        COLORREF Text = 0, Back = 0;
        HBRUSH Brush = nullptr;
        bool OwnColors = false; // set by the definition rather than taken from the form
    };

    ControlDefinition definition_;
    HWND handle_ = nullptr;
    Look look_;
};

class TCheckBox : public TControl {
public:
    using TControl::TControl;
    bool Checked() const;
    void SetChecked(bool checked) const;

protected:
    WindowKind Kind() const override;
    void Created() override;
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

protected:
    void Created() override;
    // Handles one message of the box; the default hands it to the system's own procedure.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    std::pair<DWORD, DWORD> Selection() const; // start and end, as the box reports them
    bool HasSelection() const;
    std::wstring SelectedText() const;
    // What the user's copy and cut do: nothing at all when nothing is selected.
    void CopySelection() const;
    void CutSelection() const;

    WNDPROC editProcedure_ = nullptr; // the system's own procedure for text boxes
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

protected:
    friend class TForm;
    WindowKind Kind() const override;
    void Created() override;
    void Associate(const TControl& buddy) const;
};

class TButton : public TControl {
public:
    using TControl::TControl;

protected:
    WindowKind Kind() const override;
    void Created() override;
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

class TLabel : public TControl {
public:
    using TControl::TControl;

protected:
    WindowKind Kind() const override;
    void Created() override;
};

// A picture, drawn by the form: centred in the control, not stretched, over the form's colour.
// The picture is decoded only once the control is first painted, so a form that is never shown
// never pays for it.
class TImage : public TControl {
public:
    using TControl::TControl;

    // Posted to the form by the first paint: decode the picture, then paint it.
    static constexpr UINT DecodePictureMessage = WM_APP + 1;

protected:
    friend class TForm;
    WindowKind Kind() const override;
    void Draw(const DRAWITEMSTRUCT& item, HBRUSH background);
    void LoadPicture(COLORREF backgroundColor);
    // Drops the decoded picture, blended on a colour that no longer holds; the next paint
    // decodes it again.
    void ForgetPicture();

private:
    std::optional<Picture> picture_;
    bool decodeRequested_ = false;
};

} // namespace platform
