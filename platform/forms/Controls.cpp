#include "platform/forms/Controls.h"

#include "platform/forms/Application.h"
#include "platform/forms/FormMessages.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Exception.h"
#include "platform/system/Resource.h"

#include <commctrl.h>

#include <algorithm>

namespace platform {

namespace {

// Where the window keeps the procedure under the control's own, for a window that outlives its
// control while another procedure was put on top of the control's.
constexpr wchar_t PreviousProcedureProperty[] = L"platform.TControl.Previous";

bool IsArrowKey(WPARAM key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

} // namespace

TControl::~TControl() {
    if (handle_ != nullptr) // only while the window is there; its end gives it back itself
        GiveBack();
}

void TControl::Create(HWND form, int id, HFONT font, const FormColors& colors) {
    colors_ = &colors;
    const WindowKind kind = Kind();
    const DWORD style = WS_CHILD | WS_VISIBLE | kind.Style | (definition_.TabStop ? WS_TABSTOP : 0);
    handle_ = CreateWindowExW(kind.ExStyle, kind.ClassName, L"", style, definition_.Left,
                              definition_.Top, definition_.Width, definition_.Height, form,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
    if (handle_ == nullptr)
        RaiseLastError({L"Cannot create the control ", definition_.Name});
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    Created();
}

void TControl::TakeOver() {
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle_, GWLP_WNDPROC));
    if (previous == nullptr ||
        SetPropW(handle_, PreviousProcedureProperty, reinterpret_cast<HANDLE>(previous)) == FALSE)
        RaiseLastError({L"Cannot take over the control ", definition_.Name});
    previous_ = previous;
    SetLastError(ERROR_SUCCESS);
    if (SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this)) == 0 &&
        GetLastError() != ERROR_SUCCESS)
        RaiseLastError({L"Cannot take over the control ", definition_.Name});
    if (SetWindowLongPtrW(handle_, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(&TControl::WindowProcedure)) == 0)
        RaiseLastError({L"Cannot take over the control ", definition_.Name});
}

void TControl::GiveBack() {
    // A procedure put on top of the control's own is left in place: it hands the messages down,
    // and the control's procedure then passes them on to the one under it.
    if (previous_ != nullptr && GetWindowLongPtrW(handle_, GWLP_WNDPROC) ==
                                    reinterpret_cast<LONG_PTR>(&TControl::WindowProcedure)) {
        // Failures are left alone: the window is ending or its object is going, and nothing the
        // control could do would keep them.
        SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropW(handle_, PreviousProcedureProperty);
    }
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    handle_ = nullptr;
}

RECT TControl::Place() const {
    return {definition_.Left, definition_.Top, definition_.Left + definition_.Width,
            definition_.Top + definition_.Height};
}

HDWP TControl::LayOut(const ControlDefinition& scaled, HFONT font, HDWP moves) {
    definition_ = scaled;
    // Not drawn now: the form draws itself and every control once, when all have moved. Nor is
    // the form erased after each move (SWP_DEFERERASE), which would ask the window server of
    // every window of the form whether it has anything to erase.
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const RECT place = Place();
    moves = DeferWindowPos(moves, handle_, nullptr, place.left, place.top, place.right - place.left,
                           place.bottom - place.top,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS |
                               SWP_DEFERERASE);
    if (moves == nullptr)
        RaiseLastError({L"Cannot lay out the control ", definition_.Name});
    return moves;
}

void TControl::TakeBack(const ControlDefinition& definition, HFONT font) {
    definition_ = definition;
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    LaidOut();
}

LRESULT CALLBACK TControl::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    auto* const self = reinterpret_cast<TControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        // The control is gone while another procedure stays on top of its own: the messages go
        // on to the procedure that was under it.
        const auto previous =
            reinterpret_cast<WNDPROC>(GetPropW(window, PreviousProcedureProperty));
        if (message == WM_NCDESTROY)
            RemovePropW(window, PreviousProcedureProperty);
        return previous != nullptr ? CallWindowProcW(previous, window, message, wParam, lParam)
                                   : DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The window's last message: from here on it no longer reaches the object, and the
        // procedure under the control's own answers it.
        const WNDPROC previous = self->previous_;
        self->GiveBack();
        RemovePropW(window, PreviousProcedureProperty); // gone already where it was given back
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    // A refused copy, for one, is reported, and the control goes on.
    return ReportingErrors([&] { return self->HandleMessage(message, wParam, lParam); });
}

