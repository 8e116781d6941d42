#include "ReadingText.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "table/NumberText.h"

namespace orvane {

namespace {

constexpr int kMinExponent = -4;  // plain notation from 0.0001 ...
constexpr int kMaxExponent = 14;  // ... to 999999999999999
constexpr int kDigits = 15;
constexpr std::int64_t kLowest15 = 100000000000000;   // 10^14
constexpr std::int64_t kBeyond15 = 1000000000000000;  // 10^15

// 10^(e) for e = kMinExponent .. kMaxExponent + 1, to find the decimal exponent of a reading.
constexpr std::array<double, 20> kPowers = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1, 1e2,
                                            1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                            1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// 10^k for k = 0 .. 18, all exact doubles.
constexpr std::array<double, 19> kScale = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                           1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the 15 digits of 10^14 <= m < 10^15, two at a time.
void writeDigits(char* out, std::int64_t m) {
    auto high = static_cast<std::uint32_t>(m / 100000000);  // 7 digits
    auto low = static_cast<std::uint32_t>(m % 100000000);   // 8 digits
    for (int i = 13; i >= 7; i -= 2) {
        std::memcpy(out + i, kPairs + 2 * (low % 100), 2);
        low /= 100;
    }
    for (int i = 5; i >= 1; i -= 2) {
        std::memcpy(out + i, kPairs + 2 * (high % 100), 2);
        high /= 100;
    }
    out[0] = static_cast<char>('0' + high);
}

// The number text is the value rounded to 15 significant digits. For a normal double a, let D be
// a decimal of at most 15 significant digits whose correctly rounded value is a. D is then within
// half a unit in the last place of a, which is under 0.12 units of a's 15th significant digit,
// and D lies on that digit grid: D is the unique nearest 15-digit decimal, the rounding itself.
// Here D = m / 10^k with m the 15-digit integer nearest to a * 10^k; one exact division checks
// that D rounds to a. Values that need 16 or 17 digits fail the check and take the general path.
bool appendShortDecimal(std::string& out, double value) {
    const double a = std::fabs(value);
    if (!(a >= 1e-4 && a < 1e15)) return false;

    // Decimal exponent: floor(binary exponent * log10(2)), then at most one step up.
    const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
    int e = (binary * 78913) >> 18;
    if (e < kMinExponent) e = kMinExponent;
    if (e > kMaxExponent) e = kMaxExponent;
    if (e < kMaxExponent && a >= kPowers[e + 1 - kMinExponent]) ++e;

    const int k = kDigits - 1 - e;  // 0 .. 18
    const double scaled = a * kScale[k];
    // The exact a * 10^k is within 0.2 of an integer when D exists, so truncating after adding
    // a half finds that integer; for other values the check below fails anyway.
    const auto m = static_cast<std::int64_t>(scaled + 0.5);
    if (m < kLowest15 || m >= kBeyond15) return false;
    if (static_cast<double>(m) / kScale[k] != a) return false;

    char digits[kDigits];
    writeDigits(digits, m);
    int last = kDigits;
    while (digits[last - 1] == '0') --last;  // digits[0] is not '0'

    char text[kDigits + 8];
    char* p = text;
    if (value < 0) *p++ = '-';
    if (e >= 0) {
        const int whole = e + 1;
        for (int i = 0; i < whole; ++i) *p++ = digits[i];
        if (last > whole) {
            *p++ = '.';
            for (int i = whole; i < last; ++i) *p++ = digits[i];
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = 0; i < -e - 1; ++i) *p++ = '0';
        for (int i = 0; i < last; ++i) *p++ = digits[i];
    }
    out.append(text, static_cast<std::size_t>(p - text));
    return true;
}

}  // namespace

void appendReadingText(std::string& out, double value) {
    if (!appendShortDecimal(out, value)) appendNumberText(out, value);
}

}  // namespace orvane
