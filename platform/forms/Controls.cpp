#include "platform/forms/Controls.h"

#include "platform/forms/Application.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Exception.h"
#include "platform/system/Resource.h"

#include <commctrl.h>

#include <algorithm>

namespace platform {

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

void TCustomEdit::Created() {
    // The box's own procedure is wrapped so that copies and keys can be handled here; the object
    // is found again from the window's user data.
    SetLastError(ERROR_SUCCESS);
    if (SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this)) == 0 &&
        GetLastError() != ERROR_SUCCESS)
        RaiseLastError({L"Cannot tie the text box ", definition_.Name, L" to its object"});
    editProcedure_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TCustomEdit::WindowProcedure)));
    if (editProcedure_ == nullptr)
        RaiseLastError({L"Cannot take over the text box ", definition_.Name});
}

LRESULT CALLBACK TCustomEdit::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    auto* const edit = reinterpret_cast<TCustomEdit*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        // The window's last message: from here on it no longer reaches the object.
        const WNDPROC system = edit->editProcedure_;
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        edit->handle_ = nullptr;
        return CallWindowProcW(system, window, message, wParam, lParam);
    }
    // A refused copy, for one, is reported, and the box goes on.
    return ReportingErrors([&] { return edit->HandleMessage(message, wParam, lParam); });
}

LRESULT TCustomEdit::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CallWindowProcW(editProcedure_, handle_, message, wParam, lParam);
}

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
    return Default(message, wParam, lParam);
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
    TCustomEdit::Created();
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

void TUpDown::Associate(const TControl& buddy) const {
    SendMessageW(handle_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy.Handle()), 0);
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
    TCustomEdit::Created();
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
    // A label is as large as its text in its font, whatever the definition's size.
    SIZE size{};
    bool measured = false;
    {
        const WindowDc dc(handle_, GetDC(handle_));
        if (!dc)
            return; // keeps the definition's size
        const SelectedObject font(
            dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(handle_, WM_GETFONT, 0, 0)));
        measured = GetTextExtentPoint32W(dc.Get(), definition_.Text.c_str(),
                                         static_cast<int>(definition_.Text.size()), &size) != FALSE;
    }
    if (measured && SetWindowPos(handle_, nullptr, 0, 0, size.cx, size.cy,
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) == FALSE)
        RaiseLastError(L"Cannot size a label");
}

// Pictures

TControl::WindowKind TImage::Kind() const {
    return {L"STATIC", SS_OWNERDRAW | SS_NOTIFY, 0};
}

void TImage::LoadPicture(COLORREF backgroundColor) {
    if (picture_)
        return;
    picture_ = DecodePng(ProgramResource(definition_.Picture.c_str()), backgroundColor);
    InvalidateRect(handle_, nullptr, FALSE); // a failed redraw request leaves the next paint
}

void TImage::ForgetPicture() {
    picture_.reset();
    decodeRequested_ = false;
}

void TImage::Draw(const DRAWITEMSTRUCT& item, HBRUSH background) {
    // Drawing failures are left alone: the next paint draws the picture again.
    FillRect(item.hDC, &item.rcItem, background);
    if (!picture_) {
        // The first paint shows the window at once; the picture follows as soon as the message
        // loop is free, because loading the system's imaging component takes a while.
        if (!decodeRequested_) {
            decodeRequested_ = true;
            PostMessageW(GetParent(handle_), DecodePictureMessage, 0,
                         reinterpret_cast<LPARAM>(handle_));
        }
        return;
    }
    const UniqueMemoryDc source(CreateCompatibleDC(item.hDC));
    if (!source)
        return; // nothing to draw with; the next paint tries again
    const SelectedObject selected(source.Get(), picture_->Bitmap.Get());
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    // A picture larger than its place (on a screen of lower density) shrinks to fit, whole.
    const bool tooLarge = picture_->Width > width || picture_->Height > height;
    if (definition_.Stretch || tooLarge) {
        int targetWidth = width, targetHeight = height;
        if (!definition_.Stretch) {
            targetWidth = std::min(width, MulDiv(picture_->Width, height, picture_->Height));
            targetHeight = std::min(height, MulDiv(picture_->Height, width, picture_->Width));
        }
        SetStretchBltMode(item.hDC, HALFTONE);
        StretchBlt(item.hDC, item.rcItem.left + (width - targetWidth) / 2,
                   item.rcItem.top + (height - targetHeight) / 2, targetWidth, targetHeight,
                   source.Get(), 0, 0, picture_->Width, picture_->Height, SRCCOPY);
        return;
    }
    const int x = definition_.Center ? (width - picture_->Width) / 2 : 0;
    const int y = definition_.Center ? (height - picture_->Height) / 2 : 0;
    BitBlt(item.hDC, item.rcItem.left + x, item.rcItem.top + y, picture_->Width, picture_->Height,
           source.Get(), 0, 0, SRCCOPY);
}

} // namespace platform
