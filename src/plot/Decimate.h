#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvane::plot {

// Min/max decimation of one series for drawing: the index range [first, last) (clamped to the
// series) is split into `pixels` buckets of consecutive data points, and of each bucket the
// minimum and the maximum are kept, in their time order (one point when they are the same data
// point; the first of equal values), so that no spike disappears. The first and the last finite
// point of the range are always kept. A range of at most 2 x `pixels` points is returned whole.
// Points are (time in seconds = index x `timeStep`, value); NaN and infinite values are left out
// (the line joins their finite neighbours). An empty range, an empty series or `pixels` 0 give no
// points. Reads every value of the range once.
std::vector<std::pair<double, double>> decimateMinMax(const std::vector<double>& values,
                                                      double timeStep, std::size_t first,
                                                      std::size_t last, std::size_t pixels);

// The same decimation, over a series that is decimated again and again (on every zoom and pan
// step): built once per series (one pass), it keeps the positions of the minimum and maximum of
// every block of `blockSize` points, so that a bucket costs its blocks plus at most two partial
// blocks instead of all its points. Gives exactly the points of decimateMinMax. The series must
// stay unchanged and alive while the index is used.
class MinMaxIndex {
  public:
    static constexpr std::size_t blockSize = 64;

    MinMaxIndex() = default;
    explicit MinMaxIndex(const std::vector<double>& values);

    std::vector<std::pair<double, double>> decimate(double timeStep, std::size_t first,
                                                    std::size_t last, std::size_t pixels) const;

  private:
    static constexpr std::uint8_t none = 0xff;  // a block without finite values
    struct Block {
        std::uint8_t lo = none;  // offsets within the block
        std::uint8_t hi = none;
    };
    static_assert(blockSize < none);

    const std::vector<double>* values_ = nullptr;
    std::vector<Block> blocks_;
};

}  // namespace orvane::plot
