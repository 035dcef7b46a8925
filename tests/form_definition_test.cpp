// The main window's stored form definition, read through the parser from the same resource the
// program carries, against the window's design and against the rules any layout keeps; and the
// parser's refusal of faulty definitions and its fonts.
#include "platform/forms/FormDefinition.h"
#include "platform/forms/FormDensity.h"
#include "platform/forms/FormScaling.h"
#include "platform/system/Exception.h"
#include "platform/system/Resource.h"
#include "window/WebAddress.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Readable failure messages for the parser's records: every field, by name.
void PrintTo(const Color& color, std::ostream* out) {
    if (color.IsSystem)
        *out << "system colour " << color.SystemIndex;
    else
        *out << "RGB(" << int{color.Red} << ", " << int{color.Green} << ", " << int{color.Blue}
             << ")";
}

void PrintTo(const FontDefinition& font, std::ostream* out) {
    *out << testing::PrintToString(font.Name) << " height " << font.Height << ", ";
    PrintTo(font.TextColor, out);
}

void PrintTo(const ControlDefinition& c, std::ostream* out) {
    using testing::PrintToString;
    *out << "{Name " << PrintToString(c.Name) << ", Kind " << static_cast<int>(c.Kind) << ", Left "
         << c.Left << ", Top " << c.Top << ", Width " << c.Width << ", Height " << c.Height
         << ", Text " << PrintToString(c.Text) << ", Lines " << PrintToString(c.Lines)
         << ", TabOrder " << c.TabOrder << ", TabStop " << c.TabStop << ", Checked " << c.Checked
         << ", ReadOnly " << c.ReadOnly << ", Default " << c.Default << ", BackColor "
         << PrintToString(c.BackColor) << ", Font " << PrintToString(c.Font) << ", Associate "
         << PrintToString(c.Associate) << ", FocusControl " << PrintToString(c.FocusControl)
         << ", AccessibleName " << PrintToString(c.AccessibleName) << ", Min " << c.Min << ", Max "
         << c.Max << ", Position " << c.Position << ", Increment " << c.Increment << ", Picture "
         << PrintToString(c.Picture) << ", Center " << c.Center << ", Stretch " << c.Stretch
         << ", Cursor " << static_cast<int>(c.Cursor) << ", ScrollBars "
         << static_cast<int>(c.ScrollBars) << ", OnClick " << PrintToString(c.OnClick) << "}";
}

void PrintTo(const FormDefinition& f, std::ostream* out) {
    using testing::PrintToString;
    *out << "{Name " << PrintToString(f.Name) << ", ClassName " << PrintToString(f.ClassName)
         << ", Caption " << PrintToString(f.Caption) << ", Sizeable " << f.Sizeable
         << ", SystemMenu " << f.SystemMenu << ", Minimize " << f.Minimize << ", Maximize "
         << f.Maximize << ", BorderWidth " << f.BorderWidth << ", AutoSize " << f.AutoSize
         << ", ClientWidth " << f.ClientWidth << ", ClientHeight " << f.ClientHeight << ", Left "
         << f.Left << ", Top " << f.Top << ", BackColor " << PrintToString(f.BackColor) << ", Font "
         << PrintToString(f.Font) << ", PixelsPerInch " << f.PixelsPerInch << ", TextHeight "
         << f.TextHeight << ", OnCreate " << PrintToString(f.OnCreate) << ", OnCloseQuery "
         << PrintToString(f.OnCloseQuery) << ", " << f.Controls.size() << " controls}";
}

} // namespace platform

namespace {

using platform::Color;
using platform::ControlDefinition;
using platform::CursorKind;
using platform::FontDefinition;
using platform::FormDefinition;
using platform::ParseFormDefinition;
using platform::ScrollBarKind;
using K = platform::ControlKind;

Color System(int index) {
    return Color{true, index};
}
Color Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Color{false, 0, red, green, blue};
}

