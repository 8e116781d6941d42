#include "plot/Decimate.h"

#include <algorithm>
#include <cmath>

namespace orvane::plot {

namespace {

// Positions of the first minimum and the first maximum among the finite values of a bucket;
// `lo` == `end` when there is none. Scanning in index order with strict comparisons keeps the
// first of equal values, which both scanners below rely on to give the same points.
struct Extremes {
    std::size_t lo;
    std::size_t hi;
};

inline void take(const double* v, std::size_t i, std::size_t end, Extremes& e) {
    if (!std::isfinite(v[i])) return;
    if (e.lo == end) {
        e.lo = e.hi = i;
        return;
    }
    if (v[i] < v[e.lo]) e.lo = i;
    if (v[i] > v[e.hi]) e.hi = i;
}

template <typename BucketScan>
std::vector<std::pair<double, double>> decimateWith(const std::vector<double>& values,
                                                    double timeStep, std::size_t first,
                                                    std::size_t last, std::size_t pixels,
                                                    BucketScan scan) {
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

    std::size_t firstFinite = first;
    while (firstFinite < last && !std::isfinite(values[firstFinite])) ++firstFinite;
    if (firstFinite == last) return points;
    std::size_t lastFinite = last - 1;
    while (!std::isfinite(values[lastFinite])) --lastFinite;

    points.reserve(2 * pixels + 2);
    std::size_t keptUpTo = first;  // one past the index of the last point kept
    const auto keep = [&](std::size_t i) {
        if (i < keptUpTo) return;
        points.push_back(point(i));
        keptUpTo = i + 1;
    };
    keep(firstFinite);
    for (std::size_t b = 0; b < pixels; ++b) {
        // Bucket b holds [first + b*count/pixels, first + (b+1)*count/pixels): the buckets tile
        // the range exactly, and each holds at least two points since count > 2 x pixels.
        const std::size_t begin = first + b * count / pixels;
        const std::size_t end = first + (b + 1) * count / pixels;
        const Extremes e = scan(begin, end);
        if (e.lo == end) continue;
        keep(std::min(e.lo, e.hi));
        keep(std::max(e.lo, e.hi));
    }
    keep(lastFinite);
    return points;
}

}  // namespace

std::vector<std::pair<double, double>> decimateMinMax(const std::vector<double>& values,
                                                      double timeStep, std::size_t first,
                                                      std::size_t last, std::size_t pixels) {
    const double* v = values.data();
    return decimateWith(values, timeStep, first, last, pixels,
                        [v](std::size_t begin, std::size_t end) {
                            Extremes e{end, end};
                            for (std::size_t i = begin; i < end; ++i) take(v, i, end, e);
                            return e;
                        });
}

MinMaxIndex::MinMaxIndex(const std::vector<double>& values) : values_(&values) {
    const double* v = values.data();
    blocks_.resize((values.size() + blockSize - 1) / blockSize);
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        const std::size_t begin = b * blockSize;
        const std::size_t end = std::min(begin + blockSize, values.size());
        Extremes e{end, end};
        for (std::size_t i = begin; i < end; ++i) take(v, i, end, e);
        if (e.lo != end)
            blocks_[b] = {static_cast<std::uint8_t>(e.lo - begin),
                          static_cast<std::uint8_t>(e.hi - begin)};
    }
}

std::vector<std::pair<double, double>> MinMaxIndex::decimate(double timeStep, std::size_t first,
                                                             std::size_t last,
                                                             std::size_t pixels) const {
    if (!values_) return {};
    const double* v = values_->data();
    return decimateWith(*values_, timeStep, first, last, pixels,
                        [&](std::size_t begin, std::size_t end) {
                            Extremes e{end, end};
                            std::size_t i = begin;
                            const std::size_t headEnd =
                                std::min(end, (begin + blockSize - 1) / blockSize * blockSize);
                            for (; i < headEnd; ++i) take(v, i, end, e);
                            for (; i + blockSize <= end; i += blockSize) {
                                const Block block = blocks_[i / blockSize];
                                if (block.lo == none) continue;
                                // Within a block the summary already holds the first minimum and
                                // maximum; across blocks the strict comparisons of take() keep the
                                // earlier one of equal values.
                                const std::size_t lo = i + block.lo;
                                const std::size_t hi = i + block.hi;
                                if (e.lo == end) {
                                    e.lo = lo;
                                    e.hi = hi;
                                    continue;
                                }
                                if (v[lo] < v[e.lo]) e.lo = lo;
                                if (v[hi] > v[e.hi]) e.hi = hi;
                            }
                            for (; i < end; ++i) take(v, i, end, e);
                            return e;
                        });
}

}  // namespace orvane::plot
