#pragma once

#include <cstdint>

namespace orvane {

// The process-wide 15-bit generator behind the Uniform initialisation: a linear congruential
// generator of its own, so that the range 0 ... 32767 holds on every platform (the C library's
// rand() reaches 2^31 - 1 on Linux). Each thread has its own state.
constexpr int kRandom15Max = 32767;

// Restarts the generator from `seed`.
void seedRandom15(std::uint32_t seed);

// The next draw, 0 ... 32767 inclusive.
int drawRandom15();

// The seed of every initialisation: the calendar time in whole seconds, truncated to 32 bits.
std::uint32_t timeSeed();

}  // namespace orvane