// The window and its controls as designed. Each row names what the design sets; the fields it
// leaves out keep the definition's defaults, which is what the parser must leave them at.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
const FormDefinition DesignedWindow{
    .Name = L"Form1",
    .ClassName = L"TForm1",
    .Caption = L"Jumbla",
    .Sizeable = false,
    .SystemMenu = true,
    .Minimize = true,
    .Maximize = false,
    .BorderWidth = 4,
    .AutoSize = true,
    .ClientWidth = 218,
    .ClientHeight = 354,
    .Left = 321,
    .Top = 222,
    .BackColor = System(COLOR_BTNFACE),
    .Font = FontDefinition{L"MS Sans Serif", -14, System(COLOR_WINDOWTEXT)},
    .PixelsPerInch = 120,
    .TextHeight = 16,
    .OnCreate = L"FormCreate",
    .OnCloseQuery = L"FormCloseQuery",
};

const std::vector<std::wstring> InformationLines{
    L"The program generates casual ",
    L"sequence of numbers (0..9) and ",
    L"symbols (A..z).",
    L"",
    L"Use option auto for auto exit. ",
    L"Exemple: jumbla auto",
    L"",
    L"The current settings are",
    L"automatically saved to a file",
    L"jumbla.dat.",
    L"",
    L"Made by the Jumbla developers, 2025-2026",
    WebAddress,
};

const ControlDefinition DesignedControls[] = {
    {.Name = L"Label1",
     .Kind = K::Label,
     .Left = 0,
     .Top = 112,
     .Width = 40,
     .Height = 16,
     .Text = L"Length",
     .TabOrder = -1,
     .TabStop = false,
     .FocusControl = L"Edit1"},
    {.Name = L"Image1",
     .Kind = K::Image,
     .Left = 14,
     .Top = 180,
     .Width = 192,
     .Height = 100,
     .TabOrder = -1,
     .TabStop = false,
     .AccessibleName = L"Open the Jumbla web page",
     .Picture = L"LOGO",
     .Center = true,
     .Stretch = false,
     .Cursor = CursorKind::HandPoint,
     .OnClick = L"Image1Click"},
    {.Name = L"CheckBox1",
     .Kind = K::CheckBox,
     .Left = 0,
     .Top = 1,
     .Width = 119,
     .Height = 21,
     .Text = L"&Numbers",
     .TabOrder = 0,
     .Checked = true},
    {.Name = L"CheckBox2",
     .Kind = K::CheckBox,
     .Left = 0,
     .Top = 30,
     .Width = 119,
     .Height = 20,
     .Text = L"&Symbols",
     .TabOrder = 1,
     .Checked = true},
    {.Name = L"Excl",
     .Kind = K::CheckBox,
     .Left = 0,
     .Top = 58,
     .Width = 127,
     .Height = 21,
     .Text = L"&Exclude \"0,O,1,I,l\"",
     .TabOrder = 2,
     .Checked = false},
    {.Name = L"Edit1",
     .Kind = K::Edit,
     .Left = 59,
     .Top = 112,
     .Width = 46,
     .Height = 24,
     .Text = L"8",
     .TabOrder = 3,
     .ReadOnly = false},
    {.Name = L"UpDown1",
     .Kind = K::UpDown,
     .Left = 105,
     .Top = 112,
     .Width = 18,
     .Height = 24,
     .TabOrder = 4,
     .TabStop = false,
     .Associate = L"Edit1",
     .Min = 1,
     .Max = 128,
     .Position = 8,
     .Increment = 1},
    {.Name = L"Edit2",
     .Kind = K::Edit,
     .Left = 0,
     .Top = 144,
     .Width = 218,
     .Height = 31,
     .Text = L"",
     .TabOrder = 5,
     .ReadOnly = true,
     .BackColor = Rgb(0, 128, 0),
     .Font = FontDefinition{L"Arial", -20, System(COLOR_HIGHLIGHTTEXT)},
     .AccessibleName = L"Generated string"},
    {.Name = L"Button1",
     .Kind = K::Button,
     .Left = 136,
     .Top = 0,
     .Width = 82,
     .Height = 63,
     .Text = L"&Generate",
     .TabOrder = 6,
     .Default = true,
     .OnClick = L"Button1Click"},
    {.Name = L"Memo1",
     .Kind = K::Memo,
     .Left = 0,
     .Top = 285,
     .Width = 218,
     .Height = 69,
     .Lines = InformationLines,
     .TabOrder = 7,
     .ReadOnly = true,
     .BackColor = System(COLOR_BTNFACE),
     .AccessibleName = L"Information",
     .ScrollBars = ScrollBarKind::Vertical},
    {.Name = L"Button2",
     .Kind = K::Button,
     .Left = 136,
     .Top = 73,
     .Width = 82,
     .Height = 63,
     .Text = L"&Copy",
     .TabOrder = 8,
     .Default = false,
     .OnClick = L"Button2Click"},
    {.Name = L"CheckBox3",
     .Kind = K::CheckBox,
     .Left = 0,
     .Top = 87,
     .Width = 119,
     .Height = 21,
     .Text = L"&Auto copy",
     .TabOrder = 9,
     .Checked = false},
};
#pragma GCC diagnostic pop

