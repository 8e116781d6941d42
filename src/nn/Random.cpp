#include "nn/Random.h"

#include <ctime>

namespace orvane {

namespace {
// The multiplier and increment of the portable generator printed in the C standard; bits 16..30
// of the state are the draw. One state per thread, so that networks built at the same time for
// cross-validation do not race; on the UI thread it behaves as one process-wide generator.
thread_local std::uint32_t g_state = 1;
}  // namespace

void seedRandom15(std::uint32_t seed) { g_state = seed; }

int drawRandom15() {
    g_state = g_state * 1103515245u + 12345u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

std::uint32_t timeSeed() {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
}

}  // namespace orvane
