#pragma once

// One timed change of density, as the benchmarks of a change make it in the window's own
// process: the time from WM_DPICHANGED sent to the window until it and every control are painted
// again, with no update region left anywhere in it. The window and the floor of its design are
// timed with this same code, each in its own process.
#include "platform/forms/FormDensity.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace bench {

// Sent by the bench to the floor's window: wParam the density to change to, lParam the place
// (MAKELPARAM(left, top)) of the suggested rectangle. The floor times that change of its own
// window and answers with the microseconds it took, or -1 when the window was not painted whole.
constexpr UINT TimedChangeMessage = WM_APP + 2;

inline double Now() {
    LARGE_INTEGER counter{}, frequency{};
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Everything the window has to paint, painted now, as the screen would show it.
inline void DrawNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
}

// Whether the window or any of its controls still has something to paint.
inline bool HasUpdateRegion(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE) != FALSE)
        return true;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        if (GetUpdateRect(child, nullptr, FALSE) != FALSE)
            return true;
    return false;
}

// Every message waiting for the window's thread handled, paints included: what the message loop
// does between two changes (a picture decoded after its first paint, for one).
inline void Settle() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The window's outer size at each density, as the form layer lays the design out: the size of
// the suggested rectangle, worked out before any change is timed. No WM_GETDPISCALEDSIZE comes
// first (none comes to a window of the first per-monitor awareness), so the window has worked
// nothing out for the new density beforehand.
class SuggestedSizes {
public:
    explicit SuggestedSizes(platform::FormDefinition design) : design_(std::move(design)) {}
    SIZE At(int density) {
        const auto found = sizes_.find(density);
        if (found != sizes_.end())
            return found->second;
        return sizes_[density] = platform::LayoutAt(design_, density).Frame;
    }

private:
    const platform::FormDefinition design_;
    std::map<int, SIZE> sizes_;
};

// Milliseconds from WM_DPICHANGED to the window painted whole at the new density, its suggested
// rectangle at `place` with the layout's own size; nullopt when something was left unpainted.
inline std::optional<double> TimedChange(HWND window, int density, POINT place, SIZE size) {
    RECT suggested{place.x, place.y, place.x + size.cx, place.y + size.cy};
    Settle();
    const double start = Now();
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(density, density),
                 reinterpret_cast<LPARAM>(&suggested));
    DrawNow(window);
    const double took = Now() - start;
    if (HasUpdateRegion(window))
        return std::nullopt;
    return took;
}

} // namespace bench