TEST(FormDefinition, StoredWindowMatchesItsDesign) {
    const FormDefinition form = ParseFormDefinition(platform::ProgramTextResource(L"TFORM1"));

    // The form's own properties, compared whole.
    FormDefinition properties = form;
    properties.Controls.clear();
    EXPECT_EQ(properties, DesignedWindow);

    // The same controls by name, in whatever order the file lists them, each compared whole.
    EXPECT_EQ(form.Controls.size(), std::size(DesignedControls));
    for (const ControlDefinition& expected : DesignedControls) {
        SCOPED_TRACE(testing::Message() << "control " << testing::PrintToString(expected.Name));
        const auto found = std::find_if(form.Controls.begin(), form.Controls.end(),
                                        [&](const auto& c) { return c.Name == expected.Name; });
        ASSERT_NE(found, form.Controls.end()) << "missing";
        EXPECT_EQ(std::count_if(form.Controls.begin(), form.Controls.end(),
                                [&](const auto& c) { return c.Name == expected.Name; }),
                  1)
            << "named twice";
        EXPECT_EQ(*found, expected);
    }
}

// The rules that hold for any layout, whatever its design. Each broken rule gives one line.
// - No two controls overlap. The definition's sizes count: a label is sized to its text when it
//   is made, but its definition gives the room the design keeps for it.
// - Each "&" key in a caption is unique, in either case ("&&" writes an ampersand, no key).
// - A label's FocusControl names a control of the form.
// - Spin arrows start within their range, which may run either way.
std::vector<std::wstring> LayoutFaults(const FormDefinition& form) {
    std::vector<std::wstring> faults;
    const auto overlap = [](const ControlDefinition& a, const ControlDefinition& b) {
        return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
               b.Top < a.Top + a.Height;
    };
    for (auto a = form.Controls.begin(); a != form.Controls.end(); ++a)
        for (auto b = std::next(a); b != form.Controls.end(); ++b)
            if (overlap(*a, *b))
                faults.push_back(a->Name + L" and " + b->Name + L" overlap");

    std::map<wchar_t, std::wstring> keys; // upper case: Alt+N and Alt+n are one key
    for (const ControlDefinition& c : form.Controls) {
        if (c.Kind != K::CheckBox && c.Kind != K::Button && c.Kind != K::Label)
            continue;
        for (std::size_t i = 0; i + 1 < c.Text.size(); ++i) {
            if (c.Text[i] != L'&')
                continue;
            ++i;
            if (c.Text[i] == L'&')
                continue;
            const auto key = static_cast<wchar_t>(std::towupper(c.Text[i]));
            const auto [kept, isNew] = keys.emplace(key, c.Name);
            if (!isNew)
                faults.push_back(L"the key " + std::wstring(1, key) + L" is both " + kept->second +
                                 L"'s and " + c.Name + L"'s");
        }
    }

    for (const ControlDefinition& c : form.Controls)
        if (!c.FocusControl.empty() &&
            std::none_of(form.Controls.begin(), form.Controls.end(),
                         [&](const ControlDefinition& o) { return o.Name == c.FocusControl; }))
            faults.push_back(c.Name + L" names no control: " + c.FocusControl);

    for (const ControlDefinition& c : form.Controls)
        if (c.Kind == K::UpDown &&
            (c.Position < std::min(c.Min, c.Max) || c.Position > std::max(c.Min, c.Max)))
            faults.push_back(c.Name + L" starts outside its range");
    return faults;
}

