/*
 * Computes control limits from reference values and marks the points that break a run rule. The
 * limits come first, since the rules measure each value against their centre and sigma. The rules
 * then go through the values once in order: two look back over a short window, two keep running
 * counts, and one looks at the value alone. The resulting bits can be turned into text with the
 * rule names.
 */
#include "trend/ControlChart.h"

#include <cmath>

namespace orvane::trend {

std::optional<ControlLimits> controlLimits(const std::vector<double>& reference) {
    // Two passes: the mean first, then the squared deviations from it, which keeps the
    // deviation exact for values far from zero.
    double sum = 0.0;
    std::size_t n = 0;
    for (const double v : reference) {
        if (!std::isfinite(v)) continue;
        sum += v;
        ++n;
    }
    // With one value the division by n - 1 below would be by zero, and with none the mean would
    // have no meaning.
    if (n < 2) return std::nullopt;
    ControlLimits limits;
    limits.count = n;
    limits.centre = sum / static_cast<double>(n);
    double squares = 0.0;
    for (const double v : reference) {
        if (!std::isfinite(v)) continue;
        const double d = v - limits.centre;
        squares += d * d;
    }
    limits.sigma = std::sqrt(squares / static_cast<double>(n - 1));
    limits.lower = limits.centre - 3.0 * limits.sigma;
    limits.upper = limits.centre + 3.0 * limits.sigma;
    return limits;
}

std::string_view ruleName(RunRule rule) {
    switch (rule) {
        case kOutsideLimits:
            return "Outside the limits";
        case kTwoOfThree:
            return "2 of 3 beyond 2 sigma";
        case kFourOfFive:
            return "4 of 5 beyond 1 sigma";
        case kSevenOnOneSide:
            return "7 in a row on one side";
        case kSixRisingOrFalling:
            return "6 in a row rising or falling";
    }
    return {};
}

namespace {

// Side of the centre beyond `k` sigma: +1 above, -1 below, 0 within.
int beyond(double v, const ControlLimits& l, double k) {
    // Both comparisons are strict, so a value exactly on the line is within. When sigma is 0, any
    // value other than the centre is beyond.
    if (v > l.centre + k * l.sigma) return 1;
    if (v < l.centre - k * l.sigma) return -1;
    return 0;
}

// Whether the last `window` values up to `i` hold at least `need` beyond k sigma on the side of
// value i, which must itself be beyond.
bool manyBeyond(const std::vector<double>& v, std::size_t i, const ControlLimits& l,
                std::size_t window, std::size_t need, double k) {
    // The window must be full; this also keeps the unsigned i + 1 - window below from wrapping
    // round.
    if (i + 1 < window) return false;
    const int side = beyond(v[i], l, k);
    if (side == 0) return false;
    std::size_t count = 0;
    // Value i counts itself. With centre 10, sigma 1 and k = 2, the values 12.5, 11, 12.3 give a
    // count of 2 at the third, which is enough for 2 of 3.
    for (std::size_t j = i + 1 - window; j <= i; ++j) count += beyond(v[j], l, k) == side ? 1 : 0;
    return count >= need;
}

}  // namespace

std::vector<unsigned> runRules(const std::vector<double>& values, const ControlLimits& limits) {
    std::vector<unsigned> flags(values.size(), 0);
    // A rising or falling run includes the value it starts from, so those counts begin at 1: 1, 2,
    // 3, 4, 5, 6 reaches 6 after five steps.
    std::size_t above = 0, below = 0, rising = 1, falling = 1;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        unsigned& f = flags[i];
        if (v > limits.upper || v < limits.lower) f |= kOutsideLimits;
        if (manyBeyond(values, i, limits, 3, 2, 2.0)) f |= kTwoOfThree;
        if (manyBeyond(values, i, limits, 5, 4, 1.0)) f |= kFourOfFive;

        above = v > limits.centre ? above + 1 : 0;
        below = v < limits.centre ? below + 1 : 0;
        if (above >= 7 || below >= 7) f |= kSevenOnOneSide;

        if (i > 0) {
            // An equal neighbour ends both runs, as the comparisons are strict.
            rising = v > values[i - 1] ? rising + 1 : 1;
            falling = v < values[i - 1] ? falling + 1 : 1;
        }
        if (rising >= 6 || falling >= 6) f |= kSixRisingOrFalling;
    }
    return flags;
}

std::string flagText(unsigned flags) {
    std::string text;
    for (const RunRule rule : kAllRules) {
        if ((flags & rule) == 0) continue;
        if (!text.empty()) text += "; ";
        text += ruleName(rule);
    }
    return text;
}

}  // namespace orvane::trend
