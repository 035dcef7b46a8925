// Measures the generator against the bare system generator on the same machine, in one run.
#include "generator/GenerateText.h"
#include "platform/system/SystemRandom.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using generator::GenerateText;
using generator::MaxLength;

double Seconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename Work> double MedianSeconds(int runs, Work work) {
    work(); // warm-up
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = Seconds();
        work();
        times.push_back(Seconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A one-byte draw among n values is drawn again when it falls in the 256 mod n surplus.
double BytesPerDraw(unsigned n) {
    return 256.0 / (256 - 256 % n);
}

} // namespace

int main() {
    std::printf("%-40s %14s\n", "measure", "ns");
    for (const std::int32_t length : {128, MaxLength}) {
        const int runs = length == 128 ? 2001 : 21;
        const double t =
            MedianSeconds(runs, [&] { (void)GenerateText(true, true, false, length); });
        std::printf("GenerateText, per character, length %-7d %10.2f\n", length, t * 1e9 / length);
    }
    // Both kinds on, every character takes a one-byte class draw among 3 and a one-byte
    // character draw among 10 digits (a third of the time) or 26 letters.
    const double bytesPerCharacter =
        BytesPerDraw(3) + BytesPerDraw(10) / 3 + 2 * BytesPerDraw(26) / 3;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(MaxLength * bytesPerCharacter));
    const double raw = MedianSeconds(21, [&] { platform::FillSystemRandom(bytes); });
    const double perByte = raw * 1e9 / static_cast<double>(bytes.size());
    std::printf("%-40s %14.3f\n", "system generator, per byte, in bulk", perByte);
    const double gen = MedianSeconds(21, [&] { (void)GenerateText(true, true, false, MaxLength); });
    std::printf("%-40s %14.3f\n", "GenerateText, per byte consumed",
                gen * 1e9 / static_cast<double>(bytes.size()));
    std::printf("%-40s %14.2f\n", "ratio, per byte consumed",
                gen / static_cast<double>(bytes.size()) * 1e9 / perByte);
    return 0;
}
