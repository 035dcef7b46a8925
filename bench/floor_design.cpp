// The floor of this design: the least work a start of the window needs, with none of the form
// layer's machinery (no binding, no settings, no subclassing, no focus or close handling). It
// reads the form definition that jumbla.exe carries, scales it to the screen, and makes a plain
// window of the design's size with every control of the design in its place, set up by the form
// layer's own control classes: the same window classes and styles, texts and states, the design's
// fonts and colours at the screen's density, and a fixed string in the read-only box. Shown, it
// gets the icon and the boxes' names for screen readers as the window does, and the logo is
// decoded once the first paint is done and then drawn, by the window's own decoder.
// Told of a new density (WM_DPICHANGED), it does the least such a change needs: the design laid
// out at that density by the form layer's rule (its check boxes fitted to their captions), the
// fonts made for it and the old ones deleted once no control holds them, every control moved in
// one batch, the window at the suggested place with the layout's size, its icons made for the
// density, and one redraw.
// With "auto" the window stays hidden, the string is copied and the program ends; with
// "auto random" it also loads the system's random number generator from the system folder and
// draws from it first, as every generation must. Shown, it times a change of density whenever the
// bench asks (bench::TimedChangeMessage); with "dearer MS" each change costs MS milliseconds
// more, to show that the bench sees the work.
#include "bench/DensityChange.h"
#include "platform/forms/Colors.h"
#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DpiAwareness.h"
#include "platform/forms/FormDefinition.h"
#include "platform/forms/DensityMetrics.h"
#include "platform/forms/FormDensity.h"
#include "platform/forms/FormScaling.h"
#include "platform/forms/FormShow.h"
#include "platform/forms/Gdi.h"
#include "platform/forms/PngPicture.h"
#include "platform/system/Exception.h"
#include "platform/system/Resource.h"

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace platform;

const wchar_t FixedString[] = L"Ab3dEf7h";
// Posted after the first paint of the picture, as the window posts it.
constexpr UINT DecodeMessage = WM_APP + 1;

