#include "window/Options.h"

#include "generator/GenerateText.h"
#include "platform/system/Exception.h"
#include "platform/system/ModulePath.h"
#include "platform/system/StrToInt.h"
#include "window/Unit1.h"

#include <algorithm>
#include <cstdint>

namespace {

// An option that a check box shows as its state; its designed value is the box's Checked.
struct CheckOption {
    std::uint8_t TSettings::*Field;
    platform::TCheckBox* TForm1::*Box;
    const wchar_t* BoxName; // in the form definition
};

// A length that a text box shows as its number and spin arrows step; its designed value is the
// arrows' Position, which they write into the box when they are made.
struct LengthOption {
    std::int32_t TSettings::*Field;
    platform::TEdit* TForm1::*Box;
    platform::TUpDown* TForm1::*Arrows;
    const wchar_t* ArrowsName; // in the form definition
};

// The stored options.
constexpr CheckOption CheckOptions[] = {
    {&TSettings::Numbers, &TForm1::CheckBox1, L"CheckBox1"},
    {&TSettings::Symbols, &TForm1::CheckBox2, L"CheckBox2"},
    {&TSettings::AutoCopy, &TForm1::CheckBox3, L"CheckBox3"},
    {&TSettings::Exclude, &TForm1::Excl, L"Excl"},
};
constexpr LengthOption LengthOptions[] = {
    {&TSettings::Length, &TForm1::Edit1, &TForm1::UpDown1, L"UpDown1"},
};

// How each kind of control holds its option. A stored flag is any non-zero byte, kept as 1.
bool CheckState(std::uint8_t stored) {
    return stored != 0;
}
std::uint8_t StoredCheck(bool checked) {
    return checked ? 1 : 0;
}
// The number in decimal, with a leading "-" when negative.
std::wstring LengthText(std::int32_t stored) {
    return std::to_wstring(stored);
}
// The box's text read by the strict conversion, then bounded by the generator.
std::int32_t StoredLength(const std::wstring& text) {
    const std::int32_t length = platform::StrToInt(text);
    generator::CheckLength(length);
    return length;
}

// The definition of the control of that name; raises when the form has none.
const platform::ControlDefinition& Designed(const platform::FormDefinition& definition,
                                            const wchar_t* name) {
    const auto found = std::find_if(definition.Controls.begin(), definition.Controls.end(),
                                    [name](const auto& control) { return control.Name == name; });
    if (found == definition.Controls.end())
        throw platform::Exception(std::wstring(L"The form has no control ") + name);
    return *found;
}

} // namespace

bool LoadStoredSettings() {
    ExeFolder = FolderOf(platform::ProgramFilePath());
    return LoadSettings();
}

void ShowOptions(const TSettings& record, const TForm1& form) {
    for (const CheckOption& option : CheckOptions)
        (form.*option.Box)->SetChecked(CheckState(record.*option.Field));
    for (const LengthOption& option : LengthOptions) {
        const std::int32_t length = record.*option.Field;
        (form.*option.Arrows)->SetPosition(length);
        // After the arrows, which write their position into the box clamped to their range: the
        // box shows the stored number as it is.
        (form.*option.Box)->SetText(LengthText(length));
    }
}

void ReadOptions(const TForm1& form, TSettings& record) {
    TSettings read = record;
    for (const CheckOption& option : CheckOptions)
        read.*option.Field = StoredCheck((form.*option.Box)->Checked());
    for (const LengthOption& option : LengthOptions)
        read.*option.Field = StoredLength((form.*option.Box)->Text());
    record = read;
}

TSettings ReadBack(const TSettings& record) {
    TSettings read = record;
    for (const CheckOption& option : CheckOptions)
        read.*option.Field = StoredCheck(CheckState(record.*option.Field));
    for (const LengthOption& option : LengthOptions)
        read.*option.Field = StoredLength(LengthText(record.*option.Field));
    return read;
}

TSettings DesignedOptions(const platform::FormDefinition& definition) {
    TSettings designed{};
    for (const CheckOption& option : CheckOptions)
        designed.*option.Field = StoredCheck(Designed(definition, option.BoxName).Checked);
    for (const LengthOption& option : LengthOptions)
        designed.*option.Field = Designed(definition, option.ArrowsName).Position;
    return designed;
}

std::wstring MakeText(const TSettings& options) {
    return generator::GenerateText(options.Numbers != 0, options.Symbols != 0, options.Exclude != 0,
                                   options.Length);
}
