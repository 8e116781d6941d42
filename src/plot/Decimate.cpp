#include "plot/Decimate.h"

#include <algorithm>
#include <cmath>

namespace orvane::plot {

std::vector<std::pair<double, double>> decimateMinMax(const std::vector<double>& values,
                                                      double timeStep, std::size_t first,
                                                      std::size_t last, std::size_t pixels) {
    std::vector<std::pair<double, double>> points;
    last = std::min(last, values.size());
    if (first >= last || pixels == 0) return points;

    const auto point = [&](std::size_t i) {
        return std::pair<double, double>(static_cast<double>(i) * timeStep, values[i]);
    };
    const std::size_t count = last - first;
    if (count <= 2 * pixels) {
        points.reserve(count);
        for (std::size_t i = first; i < last; ++i)
            if (std::isfinite(values[i])) points.push_back(point(i));
        return points;
    }

    points.reserve(2 * pixels + 2);
    std::size_t firstFinite = first;
    while (firstFinite < last && !std::isfinite(values[firstFinite])) ++firstFinite;
    if (firstFinite == last) return points;
    std::size_t lastFinite = last - 1;
    while (!std::isfinite(values[lastFinite])) --lastFinite;

    std::size_t pushedUpTo = first;  // one past the index of the last point kept
    const auto push = [&](std::size_t i) {
        if (i < pushedUpTo) return;
        points.push_back(point(i));
        pushedUpTo = i + 1;
    };
    push(firstFinite);
    for (std::size_t b = 0; b < pixels; ++b) {
        // Bucket b holds [first + b*count/pixels, first + (b+1)*count/pixels): every bucket gets
        // at least two points since count > 2 x pixels, and the buckets tile the range exactly.
        const std::size_t begin = first + b * count / pixels;
        const std::size_t end = first + (b + 1) * count / pixels;
        std::size_t lo = end;
        std::size_t hi = end;
        for (std::size_t i = begin; i < end; ++i) {
            const double v = values[i];
            if (!std::isfinite(v)) continue;
            if (lo == end) {
                lo = hi = i;
                continue;
            }
            if (v < values[lo]) lo = i;
            if (v > values[hi]) hi = i;
        }
        if (lo == end) continue;
        push(std::min(lo, hi));
        push(std::max(lo, hi));
    }
    push(lastFinite);
    return points;
}

}  // namespace orvane::plot
