/*
 * Reads the text of a form definition, line by line, into a FormDefinition, and derives control
 * IDs from control names. The parser takes each line through the same steps: NextLine trims it,
 * Assignment turns it into a property name and a typed value, and a table of properties finds the
 * setter, which reads the value as the type it needs. Fonts are gathered apart and merged at the
 * end, because a control's font depends on the whole form. Errors raise with the number of the
 * line they are about, and no partly read form is returned. ControlId computes the same ID that
 * the parser checked for clashes.
 */
#include "platform/forms/FormDefinition.h"

#include "platform/system/Exception.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <variant>

namespace platform {

namespace {

// FNV-1a over the name's UTF-16 units, folded into the range of control IDs.
int IdOfName(std::wstring_view name) {
    // The range starts above the small IDs that dialogs use for standard buttons, such as IDOK and
    // IDCANCEL, and ends at the largest positive 16-bit number, so an ID survives the LOWORD of a
    // WM_COMMAND.
    constexpr int FirstControlId = 100, LastControlId = 32767;
    std::uint32_t hash = 2166136261u;
    for (const wchar_t unit : name) {
        hash ^= static_cast<std::uint16_t>(unit);
        // The product is meant to wrap at 32 bits, which unsigned arithmetic guarantees; a signed
        // or wider type would give other IDs.
        hash *= 16777619u;
    }
    // The range holds 32668 IDs: a remainder of 0 gives 100 and the largest, 32667, gives 32767.
    // As the name alone decides, adding or reordering controls leaves the IDs of the others as
    // they were.
    return FirstControlId + static_cast<int>(hash % (LastControlId - FirstControlId + 1));
}

// An unquoted value. It has a type of its own because std::wstring already stands for a quoted
// text in Value, and the readers must tell true from "true".
struct Word {
    std::wstring Text;
};
// One property value as written: a whole number, a quoted text, a word, or a list of texts.
using Value = std::variant<int, std::wstring, Word, std::vector<std::wstring>>;

// The font properties that one object (the form or a control) sets itself. A control's font
// takes each property it leaves out from the form's font, which the text may set before or after
// the control, so a control's font is complete only once the whole form is read.
struct OwnFont {
    // An empty optional means that the object did not set the property, which differs from setting
    // it to the value it would have anyway.
    std::optional<std::wstring> Name;
    std::optional<int> Height;
    std::optional<Color> TextColor;

    // Tells a control that needs a font of its own from one that leaves its Font empty and shares
    // the form's.
    bool SetsAny() const { return Name || Height || TextColor; }
    // Takes each property from this object where it is set and from the base otherwise: with just
    // Height set to -13, the result has the base's name and colour and the height -13.
    FontDefinition Over(const FontDefinition& base) const {
        return FontDefinition{Name.value_or(base.Name), Height.value_or(base.Height),
                              TextColor.value_or(base.TextColor)};
    }
};

// Reads one text once, from front to back. The position only moves forward, so a second Parse on
// the same object would start where the first one stopped.
class Parser {
public:
    explicit Parser(std::wstring_view text) : text_(text) {}

