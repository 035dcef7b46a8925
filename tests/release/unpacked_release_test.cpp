// jumbla.exe as a user runs it from the folder its release archive was unpacked into, named by
// the environment variable JUMBLA_UNPACKED: `auto` ends at once, and the window opens, closes
// and leaves the settings file beside the program in that folder.
#include "tests/driver/Driver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring UnpackedFolder() {
    wchar_t folder[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"JUMBLA_UNPACKED", folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    std::wstring path(folder, length);
    if (path.back() != L'\\')
        path += L'\\';
    return path;
}

TEST(UnpackedRelease, RunsWhereItWasUnpacked) {
    const std::wstring folder = UnpackedFolder();
    ASSERT_FALSE(folder.empty()) << "JUMBLA_UNPACKED names no folder";
    ASSERT_NE(GetFileAttributesW((folder + L"jumbla.exe").c_str()), INVALID_FILE_ATTRIBUTES);

    driver::Jumbla autoRun(driver::Jumbla::InPlace{}, folder, L"auto");
    EXPECT_EQ(autoRun.WaitForExit(), 0u);
    EXPECT_EQ(autoRun.SettingsFile(), driver::Bytes{}); // auto mode writes no settings

    driver::Jumbla window(driver::Jumbla::InPlace{}, folder, L"");
    ASSERT_NE(window.WaitForWindow(), nullptr);
    PostMessageW(window.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(window.WaitForExit(), 0u);
    EXPECT_EQ(window.SettingsFile().size(), 20u);
}

} // namespace
