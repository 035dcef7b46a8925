#pragma once

#include <windows.h>

namespace platform {

// The density a window stands at, and the system's measures read for a density rather than for
// the screen the system started with. Where the system lacks the functions of a per-monitor
// density (before Windows 10 1607), these give the system's own values, as for the one density
// such a system has.

// The density, in pixels per inch, that the system started with: that of its main screen.
int SystemDensity();

// The density of the monitor the window stands on.
int DensityOf(HWND window);

// GetSystemMetrics(index) as it is at that density.
int SystemMetricAt(int index, int density);

// The outer frame of a window of these styles around a client area, at that density; raises when
// the system refuses.
RECT FrameAround(RECT client, DWORD style, DWORD exStyle, int density);

} // namespace platform
