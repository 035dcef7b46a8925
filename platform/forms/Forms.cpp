#include "platform/forms/Forms.h"

#include "platform/forms/Application.h"
#include "platform/forms/Colors.h"
#include "platform/forms/FormScaling.h"
#include "platform/forms/ScreenPlace.h"
#include "platform/system/Exception.h"
#include "platform/system/Resource.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace platform {

namespace {

constexpr int FirstControlId = 100; // above the dialog manager's IDOK and IDCANCEL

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

// Moves each label that names a control to just before that control in creation order, which is
// the z-order: the system's accessibility proxy names a text box from the label just before it.
// A label takes no focus, so the tab order stays as it was.
void PlaceLabelsBeforeTheirControls(std::vector<ControlDefinition>& controls) {
    std::vector<std::wstring> labels;
    for (const ControlDefinition& control : controls)
        if (!control.FocusControl.empty())
            labels.push_back(control.Name);
    const auto named = [&](const std::wstring& name) {
        return std::find_if(controls.begin(), controls.end(),
                            [&](const ControlDefinition& c) { return c.Name == name; });
    };
    for (const std::wstring& name : labels) {
        const auto label = named(name);
        ControlDefinition moved = std::move(*label);
        controls.erase(label);
        const auto target = named(moved.FocusControl);
        if (target == controls.end())
            throw Exception(L"The form has no control " + moved.FocusControl + L" for " + name +
                            L" to name");
        controls.insert(target, std::move(moved));
    }
}

// Moves a window, keeping its size and place in the z-order; raises when the system refuses.
void MoveWindowTo(HWND window, int left, int top) {
    if (SetWindowPos(window, nullptr, left, top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) == FALSE)
        RaiseLastError(L"Cannot move the window");
}

} // namespace

TForm::~TForm() {
    if (handle_ != nullptr)
        DestroyWindow(handle_);
}

void TForm::Create() {
    const Published published = Publish();
    FormDefinition definition =
        ParseFormDefinition(ProgramTextResource(published.DefinitionResource.c_str()));
    ScaleToScreen(definition);
    CreateWindowFrom(definition);
    CreateControls(definition);
    TakeColors();
    BindFields(published);
    BindHandlers(published, definition);
    if (OnCreate) {
        try {
            OnCreate(this);
        } catch (...) {
            Application.HandleException();
        }
    }
}

void TForm::CreateWindowFrom(const FormDefinition& definition) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    backColorDefinition_ = definition.BackColor;
    textColorDefinition_ = definition.Font.TextColor;
    font_ = MakeFont(definition.Font);
    borderWidth_ = definition.BorderWidth;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // No class brush: the form paints its own background (WM_ERASEBKGND) with a brush that it
    // makes again whenever the system's colours change.
    windowClass.lpszClassName = definition.ClassName.c_str();
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        RaiseLastError(L"Cannot register the form's window class");

    DWORD style = WS_CAPTION | WS_CLIPCHILDREN;
    if (definition.SystemMenu)
        style |= WS_SYSMENU;
    if (definition.Minimize)
        style |= WS_MINIMIZEBOX;
    if (definition.Maximize)
        style |= WS_MAXIMIZEBOX;
    if (definition.Sizeable)
        style |= WS_THICKFRAME;
    const DWORD exStyle = WS_EX_WINDOWEDGE;

    int clientWidth = definition.ClientWidth, clientHeight = definition.ClientHeight;
    if (definition.AutoSize) {
        clientWidth = clientHeight = 0;
        for (const ControlDefinition& control : definition.Controls) {
            clientWidth = std::max(clientWidth, control.Left + control.Width);
            clientHeight = std::max(clientHeight, control.Top + control.Height);
        }
    }
    RECT frame{0, 0, clientWidth + 2 * borderWidth_, clientHeight + 2 * borderWidth_};
    if (AdjustWindowRectEx(&frame, style, FALSE, exStyle) == FALSE)
        RaiseLastError(L"Cannot size the form");
    if (CreateWindowExW(exStyle, definition.ClassName.c_str(), definition.Caption.c_str(), style,
                        definition.Left, definition.Top, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, instance, this) == nullptr)
        RaiseLastError(L"Cannot create the form's window");
}

