#pragma once

#include <cstdint>

// The generator's source of chance: the operating system's cryptographic random number
// generator, read in blocks. Process-wide, used from the window's thread only.
namespace NumberSource {

// Starts the draws of one generation afresh: anything buffered from earlier is dropped.
void Reseed();

// Ends the draws of a generation: the buffered bytes are wiped from memory.
void Wipe() noexcept;

// One generation's use of the source: reseeds when it starts and wipes when it ends, however
// the generation ends.
class Generation {
public:
    Generation() { Reseed(); }
    ~Generation() { Wipe(); }
    Generation(const Generation&) = delete;
    Generation& operator=(const Generation&) = delete;
};

// A number in [0, n), every value exactly equally likely; Below(0) is 0.
std::uint32_t Below(std::uint32_t n);

// A number in the half-open span from the smaller bound (included) to the larger (excluded);
// equal bounds give that bound.
std::int32_t Between(std::int32_t from, std::int32_t to);

} // namespace NumberSource
