#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Fills the bytes from the operating system's cryptographic random number generator.
// Raises an Exception when the generator fails; there is no weaker fallback.
void FillSystemRandom(std::span<std::uint8_t> bytes);

} // namespace platform
