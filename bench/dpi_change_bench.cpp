// The cost of a change of density: the time from WM_DPICHANGED to the window laid out at the new
// density and drawn, beside the window's own first layout at that density (made, shown and
// drawn), which a start pays. Run in a Wine prefix of the density measured (JUMBLA_DPI): the
// first layouts are made there, and each change comes to it from twice the density and back.
// Each figure is the median of repeated runs after a warm-up.
#include "bench/DensityChange.h"
#include "platform/forms/Application.h"
#include "platform/forms/DpiAwareness.h"
#include "window/Unit1.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

using bench::DrawNow;
using bench::Median;
using bench::Now;

void ChangeTo(HWND window, int density) {
    SIZE size{};
    SendMessageW(window, WM_GETDPISCALEDSIZE, MAKEWPARAM(density, density),
                 reinterpret_cast<LPARAM>(&size));
    RECT frame{};
    GetWindowRect(window, &frame);
    RECT suggested{frame.left, frame.top, frame.left + size.cx, frame.top + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(density, density),
                 reinterpret_cast<LPARAM>(&suggested));
}

} // namespace

int main() {
    platform::DeclarePerMonitorDpiAware();
    platform::Application.Initialize();
    const HDC screen = GetDC(nullptr);
    const int density = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    constexpr int Warmup = 3, Runs = 21;

    std::vector<double> firstLayouts;
    for (int run = 0; run < Warmup + Runs; ++run) {
        std::optional<TForm1> form;
        const double start = Now();
        form.emplace();
        form->Create();
        form->Show();
        DrawNow(form->Handle());
        const double took = Now() - start;
        if (run >= Warmup)
            firstLayouts.push_back(took);
    }

    TForm1 form;
    form.Create();
    form.Show();
    DrawNow(form.Handle());
    std::vector<double> changes;
    for (int run = 0; run < Warmup + Runs; ++run) {
        ChangeTo(form.Handle(), density * 2);
        DrawNow(form.Handle());
        const double start = Now();
        ChangeTo(form.Handle(), density);
        DrawNow(form.Handle());
        const double took = Now() - start;
        if (run >= Warmup)
            changes.push_back(took);
    }

    const double change = Median(changes), first = Median(firstLayouts);
    std::printf("density change to %d ppi: %.2f ms, first layout at %d ppi: %.2f ms, ratio %.2f\n",
                density, change, density, first, change / first);
    return 0;
}
