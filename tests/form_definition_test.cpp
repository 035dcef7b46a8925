// The main window's stored form definition, read through the parser from the same resource the
// program carries, against the window's design; and the parser's refusal of faulty definitions.
#include "platform/forms/FormDefinition.h"
#include "platform/system/Exception.h"
#include "platform/system/Resource.h"
#include "window/WebAddress.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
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
