// The cost of a change of density: the time from WM_DPICHANGED to the window laid out at the new
// density and drawn, beside the window's own first layout at that density (made, shown and
// drawn), which a start pays. Run in a Wine prefix of the density measured (JUMBLA_DPI): the
// first layouts are made there, and each change comes to it from twice the density and back.
// Each figure is the median of repeated runs after a warm-up.
#include "platform/forms/Application.h"
#include "platform/forms/DpiAwareness.h"
#include "window/Unit1.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

double Now() {
    LARGE_INTEGER counter{}, frequency{};
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Everything the window has to paint, painted now, as the screen would show it.
void DrawNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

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