void TForm::CreateControls(FormDefinition& definition) {
    // Creation order is the tab order; controls that take no focus come last.
    std::stable_sort(definition.Controls.begin(), definition.Controls.end(),
                     [](const ControlDefinition& a, const ControlDefinition& b) {
                         const auto rank = [](const ControlDefinition& c) {
                             return c.TabOrder < 0 ? INT_MAX : c.TabOrder;
                         };
                         return rank(a) < rank(b);
                     });
    PlaceLabelsBeforeTheirControls(definition.Controls);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlDefinition& controlDefinition : definition.Controls) {
        // The form keeps the object before its window exists: whatever of its set-up fails, the
        // object lives as long as the window that may already point at it.
        controls_.push_back(MakeControl(controlDefinition));
        TControl* const control = controls_.back().get();
        const TControl::WindowKind kind = control->Kind();
        const int id = FirstControlId + static_cast<int>(controls_.size() - 1);
        const DWORD style =
            WS_CHILD | WS_VISIBLE | kind.Style | (controlDefinition.TabStop ? WS_TABSTOP : 0);
        control->handle_ = CreateWindowExW(
            kind.ExStyle, kind.ClassName, L"", style, controlDefinition.Left, controlDefinition.Top,
            controlDefinition.Width, controlDefinition.Height, handle_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        if (control->handle_ == nullptr)
            RaiseLastError({L"Cannot create the control ", controlDefinition.Name});

        // The font goes in before the text: some controls size things from the font they have.
        HFONT font = font_.Get();
        if (controlDefinition.Font) {
            controlFonts_.push_back(MakeFont(*controlDefinition.Font));
            font = controlFonts_.back().Get();
        }
        SendMessageW(control->handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        control->Created();
        if (controlDefinition.Default)
            defaultButtonId_ = id;
        if (focus_ == nullptr && controlDefinition.TabStop)
            focus_ = control->handle_;
    }
    for (const auto& control : controls_) {
        const auto* upDown = dynamic_cast<const TUpDown*>(control.get());
        if (upDown == nullptr || upDown->Definition().Associate.empty())
            continue;
        const auto buddy = std::find_if(controls_.begin(), controls_.end(), [&](const auto& c) {
            return c->Name() == upDown->Definition().Associate;
        });
        if (buddy == controls_.end())
            throw Exception(L"The form has no control " + upDown->Definition().Associate +
                            L" for " + upDown->Name() + L" to step");
        upDown->Associate(**buddy);
    }
}

void TForm::BindFields(const Published& published) {
    for (const auto& control : controls_) {
        const auto field =
            std::find_if(published.Fields.begin(), published.Fields.end(),
                         [&](const FieldBinding& f) { return f.Name == control->Name(); });
        if (field == published.Fields.end())
            throw Exception(L"The form has no field " + control->Name());
        if (!field->Assign(*control))
            throw Exception(L"The field " + control->Name() + L" is of another kind");
    }
    for (const FieldBinding& field : published.Fields) {
        if (std::none_of(controls_.begin(), controls_.end(),
                         [&](const auto& c) { return c->Name() == field.Name; }))
            throw Exception(L"The form definition has no control " + field.Name);
    }
}

void TForm::BindHandlers(const Published& published, const FormDefinition& definition) {
    const auto find = [&](const std::wstring& name) -> const HandlerBinding& {
        const auto found = std::find_if(published.Handlers.begin(), published.Handlers.end(),
                                        [&](const HandlerBinding& h) { return h.Name == name; });
        if (found == published.Handlers.end())
            throw Exception(L"The form has no handler " + name);
        return *found;
    };
    const auto notify = [&](const std::wstring& name) {
        const TNotifyEvent& handler = find(name).Notify;
        if (!handler)
            throw Exception(L"The handler " + name + L" does not fit its event");
        return handler;
    };
    if (!definition.OnCreate.empty())
        OnCreate = notify(definition.OnCreate);
    if (!definition.OnCloseQuery.empty()) {
        OnCloseQuery = find(definition.OnCloseQuery).CloseQuery;
        if (!OnCloseQuery)
            throw Exception(L"The handler " + definition.OnCloseQuery + L" does not fit its event");
    }
    for (const auto& control : controls_)
        if (!control->Definition().OnClick.empty())
            control->OnClick = notify(control->Definition().OnClick);
}

void TForm::TakeColors() {
    // Everything is made first and put in place only once all of it exists, so that a failure
    // leaves the colours the form had.
    const bool contrast = HighContrastOn();
    const COLORREF back = ColorOf(backColorDefinition_), text = ColorOf(textColorDefinition_);
    UniqueBrush backBrush(CreateSolidBrush(back));
    if (!backBrush)
        RaiseLastError(L"Cannot make the form's brush");
    std::vector<UniqueBrush> brushes;
    std::vector<TControl::Look> looks;
    for (const auto& control : controls_) {
        const ControlDefinition& definition = control->Definition();
        const DrawingColors colors = ColorsFor(definition, {text, back}, contrast);
        TControl::Look look{colors.Text, colors.Back, backBrush.Get(),
                            definition.BackColor.has_value() || definition.Font.has_value()};
        if (look.Back != back) {
            brushes.emplace_back(CreateSolidBrush(look.Back));
            if (!brushes.back())
                RaiseLastError(L"Cannot make a control's brush");
            look.Brush = brushes.back().Get();
        }
        looks.push_back(look);
    }
    backColor_ = back;
    for (std::size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->look_ = looks[i];
    backBrush_ = std::move(backBrush); // the old brushes go only now, when nothing uses them
    controlBrushes_ = std::move(brushes);
}

void TForm::FollowSystemColors() {
    TakeColors();
    // The common controls keep colours of their own and learn of a change only from their form.
    for (const auto& control : controls_) {
        SendMessageW(control->Handle(), WM_SYSCOLORCHANGE, 0, 0);
        if (auto* image = dynamic_cast<TImage*>(control.get()))
            image->ForgetPicture(); // blended on the old face colour: it is decoded again
    }
    // A failed request leaves the old colours until the next paint of each part.
    RedrawWindow(handle_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TForm::NameUnlabelledControls() const {
    // Screen readers name a text box from the label just before it. A box that the design gives
    // no label of its own gets a hidden one holding its accessible name; without it, the box
    // would be read with the name of some earlier label. Made only for a form that is shown, so
    // that a start that never shows the form never pays for it. Each label is a child window of
    // the form and goes with it. A label that cannot be made or placed leaves the box as it was:
    // it is still there to be used, only not named.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const auto& control : controls_) {
        const std::wstring& name = control->Definition().AccessibleName;
        if (name.empty())
            continue;
        const HWND label =
            CreateWindowExW(0, L"STATIC", name.c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0,
                            0, handle_, nullptr, instance, nullptr);
        if (label == nullptr)
            continue;
        const HWND before = GetWindow(control->Handle(), GW_HWNDPREV);
        SetWindowPos(label, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void TForm::Show() const {
    // The icons are loaded only for a window that is shown. Shared icons belong to the system's
    // icon cache and are never destroyed by the program; a missing one leaves the default icon.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto icon = [&](int width, int height) {
        return reinterpret_cast<LPARAM>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                   GetSystemMetrics(width),
                                                   GetSystemMetrics(height), LR_SHARED));
    };
    SendMessageW(handle_, WM_SETICON, ICON_BIG, icon(SM_CXICON, SM_CYICON));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, icon(SM_CXSMICON, SM_CYSMICON));
    NameUnlabelledControls();
    const bool maximizable = (GetWindowLongW(handle_, GWL_STYLE) & WS_MAXIMIZEBOX) != 0;
    ShowWindow(handle_, StartShowCommand(maximizable));
    UpdateWindow(handle_); // a failed first paint is repaired by the next one
}

RECT TForm::Frame() const {
    RECT frame{};
    if (IsIconic(handle_) || IsZoomed(handle_)) {
        // A minimized window sits far off the screen and a maximized one fills it; the place it
        // is restored to is what counts. That place is kept in work-area coordinates, which
        // differ from the screen's by the taskbar.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (GetWindowPlacement(handle_, &placement) != FALSE) {
            frame = placement.rcNormalPosition;
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            if (GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor))
                OffsetRect(&frame, monitor.rcWork.left - monitor.rcMonitor.left,
                           monitor.rcWork.top - monitor.rcMonitor.top);
            return frame;
        }
    }
    if (GetWindowRect(handle_, &frame) == FALSE)
        RaiseLastError(L"Cannot read the window's place");
    return frame;
}

