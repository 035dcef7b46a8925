#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A colour as stored: either one of the system's colours (COLOR_... index) or red, green, blue.
struct Color {
    bool IsSystem = true;
    int SystemIndex = 0;
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const Color&) const = default;
};

struct FontDefinition {
    std::wstring Name;
    int Height = 0; // negative: character height in pixels
    Color TextColor;
    bool operator==(const FontDefinition&) const = default;
};

enum class ControlKind { CheckBox, Edit, UpDown, Button, Memo, Label, Image };
enum class CursorKind { Default, HandPoint };
enum class ScrollBarKind { None, Vertical };

struct ControlDefinition {
    std::wstring Name;
    ControlKind Kind = ControlKind::Label;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::wstring Text; // a caption or an edit's text
    std::vector<std::wstring> Lines;
    int TabOrder = -1; // -1: the control takes no focus
    bool TabStop = true;
    bool Checked = false;
    bool ReadOnly = false;
    bool Default = false;
    std::optional<Color> BackColor;
    // None: the form's font. A control that sets some of its font's properties has the form's
    // font for the others.
    std::optional<FontDefinition> Font;
    std::wstring Associate;      // the text box that spin arrows step
    std::wstring FocusControl;   // the control a label names
    std::wstring AccessibleName; // what screen readers call a box or picture without a label
    int Min = 0, Max = 100, Position = 0, Increment = 1;
    std::wstring Picture; // resource name of a PNG picture
    bool Center = false, Stretch = false;
    CursorKind Cursor = CursorKind::Default;
    ScrollBarKind ScrollBars = ScrollBarKind::None;
    std::wstring OnClick;
    bool operator==(const ControlDefinition&) const = default;
};

struct FormDefinition {
    std::wstring Name, ClassName, Caption;
    bool Sizeable = true;
    bool SystemMenu = true, Minimize = true, Maximize = true;
    int BorderWidth = 0;
    bool AutoSize = false;
    int ClientWidth = 0, ClientHeight = 0, Left = 0, Top = 0;
    Color BackColor;
    FontDefinition Font;
    int PixelsPerInch = 96, TextHeight = 13;
    std::wstring OnCreate, OnCloseQuery;
    std::vector<ControlDefinition> Controls;
    bool operator==(const FormDefinition&) const = default;
};

// Reads a form definition. Any fault (an unknown word, a property the kind does not have, a
// value of the wrong type, a missing end, spin arrows whose Position lies outside their Min and
// Max) raises an Exception naming the line. The form's font properties may come before or after
// its controls.
FormDefinition ParseFormDefinition(std::wstring_view text);

// The control ID of the window of the control of that name, by which it is found from outside
// the program too. It comes from the name alone (a hash), so that adding, removing or moving
// another control never changes it, and nothing has to be written down for a new control. It
// lies from 100 to 32767: above the dialog manager's own IDs (IDOK, IDCANCEL, ...), and within
// the 16 bits that WM_COMMAND carries. The parser refuses two names that would share an ID.
// Raises when the definition has no such control.
int ControlId(const FormDefinition& definition, std::wstring_view name);

} // namespace platform
