#pragma once

namespace platform {

// Tells the system that this process lays its windows out for each monitor's own density (per
// monitor, version 2), so that the system draws them as they are instead of stretching a bitmap
// of another density; where the system does not accept that, for the density the system started
// with, as older systems know it. Call it before any window exists.
void DeclarePerMonitorDpiAware() noexcept;

} // namespace platform