    // Reads the form's header, then its properties and controls in whatever order they come, up to
    // the form's "end". The fonts are put together after that.
    FormDefinition Parse() {
        FormDefinition form;
        OwnFont formFont;
        std::vector<OwnFont> controlFonts; // one for each of form.Controls
        const auto [name, className] = ObjectHeader(NextLine());
        form.Name = name;
        form.ClassName = className;
        for (;;) {
            const std::wstring_view line = NextLine();
            // This can only be the form's own "end": Control has already taken the one that closes
            // each control.
            if (line == L"end")
                break;
            if (line.starts_with(L"object ")) {
                OwnFont controlFont;
                ControlDefinition control = Control(line, controlFont);
                // Checked before the IDs, since two equal names also have equal IDs and would
                // otherwise be reported as a mere clash of IDs.
                if (std::any_of(form.Controls.begin(), form.Controls.end(),
                                [&](const ControlDefinition& c) { return c.Name == control.Name; }))
                    Fail(L"a second control named " + control.Name);
                // Different names can hash to one ID, and a command that carries no window finds
                // its control by the ID alone, so the definition is refused rather than one of the
                // controls being given another ID.
                const auto sharer = std::find_if(
                    form.Controls.begin(), form.Controls.end(), [&](const ControlDefinition& c) {
                        return IdOfName(c.Name) == IdOfName(control.Name);
                    });
                if (sharer != form.Controls.end())
                    Fail(L"the control " + control.Name + L" would share its control ID with " +
                         sharer->Name + L"; rename one of them");
                form.Controls.push_back(std::move(control));
                // Pushed together with the control, so that index i means the same control in both
                // vectors when the fonts are merged.
                controlFonts.push_back(std::move(controlFont));
                continue;
            }
            const auto [property, value] = Assignment(line);
            // Font properties are tried first; a name that is none of them goes on to the form's
            // table, which raises if it does not know it either.
            if (!SetFontProperty(formFont, property, value))
                SetFormProperty(form, property, value);
        }
        // NextLine skips blank lines, so an empty result can only mean that the text is used up.
        // Blank lines and comments may still follow the form's "end".
        if (!NextLine(/*mayEnd=*/true).empty())
            Fail(L"nothing may follow the form's end");
        // The form's font has to be complete before the controls' fonts are laid over it. What the
        // form does not set keeps the default that FormDefinition gave it.
        form.Font = formFont.Over(form.Font);
        for (std::size_t i = 0; i < form.Controls.size(); ++i)
            if (controlFonts[i].SetsAny())
                form.Controls[i].Font = controlFonts[i].Over(form.Font);
        return form;
    }

private:
    [[noreturn]] void Fail(const std::wstring& what) const {
        throw Exception(L"Form definition, line " + std::to_wstring(std::max(reportLine_, 1)) +
                        L": " + what);
    }

    // The next line that holds anything, without indentation, trailing blanks or comment lines.
    std::wstring_view NextLine(bool mayEnd = false) {
        // The view returned points into the text itself, not into a buffer, so a line stays valid
        // while later lines are read.
        while (position_ < text_.size()) {
            std::size_t end = text_.find(L'\n', position_);
            if (end == std::wstring_view::npos)
                end = text_.size();
            std::wstring_view line = text_.substr(position_, end - position_);
            // Steps over the line break. After a last line without one this is one more than the
            // text's size, which the loop's condition takes as the end.
            position_ = end + 1;
            // Blank and comment lines are counted too, so that the number is the one an editor
            // shows.
            reportLine_ = ++line_;
            // The carriage return goes as well, so texts with either kind of line ending read the
            // same.
            while (!line.empty() &&
                   (line.back() == L'\r' || line.back() == L' ' || line.back() == L'\t'))
                line.remove_suffix(1);
            while (!line.empty() && (line.front() == L' ' || line.front() == L'\t'))
                line.remove_prefix(1);
            // A # begins a comment only as the first character of a line; further on it belongs to
            // the value, as in a colour.
            if (!line.empty() && line.front() != L'#')
                return line;
        }
        if (!mayEnd)
            Fail(L"the definition ends before its \"end\"");
        return {};
    }

    // Splits a header into its two names: "object Ok: TButton" gives "Ok" and "TButton". Blanks
    // are skipped after the colon but not before it or before the name, where IsName refuses them.
    // Whether the type is a known one is left to the caller.
    std::pair<std::wstring, std::wstring> ObjectHeader(std::wstring_view line) {
        // object NAME: TYPE
        if (!line.starts_with(L"object "))
            Fail(L"expected \"object NAME: TYPE\"");
        // The length of "object " with its blank.
        line.remove_prefix(7);
        const std::size_t colon = line.find(L':');
        if (colon == std::wstring_view::npos || colon == 0 || colon + 1 >= line.size())
            Fail(L"expected \"object NAME: TYPE\"");
        std::wstring_view type = line.substr(colon + 1);
        while (!type.empty() && type.front() == L' ')
            type.remove_prefix(1);
        const std::wstring_view name = line.substr(0, colon);
        if (!IsName(name) || !IsName(type))
            Fail(L"expected \"object NAME: TYPE\" with names of letters, digits and _");
        return {std::wstring(name), std::wstring(type)};
    }