TEST(FormDefinition, StoredWindowKeepsTheLayoutRules) {
    const FormDefinition form = ParseFormDefinition(platform::ProgramTextResource(L"TFORM1"));
    EXPECT_EQ(LayoutFaults(form), std::vector<std::wstring>{});
}

// Two controls that touch in the design, side by side or one above the other, and no longer touch
// in a layout made from it: one line each. A label is sized to its text when it is made, so its
// edges are its text's, not the design's, and it is left out.
std::vector<std::wstring> NeighboursLost(const FormDefinition& design,
                                         const FormDefinition& laidOut) {
    const auto rect = [](const ControlDefinition& c) {
        return RECT{c.Left, c.Top, c.Left + c.Width, c.Top + c.Height};
    };
    std::vector<std::wstring> lost;
    for (std::size_t i = 0; i < design.Controls.size(); ++i) {
        for (std::size_t j = 0; j < design.Controls.size(); ++j) {
            const ControlDefinition &a = design.Controls[i], &b = design.Controls[j];
            if (i == j || a.Kind == K::Label || b.Kind == K::Label)
                continue;
            const RECT da = rect(a), db = rect(b);
            const RECT la = rect(laidOut.Controls.at(i)), lb = rect(laidOut.Controls.at(j));
            const bool rows = da.top < db.bottom && db.top < da.bottom;
            const bool columns = da.left < db.right && db.left < da.right;
            if (rows && da.right == db.left && la.right != lb.left)
                lost.push_back(a.Name + L" no longer ends where " + b.Name + L" begins");
            if (columns && da.bottom == db.top && la.bottom != lb.top)
                lost.push_back(a.Name + L" no longer ends where " + b.Name + L" begins below");
        }
    }
    return lost;
}

// The window laid out at each density the window test covers, as this process's fonts give it:
// the font of each density, the ratio its "0" measures, the check boxes fitted to their captions.
// Under Wine the raster face's sizes are the prefix's, so the other densities are laid out here
// as the window is after a change to them, and only the prefix's own as a fresh start there.
TEST(FormDefinition, LayoutAtEachDensityKeepsTheRulesAndTheNeighbours) {
    const FormDefinition design = ParseFormDefinition(platform::ProgramTextResource(L"TFORM1"));
    for (const int density : {96, 120, 144, 168, 192}) {
        SCOPED_TRACE(testing::Message() << "at " << density << " pixels per inch");
        const FormDefinition laidOut = platform::LayoutAt(design, density).Scaled;
        EXPECT_EQ(LayoutFaults(laidOut), std::vector<std::wstring>{});
        EXPECT_EQ(NeighboursLost(design, laidOut), std::vector<std::wstring>{});
    }
}

// The same for every ratio a font may measure between three quarters of the design's text
// height and three times it, whichever fonts a system has: each rounds some edges up and some
// down.
TEST(FormDefinition, ScaledEdgesKeepTheRulesAndTheNeighboursAtEveryRatio) {
    const FormDefinition design = ParseFormDefinition(platform::ProgramTextResource(L"TFORM1"));
    for (int measured = design.TextHeight * 3 / 4; measured <= design.TextHeight * 3; ++measured) {
        SCOPED_TRACE(testing::Message() << "\"0\" " << measured << " pixels high");
        FormDefinition scaled = design;
        platform::ScaleBy(scaled, measured);
        EXPECT_EQ(LayoutFaults(scaled), std::vector<std::wstring>{});
        EXPECT_EQ(NeighboursLost(design, scaled), std::vector<std::wstring>{});
    }
}

