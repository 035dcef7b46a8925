/*
 * Turns a stored form definition into a live window and routes that window's messages to the
 * pieces that answer them. Create lays out the definition, makes the window and its controls, then
 * binds fields and handlers; Show needs the window that Create made. The window carries a pointer
 * to its TForm from WM_NCCREATE until WM_NCDESTROY, and handle_ is set and cleared along with it.
 * In between, WindowProcedure passes messages to HandleMessage, which gives them to the piece
 * concerned, to the system's default handling, or to both.
 */
#include "platform/forms/Forms.h"

#include "platform/forms/Application.h"
#include "platform/forms/FormMessages.h"
#include "platform/forms/FormPlace.h"
#include "platform/forms/FormShow.h"
#include "platform/system/Exception.h"
#include "platform/system/Resource.h"

#include <utility>

namespace platform {

TForm::TForm()
    : close_(handle_, [this](bool& canClose) {
          // Looked up when the question is asked, so a handler bound later in Create is found;
          // with none, canClose keeps the value it came with.
          if (OnCloseQuery)
              OnCloseQuery(this, canClose);
      }) {}

TForm::~TForm() {
    // Null if no window was made or WM_NCDESTROY has already cleared it, so a window is not
    // destroyed twice.
    if (handle_ != nullptr)
        DestroyWindow(handle_);
}

void TForm::Create() {
    // Publish is virtual and pure here, so Create must run on a finished derived object, not from
    // TForm's constructor.
    const Published published = Publish();
    FormDefinition design =
        ParseFormDefinition(ProgramTextResource(published.DefinitionResource.c_str()));
    const FormLayout& first = density_.Start(std::move(design));
    CreateWindowFrom(first.Scaled, first.Frame);
    const FormDefinition& definition = density_.Attach(handle_);
    controls_.Create(handle_, definition, density_.Font(), paint_->Colors());
    focus_.Attach(handle_, controls_);
    // Fields are filled before OnCreate runs, so that handler can already use the controls through
    // them.
    BindFields(controls_.All(), published.Fields);
    BindHandlers(published, definition);
    if (OnCreate) {
        try {
            OnCreate(this);
        } catch (...) {
            Application.HandleException();
        }
    }
}

void TForm::CreateWindowFrom(const FormDefinition& definition, SIZE frame) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Must come before CreateWindowExW, which sends WM_NCCALCSIZE before it returns; the answer to
    // that message dereferences paint_.
    paint_.emplace(definition);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // No class brush: the form paints its own background (WM_ERASEBKGND) with a brush that it
    // makes again whenever the system's colours change.
    windowClass.lpszClassName = definition.ClassName.c_str();
    // A second form of the same class name finds the class registered and uses it: the class holds
    // nothing of one form, as each window carries its own pointer.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        RaiseLastError(L"Cannot register the form's window class");

    const FormWindowStyle style = WindowStyleOf(definition);
    if (CreateWindowExW(style.ExStyle, definition.ClassName.c_str(), definition.Caption.c_str(),
                        style.Style, definition.Left, definition.Top, frame.cx, frame.cy, nullptr,
                        nullptr, instance, this) == nullptr)
        RaiseLastError(L"Cannot create the form's window");
}

void TForm::BindHandlers(const Published& published, const FormDefinition& definition) {
    if (!definition.OnCreate.empty())
        OnCreate = NotifyHandler(published.Handlers, definition.OnCreate);
    if (!definition.OnCloseQuery.empty())
        OnCloseQuery = CloseQueryHandler(published.Handlers, definition.OnCloseQuery);
    for (const auto& control : controls_.All())
        if (!control->Definition().OnClick.empty())
            control->OnClick = NotifyHandler(published.Handlers, control->Definition().OnClick);
}

void TForm::Show() {
    // Laid out first, because the density read on the next line sets the size of the icons.
    density_.OnShow(controls_);
    ShowFirstTime(handle_, controls_.All(), icons_, density_.Density());
}

int TForm::Left() const {
    return RestoredFrame(handle_).left;
}

int TForm::Top() const {
    return RestoredFrame(handle_).top;
}

void TForm::SetPlace(int left, int top) const {
    MoveWindowTo(handle_, left, top);
}