    // Splits a line at its first " = " and tells the type of the value by how it begins: a
    // parenthesis alone opens a list, a double quote a text, a minus or digit a number, and
    // anything else is a word. Whether that type suits the property is decided later by the
    // setter.
    std::pair<std::wstring, Value> Assignment(std::wstring_view line) {
        // Taking the first one lets a text hold the same characters: Caption = "a = b" has the
        // property Caption and the text "a = b".
        const std::size_t equals = line.find(L" = ");
        if (equals == std::wstring_view::npos || equals == 0)
            Fail(L"expected \"Property = value\"");
        std::wstring property(line.substr(0, equals));
        const std::wstring_view value = line.substr(equals + 3);
        if (value == L"(") {
            // A wrong item is reported on its own line, but once the list is closed, errors about
            // the property as a whole should name the line it began on. So that line is remembered
            // here and put back below.
            const int propertyLine = line_;
            std::vector<std::wstring> items;
            // One quoted text to a line until a ")" alone. Blank lines are skipped here as
            // elsewhere, so an empty item has to be written as two double quotes.
            for (std::wstring_view item = NextLine(); item != L")"; item = NextLine())
                items.push_back(QuotedText(item));
            reportLine_ = propertyLine;
            return {property, items};
        }
        if (!value.empty() && value.front() == L'"')
            return {property, QuotedText(value)};
        // This only picks the type; Number then checks every character after the sign itself.
        if (!value.empty() && (value.front() == L'-' || iswdigit(value.front())))
            return {property, Number(value)};
        if (!value.empty())
            return {property, Word{std::wstring(value)}};
        Fail(L"the property " + property + L" has no value");
    }

    // A text in double quotes; a double quote inside it is written twice.
    std::wstring QuotedText(std::wstring_view token) {
        // The size is checked because a lone double quote would pass as both the first and the
        // last character.
        if (token.size() < 2 || token.front() != L'"' || token.back() != L'"')
            Fail(L"expected a text in double quotes");
        std::wstring text;
        // The bounds leave out the enclosing quotes and keep token[i + 1] inside the token.
        for (std::size_t i = 1; i + 1 < token.size(); ++i) {
            if (token[i] == L'"') {
                // The second quote of a pair must not be the closing one. In "a""b" the quote at
                // index 2 is followed by another at 3, with the closing one still to come at 5, so
                // one quote is added; in "a"" the one at 3 is itself the closing quote, and the
                // text is refused.
                if (token[i + 1] != L'"' || i + 2 >= token.size())
                    Fail(L"a double quote inside a text must be written twice");
                ++i;
            }
            text += token[i];
        }
        return text;
    }

    // Reads an optional minus and one to nine decimal digits; a plus sign is not accepted. The
    // token must not be empty, which Assignment sees to by looking at its first character.
    int Number(std::wstring_view token) {
        const bool negative = token.front() == L'-';
        if (negative)
            token.remove_prefix(1);
        // Nine digits reach 999999999 at most, which fits an int, so the sum below cannot
        // overflow. Leading zeros count towards the nine, and a minus alone ends here as empty.
        if (token.empty() || token.size() > 9)
            Fail(L"expected a whole number");
        int value = 0;
        for (const wchar_t c : token) {
            if (c < L'0' || c > L'9')
                Fail(L"expected a whole number");
            value = value * 10 + (c - L'0');
        }
        return negative ? -value : value;
    }

