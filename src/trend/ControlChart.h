#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A control chart of individual values: the centre line and the limits at three standard
// deviations from it, computed from a reference set of runs, and the run rules that show a
// process drifting before a point leaves the limits.
namespace orvane::trend {

struct ControlLimits {
    double centre = 0.0;    // mean of the reference values
    double sigma = 0.0;     // their sample standard deviation (divided by n - 1)
    double lower = 0.0;     // centre - 3 sigma
    double upper = 0.0;     // centre + 3 sigma
    std::size_t count = 0;  // reference values used
};

// The limits of the finite values of `reference`; nothing when fewer than two are finite.
std::optional<ControlLimits> controlLimits(const std::vector<double>& reference);

// The rules, as bits of a point's flags. A point breaks a rule when it is the last of the points
// that make it up (so a run of 9 points on one side flags its 7th, 8th and 9th point).
enum RunRule : unsigned {
    kOutsideLimits = 1u << 0,       // the point is beyond centre +- 3 sigma
    kTwoOfThree = 1u << 1,          // 2 of the last 3 beyond 2 sigma on one side, this one too
    kFourOfFive = 1u << 2,          // 4 of the last 5 beyond 1 sigma on one side, this one too
    kSevenOnOneSide = 1u << 3,      // 7 in a row above the centre, or 7 below it
    kSixRisingOrFalling = 1u << 4,  // 6 in a row each higher than the one before, or each lower
};
inline constexpr RunRule kAllRules[] = {kOutsideLimits, kTwoOfThree, kFourOfFive, kSevenOnOneSide,
                                        kSixRisingOrFalling};

// "Outside the limits", "2 of 3 beyond 2 sigma", "4 of 5 beyond 1 sigma",
// "7 in a row on one side", "6 in a row rising or falling".
std::string_view ruleName(RunRule rule);

// The rules each value breaks (a combination of RunRule bits, 0 for none), for values in time
// order. A point on the centre line is on neither side.
std::vector<unsigned> runRules(const std::vector<double>& values, const ControlLimits& limits);

// The names of the rules in `flags`, in the order of kAllRules, joined by "; "; empty for none.
std::string flagText(unsigned flags);

}  // namespace orvane::trend
