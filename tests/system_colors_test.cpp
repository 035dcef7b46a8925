// The main window made inside this process follows the system's colours while it is shown. The
// colours are changed here, in the process that shows the window, because only the process that
// changes them reads the new ones at once; the screen's pixels are read back.
#include "platform/forms/Application.h"
#include "platform/forms/DpiAwareness.h"
#include "platform/forms/Gdi.h"
#include "window/Unit1.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

const COLORREF DesignedGreen = RGB(0, 128, 0);

// Handles this thread's messages for a while, or until the condition holds.
bool PumpUntil(const std::function<bool()>& condition, DWORD milliseconds = 30000) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (condition())
            return true;
        if (GetTickCount64() >= end)
            return false;
        Sleep(20);
    }
}

RECT ScreenRect(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    return place;
}

// The part of a window that it paints itself: without its frame and scroll bar, which the
// system draws, in the colours of its visual style where one is on.
RECT ClientScreenRect(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// The share of the screen's pixels inside the rectangle that have the colour, 0 to 1.
double ShareOf(const RECT& area, COLORREF color) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    const platform::WindowDc screen(nullptr, GetDC(nullptr));
    const platform::UniqueMemoryDc copy(CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const platform::UniqueBitmap bitmap(
        CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!copy || !bitmap || bits == nullptr)
        return -1;
    const platform::SelectedObject selected(copy.Get(), bitmap.Get());
    BitBlt(copy.Get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    const DWORD wanted = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    const auto count = std::count_if(pixels, pixels + width * height,
                                     [&](DWORD pixel) { return (pixel & 0xFFFFFF) == wanted; });
    return static_cast<double>(count) / (width * height);
}

// Sets one system colour for as long as the object lives, then puts the old one back.
class SystemColor {
public:
    SystemColor(int index, COLORREF color) : index_(index), old_(GetSysColor(index)) {
        set_ = SetSysColors(1, &index_, &color) != FALSE;
    }
    ~SystemColor() {
        if (set_)
            SetSysColors(1, &index_, &old_);
    }
    SystemColor(const SystemColor&) = delete;
    SystemColor& operator=(const SystemColor&) = delete;
    bool Set() const { return set_; }

private:
    int index_;
    COLORREF old_;
    bool set_ = false;
};

class SystemColors : public testing::Test {
protected:
    void SetUp() override {
        // As the program does, before any window exists.
        platform::DeclarePerMonitorDpiAware();
        platform::Application.Initialize();
        form.Create();
        form.Show();
        SetForegroundWindow(form.Handle());
        // Painted, the logo too: it is decoded once the first paint is done, and until then its
        // control shows nothing but the face.
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        ASSERT_TRUE(PumpUntil([&] {
            return ShareOf(Face(), face) > 0.9 &&
                   ShareOf(ScreenRect(form.Image1->Handle()), face) < 1.0;
        }));
    }

    // A strip of the form's own face beside the logo, where no control lies.
    RECT Face() const {
        const RECT logo = ScreenRect(form.Image1->Handle());
        const RECT client = ClientScreenRect(form.Handle());
        return {client.left, logo.top, logo.left, logo.bottom};
    }

    TForm1 form;
};

TEST_F(SystemColors, FaceColourChangeReachesEveryPartThatUsesIt) {
    const COLORREF oldFace = GetSysColor(COLOR_BTNFACE);
    const COLORREF newFace = RGB(0xC8, 0x30, 0x70);
    ASSERT_NE(oldFace, newFace);
    struct Part {
        const char* name;
        RECT area;
        bool face; // painted in the face colour; otherwise in the designed green
    };
    const Part parts[] = {
        {"the form", Face(), true},
        {"a check box", ScreenRect(form.CheckBox2->Handle()), true},
        {"the information box", ClientScreenRect(form.Memo1->Handle()), true},
        {"the logo's ground", ScreenRect(form.Image1->Handle()), true},
        {"the output box", ScreenRect(form.Edit2->Handle()), false},
    };
    std::vector<double> before;
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        before.push_back(ShareOf(part.area, part.face ? oldFace : DesignedGreen));
        EXPECT_GT(before.back(), 0.3) << "the part is not where the test reads it";
    }

    const SystemColor face(COLOR_BTNFACE, newFace);
    ASSERT_TRUE(face.Set());
    ASSERT_EQ(GetSysColor(COLOR_BTNFACE), newFace);
    // Every part painted anew, the logo too: it is decoded again once the loop is free.
    PumpUntil([&] {
        for (const Part& part : parts)
            if (part.face && ShareOf(part.area, oldFace) > 0.0)
                return false;
        return true;
    });
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        const Part& part = parts[i];
        SCOPED_TRACE(part.name);
        if (part.face) {
            // Where the old face colour was, the new one is now, and nothing of the old is left.
            EXPECT_NEAR(ShareOf(part.area, newFace), before[i], 0.05);
            EXPECT_EQ(ShareOf(part.area, oldFace), 0.0);
        } else {
            EXPECT_NEAR(ShareOf(part.area, DesignedGreen), before[i], 0.05);
        }
    }
}

TEST_F(SystemColors, ContrastThemeTakesTheOutputBoxOffItsGreen) {
    HIGHCONTRASTW contrast{sizeof contrast, HCF_HIGHCONTRASTON, nullptr};
    if (SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast, SPIF_SENDCHANGE) ==
        FALSE)
        GTEST_SKIP() << "this system cannot turn a contrast theme on (error " << GetLastError()
                     << ")";
    HIGHCONTRASTW read{sizeof read, 0, nullptr};
    const bool on = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof read, &read, 0) != FALSE &&
                    (read.dwFlags & HCF_HIGHCONTRASTON) != 0;
    const RECT output = ScreenRect(form.Edit2->Handle());
    if (on) {
        PumpUntil([&] { return ShareOf(output, DesignedGreen) == 0.0; });
        EXPECT_EQ(ShareOf(output, DesignedGreen), 0.0);
        EXPECT_GT(ShareOf(output, GetSysColor(COLOR_WINDOW)), 0.5);
    }
    contrast.dwFlags = 0;
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast, SPIF_SENDCHANGE);
    if (!on)
        GTEST_SKIP() << "this system does not keep a contrast theme that is turned on";
    PumpUntil([&] { return ShareOf(output, DesignedGreen) > 0.5; });
    EXPECT_GT(ShareOf(output, DesignedGreen), 0.5);
}

} // namespace