int TForm::Left() const {
    return Frame().left;
}

int TForm::Top() const {
    return Frame().top;
}

void TForm::MoveOntoScreen() const {
    const RECT frame = Frame();
    const POINT place = PlaceInReach(frame, CaptionHeight(handle_), WorkAreas());
    if (place.x != frame.left || place.y != frame.top)
        MoveWindowTo(handle_, place.x, place.y);
}

void TForm::SetLeft(int left) const {
    MoveWindowTo(handle_, left, Top());
}

void TForm::SetTop(int top) const {
    MoveWindowTo(handle_, Left(), top);
}

bool TForm::CloseQuery() {
    const CloseAnswer answer = AskOnCloseQuery();
    if (answer.Refusal) {
        try {
            std::rethrow_exception(answer.Refusal);
        } catch (...) {
            Application.HandleException();
        }
    }
    return answer.CanClose;
}

TForm::CloseAnswer TForm::AskOnCloseQuery() {
    CloseAnswer answer;
    if (OnCloseQuery) {
        try {
            OnCloseQuery(this, answer.CanClose);
        } catch (...) {
            return {false, std::current_exception()};
        }
    }
    if (answer.CanClose)
        WithdrawEndBlock(); // nothing keeps the session from ending any more
    return answer;
}

void TForm::WithdrawEndBlock() {
    if (!blockingEnd_)
        return;
    // A failure leaves a stale reason, which only a later refused end of the session would show,
    // and that one replaces it.
    ShutdownBlockReasonDestroy(handle_);
    blockingEnd_ = false;
}

