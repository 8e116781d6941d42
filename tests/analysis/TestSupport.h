#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <string>
#include <utility>

namespace orvane::test {

// Runs f and returns what it wrote to standard error.
template <class F>
std::string stderrOf(F&& f) {
    testing::internal::CaptureStderr();
    std::forward<F>(f)();
    return testing::internal::GetCapturedStderr();
}

// Equal doubles, or both NaN.
inline testing::AssertionResult sameDouble(double actual, double expected) {
    if (std::isnan(expected) ? std::isnan(actual) : actual == expected) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << std::setprecision(17) << "got " << actual << ", expected " << expected;
}

}  // namespace orvane::test
