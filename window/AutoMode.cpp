/*
 * Carries out the auto mode with the window's own option functions but none of its controls,
 * turning any exception into false.
 */
#include "window/AutoMode.h"

#include "platform/forms/FormDefinition.h"
#include "platform/system/Clipboard.h"
#include "platform/system/ClipboardOwner.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Resource.h"
#include "settings/Settings.h"
#include "window/Options.h"
#include "window/Unit1.h"

#include <string>

bool AutoModeAsked() {
    return platform::FirstArgument() == L"auto";
}

bool CopyWithoutWindow() noexcept {
    try {
        const TSettings start = LoadStoredSettings()
                                    ? Settings
                                    : DesignedOptions(platform::ParseFormDefinition(
                                          platform::ProgramTextResource(Form1Definition)));
        // What the window's Generate would read back from its controls once they hold these.
        const TSettings options = ReadBack(start);
        // Made before the clipboard is touched, so a refused length leaves the old contents there.
        const std::wstring text = MakeText(options);
        if (options.AutoCopy != 0) {
            // Lives to the end of the block, so the owner outlasts the copy made through its
            // handle.
            const platform::ClipboardOwner owner;
            platform::PutTextOnClipboard(owner.Handle(), text);
        }
        // Also reached with Auto copy off, when the string is simply dropped.
        return true;
    } catch (...) {
        return false; // for the window's start to report
    }
}
