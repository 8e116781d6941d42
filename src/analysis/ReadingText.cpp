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

// Writes the 8 digits of n < 10^8 (with leading zeros), two at a time without dividing: y holds
// n / 10^6 as a 32.32 fixed-point number, rounded up by less than 10^-6 (exact digits for every
// such n, checked exhaustively), and each step moves the next two digits above the point.
void writeEightDigits(char* out, std::uint32_t n) {
    std::uint64_t y = (std::uint64_t{n} * 281474977u >> 16) + 1;
    for (int i = 0; i < 4; ++i) {
        std::memcpy(out + 2 * i, kPairs + 2 * (y >> 32), 2);
        y = (y & 0xffffffffu) * 100;
    }
}

// Number of trailing '0' characters among the 8 characters at p.
int trailingZeroDigits(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    w ^= 0x3030303030303030u;  // '0' bytes become zero
    if constexpr (std::endian::native == std::endian::little) {
        return w == 0 ? 8 : std::countl_zero(w) / 8;
    } else {
        return w == 0 ? 8 : std::countr_zero(w) / 8;
    }
}

// The number text is the value rounded to 15 significant digits. For a normal double a, let D be
// a decimal of at most 15 significant digits whose correctly rounded value is a. D is then within
// half a unit in the last place of a, which is under 0.12 units of a's 15th significant digit,
// and D lies on that digit grid: D is the unique nearest 15-digit decimal, the rounding itself.
// Here D = m / 10^k with m the 15-digit integer nearest to a * 10^k; one exact division checks
// that D rounds to a. Values that need 16 or 17 digits fail the check and take the general path.
//
// Writes the text at `text` (room for kPlainReadingRoom bytes) and returns its end, or nullptr
// for the values of the general path. `count` gets the number of digits the text holds.
char* writeShortDecimal(char* text, double value, int& count) {
    const double a = std::fabs(value);
    if (!(a >= 1e-4 && a < 1e15)) return nullptr;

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
    if (m < kLowest15 || m >= kBeyond15) return nullptr;
    if (static_cast<double>(m) / kScale[k] != a) return nullptr;

    // The 15 digits at d[0..15), followed by '0's so that 16-character copies stay inside.
    char digits[32];
    writeEightDigits(digits, static_cast<std::uint32_t>(m / 100000000));  // digits[0] is '0'
    writeEightDigits(digits + 8, static_cast<std::uint32_t>(m % 100000000));
    std::memset(digits + 16, '0', 16);
    const char* d = digits + 1;
    // Significant digits d[0..last): the zeros at the end are dropped. d[0] = digits[1] is not
    // '0', so the first eight characters never hold more than six trailing zeros.
    const int zerosAtEnd = trailingZeroDigits(digits + 8);
    const int last = zerosAtEnd < 8 ? kDigits - zerosAtEnd : 7 - trailingZeroDigits(digits);

    // Fixed 16-character copies, then the end pointer moves by the length actually wanted.
    char* p = text;
    if (value < 0) *p++ = '-';
    if (e >= 0) {
        const int whole = e + 1;
        std::memcpy(p, d, 16);
        p += whole;
        count = whole;
        if (last > whole) {
            *p = '.';
            std::memcpy(p + 1, d + whole, 16);
            p += 1 + last - whole;
            count = last;
        }
    } else {
        std::memcpy(p, "0.000", 5);
        p += 1 - e;  // "0." and -e-1 zeros
        std::memcpy(p, d, 16);
        p += last;
        count = last - e;  // the "0", the zeros after the point, the significant digits
    }
    return p;
}

bool appendShortDecimal(std::string& out, double value) {
    char text[kPlainReadingRoom];
    int count = 0;
    const char* end = writeShortDecimal(text, value, count);
    if (end == nullptr) return false;
    out.append(text, static_cast<std::size_t>(end - text));
    return true;
}

}  // namespace

void appendReadingText(std::string& out, double value) {
    if (!appendShortDecimal(out, value)) appendNumberText(out, value);
}

char* writePlainReadingText(char* out, double value) {
    int count = 0;
    char* end = writeShortDecimal(out, value, count);
    return end != nullptr && count <= kDigits ? end : nullptr;
}

}  // namespace orvane