    // Typed readers of a value: each fails with the property's name on a value of another type.
    int AsNumber(const std::wstring& property, const Value& value) {
        if (const int* number = std::get_if<int>(&value))
            return *number;
        Fail(L"the property " + property + L" takes a whole number");
    }
    std::wstring AsText(const std::wstring& property, const Value& value) {
        if (const std::wstring* text = std::get_if<std::wstring>(&value))
            return *text;
        Fail(L"the property " + property + L" takes a text in double quotes");
    }
    // Names are held to ASCII whatever the locale, and cannot start with a digit, which Assignment
    // would take for a number.
    static bool IsName(std::wstring_view text) {
        const auto letter = [](wchar_t c) {
            return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
        };
        return !text.empty() && letter(text.front()) &&
               std::all_of(text.begin(), text.end(),
                           [&](wchar_t c) { return letter(c) || (c >= L'0' && c <= L'9'); });
    }
    // A word as written, which may hold several names separated by blanks.
    std::wstring AsWords(const std::wstring& property, const Value& value) {
        if (const Word* word = std::get_if<Word>(&value))
            return word->Text;
        Fail(L"the property " + property + L" takes a name");
    }
    // One name, or a # with six characters after it, let through here for AsColor, which checks
    // the digits itself.
    std::wstring AsWord(const std::wstring& property, const Value& value) {
        std::wstring word = AsWords(property, value);
        if (!IsName(word) && !(word.size() == 7 && word.front() == L'#'))
            Fail(L"the property " + property + L" takes one name");
        return word;
    }
    // Takes just these two spellings, in lower case and without quotes.
    bool AsBoolean(const std::wstring& property, const Value& value) {
        const std::wstring word = AsWord(property, value);
        if (word == L"true" || word == L"false")
            return word == L"true";
        Fail(L"the property " + property + L" takes true or false");
    }
    // Looks a word up in a table of names, with upper and lower case told apart, and returns the
    // value beside it. The table is passed as an array so that its length is deduced.
    template <typename Enum, std::size_t Count>
    Enum AsChoice(const std::wstring& property, const Value& value,
                  const std::pair<const wchar_t*, Enum> (&choices)[Count]) {
        const std::wstring word = AsWord(property, value);
        for (const auto& [name, choice] : choices)
            if (word == name)
                return choice;
        Fail(L"the property " + property + L" cannot be " + word);
    }
    Color AsColor(const std::wstring& property, const Value& value) {
        static const std::pair<const wchar_t*, int> systemColors[] = {
            {L"clBtnFace", COLOR_BTNFACE},
            {L"clWindow", COLOR_WINDOW},
            {L"clWindowText", COLOR_WINDOWTEXT},
            {L"clHighlight", COLOR_HIGHLIGHT},
            {L"clHighlightText", COLOR_HIGHLIGHTTEXT},
            {L"clBtnText", COLOR_BTNTEXT}};
        const std::wstring word = AsWord(property, value);
        for (const auto& [name, index] : systemColors)
            if (word == name)
                return Color{true, index};
        // #RRGGBB
        if (word.size() == 7 && word.front() == L'#' &&
            word.find_first_not_of(L"0123456789ABCDEFabcdef", 1) == std::wstring::npos) {
            // The check for hexadecimal digits comes first because wcstoul would also accept a
            // sign or a 0x prefix and stop quietly at a wrong character. For #FF8000 the shifts
            // and casts give red 255, green 128 and blue 0.
            const unsigned long rgb = std::wcstoul(word.c_str() + 1, nullptr, 16);
            return Color{false, 0, static_cast<std::uint8_t>(rgb >> 16),
                         static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
        }
        Fail(L"the property " + property + L" takes a colour (a system colour or #RRGGBB)");
    }

    // False means that the property is not one of the font's, and the caller goes on to its own
    // table. A font property with a value of the wrong type raises instead.
    bool SetFontProperty(OwnFont& font, const std::wstring& property, const Value& value) {
        if (property == L"Font.Name")
            font.Name = AsText(property, value);
        else if (property == L"Font.Height")
            font.Height = AsNumber(property, value);
        else if (property == L"Font.Color")
            font.TextColor = AsColor(property, value);
        else
            return false;
        return true;
    }

    void SetFormProperty(FormDefinition& form, const std::wstring& property, const Value& value) {
        using P = Parser;
        using F = FormDefinition;
        using N = std::wstring;
        using V = Value;
        // Built once and shared by all parsers, which is why the setters capture nothing and are
        // handed the parser and the form. The zeros stand in the column for kinds of control,
        // which has no use for a form. A property given twice keeps its last value.
        static const Property<F> properties[] = {
            {L"Caption", 0, [](P& p, F& f, const N& n, const V& v) { f.Caption = p.AsText(n, v); }},
            {L"BorderStyle", 0,
             [](P& p, F& f, const N& n, const V& v) {
                 static const std::pair<const wchar_t*, bool> styles[] = {{L"bsSingle", false},
                                                                          {L"bsSizeable", true}};
                 f.Sizeable = p.AsChoice(n, v, styles);
             }},
            {L"BorderIcons", 0, [](P& p, F& f, const N& n, const V& v) { p.BorderIcons(f, n, v); }},
            {L"BorderWidth", 0,
             [](P& p, F& f, const N& n, const V& v) { f.BorderWidth = p.AsNumber(n, v); }},
            {L"AutoSize", 0,
             [](P& p, F& f, const N& n, const V& v) { f.AutoSize = p.AsBoolean(n, v); }},
            {L"ClientWidth", 0,
             [](P& p, F& f, const N& n, const V& v) { f.ClientWidth = p.AsNumber(n, v); }},
            {L"ClientHeight", 0,
             [](P& p, F& f, const N& n, const V& v) { f.ClientHeight = p.AsNumber(n, v); }},
            {L"Left", 0, [](P& p, F& f, const N& n, const V& v) { f.Left = p.AsNumber(n, v); }},
            {L"Top", 0, [](P& p, F& f, const N& n, const V& v) { f.Top = p.AsNumber(n, v); }},
            {L"Color", 0,
             [](P& p, F& f, const N& n, const V& v) { f.BackColor = p.AsColor(n, v); }},
            {L"PixelsPerInch", 0,
             [](P& p, F& f, const N& n, const V& v) { f.PixelsPerInch = p.AsNumber(n, v); }},
            {L"TextHeight", 0,
             [](P& p, F& f, const N& n, const V& v) { f.TextHeight = p.AsNumber(n, v); }},
            {L"OnCreate", 0,
             [](P& p, F& f, const N& n, const V& v) { f.OnCreate = p.AsWord(n, v); }},
            {L"OnCloseQuery", 0,
             [](P& p, F& f, const N& n, const V& v) { f.OnCloseQuery = p.AsWord(n, v); }},
        };
        const Property<F>* found = Find(properties, property);
        if (found == nullptr)
            Fail(L"the form has no property " + property);
        found->Set(*this, form, property, value);
    }

    // Reads the icons as a set: those listed are switched on and the others off.
    void BorderIcons(FormDefinition& form, const std::wstring& property, const Value& value) {
        // A list of words: biSystemMenu biMinimize biMaximize.
        std::wstring words = AsWords(property, value) + L" ";
        // All three are cleared first, so that an icon left out of the list is off whatever its
        // value was before.
        form.SystemMenu = form.Minimize = form.Maximize = false;
        // Each word ends at a blank, and the blank added above ends the last one. For
        // "biSystemMenu biMinimize" the blanks are at 12 and 23, so the words start at 0 and 13.
        // Two blanks in a row give an empty word, which is passed over.
        for (std::size_t start = 0, space; (space = words.find(L' ', start)) != std::wstring::npos;
             start = space + 1) {
            const std::wstring word = words.substr(start, space - start);
            if (word == L"biSystemMenu")
                form.SystemMenu = true;
            else if (word == L"biMinimize")
                form.Minimize = true;
            else if (word == L"biMaximize")
                form.Maximize = true;
            else if (!word.empty())
                Fail(L"the property " + property + L" cannot hold " + word);
        }
    }

    // Reads one control from its header, already read by the caller, up to and including its
    // "end". Its font properties go to `font`, because they cannot be completed before the form's
    // font is known.
    ControlDefinition Control(std::wstring_view header, OwnFont& font) {
        static const std::pair<const wchar_t*, ControlKind> kinds[] = {
            {L"TCheckBox", ControlKind::CheckBox}, {L"TEdit", ControlKind::Edit},
            {L"TUpDown", ControlKind::UpDown},     {L"TButton", ControlKind::Button},
            {L"TMemo", ControlKind::Memo},         {L"TLabel", ControlKind::Label},
            {L"TImage", ControlKind::Image}};
        ControlDefinition control;
        // Kept because line_ has moved on to the control's "end" by the time its range can be
        // checked.
        const int headerLine = line_;
        const auto [name, type] = ObjectHeader(header);
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                       [&](const auto& k) { return type == k.first; });
        if (kind == std::end(kinds))
            Fail(L"there is no control kind " + type);
        control.Name = name;
        control.Kind = kind->second;
        // The default for kinds that can take the focus, which their TabStop property may change;
        // a label or an image has no such property and stays out of the tab order.
        control.TabStop = control.Kind != ControlKind::Label && control.Kind != ControlKind::Image;
        for (std::wstring_view line = NextLine(); line != L"end"; line = NextLine()) {
            // Refused here by name; otherwise the line would be reported as a badly written
            // property.
            if (line.starts_with(L"object "))
                Fail(L"controls cannot hold other controls");
            const auto [property, value] = Assignment(line);
            SetControlProperty(control, property, value, font, type);
        }
        // Spin arrows clamp their position to their range, but a program may also read the
        // definition's Position as it stands, so it must lie in that range, which may run either
        // way.
        if (control.Kind == ControlKind::UpDown &&
            (control.Position < std::min(control.Min, control.Max) ||
             control.Position > std::max(control.Min, control.Max))) {
            // Min, Max and Position may come in any order and may be left at their defaults, so
            // they are compared after the last property, and the error names the control's header
            // rather than one of them.
            reportLine_ = headerLine;
            Fail(L"the Position " + std::to_wstring(control.Position) + L" of " + control.Name +
                 L" lies outside its Min and Max, " + std::to_wstring(control.Min) + L" to " +
                 std::to_wstring(control.Max));
        }
        return control;
    }

