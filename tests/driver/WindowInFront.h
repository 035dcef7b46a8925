#pragma once

// A test that starts jumbla.exe (or another program built beside the tests) from a fresh folder,
// waits for its window and brings it to the front, where real key presses go; the window is
// closed at the end of the test.
#include "tests/driver/Driver.h"
#include "tests/driver/Input.h"
#include "tests/driver/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

namespace driver {

class WindowInFront : public testing::Test {
protected:
    void SetUp() override {
        jumbla.emplace(folder.Path(), L"", std::nullopt, Program());
        ASSERT_NE(jumbla->WaitForWindow(), nullptr) << "no window";
        ASSERT_TRUE(BringToFront(jumbla->Window())) << "the window is not in front";
    }
    void TearDown() override {
        if (jumbla && IsWindow(jumbla->Window()))
            PostMessageW(jumbla->Window(), WM_CLOSE, 0, 0);
        if (jumbla)
            jumbla->WaitForExit(5000);
    }

    // The program started, built beside the tests.
    virtual const wchar_t* Program() const { return L"jumbla.exe"; }
    HWND C(const wchar_t* name) const { return jumbla->Control(name); }

    TempFolder folder;
    std::optional<Jumbla> jumbla;
};

} // namespace driver