void TForm::Close() {
    // One refusal at a time: while an error box is up, another request to close (the taskbar's,
    // or one sent by another program) brings that box to the front instead of a second one.
    if (Application.ShowingError()) {
        Application.BringErrorToFront();
        return;
    }
    if (CloseQuery())
        DestroyWindow(handle_);
}

LRESULT TForm::QueryEndSession() {
    // The system waits on the answer, and on Windows 10 and later its own screen hides every
    // window meanwhile: the answer comes at once, the system is told why, and the error box
    // follows once the query is answered.
    const CloseAnswer answer = AskOnCloseQuery();
    const std::exception_ptr refusal = answer.Refusal;
    if (refusal == nullptr)
        return answer.CanClose ? TRUE : FALSE;
    std::wstring reason;
    try {
        try {
            std::rethrow_exception(refusal);
        } catch (...) {
            reason = TApplication::ErrorText();
        }
    } catch (...) {
        // Out of memory even for the reason: the system names none, and the box still follows.
    }
    // A system that cannot take the reason still has the answer, and the box says why.
    if (!reason.empty() && ShutdownBlockReasonCreate(handle_, reason.c_str()) != FALSE)
        blockingEnd_ = true;
    // A box that is up already stays the only one, and a query repeated before the box comes
    // shows the latest refusal in it. Should the post fail, only the box is missing.
    pendingRefusal_ = refusal;
    if (!refusalPosted_ && !Application.ShowingError())
        refusalPosted_ = PostMessageW(handle_, ShowRefusalMessage, 0, 0) != FALSE;
    return FALSE;
}

void TForm::ShowRefusal() {
    refusalPosted_ = false;
    const std::exception_ptr refusal = std::exchange(pendingRefusal_, nullptr);
    if (refusal == nullptr || Application.ShowingError())
        return;
    try {
        std::rethrow_exception(refusal);
    } catch (...) {
        Application.HandleException();
    }
    // The user has read why, and the refused end of the session is over: the reason goes. A
    // later end of the session that is refused again gives it anew.
    WithdrawEndBlock();
}

TControl* TForm::ControlOf(HWND window) const {
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [window](const auto& c) { return c->Handle() == window; });
    return found == controls_.end() ? nullptr : found->get();
}

LRESULT CALLBACK TForm::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // From here on no message may reach the form object.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->handle_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return ReportingErrors([&] { return form->HandleMessage(message, wParam, lParam); });
}