    // A set of kinds is kept as one number with a bit for each, so belonging to it is a single
    // test with &. The enumerators have to stay below the number of bits in an unsigned.
    static constexpr unsigned Bit(ControlKind kind) { return 1u << static_cast<unsigned>(kind); }

    // Sets one property of a control if its kind has it. `type` is the kind's name as written,
    // needed for the error alone.
    void SetControlProperty(ControlDefinition& control, const std::wstring& property,
                            const Value& value, OwnFont& font, const std::wstring& type) {
        using K = ControlKind;
        // The kinds that have font properties. For the others Font.Name and the like go on to the
        // table, are not found there, and raise as unknown.
        constexpr unsigned texts =
            Bit(K::CheckBox) | Bit(K::Edit) | Bit(K::Button) | Bit(K::Memo) | Bit(K::Label);
        // The kinds that may set TabOrder and TabStop.
        constexpr unsigned focusable =
            Bit(K::CheckBox) | Bit(K::Edit) | Bit(K::UpDown) | Bit(K::Button) | Bit(K::Memo);
        if ((texts & Bit(control.Kind)) != 0 && SetFontProperty(font, property, value))
            return;
        using P = Parser;
        using C = ControlDefinition;
        using N = std::wstring;
        using V = Value;
        // The middle column limits a property to some kinds; a new kind of control has to be added
        // to each mask it belongs to. Names of other controls, as in Associate and FocusControl,
        // are stored unchecked, since the control meant may come later in the text.
        static const Property<C> properties[] = {
            {L"Left", 0, [](P& p, C& c, const N& n, const V& v) { c.Left = p.AsNumber(n, v); }},
            {L"Top", 0, [](P& p, C& c, const N& n, const V& v) { c.Top = p.AsNumber(n, v); }},
            {L"Width", 0, [](P& p, C& c, const N& n, const V& v) { c.Width = p.AsNumber(n, v); }},
            {L"Height", 0, [](P& p, C& c, const N& n, const V& v) { c.Height = p.AsNumber(n, v); }},
            {L"Caption", Bit(K::CheckBox) | Bit(K::Button) | Bit(K::Label),
             [](P& p, C& c, const N& n, const V& v) { c.Text = p.AsText(n, v); }},
            {L"Text", Bit(K::Edit),
             [](P& p, C& c, const N& n, const V& v) { c.Text = p.AsText(n, v); }},
            {L"Lines", Bit(K::Memo),
             [](P& p, C& c, const N&, const V& v) {
                 // Read directly rather than through one of the typed readers, as this is the one
                 // property that takes a list.
                 const auto* lines = std::get_if<std::vector<std::wstring>>(&v);
                 if (lines == nullptr)
                     p.Fail(L"the property Lines takes a list of texts in ( )");
                 c.Lines = *lines;
             }},
            {L"TabOrder", focusable,
             [](P& p, C& c, const N& n, const V& v) { c.TabOrder = p.AsNumber(n, v); }},
            {L"TabStop", focusable,
             [](P& p, C& c, const N& n, const V& v) { c.TabStop = p.AsBoolean(n, v); }},
            {L"Checked", Bit(K::CheckBox),
             [](P& p, C& c, const N& n, const V& v) { c.Checked = p.AsBoolean(n, v); }},
            {L"ReadOnly", Bit(K::Edit) | Bit(K::Memo),
             [](P& p, C& c, const N& n, const V& v) { c.ReadOnly = p.AsBoolean(n, v); }},
            {L"Default", Bit(K::Button),
             [](P& p, C& c, const N& n, const V& v) { c.Default = p.AsBoolean(n, v); }},
            {L"Color", Bit(K::Edit) | Bit(K::Memo),
             [](P& p, C& c, const N& n, const V& v) { c.BackColor = p.AsColor(n, v); }},
            {L"Associate", Bit(K::UpDown),
             [](P& p, C& c, const N& n, const V& v) { c.Associate = p.AsWord(n, v); }},
            {L"FocusControl", Bit(K::Label),
             [](P& p, C& c, const N& n, const V& v) { c.FocusControl = p.AsWord(n, v); }},
            {L"AccessibleName", Bit(K::Edit) | Bit(K::Memo) | Bit(K::Image),
             [](P& p, C& c, const N& n, const V& v) { c.AccessibleName = p.AsText(n, v); }},
            {L"Min", Bit(K::UpDown),
             [](P& p, C& c, const N& n, const V& v) { c.Min = p.AsNumber(n, v); }},
            {L"Max", Bit(K::UpDown),
             [](P& p, C& c, const N& n, const V& v) { c.Max = p.AsNumber(n, v); }},
            {L"Position", Bit(K::UpDown),
             [](P& p, C& c, const N& n, const V& v) { c.Position = p.AsNumber(n, v); }},
            {L"Increment", Bit(K::UpDown),
             [](P& p, C& c, const N& n, const V& v) { c.Increment = p.AsNumber(n, v); }},
            {L"Picture", Bit(K::Image),
             [](P& p, C& c, const N& n, const V& v) { c.Picture = p.AsWord(n, v); }},
            {L"Center", Bit(K::Image),
             [](P& p, C& c, const N& n, const V& v) { c.Center = p.AsBoolean(n, v); }},
            {L"Stretch", Bit(K::Image),
             [](P& p, C& c, const N& n, const V& v) { c.Stretch = p.AsBoolean(n, v); }},
            {L"Cursor", 0,
             [](P& p, C& c, const N& n, const V& v) {
                 static const std::pair<const wchar_t*, CursorKind> cursors[] = {
                     {L"crDefault", CursorKind::Default}, {L"crHandPoint", CursorKind::HandPoint}};
                 c.Cursor = p.AsChoice(n, v, cursors);
             }},
            {L"ScrollBars", Bit(K::Memo),
             [](P& p, C& c, const N& n, const V& v) {
                 static const std::pair<const wchar_t*, ScrollBarKind> bars[] = {
                     {L"ssNone", ScrollBarKind::None}, {L"ssVertical", ScrollBarKind::Vertical}};
                 c.ScrollBars = p.AsChoice(n, v, bars);
             }},
            {L"OnClick", Bit(K::Button) | Bit(K::Image),
             [](P& p, C& c, const N& n, const V& v) { c.OnClick = p.AsWord(n, v); }},
        };
        const Property<C>* found = Find(properties, property);
        // A name that no kind has and a name that this kind lacks end in the same error. Caption
        // on a TEdit is found in the table, but its mask holds the bits of check box, button and
        // label, so the test with the edit's bit gives 0 and it is refused.
        if (found == nullptr || (found->Kinds != 0 && (found->Kinds & Bit(control.Kind)) == 0))
            Fail(type + L" has no property " + property);
        found->Set(*this, control, property, value);
    }

