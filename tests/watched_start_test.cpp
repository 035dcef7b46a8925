// jumbla.exe's start seen from inside, by jumbla_watched.exe (jumbla.exe with a watcher built
// in): the awareness of the density that its thread makes the window with, which no other process
// can read, and where the window is moved before it is first shown.
#include "tests/driver/Driver.h"
#include "tests/driver/TempFolder.h"
#include "tests/driver/WatchFile.h"
#include "platform/system/Module.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class WatchedStart : public testing::Test {
protected:
    // Starts the watched program with these settings, closes its window once it shows, and
    // gives what follows `prefix` on each line of what the watcher wrote that begins with it.
    std::vector<std::wstring> Run(const std::optional<driver::Bytes>& settings,
                                  const std::wstring& prefix) {
        jumbla.emplace(folder.Path(), L"", settings, L"jumbla_watched.exe");
        EXPECT_NE(jumbla->WaitForWindow(), nullptr) << "no window";
        PostMessageW(jumbla->Window(), WM_CLOSE, 0, 0);
        EXPECT_EQ(jumbla->WaitForExit(), 0u);
        return driver::WatchedLines(folder.Path(), prefix);
    }

    TempFolder folder;
    std::optional<driver::Jumbla> jumbla;
};

// Where the system knows per-monitor version 2 (Windows 10 1703 and later, Wine 10), the window is
// made with it, so that the system also scales its caption and its dialogs' frames; where it does
// not (Wine 8, which starts every process per monitor, version 1), the window is per monitor
// still. The window's own context cannot tell the two apart: Wine 10 gives version 1 for it.
TEST_F(WatchedStart, TheWindowIsMadePerMonitorVersion2WhereTheSystemHasIt) {
    using IsValidFunction = BOOL WINAPI(DPI_AWARENESS_CONTEXT);
    const auto isValid = platform::FindProcedure<IsValidFunction>(GetModuleHandleW(L"user32.dll"),
                                                                  "IsValidDpiAwarenessContext");
    ASSERT_NE(isValid, nullptr);
    const bool version2 = isValid(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) != FALSE;
    EXPECT_EQ(Run(std::nullopt, L"context TForm1 "),
              std::vector<std::wstring>{version2 ? L"per-monitor-v2" : L"per-monitor"});
}

// A stored place that differs from the designed one in both coordinates is taken in one move,
// while the window is still hidden; the first showing moves it no more. What a move through a
// place between would cost, the window laid out for a third monitor there, cannot be shown under
// Wine, which has one monitor.
TEST_F(WatchedStart, TheHiddenWindowMovesOnceToTheStoredPlace) {
    const driver::Bytes stored = driver::SettingsBytes(true, true, 8, 150, 200, false, false);
    EXPECT_EQ(Run(stored, L"move TForm1 "), std::vector<std::wstring>{L"200,150 hidden"});
}

} // namespace