void TForm::MoveOntoScreen() const {
    MoveIntoReach(handle_);
}

LRESULT CALLBACK TForm::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set here, not from CreateWindowExW's result, because messages handled during creation
        // already need it.
        form->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, arrive before WM_NCCREATE, when no form is attached
    // yet.
    if (form == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // From here on no message may reach the form object.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->handle_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // An exception must not unwind through the system code that called this procedure.
    return ReportingErrors([&] { return form->HandleMessage(message, wParam, lParam); });
}

LRESULT TForm::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Colours and painting
    case WM_NCCALCSIZE:
        return CalculateClientArea(wParam, lParam);
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        return PaintFrame(message, wParam, lParam);
    case WM_ERASEBKGND:
        paint_->OnEraseBackground(handle_, reinterpret_cast<HDC>(wParam));
        // Tells the system that the background is erased.
        return TRUE;
    case WM_SYSCOLORCHANGE:
        paint_->OnSysColorChange(handle_, controls_.All());
        return 0;
    case WM_SETTINGCHANGE:
        // A contrast theme turned on or off changes which colours the design may keep.
        if (wParam == SPI_SETHIGHCONTRAST)
            paint_->OnSysColorChange(handle_, controls_.All());
        return Default(message, wParam, lParam);

    // What the system tells the form about a control goes to that control.
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return Reflect(message, wParam, lParam);

    // The density: the window moved to a monitor of another one
    case WM_GETDPISCALEDSIZE:
        return density_.OnGetDpiScaledSize(wParam, lParam);
    case WM_DPICHANGED:
        // Before the icons, which are made at the density that this step leaves in density_.
        density_.OnDpiChanged(controls_, wParam, lParam);
        icons_.OnDpiChanged(handle_, density_.Density());
        return 0;

    // The keyboard: the default button and the focus
    case DM_GETDEFID:
        return focus_.OnGetDefId();
    case FollowFocusMessage:
        focus_.OnFollowFocus();
        return 0;
    case WM_ACTIVATE:
        // Not passed on: the default handling would set the focus to the form's own window.
        focus_.OnActivate(wParam);
        return 0;
    case WM_SETFOCUS:
        focus_.OnSetFocus();
        return 0;
    case WM_NEXTDLGCTL:
        focus_.OnNextDlgCtl(wParam, lParam);
        return 0;

    // The close and the end of the session
    case WM_CLOSE:
        // The default handling would destroy the window without asking, so it is not called.
        close_.OnClose();
        return 0;
    case WM_QUERYENDSESSION:
        return close_.OnQueryEndSession();
    case WM_ENDSESSION:
        close_.OnEndSession(wParam);
        return 0;
    case ShowRefusalMessage:
        close_.OnShowRefusal();
        return 0;
    case WM_DESTROY:
        Destroyed();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

LRESULT TForm::CalculateClientArea(WPARAM wParam, LPARAM lParam) {
    // The inner border lies outside the client area, as a frame in the form's colour.
    const LRESULT result = Default(WM_NCCALCSIZE, wParam, lParam);
    RECT* client = wParam != FALSE ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                   : reinterpret_cast<RECT*>(lParam);
    // The default handling has already cut the window's frame off this rectangle; with a border of
    // 2, a client area from 8 to 408 becomes 10 to 406.
    paint_->OnNcCalcSize(*client);
    return result;
}

LRESULT TForm::PaintFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default(message, wParam, lParam);
    // After the default handling, which would otherwise draw the frame later than the border.
    paint_->OnNcPaint(handle_);
    return result;
}

LRESULT TForm::Reflect(UINT message, WPARAM wParam, LPARAM lParam) {
    // Tests whether there is an answer, not its value: an answer of 0 still counts and keeps the
    // default handling out.
    if (const std::optional<LRESULT> answer = controls_.Reflect(message, wParam, lParam))
        return *answer;
    return Default(message, wParam, lParam);
}

void TForm::Destroyed() const {
    // Only the main form's end stops the message loop; another form can go while the program runs
    // on.
    if (Application.MainForm() == this)
        PostQuitMessage(0);
}

} // namespace platform