// A control of the design, made as the form layer makes it but without its machinery: the form
// layer's own control class gives its window class and styles and sets it up (its text, its
// state, a label's size), and the window is never subclassed, so nothing of the form answers it.
template <typename Control> class FloorControl : public Control {
public:
    FloorControl(const ControlDefinition& definition, HWND form, int id, HFONT font)
        : Control(definition) {
        const auto kind = this->Kind();
        const DWORD style =
            WS_CHILD | WS_VISIBLE | kind.Style | (definition.TabStop ? WS_TABSTOP : 0);
        this->handle_ = CreateWindowExW(kind.ExStyle, kind.ClassName, L"", style, definition.Left,
                                        definition.Top, definition.Width, definition.Height, form,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                        GetModuleHandleW(nullptr), nullptr);
        if (this->handle_ == nullptr)
            RaiseLastError({L"Cannot create the control ", definition.Name});
        SendMessageW(this->handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        this->Created();
    }
    // Never subclassed: there is nothing for the control to take back from its window.
    ~FloorControl() override { this->handle_ = nullptr; }
    FloorControl(const FloorControl&) = delete;
    FloorControl& operator=(const FloorControl&) = delete;
};

std::unique_ptr<TControl> MakeControl(const ControlDefinition& definition, HWND form, int id,
                                      HFONT font) {
    switch (definition.Kind) {
    case ControlKind::CheckBox:
        return std::make_unique<FloorControl<TCheckBox>>(definition, form, id, font);
    case ControlKind::Edit:
        return std::make_unique<FloorControl<TEdit>>(definition, form, id, font);
    case ControlKind::UpDown:
        return std::make_unique<FloorControl<TUpDown>>(definition, form, id, font);
    case ControlKind::Button:
        return std::make_unique<FloorControl<TButton>>(definition, form, id, font);
    case ControlKind::Memo:
        return std::make_unique<FloorControl<TMemo>>(definition, form, id, font);
    case ControlKind::Label:
        return std::make_unique<FloorControl<TLabel>>(definition, form, id, font);
    case ControlKind::Image:
        return std::make_unique<FloorControl<TImage>>(definition, form, id, font);
    }
    throw Exception(L"Unknown kind of control " + definition.Name);
}

// The window and what it draws with, for the life of the window.
struct Floor {
    Floor(FormDefinition asDesigned, FormLayout layout)
        : designed(std::move(asDesigned)), design(std::move(layout.Scaled)), colors(design),
          formFont(MakeFont(design.Font)) {}

    const FormDefinition designed; // as designed, which every new density is laid out from
    FormDefinition design;         // at the window's density
    const FormColors colors;
    UniqueFont formFont;
    std::vector<UniqueFont> fonts;
    bench::SuggestedSizes sizes{designed}; // for the bench's timed changes
    double dearer = 0;                     // milliseconds each change of density is made dearer by
    std::vector<std::unique_ptr<TControl>> controls;
    std::optional<Picture> picture;
    bool decodeRequested = false;
    HWND window = nullptr;
    FormIcons icons;

    const ControlDefinition* Of(HWND control) const {
        const auto found = std::find_if(controls.begin(), controls.end(),
                                        [&](const auto& c) { return c->Handle() == control; });
        return found == controls.end() ? nullptr : &(*found)->Definition();
    }

    // As the window draws its picture: on its ground, centred or at the top left, and shrunk to
    // fit, whole, where it is larger than its place. The first paint leaves the decoding to the
    // message loop.
    void DrawPicture(const DRAWITEMSTRUCT& item) {
        const ControlDefinition& image = *Of(item.hwndItem);
        FillRect(item.hDC, &item.rcItem, colors.Of(image).Brush);
        if (!picture) {
            if (!decodeRequested)
                decodeRequested = PostMessageW(window, DecodeMessage, 0,
                                               reinterpret_cast<LPARAM>(item.hwndItem)) != FALSE;
            return;
        }
        platform::DrawPicture(item.hDC, item.rcItem, *picture, image.Center, image.Stretch);
    }

    void DecodePicture(HWND control) {
        const ControlDefinition& image = *Of(control);
        picture = DecodePng(ProgramResource(image.Picture.c_str()), colors.Of(image).Back);
        InvalidateRect(control, nullptr, FALSE);
    }

    // A new density: the layout, its fonts, one batch of moves, the window's place and size, its
    // icons, and one redraw of everything.
    void OnDpiChanged(int density, const RECT& suggested) {
        FormLayout layout = LayoutAt(designed, density);
        UniqueFont newFormFont = MakeFont(layout.Scaled.Font);
        std::vector<UniqueFont> newFonts;
        HDWP moves = BeginDeferWindowPos(static_cast<int>(controls.size()));
        if (moves == nullptr)
            RaiseLastError(L"Cannot lay out the controls");
        for (std::size_t i = 0; i < controls.size(); ++i) {
            ControlDefinition control = layout.Scaled.Controls[i]; // made in the design's order
            control.Left += layout.Scaled.BorderWidth;
            control.Top += layout.Scaled.BorderWidth;
            HFONT font = newFormFont.Get();
            if (control.Font) {
                newFonts.push_back(MakeFont(*control.Font));
                font = newFonts.back().Get();
            }
            // The plain move and font of any control, without what the form layer's own keeps.
            moves = controls[i]->TControl::LayOut(control, font, moves);
        }
        if (EndDeferWindowPos(moves) == FALSE)
            RaiseLastError(L"Cannot lay out the controls");
        std::swap(formFont, newFormFont); // the old fonts go here, held by no control any more
        fonts.swap(newFonts);
        design = std::move(layout.Scaled);
        // Its erase waits for the one redraw below; without SWP_DEFERERASE the system erases the
        // window and every control at once as it grows or shrinks, and the redraw then again.
        if (SetWindowPos(window, nullptr, suggested.left, suggested.top, layout.Frame.cx,
                         layout.Frame.cy,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_DEFERERASE) == FALSE)
            RaiseLastError(L"Cannot move the window");
        icons.OnDpiChanged(window, density);
        if (dearer > 0)
            for (const double until = bench::Now() + dearer; bench::Now() < until;) {
            }
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }

    // The bench's request: one change of density, timed here as the bench times the window's.
    LRESULT TimedChange(int density, POINT place) {
        const SIZE size = sizes.At(density);
        const auto took = bench::TimedChange(window, density, place, size);
        return took ? static_cast<LRESULT>(*took * 1000.0) : -1;
    }
    LRESULT Answer(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_DPICHANGED:
            OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case bench::TimedChangeMessage:
            return TimedChange(static_cast<int>(wParam),
                               {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (const ControlDefinition* control = Of(reinterpret_cast<HWND>(lParam)))
                if (const auto answer =
                        colors.AnswerColorRequest(message, reinterpret_cast<HDC>(wParam), *control))
                    return *answer;
            break;
        case WM_DRAWITEM:
            DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case DecodeMessage:
            DecodePicture(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* const floor =
            static_cast<Floor*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        floor->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(floor));
    }
    auto* const floor = reinterpret_cast<Floor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (floor == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    try {
        return floor->Answer(message, wParam, lParam);
    } catch (...) {
        // A floor that cannot do its work ends without its window; the bench says so.
        DestroyWindow(window);
        return 0;
    }
}

// The design's window: its frame as the form layer works it out for the design at this density,
// around the client area and the inner border.
void CreateWindowOf(Floor& floor, SIZE frame) {
    const FormDefinition& design = floor.design;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = floor.colors.FormBrush();
    windowClass.lpszClassName = design.ClassName.c_str();
    if (RegisterClassExW(&windowClass) == 0)
        RaiseLastError(L"Cannot register the window class");
    const FormWindowStyle style = WindowStyleOf(design);
    if (CreateWindowExW(style.ExStyle, design.ClassName.c_str(), design.Caption.c_str(),
                        style.Style, design.Left, design.Top, frame.cx, frame.cy, nullptr, nullptr,
                        instance, &floor) == nullptr)
        RaiseLastError(L"Cannot create the window");
}

// Every control of the design, in the design's order and in the client area inside the inner
// border, with its font; then the spin arrows tied to their box, and the fixed string in the
// read-only box, where the window shows its first string.
void CreateControls(Floor& floor) {
    const FormDefinition& design = floor.design;
    for (ControlDefinition control : design.Controls) {
        control.Left += design.BorderWidth;
        control.Top += design.BorderWidth;
        HFONT font = floor.formFont.Get();
        if (control.Font) {
            floor.fonts.push_back(MakeFont(*control.Font));
            font = floor.fonts.back().Get();
        }
        floor.controls.push_back(
            MakeControl(control, floor.window, ControlId(design, control.Name), font));
    }
    const auto find = [&](const std::wstring& name) -> const TControl* {
        const auto found = std::find_if(floor.controls.begin(), floor.controls.end(),
                                        [&](const auto& c) { return c->Name() == name; });
        return found == floor.controls.end() ? nullptr : found->get();
    };
    for (const auto& control : floor.controls) {
        control->Connect(find);
        const ControlDefinition& definition = control->Definition();
        if (definition.Kind == ControlKind::Edit && definition.ReadOnly)
            SetWindowTextW(control->Handle(), FixedString);
    }
}

void Copy(HWND owner) {
    if (!OpenClipboard(owner))
        return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof FixedString);
    if (memory != nullptr) {
        std::memcpy(GlobalLock(memory), FixedString, sizeof FixedString);
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
}

int Run(const wchar_t* commandLine) {
    DeclarePerMonitorDpiAware();
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    LoadCommonControls();
    FormDefinition designed = ParseFormDefinition(ProgramTextResource(L"TFORM1"));
    FormLayout layout = LayoutAt(designed, SystemDensity());
    const SIZE frame = layout.Frame;
    Floor floor(std::move(designed), std::move(layout));
    if (std::wcsncmp(commandLine, L"dearer ", 7) == 0)
        floor.dearer = std::wcstod(commandLine + 7, nullptr);
    CreateWindowOf(floor, frame);
    CreateControls(floor);

    if (std::wcscmp(commandLine, L"auto random") == 0) {
        HMODULE bcrypt = LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        using GenRandom = LONG WINAPI(void*, PUCHAR, ULONG, ULONG);
        unsigned char bytes[512];
        if (bcrypt != nullptr)
            reinterpret_cast<GenRandom*>(reinterpret_cast<void*>(
                GetProcAddress(bcrypt, "BCryptGenRandom")))(nullptr, bytes, sizeof bytes, 2);
    }
    if (std::wcsncmp(commandLine, L"auto", 4) == 0) {
        Copy(floor.window);
        DestroyWindow(floor.window);
        return 0;
    }
    // The icons and the boxes' names, then the show.
    ShowFirstTime(floor.window, floor.controls, floor.icons, SystemDensity());
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(floor.window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    try {
        return Run(commandLine);
    } catch (...) {
        return 1;
    }
}
