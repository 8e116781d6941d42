/*
 * Builds a repeatable text of worksheet rows and, where ISA-L is present, turns its symbol counts
 * into Huffman tables. Constants alone feed the text, so two runs with one ISA-L give the same
 * tables, which the byte comparison in builtInSheetCodeIsTheSamples depends on.
 */
#include "SheetCode.h"

#include <charconv>
#include <cstdint>
#include <memory>

namespace orvane::xlsx {

std::string sheetCodeSample() {
    std::string sample;
    std::uint32_t x = 12345;  // a fixed sequence: the same code in every process
    const auto next = [&x] {
        // Unsigned arithmetic wraps at 2^32. The shift drops the low bits, which repeat with short
        // periods in such a generator.
        x = x * 1103515245U + 12345U;
        return x >> 8;
    };
    char digits[16];
    const auto append = [&](std::uint32_t v) {
        const auto r = std::to_chars(digits, digits + sizeof digits, v);
        sample.append(digits, r.ptr);
    };
    for (std::uint32_t row = 1; sample.size() < (std::size_t{1} << 20); ++row) {
        sample += "<row r=\"";
        append(row);
        sample += "\">";
        for (char column = 'A'; column < 'M'; ++column) {
            sample += "<c r=\"";
            sample += column;
            append(row);
            sample += "\"><v>";
            append(next() % 100000);
            sample += '.';
            append(next() % 1000);
            sample += "</v></c>";
        }
        sample += "</row>";
    }
    return sample;
}

#if ORVANE_HAVE_ISAL
bool makeSheetCode(isal_hufftables& code) {
    std::string sample = sheetCodeSample();
    auto histogram = std::make_unique<isal_huff_histogram>();
    isal_update_histogram(reinterpret_cast<std::uint8_t*>(sample.data()),
                          static_cast<int>(sample.size()), histogram.get());
    // ISA-L returns 0 when it made the tables.
    return isal_create_hufftables(&code, histogram.get()) == 0;
}
#endif

}  // namespace orvane::xlsx
