// The cost of a change of density against the floor of the design: the window (made here, in the
// bench's own process) and floor_design (in its own) each told of the same changes, between 96,
// 144 and 192 pixels per inch from a prefix of 144, and each timed in its own process by the same
// code: from WM_DPICHANGED to the window painted whole. The runs take turns (the window, the
// floor, the floor, the window, ...), so that the machine's load falls on both alike, and each
// figure is the median of the runs after a warm-up; the ratio is the median of the ratios of the
// changes made one after the other, which a load that comes and goes touches least. Before any run
// counts, the floor is seen to lay out its window and every control as the window does at each
// density.
//   dpi_change_floor_bench [dearer MS]   the floor made MS milliseconds dearer at each change
#include "bench/DensityChange.h"
#include "platform/forms/Application.h"
#include "platform/forms/DensityMetrics.h"
#include "platform/forms/FormDefinition.h"
#include "platform/system/Resource.h"
#include "tests/driver/Driver.h"
#include "tests/driver/TempFolder.h"
#include "window/Unit1.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using bench::Median;

// Apart, so that neither window covers the other.
constexpr POINT WindowPlace{0, 0}, FloorPlace{480, 0};
// Each cycle of changes, from and back to the prefix's density.
constexpr int Cycle[] = {96, 144, 192, 144};
constexpr int Warmup = 2, Runs = 21;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "dpi_change_floor_bench: %s\n", what);
    std::exit(1);
}

// The floor's own timing of a change, in milliseconds.
double FloorChange(HWND floor, int density) {
    DWORD_PTR microseconds = 0;
    if (SendMessageTimeoutW(floor, bench::TimedChangeMessage, static_cast<WPARAM>(density),
                            MAKELPARAM(FloorPlace.x, FloorPlace.y), SMTO_NORMAL, 30000,
                            &microseconds) == 0)
        Fail("the floor did not answer");
    if (static_cast<LRESULT>(microseconds) < 0)
        Fail("the floor left part of its window unpainted");
    return static_cast<double>(microseconds) / 1000.0;
}

double WindowChange(HWND window, int density, bench::SuggestedSizes& sizes) {
    const auto took = bench::TimedChange(window, density, WindowPlace, sizes.At(density));
    if (!took)
        Fail("the window left part of itself unpainted");
    return *took;
}

// A window's rectangle from the top left corner of another.
RECT Within(HWND window, HWND outer) {
    RECT place{}, origin{};
    GetWindowRect(window, &place);
    GetWindowRect(outer, &origin);
    OffsetRect(&place, -origin.left, -origin.top);
    return place;
}

// The floor laid out as the window is: the same outer size, and every control of the design at
// the same place within it and of the same size.
void CheckSameLayout(const platform::FormDefinition& design, HWND window, HWND floor, int density) {
    RECT windowFrame{}, floorFrame{};
    GetWindowRect(window, &windowFrame);
    GetWindowRect(floor, &floorFrame);
    bool same = windowFrame.right - windowFrame.left == floorFrame.right - floorFrame.left &&
                windowFrame.bottom - windowFrame.top == floorFrame.bottom - floorFrame.top;
    for (const platform::ControlDefinition& control : design.Controls) {
        const int id = platform::ControlId(design, control.Name);
        const HWND mine = GetDlgItem(window, id), its = GetDlgItem(floor, id);
        if (mine == nullptr || its == nullptr)
            Fail("a control of the design is missing");
        const RECT a = Within(mine, window), b = Within(its, floor);
        if (!EqualRect(&a, &b)) {
            std::fprintf(stderr, "%ls at %d ppi: window %ld,%ld %ldx%ld, floor %ld,%ld %ldx%ld\n",
                         control.Name.c_str(), density, a.left, a.top, a.right - a.left,
                         a.bottom - a.top, b.left, b.top, b.right - b.left, b.bottom - b.top);
            same = false;
        }
    }
    if (!same)
        Fail("the floor is not laid out as the window");
}

} // namespace

int main(int argc, char** argv) {
    platform::Application.Initialize();
    std::wstring floorArguments;
    if (argc == 3 && std::strcmp(argv[1], "dearer") == 0)
        floorArguments = L"dearer " + std::to_wstring(std::atof(argv[2]));
    const platform::FormDefinition design =
        platform::ParseFormDefinition(platform::ProgramTextResource(L"TFORM1"));
    bench::SuggestedSizes sizes(design);

    TForm1 form;
    form.Create();
    form.Show();
    const HWND window = form.Handle();
    TempFolder folder;
    driver::Jumbla floorProgram(folder.Path(), floorArguments, std::nullopt, L"floor_design.exe");
    const HWND floor = floorProgram.WaitForWindow();
    if (floor == nullptr)
        Fail("the floor shows no window");

    std::map<int, std::vector<double>> windowTimes, floorTimes, ratios;
    for (int run = 0; run < Warmup + Runs; ++run) {
        for (const int density : Cycle) {
            // Each goes first every other time, so that neither always follows the other.
            double windowTook = 0, floorTook = 0;
            if (run % 2 == 0) {
                windowTook = WindowChange(window, density, sizes);
                floorTook = FloorChange(floor, density);
            } else {
                floorTook = FloorChange(floor, density);
                windowTook = WindowChange(window, density, sizes);
            }
            if (run < Warmup) {
                bench::Settle();
                CheckSameLayout(design, window, floor, density);
                continue;
            }
            windowTimes[density].push_back(windowTook);
            floorTimes[density].push_back(floorTook);
            ratios[density].push_back(windowTook / floorTook);
        }
    }

    const char* const dearer = floorArguments.empty() ? "" : " made dearer";
    for (const auto& [density, times] : windowTimes) {
        std::printf("density change to %d ppi in a %d ppi prefix: %.2f ms, floor%s %.2f ms, "
                    "ratio %.2f\n",
                    density, platform::SystemDensity(), Median(times), dearer,
                    Median(floorTimes[density]), Median(ratios[density]));
    }
    return 0;
}
