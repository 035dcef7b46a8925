// What a screen reader hears for the window's controls, asked from another process through the
// system's accessibility interface, as a screen reader asks.
#include "tests/driver/Driver.h"
#include "tests/driver/TempFolder.h"

#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Defined here: the one that the import library carries reads wrong in a static link.
const IID AccessibleInterface = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::optional<std::wstring> AccessibleName(HWND window) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          AccessibleInterface,
                                          reinterpret_cast<void**>(&accessible))))
        return std::nullopt;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT got = accessible->get_accName(self, &name);
    accessible->Release();
    if (FAILED(got))
        return std::nullopt;
    std::wstring text = name != nullptr ? name : L"";
    SysFreeString(name);
    return text;
}

// A caption as it is shown and read: each "&" that marks an accelerator left out, "&&" one "&".
std::wstring Shown(const std::wstring& caption) {
    std::wstring shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// What the definition names each control for screen readers, as a sighted user reads it: a check
// box, a button or a label by its caption; a box by the label that names it; a box or a picture
// that has neither by its accessible name.
std::vector<std::pair<std::wstring, std::wstring>> NamesOf(const platform::FormDefinition& design) {
    std::vector<std::pair<std::wstring, std::wstring>> names;
    for (const platform::ControlDefinition& c : design.Controls) {
        switch (c.Kind) {
        case platform::ControlKind::CheckBox:
        case platform::ControlKind::Button:
        case platform::ControlKind::Label:
            names.emplace_back(c.Name, Shown(c.Text));
            if (!c.FocusControl.empty())
                names.emplace_back(c.FocusControl, Shown(c.Text));
            break;
        default:
            if (!c.AccessibleName.empty())
                names.emplace_back(c.Name, c.AccessibleName);
            break;
        }
    }
    return names;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

TEST(ScreenReader, NamesEveryControlAsTheWindowShowsIt) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const TempFolder folder;
    driver::Jumbla jumbla(folder.Path(), L"");
    ASSERT_NE(jumbla.WaitForWindow(), nullptr);
    std::set<platform::ControlKind> named;
    bool byLabel = false;
    for (const auto& [control, name] : NamesOf(jumbla.Design())) {
        SCOPED_TRACE(testing::PrintToString(control));
        const HWND window = jumbla.Control(control.c_str());
        EXPECT_EQ(AccessibleName(window), name);
        const auto& controls = jumbla.Design().Controls;
        const auto definition = std::find_if(controls.begin(), controls.end(),
                                             [&](const auto& c) { return c.Name == control; });
        ASSERT_NE(definition, controls.end());
        named.insert(definition->Kind);
        byLabel = byLabel || std::any_of(controls.begin(), controls.end(),
                                         [&](const auto& c) { return c.FocusControl == control; });
        // Windows' own proxy names a box, and may name a picture that draws itself, from the
        // label just before it: a hidden one where the design gives it none.
        if (!definition->AccessibleName.empty()) {
            const HWND label = GetWindow(window, GW_HWNDPREV);
            ASSERT_NE(label, nullptr) << "no window before it";
            EXPECT_EQ(ClassOf(label), L"Static");
            EXPECT_EQ(IsWindowVisible(label), FALSE);
            EXPECT_EQ(TextOf(label), name);
        }
    }
    // The design's every way of naming is met, so that one that goes unchecked fails here.
    for (const platform::ControlKind kind :
         {platform::ControlKind::CheckBox, platform::ControlKind::Button,
          platform::ControlKind::Label, platform::ControlKind::Edit, platform::ControlKind::Memo,
          platform::ControlKind::Image})
        EXPECT_EQ(named.count(kind), 1u) << "no control of this kind is named: " << int(kind);
    EXPECT_TRUE(byLabel) << "no box is named by a label";
    EXPECT_TRUE(IsWindowVisible(jumbla.Window()));
    PostMessageW(jumbla.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(jumbla.WaitForExit(), 0u);
    CoUninitialize();
}

} // namespace
