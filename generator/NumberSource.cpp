#include "generator/NumberSource.h"

#include "platform/system/SystemRandom.h"

#include <array>

namespace NumberSource {

namespace {

// Small enough that a short generation reads little more than it needs, large enough that the
// system call's own cost vanishes per draw.
constexpr std::size_t BlockSize = 512;

std::array<std::uint8_t, BlockSize> block;
std::size_t used = BlockSize; // everything used: the next draw refills

// A uniform number of `bytes` random bytes, little-endian.
std::uint64_t Draw(unsigned bytes) {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < bytes; ++i) {
        if (used == block.size()) {
            platform::FillSystemRandom(block);
            used = 0;
        }
        value |= std::uint64_t{block[used++]} << (8 * i);
    }
    return value;
}

} // namespace

void Reseed() {
    // Forget, rather than reuse, what is left of the block: every generation reads bytes that no
    // earlier generation could have seen.
    Wipe();
}

void Wipe() noexcept {
    // The block's bytes tell what was drawn from them, and so the string that was made.
    platform::WipeRandom(block);
    used = block.size();
}

std::uint32_t Below(std::uint32_t n) {
    if (n == 0)
        return 0;
    // The system generator's bytes are the costly part, so each draw takes as few as hold n.
    const unsigned bytes = n <= 0x100u ? 1 : n <= 0x10000u ? 2 : 4;
    const unsigned bits = 8 * bytes;
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    // Multiply-and-shift maps a draw in [0, 2^bits) onto [0, n). The draws whose low part falls
    // below 2^bits mod n are the surplus that would favour some values; they are drawn again.
    std::uint64_t product = Draw(bytes) * n;
    if ((product & mask) < n) {
        const std::uint64_t threshold = (mask + 1 - n) % n;
        while ((product & mask) < threshold)
            product = Draw(bytes) * n;
    }
    return static_cast<std::uint32_t>(product >> bits);
}

std::int32_t Between(std::int32_t from, std::int32_t to) {
    const std::int32_t lower = to >= from ? from : to;
    const std::int32_t upper = to >= from ? to : from;
    // The span's width fits in 32 unsigned bits for any two signed 32-bit bounds.
    const auto width = static_cast<std::uint32_t>(upper) - static_cast<std::uint32_t>(lower);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(lower) + Below(width));
}

} // namespace NumberSource
