// What a screen reader hears for the window's controls, asked from another process through the
// system's accessibility interface, as a screen reader asks.
#include "tests/driver/Driver.h"
#include "tests/driver/TempFolder.h"

#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

TEST(ScreenReader, NamesEveryControlAsTheWindowShowsIt) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const TempFolder folder;
    driver::Jumbla jumbla(folder.Path(), L"");
    ASSERT_NE(jumbla.WaitForWindow(), nullptr);
    // Each control as a sighted user reads it: by its caption, by the label before it, or for a
    // box that has neither by the words the window shows for it; the logo by what a click on it
    // does.
    struct Case {
        const wchar_t* control;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"Edit1", L"Length"},
        {L"CheckBox1", L"Numbers"},
        {L"Excl", L"Exclude \"0,O,1,I,l\""},
        {L"Button1", L"Generate"},
        {L"Edit2", L"Generated string"},
        {L"Memo1", L"Information"},
        {L"Image1", L"Open the Jumbla web page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.control)));
        EXPECT_EQ(AccessibleName(jumbla.Control(c.control)), c.name);
    }
    EXPECT_TRUE(IsWindowVisible(jumbla.Window()));
    PostMessageW(jumbla.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(jumbla.WaitForExit(), 0u);
    CoUninitialize();
}

} // namespace