LRESULT TForm::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCALCSIZE: {
        // The inner border lies outside the client area, as a frame in the form's colour.
        const LRESULT result = Default(message, wParam, lParam);
        RECT* client = wParam != FALSE ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                       : reinterpret_cast<RECT*>(lParam);
        InflateRect(client, -borderWidth_, -borderWidth_);
        return result;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
        const LRESULT result = Default(message, wParam, lParam);
        PaintInnerBorder();
        return result;
    }
    case WM_ERASEBKGND: {
        // A failed fill is mended by the next paint.
        RECT client{};
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, backBrush_.Get());
        return TRUE;
    }
    case WM_SYSCOLORCHANGE:
        FollowSystemColors();
        return 0;
    case WM_SETTINGCHANGE:
        // A contrast theme turned on or off changes which colours the design may keep.
        if (wParam == SPI_SETHIGHCONTRAST)
            FollowSystemColors();
        return Default(message, wParam, lParam);
    case WM_COMMAND:
        Command(wParam, lParam);
        return 0;
    case DM_GETDEFID:
        return defaultButtonId_ != 0 ? MAKELRESULT(defaultButtonId_, DC_HASDEFID) : 0;
    case WM_CTLCOLOREDIT: {
        // An editable box keeps the system's window colours unless it has colours of its own.
        const TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
        if (control == nullptr || !control->look_.OwnColors)
            return Default(message, wParam, lParam);
        return ControlColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return ControlColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (auto* image = dynamic_cast<TImage*>(ControlOf(item.hwndItem))) {
            image->Draw(item, backBrush_.Get());
            return TRUE;
        }
        return FALSE;
    }
    case TImage::DecodePictureMessage:
        if (auto* image = dynamic_cast<TImage*>(ControlOf(reinterpret_cast<HWND>(lParam))))
            image->LoadPicture(backColor_);
        return 0;
    case WM_SETCURSOR: {
        const TControl* control = ControlOf(reinterpret_cast<HWND>(wParam));
        if (control != nullptr && control->Definition().Cursor == CursorKind::HandPoint &&
            LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        return Default(message, wParam, lParam);
    }
    // A plain window does not keep its focus by itself: it is saved as the window is left or
    // minimized, and given back as the window is activated or itself given the focus, as a
    // dialog does. A minimized window loses the focus, and is not always deactivated first.
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            SaveFocus();
        else if (HIWORD(wParam) == 0) // not while minimized: the window itself has the keys
            RestoreFocus();
        return 0;
    case WM_SETFOCUS:
        if (IsIconic(handle_) == FALSE)
            RestoreFocus();
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED)
            SaveFocus();
        return Default(message, wParam, lParam);
    case WM_CLOSE:
        Close();
        return 0;
    case WM_QUERYENDSESSION:
        return QueryEndSession();
    case ShowRefusalMessage:
        ShowRefusal();
        return 0;
    case WM_ENDSESSION:
        if (wParam != FALSE) {
            Application.Terminate();
            DestroyWindow(handle_);
        }
        return 0;
    case WM_DESTROY:
        if (Application.MainForm() == this)
            PostQuitMessage(0);
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

void TForm::SaveFocus() {
    const HWND focused = GetFocus();
    if (focused != nullptr && IsChild(handle_, focused))
        focus_ = focused;
}

void TForm::RestoreFocus() const {
    if (focus_ != nullptr && IsChild(handle_, focus_))
        SetFocus(focus_); // a refusal leaves the focus on the window, where the keys still work
}

void TForm::PaintInnerBorder() const {
    if (borderWidth_ <= 0)
        return;
    // Painting failures are left alone: the next paint draws the border again.
    RECT window{}, client{};
    GetWindowRect(handle_, &window);
    GetClientRect(handle_, &client);
    MapWindowPoints(handle_, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    RECT band = client;
    InflateRect(&band, borderWidth_, borderWidth_);
    const WindowDc dc(handle_, GetWindowDC(handle_));
    if (dc.Get() == nullptr)
        return; // the next paint draws it
    ExcludeClipRect(dc.Get(), client.left, client.top, client.right, client.bottom);
    FillRect(dc.Get(), &band, backBrush_.Get());
}

void TForm::Command(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0)
        return; // a menu or accelerator command: the form has neither
    const int index = LOWORD(wParam) - FirstControlId;
    if (index < 0 || index >= static_cast<int>(controls_.size()))
        return;
    TControl& control = *controls_[static_cast<std::size_t>(index)];
    const WORD code = HIWORD(wParam);
    const bool clicked = (dynamic_cast<TButton*>(&control) != nullptr && code == BN_CLICKED) ||
                         (dynamic_cast<TImage*>(&control) != nullptr && code == STN_CLICKED);
    if (clicked && control.OnClick)
        control.OnClick(&control);
}

LRESULT TForm::ControlColors(HDC dc, HWND window) const {
    const TControl* control = ControlOf(window);
    if (control == nullptr)
        return reinterpret_cast<LRESULT>(backBrush_.Get());
    const TControl::Look& look = control->look_;
    SetTextColor(dc, look.Text);
    SetBkColor(dc, look.Back);
    return reinterpret_cast<LRESULT>(look.Brush);
}

} // namespace platform