LRESULT TControl::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CallWindowProcW(previous_, handle_, message, wParam, lParam);
}

LRESULT TControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT result = Default(message, wParam, lParam);
        const std::function<void()>& hook = message == WM_SETFOCUS ? OnSetFocus : OnKillFocus;
        if (hook)
            hook();
        return result;
    }
    case WM_GETDLGCODE:
        // The arrow keys come to the control itself, so that the dialog manager does not take
        // them to the next item of a group.
        if (ArrowsMoveTheFocus() && lParam != 0) {
            const auto& key = *reinterpret_cast<const MSG*>(lParam);
            if (key.message == WM_KEYDOWN && IsArrowKey(key.wParam))
                return Default(message, wParam, lParam) | DLGC_WANTARROWS;
        }
        break;
    case WM_KEYDOWN:
        // Up and Left go back in tab order, Down and Right on, as Shift+Tab and Tab do.
        if (ArrowsMoveTheFocus() && IsArrowKey(wParam)) {
            const bool back = wParam == VK_UP || wParam == VK_LEFT;
            SendMessageW(GetParent(handle_), WM_NEXTDLGCTL, back ? TRUE : FALSE, FALSE);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (definition_.Cursor == CursorKind::HandPoint && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

void TControl::Connect(const std::function<const TControl*(const std::wstring&)>& /*find*/) const {}

std::optional<LRESULT> TControl::OnReflected(UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return colors_->AnswerColorRequest(message, reinterpret_cast<HDC>(wParam), definition_);
    default:
        return std::nullopt;
    }
}

std::wstring TControl::Text() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(handle_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(handle_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TControl::SetText(const std::wstring& text) const {
    if (SetWindowTextW(handle_, text.c_str()) == FALSE)
        RaiseLastError(L"Cannot set a control's text");
}

// Check boxes

TControl::WindowKind TCheckBox::Kind() const {
    return {L"BUTTON", BS_AUTOCHECKBOX, 0};
}

void TCheckBox::Created() {
    SetText(definition_.Text);
    SetChecked(definition_.Checked);
}

bool TCheckBox::Checked() const {
    return SendMessageW(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked) const {
    SendMessageW(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Text boxes

LRESULT TCustomEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPY: // Ctrl+C and the context menu's Copy come here too
        CopySelection();
        return 0;
    case WM_CUT: // and Ctrl+X and the context menu's Cut here
        CutSelection();
        return 0;
    case WM_KEYDOWN: {
        // The system's box may copy Ctrl+Insert and cut Shift+Delete by itself, without a
        // WM_COPY or a WM_CUT. Shift+Delete with nothing selected is no cut: it stays the box's.
        const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
        if (wParam == VK_INSERT && control && !shift) {
            CopySelection();
            return 0;
        }
        if (wParam == VK_DELETE && shift && !control && HasSelection()) {
            CutSelection();
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return TControl::HandleMessage(message, wParam, lParam);
}

HDWP TCustomEdit::LayOut(const ControlDefinition& scaled, HFONT font, HDWP moves) {
    kept_ = Kept{Selection(), SendMessageW(handle_, EM_GETFIRSTVISIBLELINE, 0, 0)};
    return TControl::LayOut(scaled, font, moves);
}

void TCustomEdit::LaidOut() {
    if (!kept_)
        return;
    const Kept kept = *kept_;
    kept_.reset();
    // Set again only where the box lost it: a selection set anew would lose which end the caret
    // is at.
    if (Selection() != kept.selection)
        SendMessageW(handle_, EM_SETSEL, kept.selection.first, kept.selection.second);
    const LRESULT firstLine = SendMessageW(handle_, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (firstLine == kept.firstLine)
        return;
    if ((GetWindowLongW(handle_, GWL_STYLE) & ES_MULTILINE) != 0)
        SendMessageW(handle_, EM_LINESCROLL, 0, kept.firstLine - firstLine);
    else
        ShowFrom(kept.firstLine, kept.selection);
}

void TCustomEdit::ShowFrom(LRESULT first, std::pair<DWORD, DWORD> selection) const {
    // A one-line box scrolls only to keep its caret in view, and for a one-line box the first
    // visible line is the first visible character. From the box's start, a caret further right
    // scrolls it at least as far, so the caret that brings `first` to the left edge (or the
    // nearest beyond it) is found by halving.
    const auto scrollFromStartTo = [this](LRESULT caret) {
        SendMessageW(handle_, EM_SETSEL, 0, 0);
        SendMessageW(handle_, EM_SCROLLCARET, 0, 0);
        SendMessageW(handle_, EM_SETSEL, static_cast<WPARAM>(caret), caret);
        SendMessageW(handle_, EM_SCROLLCARET, 0, 0);
        return SendMessageW(handle_, EM_GETFIRSTVISIBLELINE, 0, 0);
    };
    LRESULT low = first, high = GetWindowTextLengthW(handle_);
    while (low < high) {
        const LRESULT middle = low + (high - low) / 2;
        if (scrollFromStartTo(middle) < first)
            low = middle + 1;
        else
            high = middle;
    }
    scrollFromStartTo(low);
    // The selection was in view at that scroll: setting it again moves nothing.
    SendMessageW(handle_, EM_SETSEL, selection.first, static_cast<LPARAM>(selection.second));
}

void TCustomEdit::SelectAll() const {
    SendMessageW(handle_, EM_SETSEL, 0, -1);
}

std::pair<DWORD, DWORD> TCustomEdit::Selection() const {
    DWORD start = 0, end = 0;
    SendMessageW(handle_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

bool TCustomEdit::HasSelection() const {
    const auto [start, end] = Selection();
    return start != end;
}

std::wstring TCustomEdit::SelectedText() const {
    auto [start, end] = Selection();
    const std::wstring text = Text();
    end = std::min<DWORD>(end, static_cast<DWORD>(text.size()));
    start = std::min(start, end);
    return text.substr(start, end - start);
}

void TCustomEdit::CopyToClipboard() const {
    PutTextOnClipboard(handle_, SelectedText());
}

void TCustomEdit::CopySelection() const {
    const std::wstring selected = SelectedText();
    if (!selected.empty())
        PutTextOnClipboard(handle_, selected);
}

void TCustomEdit::CutSelection() const {
    const std::wstring selected = SelectedText();
    if (selected.empty())
        return;
    // Removed only once it is safely on the clipboard: a refused copy raises and keeps the text.
    PutTextOnClipboard(handle_, selected);
    // A read-only box keeps its text. Elsewhere the system's clear removes the selection as one
    // step that Undo takes back, as the system's own cut does.
    if ((GetWindowLongW(handle_, GWL_STYLE) & ES_READONLY) == 0)
        Default(WM_CLEAR, 0, 0);
}

// One-line text boxes

TControl::WindowKind TEdit::Kind() const {
    return {L"EDIT", static_cast<DWORD>(ES_AUTOHSCROLL | (definition_.ReadOnly ? ES_READONLY : 0)),
            WS_EX_CLIENTEDGE};
}

void TEdit::Created() {
    // A generated string may be far longer than the edit's default limit of 32767 characters.
    SendMessageW(handle_, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
    SetText(definition_.Text);
}

// Spin arrows

TControl::WindowKind TUpDown::Kind() const {
    return {UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0};
}

void TUpDown::Created() {
    SendMessageW(handle_, UDM_SETRANGE32, static_cast<WPARAM>(definition_.Min), definition_.Max);
    UDACCEL step{0, static_cast<UINT>(definition_.Increment)};
    SendMessageW(handle_, UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
}

void TUpDown::Connect(const std::function<const TControl*(const std::wstring&)>& find) const {
    if (definition_.Associate.empty())
        return;
    const TControl* const buddy = find(definition_.Associate);
    if (buddy == nullptr)
        throw Exception(L"The form has no control " + definition_.Associate + L" for " +
                        definition_.Name + L" to step");
    SendMessageW(handle_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy->Handle()), 0);
    SetPosition(definition_.Position);
    // Some spin controls pick a width of their own; the definition's size holds.
    if (SetWindowPos(handle_, nullptr, 0, 0, definition_.Width, definition_.Height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) == FALSE)
        RaiseLastError(L"Cannot size the spin arrows");
}

void TUpDown::SetPosition(int position) const {
    SendMessageW(handle_, UDM_SETPOS32, 0, position);
}

// Push buttons

TControl::WindowKind TButton::Kind() const {
    return {L"BUTTON", static_cast<DWORD>(definition_.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
            0};
}

void TButton::Created() {
    SetText(definition_.Text);
}

std::optional<LRESULT> TButton::OnReflected(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        if (OnClick)
            OnClick(this);
        return 0;
    }
    return TControl::OnReflected(message, wParam, lParam);
}

// The information box

TControl::WindowKind TMemo::Kind() const {
    const DWORD scroll = definition_.ScrollBars == ScrollBarKind::Vertical ? WS_VSCROLL : 0;
    return {L"EDIT",
            static_cast<DWORD>(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                               (definition_.ReadOnly ? ES_READONLY : 0)) |
                scroll,
            WS_EX_CLIENTEDGE};
}

void TMemo::Created() {
    std::wstring text;
    for (std::size_t i = 0; i < definition_.Lines.size(); ++i)
        text += (i == 0 ? L"" : L"\r\n") + definition_.Lines[i];
    SetText(text);
}

LRESULT TMemo::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = TCustomEdit::HandleMessage(message, wParam, lParam);
    // A multi-line box claims every key, and would itself turn Tab into a request to its parent
    // and Escape into a close of the window. Tab and Escape are left to the dialog manager
    // instead: Tab then moves on, and Escape closes nothing, as in the rest of the form.
    if (message == WM_GETDLGCODE && lParam != 0) {
        const auto& key = *reinterpret_cast<const MSG*>(lParam);
        if (key.message == WM_KEYDOWN && (key.wParam == VK_TAB || key.wParam == VK_ESCAPE))
            return result & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    }
    return result;
}

// Labels

TControl::WindowKind TLabel::Kind() const {
    return {L"STATIC", SS_LEFT, 0};
}

void TLabel::Created() {
    SetText(definition_.Text);
    const RECT place = Place();
    if (SetWindowPos(handle_, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) == FALSE)
        RaiseLastError(L"Cannot size a label");
}

RECT TLabel::Place() const {
    // The text measured in the font the label has now.
    RECT place = TControl::Place();
    SIZE size{};
    const WindowDc dc(handle_, GetDC(handle_));
    if (!dc)
        return place; // keeps the definition's size
    const SelectedObject font(dc.Get(),
                              reinterpret_cast<HGDIOBJ>(SendMessageW(handle_, WM_GETFONT, 0, 0)));
    if (GetTextExtentPoint32W(dc.Get(), definition_.Text.c_str(),
                              static_cast<int>(definition_.Text.size()), &size) != FALSE) {
        place.right = place.left + size.cx;
        place.bottom = place.top + size.cy;
    }
    return place;
}

// Pictures

TControl::WindowKind TImage::Kind() const {
    return {L"STATIC", SS_OWNERDRAW | SS_NOTIFY | SS_NOPREFIX, 0};
}

void TImage::Created() {
    // The system's accessibility proxy names a picture from its own text, which a picture that
    // draws itself never shows.
    SetText(definition_.AccessibleName);
}

std::optional<LRESULT> TImage::OnReflected(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == STN_CLICKED && OnClick)
            OnClick(this);
        return 0;
    case WM_DRAWITEM:
        Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    default:
        return TControl::OnReflected(message, wParam, lParam);
    }
}

LRESULT TImage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == DecodePictureMessage) {
        LoadPicture();
        return 0;
    }
    return TControl::HandleMessage(message, wParam, lParam);
}

void TImage::LoadPicture() {
    if (picture_)
        return;
    // Blended on the form's face colour, which the control is drawn on.
    picture_ = DecodePng(ProgramResource(definition_.Picture.c_str()), Colors().Back);
    InvalidateRect(handle_, nullptr, FALSE); // a failed redraw request leaves the next paint
}

void TImage::OnColorsChanged() {
    picture_.reset();
    decodeRequested_ = false;
}

void TImage::Draw(const DRAWITEMSTRUCT& item) {
    // Drawing failures are left alone: the next paint draws the picture again.
    FillRect(item.hDC, &item.rcItem, Colors().Brush);
    if (!picture_) {
        // The first paint shows the window at once; the picture follows as soon as the message
        // loop is free, because loading the system's imaging component takes a while.
        if (!decodeRequested_) {
            decodeRequested_ = true;
            PostMessageW(handle_, DecodePictureMessage, 0, 0);
        }
        return;
    }
    DrawPicture(item.hDC, item.rcItem, *picture_, definition_.Center, definition_.Stretch);
}

} // namespace platform
