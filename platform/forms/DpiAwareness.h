#pragma once

namespace platform {

// Tells the system that this process lays its windows out for the screen's real density, so that
// the system draws them as they are instead of stretching a 96-pixels-per-inch bitmap. Call it
// before any window exists.
void DeclareSystemDpiAware() noexcept;

} // namespace platform
