#include "SortValues.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace orvane {

namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr int kDigitBits = 11;
constexpr int kPasses = (64 + kDigitBits - 1) / kDigitBits;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
// Below this a comparison sort is faster. Measured on readings sorted once each, as the features
// sort them (a comparison sort run again and again on the same readings learns their branches and
// looks several times faster than it is): 160 readings take about 5 us either way, 600 readings
// 7.3 us by radix and 25 us by comparison.
constexpr std::size_t kRadixFrom = 160;

// Maps a non-NaN double to an unsigned key with the same order: negative numbers have all bits
// flipped (a larger magnitude gives a smaller key), others only the sign bit set. -0.0 maps just
// below +0.0.
std::uint64_t toKey(double x) {
    std::uint64_t u = std::bit_cast<std::uint64_t>(x);
    return (u & kSignBit) ? ~u : (u | kSignBit);
}

double fromKey(std::uint64_t k) {
    return std::bit_cast<double>((k & kSignBit) ? (k & ~kSignBit) : ~k);
}

unsigned digit(std::uint64_t key, int pass) {
    return static_cast<unsigned>((key >> (pass * kDigitBits)) & (kBuckets - 1));
}

// 64-bit words in a byte buffer: the keys live first in the readings' own storage, then in a
// spare buffer, and memcpy moves their bits unchanged whichever type the storage was made for.
std::uint64_t load(const unsigned char* words, std::size_t i) {
    std::uint64_t w;
    std::memcpy(&w, words + 8 * i, 8);
    return w;
}

void store(unsigned char* words, std::size_t i, std::uint64_t w) {
    std::memcpy(words + 8 * i, &w, 8);
}

// From this many readings the keys are sorted in place: a spare buffer would take as much memory
// again as the series (8 MB for a million readings, per series being sorted at once). Below it
// the sort with a spare buffer is the faster one.
constexpr std::size_t kInPlaceFrom = std::size_t{1} << 16;
constexpr int kFlagBits = 10;                // the widest digit: 1,024 buckets
constexpr std::size_t kInsertionBelow = 32;  // a range this small is finished by insertion

void insertionSort(unsigned char* words, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const std::uint64_t k = load(words, i);
        std::size_t j = i;
        for (; j > 0 && load(words, j - 1) > k; --j) store(words, j, load(words, j - 1));
        store(words, j, k);
    }
}

// Most-significant-digit radix sort in place (American flag sort) of the keys words[0, n): the
// keys are swapped into the buckets of their leading digit, then each bucket is sorted the same
// way. The leading digit is the one that starts at the highest bit in which the keys differ, so
// every pass splits the range and a run of equal keys ends the recursion at once; it has about a
// quarter as many buckets as the range has keys, so small ranges stay cheap. The keys are
// unsigned, so the order is the one of any other sort, bit for bit.
void flagSort(unsigned char* words, std::size_t n) {
    if (n < kInsertionBelow) {
        insertionSort(words, n);
        return;
    }
    std::uint64_t anySet = 0;
    std::uint64_t allSet = ~std::uint64_t{0};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t k = load(words, i);
        anySet |= k;
        allSet &= k;
    }
    if (anySet == allSet) return;
    const int bits = std::clamp(static_cast<int>(std::bit_width(n)) - 3, 4, kFlagBits);
    const int shift = std::max(63 - std::countl_zero(anySet ^ allSet) - (bits - 1), 0);
    const std::size_t buckets = std::size_t{1} << bits;
    const auto digitOf = [shift, buckets](std::uint64_t k) {
        return static_cast<std::size_t>(k >> shift) & (buckets - 1);
    };
    std::array<std::size_t, std::size_t{1} << kFlagBits> next;
    std::array<std::size_t, std::size_t{1} << kFlagBits> end;
    std::fill_n(next.begin(), buckets, 0);
    for (std::size_t i = 0; i < n; ++i) ++next[digitOf(load(words, i))];
    std::size_t offset = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::size_t here = next[b];
        next[b] = offset;
        offset += here;
        end[b] = offset;
    }
    // Each bucket is filled from its start: the key taken from the next free place goes to its
    // own bucket, whose key there goes on in turn, until one belongs where the first was taken.
    for (std::size_t b = 0; b < buckets; ++b) {
        while (next[b] < end[b]) {
            std::uint64_t k = load(words, next[b]);
            for (std::size_t d = digitOf(k); d != b; d = digitOf(k)) {
                const std::uint64_t there = load(words, next[d]);
                store(words, next[d]++, k);
                k = there;
            }
            store(words, next[b]++, k);
        }
    }
    std::size_t first = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
        if (end[b] - first > 1) flagSort(words + 8 * first, end[b] - first);
        first = end[b];
    }
}

// Radix sort of NaN-free readings; digits that are the same in every key (typical for the sign
// and exponent bits of a sensor's readings) are skipped. The keys are made in place; a series of
// kInPlaceFrom readings or more is then sorted in place, a shorter one by least significant digit
// first with one spare buffer.
void radixSort(std::span<double> data) {
    const std::size_t n = data.size();
    auto* own = reinterpret_cast<unsigned char*>(data.data());
    std::uint64_t anySet = 0;
    std::uint64_t allSet = ~std::uint64_t{0};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t k = toKey(data[i]);
        store(own, i, k);
        anySet |= k;
        allSet &= k;
    }
    // Only digits in which the keys differ need a pass (and a histogram: counting a constant
    // digit would also increment one counter over and over, a slow chain of dependent stores).
    std::array<bool, kPasses> varies{};
    int passes = 0;
    for (int p = 0; p < kPasses; ++p) {
        varies[p] = digit(anySet ^ allSet, p) != 0;
        passes += varies[p] ? 1 : 0;
    }
    if (passes == 0 || n >= kInPlaceFrom) {
        if (passes > 0) flagSort(own, n);
        for (std::size_t i = 0; i < n; ++i) data[i] = fromKey(load(own, i));
        return;
    }
    std::array<std::array<std::size_t, kBuckets>, kPasses> count{};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t k = load(own, i);
        for (int p = 0; p < kPasses; ++p) {
            if (varies[p]) ++count[p][digit(k, p)];
        }
    }

    auto spare = std::make_unique_for_overwrite<unsigned char[]>(8 * n);
    unsigned char* src = own;
    unsigned char* dst = spare.get();
    for (int p = 0; p < kPasses; ++p) {
        if (!varies[p]) continue;
        auto& c = count[p];
        std::size_t offset = 0;
        for (auto& slot : c) {
            const std::size_t here = slot;
            slot = offset;
            offset += here;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t k = load(src, i);
            store(dst, c[digit(k, p)]++, k);
        }
        std::swap(src, dst);
    }
    for (std::size_t i = 0; i < n; ++i) data[i] = fromKey(load(src, i));
}

}  // namespace

void sortAscending(std::vector<double>& data) {
    std::span<double> numbers(data);
    if (std::any_of(data.begin(), data.end(), [](double x) { return std::isnan(x); })) {
        auto firstNaN = std::stable_partition(data.begin(), data.end(),
                                              [](double x) { return !std::isnan(x); });
        numbers = numbers.first(static_cast<std::size_t>(firstNaN - data.begin()));
    }
    if (numbers.size() < kRadixFrom) {
        std::sort(numbers.begin(), numbers.end(),
                  [](double a, double b) { return toKey(a) < toKey(b); });
    } else {
        radixSort(numbers);
    }
}

}  // namespace orvane