    // One settable property: its name, the kinds of control that have it (as bits; 0 for every
    // kind), and how its value is set.
    template <typename Target> struct Property {
        const wchar_t* Name;
        unsigned Kinds;
        // A plain function pointer, so a setter can be a lambda only if it captures nothing; the
        // parser comes as an argument for its readers and for the line number in errors.
        void (*Set)(Parser&, Target&, const std::wstring&, const Value&);
    };
    // Searches a table from the front for the exact name; nullptr when it has none, which the
    // callers turn into an error that names the form or the kind of control.
    template <typename Target, std::size_t Count>
    static const Property<Target>* Find(const Property<Target> (&properties)[Count],
                                        const std::wstring& name) {
        for (const Property<Target>& property : properties)
            if (name == property.Name)
                return &property;
        return nullptr;
    }

    // A view of the caller's text, which must stay alive during the parse.
    std::wstring_view text_;
    // Where the next line starts.
    std::size_t position_ = 0;
    // How many lines have been read, which is also the number of the current one, counted from 1.
    int line_ = 0;
    int reportLine_ = 0; // the line that errors name: the property's own, even after its list
};

} // namespace

// The result holds copies of its strings, so the text may be released once this returns.
FormDefinition ParseFormDefinition(std::wstring_view text) {
    return Parser(text).Parse();
}

// Looks for the name first, so that a misspelt one raises instead of giving a plausible ID that no
// control has.
int ControlId(const FormDefinition& definition, std::wstring_view name) {
    if (std::none_of(definition.Controls.begin(), definition.Controls.end(),
                     [&](const ControlDefinition& c) { return c.Name == name; }))
        throw Exception(L"The form definition has no control " + std::wstring(name));
    // That no two controls share this ID rests on the check made while parsing; a definition put
    // together in another way has not been through it.
    return IdOfName(name);
}

} // namespace platform
