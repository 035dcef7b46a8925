#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Fills the bytes from the operating system's cryptographic random number generator.
// Raises an Exception when the generator fails; there is no weaker fallback.
void FillSystemRandom(std::span<std::uint8_t> bytes);

// Overwrites random bytes with zeros once they have served, in a way the compiler may not leave
// out, so that what was drawn from them cannot be read back from memory later.
void WipeRandom(std::span<std::uint8_t> bytes) noexcept;

} // namespace platform
