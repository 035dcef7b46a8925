#include "window/AutoMode.h"

#include "platform/forms/FormDefinition.h"
#include "platform/system/Clipboard.h"
#include "platform/system/ClipboardOwner.h"
#include "platform/system/Exception.h"
#include "platform/system/ModulePath.h"
#include "platform/system/Resource.h"
#include "settings/Settings.h"
#include "window/Unit1.h"

#include <algorithm>
#include <string>

namespace {

// The definition of the control of that name; raises when the form has none.
const platform::ControlDefinition& Designed(const platform::FormDefinition& form,
                                            const wchar_t* name) {
    const auto found = std::find_if(form.Controls.begin(), form.Controls.end(),
                                    [name](const auto& control) { return control.Name == name; });
    if (found == form.Controls.end())
        throw platform::Exception(std::wstring(L"The form has no control ") + name);
    return *found;
}

// The options that the window's controls have from its form definition, as a settings record:
// the check boxes' states, and the length box's number, which is the position that its spin
// arrows are given and write into it.
TSettings DesignedSettings() {
    const platform::FormDefinition form =
        platform::ParseFormDefinition(platform::ProgramTextResource(Form1Definition));
    TSettings designed{};
    designed.Numbers = Designed(form, L"CheckBox1").Checked ? 1 : 0;
    designed.Symbols = Designed(form, L"CheckBox2").Checked ? 1 : 0;
    designed.Length = Designed(form, L"UpDown1").Position;
    designed.AutoCopy = Designed(form, L"CheckBox3").Checked ? 1 : 0;
    designed.Exclude = Designed(form, L"Excl").Checked ? 1 : 0;
    return designed;
}

} // namespace

bool CopyWithoutWindow() noexcept {
    try {
        ExeFolder = FolderOf(platform::ProgramFilePath());
        const TSettings options = LoadSettings() ? Settings : DesignedSettings();
        // What the window's Generate would read back from its controls once they hold these.
        const std::wstring text = MakeText(options.Numbers != 0, options.Symbols != 0,
                                           options.Exclude != 0, LengthText(options.Length));
        if (options.AutoCopy != 0) {
            const platform::ClipboardOwner owner;
            platform::PutTextOnClipboard(owner.Handle(), text);
        }
        return true;
    } catch (...) {
        return false; // for the window's start to report
    }
}
