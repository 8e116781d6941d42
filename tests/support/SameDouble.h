#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

namespace orvane::test {

// Equal doubles, NaN equal to NaN, and zeros told apart by their sign; the failure prints both
// with all their digits.
inline testing::AssertionResult sameDouble(double actual, double expected) {
    const bool same = std::isnan(expected)
                          ? std::isnan(actual)
                          : actual == expected && std::signbit(actual) == std::signbit(expected);
    if (same) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << std::setprecision(17) << "got " << actual << ", expected " << expected;
}

}  // namespace orvane::test