// A control of that kind, place and text, all else at the definition's defaults.
ControlDefinition Placed(std::wstring name, K kind, int left, int top, int width, int height,
                         std::wstring text = {}) {
    ControlDefinition c;
    c.Name = std::move(name);
    c.Kind = kind;
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    c.Text = std::move(text);
    return c;
}

ControlDefinition& Named(FormDefinition& form, std::wstring_view name) {
    const auto found = std::find_if(form.Controls.begin(), form.Controls.end(),
                                    [&](const ControlDefinition& c) { return c.Name == name; });
    if (found == form.Controls.end())
        throw std::logic_error("the test's form has no such control");
    return *found;
}

// A small layout that keeps every rule at its edges (the spin arrows touch their box, captions
// carry "&&", the range runs downward), and faults made in it, each caught by its own rule alone.
TEST(FormDefinition, LayoutRulesCatchTheirFaults) {
    FormDefinition sound;
    sound.Controls = {
        Placed(L"CheckBox1", K::CheckBox, 0, 0, 100, 20, L"&Numbers && letters"),
        Placed(L"Button1", K::Button, 100, 0, 80, 40, L"&Go && copy"),
        Placed(L"Label1", K::Label, 0, 40, 40, 16, L"Length"),
        Placed(L"Edit1", K::Edit, 50, 40, 40, 24, L"8"),
        Placed(L"UpDown1", K::UpDown, 90, 40, 18, 24),
        Placed(L"Edit2", K::Edit, 0, 64, 180, 30),
    };
    Named(sound, L"Label1").FocusControl = L"Edit1";
    ControlDefinition& spin = Named(sound, L"UpDown1");
    spin.Min = 128, spin.Max = 1, spin.Position = 1;
    ASSERT_EQ(LayoutFaults(sound), std::vector<std::wstring>{});

    struct Case {
        const char* fault;
        std::function<void(FormDefinition&)> make;
        std::wstring found;
    };
    const Case cases[] = {
        {"an edit moved over another",
         [](FormDefinition& f) {
             ControlDefinition& edit = Named(f, L"Edit2");
             edit.Left = 60, edit.Top = 50, edit.Width = 20;
         },
         L"Edit1 and Edit2 overlap"},
        {"a check box one pixel into a button",
         [](FormDefinition& f) { Named(f, L"CheckBox1").Width = 101; },
         L"CheckBox1 and Button1 overlap"},
        {"a key taken twice, in the other case",
         [](FormDefinition& f) { Named(f, L"Button1").Text = L"&nothing"; },
         L"the key N is both CheckBox1's and Button1's"},
        {"a label's key taken twice",
         [](FormDefinition& f) { Named(f, L"Label1").Text = L"Len&gth"; },
         L"the key G is both Button1's and Label1's"},
        {"a label naming a control that is not there",
         [](FormDefinition& f) { Named(f, L"Label1").FocusControl = L"Edit9"; },
         L"Label1 names no control: Edit9"},
        {"spin arrows starting beyond their range",
         [](FormDefinition& f) { Named(f, L"UpDown1").Position = 129; },
         L"UpDown1 starts outside its range"},
        {"spin arrows starting below their range",
         [](FormDefinition& f) { Named(f, L"UpDown1").Position = 0; },
         L"UpDown1 starts outside its range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        FormDefinition faulty = sound;
        c.make(faulty);
        EXPECT_EQ(LayoutFaults(faulty), std::vector<std::wstring>{c.found});
    }
}

// Neighbours lost in a layout of a small design, side by side and one above the other: the spin
// arrows a pixel off their box either way, as edges rounded apart leave them, and the box below
// a pixel lower.
TEST(FormDefinition, NeighboursLostAreFound) {
    FormDefinition design;
    design.Controls = {
        Placed(L"Label1", K::Label, 0, 0, 50, 24, L"Length"),
        Placed(L"Edit1", K::Edit, 50, 0, 40, 24, L"8"),
        Placed(L"UpDown1", K::UpDown, 90, 0, 18, 24),
        Placed(L"Edit2", K::Edit, 0, 24, 108, 30),
    };
    ASSERT_EQ(NeighboursLost(design, design), std::vector<std::wstring>{});
    struct Case {
        const char* fault;
        std::function<void(FormDefinition&)> make;
        std::vector<std::wstring> found;
    };
    const Case cases[] = {
        {"the box a pixel narrower",
         [](FormDefinition& f) { Named(f, L"Edit1").Width = 39; },
         {L"Edit1 no longer ends where UpDown1 begins"}},
        {"the box a pixel wider",
         [](FormDefinition& f) { Named(f, L"Edit1").Width = 41; },
         {L"Edit1 no longer ends where UpDown1 begins"}},
        {"the box below a pixel lower",
         [](FormDefinition& f) { Named(f, L"Edit2").Top = 25; },
         {L"Edit1 no longer ends where Edit2 begins below",
          L"UpDown1 no longer ends where Edit2 begins below"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        FormDefinition laidOut = design;
        c.make(laidOut);
        EXPECT_EQ(NeighboursLost(design, laidOut), c.found);
    }
}

// Each faulty definition is refused with the line of the fault and the reason.
TEST(FormDefinition, RefusesFaultsNamingTheLine) {
    struct Case {
        const wchar_t* text;
        int line;
        const wchar_t* reason;
    };
    const Case cases[] = {
        // Properties that do not exist, or not on this kind.
        {L"object Form1: TForm1\n  Caption = \"x\"\n  object B: TButton\n    Left = 1\n"
         L"    Colour = clBtnFace\n  end\nend\n",
         5, L"TButton has no property Colour"},
        {L"object Form1: TForm1\n  object B: TButton\n    Checked = true\n  end\nend\n", 3,
         L"TButton has no property Checked"},
        {L"object Form1: TForm1\n  object C: TCheckBox\n    OnClick = C1Click\n  end\nend\n", 3,
         L"TCheckBox has no property OnClick"},
        {L"object Form1: TForm1\n  object U: TUpDown\n    Font.Name = \"Arial\"\n  end\nend\n", 3,
         L"TUpDown has no property Font.Name"},
        {L"object Form1: TForm1\n  object L: TLabel\n    Font.Size = 9\n  end\nend\n", 3,
         L"TLabel has no property Font.Size"},
        {L"object Form1: TForm1\n  object M: TMemo\n    Lines = \"one\"\n  end\nend\n", 3,
         L"the property Lines takes a list of texts"},
        {L"object Form1: TForm1\n  WindowState = wsNormal\nend\n", 2,
         L"the form has no property WindowState"},
        // Values of the wrong type.
        {L"object Form1: TForm1\n  object L: TLabel\n    Caption = 5\n  end\nend\n", 3,
         L"the property Caption takes a text in double quotes"},
        {L"object Form1: TForm1\n  object L: TLabel\n    Left = \"5\"\n  end\nend\n", 3,
         L"the property Left takes a whole number"},
        {L"object Form1: TForm1\n  object B: TButton\n    OnClick = \"B1Click\"\n  end\nend\n", 3,
         L"the property OnClick takes a name"},
        {L"object Form1: TForm1\n  object C: TCheckBox\n    Checked = yes\n  end\nend\n", 3,
         L"the property Checked takes true or false"},
        {L"object Form1: TForm1\n  Top = 12px\nend\n", 2, L"expected a whole number"},
        {L"object Form1: TForm1\n  Left = 1234567890\nend\n", 2, L"expected a whole number"},
        {L"object Form1: TForm1\n  Color = clRed\nend\n", 2, L"the property Color takes a colour"},
        {L"object Form1: TForm1\n  object E: TEdit\n    Color = #00800G\n  end\nend\n", 3,
         L"the property Color takes a colour"},
        {L"object Form1: TForm1\n  BorderStyle = bsDialog\nend\n", 2,
         L"the property BorderStyle cannot be bsDialog"},
        {L"object Form1: TForm1\n  BorderIcons = biSystemMenu biHelp\nend\n", 2,
         L"the property BorderIcons cannot hold biHelp"},
        // Texts: unterminated, or with a lone double quote inside or after them.
        {L"object Form1: TForm1\n  Caption = \"Jumbla\nend\n", 2,
         L"expected a text in double quotes"},
        {L"object Form1: TForm1\n  Caption = \"say \"hi\"\"\nend\n", 2,
         L"a double quote inside a text must be written twice"},
        {L"object Form1: TForm1\n  Caption = \"a\" \"b\"\nend\n", 2,
         L"a double quote inside a text must be written twice"},
        {L"object Form1: TForm1\n  object M: TMemo\n    Lines = (\n      \"one\"\n      two\n"
         L"    )\n  end\nend\n",
         5, L"expected a text in double quotes"},
        // Structure: headers, kinds, nesting and ends.
        {L"object Form1 TForm1\nend\n", 1, L"expected \"object NAME: TYPE\""},
        {L"object Form1: TForm1\n  object B:\n  end\nend\n", 2, L"expected \"object NAME: TYPE\""},
        {L"object Form1: TForm1\n  object List1: TListBox\n  end\nend\n", 2,
         L"there is no control kind TListBox"},
        {L"object Form1: TForm1\n  Left 5\nend\n", 2, L"expected \"Property = value\""},
        {L"object Form1: TForm1\n  object B: TButton\n    object C: TCheckBox\n    end\n  end\n"
         L"end\n",
         3, L"controls cannot hold other controls"},
        {L"object Form1: TForm1\n  object B: TButton\n  end\n", 3,
         L"the definition ends before its \"end\""},
        {L"object Form1: TForm1\n  object B: TButton\n    Left = 1\nend\n", 4,
         L"the definition ends before its \"end\""},
        {L"object Form1: TForm1\nend\nend\n", 3, L"nothing may follow the form's end"},
        // Names are single words, and a control's name is its own.
        {L"object Form1: TForm1\n  object B : TButton\n  end\nend\n", 2,
         L"expected \"object NAME: TYPE\""},
        {L"object Form1: TForm1\n  object B: TButton\n    OnClick = B Click\n  end\nend\n", 3,
         L"the property OnClick takes one name"},
        {L"object Form1: TForm1\n  object B: TButton\n  end\n  object B: TButton\n  end\nend\n", 5,
         L"a second control named B"},
        // Two names whose control IDs would be the same: the window could not tell them apart.
        {L"object Form1: TForm1\n  object Art: TButton\n  end\n  object AAa: TButton\n  end\nend\n",
         5, L"the control AAa would share its control ID with Art"},
        // Spin arrows whose Position lies outside their range (unset, it is 0), named on their
        // first line.
        {L"object Form1: TForm1\n  object U: TUpDown\n    Min = 1\n    Max = 128\n"
         L"    Position = 129\n  end\nend\n",
         2, L"the Position 129 of U lies outside its Min and Max, 1 to 128"},
        {L"object Form1: TForm1\n  object U: TUpDown\n    Min = 1\n    Max = 128\n  end\nend\n", 2,
         L"the Position 0 of U lies outside its Min and Max, 1 to 128"},
        {L"object Form1: TForm1\n  object U: TUpDown\n    Min = 10\n    Max = 1\n"
         L"    Position = 11\n  end\nend\n",
         2, L"the Position 11 of U lies outside its Min and Max, 10 to 1"},
        // A list given to a property that takes none is reported on the property's line.
        {L"object Form1: TForm1\n  Caption = (\n    \"a\"\n  )\nend\n", 2,
         L"the property Caption takes a text in double quotes"},
        // Comment lines, blank lines and CR LF line ends all count as lines.
        {L"# the window\r\n\r\nobject Form1: TForm1\r\n  Bogus = 1\r\nend\r\n", 4,
         L"the form has no property Bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        try {
            ParseFormDefinition(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const platform::Exception& e) {
            const std::wstring where = L"Form definition, line " + std::to_wstring(c.line) + L": ";
            EXPECT_TRUE(e.Message().starts_with(where)) << testing::PrintToString(e.Message());
            EXPECT_NE(e.Message().find(c.reason), std::wstring::npos)
                << testing::PrintToString(e.Message());
        }
    }
}

// A spin control's range may run either way, and its Position may be either end of it.
TEST(FormDefinition, AcceptsAPositionAtEitherEndOfItsRange) {
    struct Case {
        int min, max, position;
    };
    for (const Case c : {Case{1, 128, 1}, Case{1, 128, 128}, Case{128, 1, 1}, Case{-5, -5, -5}}) {
        SCOPED_TRACE(testing::Message() << c.min << " to " << c.max << ", at " << c.position);
        const FormDefinition form = ParseFormDefinition(
            L"object Form1: TForm1\n  object U: TUpDown\n    Min = " + std::to_wstring(c.min) +
            L"\n    Max = " + std::to_wstring(c.max) + L"\n    Position = " +
            std::to_wstring(c.position) + L"\n  end\nend\n");
        ASSERT_EQ(form.Controls.size(), 1u);
        EXPECT_EQ(form.Controls[0].Position, c.position);
    }
}

// A control's font has each property it does not set from the form's font, also when the form
// sets its font after the control.
TEST(FormDefinition, ControlFontTakesWhatItLeavesOutFromTheForm) {
    const std::wstring formFont = L"  Font.Name = \"MS Sans Serif\"\n  Font.Height = -14\n"
                                  L"  Font.Color = clWindowText\n";
    const FontDefinition form{L"MS Sans Serif", -14, System(COLOR_WINDOWTEXT)};
    struct Case {
        const wchar_t* sets;
        bool formFontLast;
        std::optional<FontDefinition> font;
    };
    const Case cases[] = {
        {L"", false, std::nullopt},
        {L"    Font.Name = \"Arial\"\n", false,
         FontDefinition{L"Arial", -14, System(COLOR_WINDOWTEXT)}},
        {L"    Font.Height = -20\n", false,
         FontDefinition{L"MS Sans Serif", -20, System(COLOR_WINDOWTEXT)}},
        {L"    Font.Color = clHighlightText\n", false,
         FontDefinition{L"MS Sans Serif", -14, System(COLOR_HIGHLIGHTTEXT)}},
        {L"    Font.Height = -20\n    Font.Name = \"Arial\"\n    Font.Color = #008000\n", false,
         FontDefinition{L"Arial", -20, Rgb(0, 128, 0)}},
        {L"    Font.Name = \"Arial\"\n", true,
         FontDefinition{L"Arial", -14, System(COLOR_WINDOWTEXT)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.sets))
                                        << (c.formFontLast ? ", the form's font after it" : ""));
        const std::wstring control = L"  object E: TEdit\n" + std::wstring(c.sets) + L"  end\n";
        const FormDefinition parsed = ParseFormDefinition(
            L"object Form1: TForm1\n" + (c.formFontLast ? control + formFont : formFont + control) +
            L"end\n");
        EXPECT_EQ(parsed.Font, form);
        ASSERT_EQ(parsed.Controls.size(), 1u);
        EXPECT_EQ(parsed.Controls[0].Font, c.font);
    }
}

// A control keeps its ID when another is added before it, or when it moves in the definition:
// that ID is how the control is found from outside.
TEST(FormDefinition, ControlIdsStayWhenControlsAreAddedOrMoved) {
    const FormDefinition alone =
        ParseFormDefinition(L"object Form1: TForm1\n  object Numbers: TCheckBox\n  end\nend\n");
    const FormDefinition withOthers = ParseFormDefinition(
        L"object Form1: TForm1\n  object Symbols: TCheckBox\n  end\n"
        L"  object Generate: TButton\n  end\n  object Numbers: TCheckBox\n  end\nend\n");
    const int id = platform::ControlId(alone, L"Numbers");
    EXPECT_EQ(platform::ControlId(withOthers, L"Numbers"), id);
    EXPECT_THROW(platform::ControlId(alone, L"Symbols"), platform::Exception);
}

} // namespace
