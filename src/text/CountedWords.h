#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::text {

// The words of a count in the messages of every program and window, independent of the process
// locale.

// The digits of `n`: "1048576".
std::string countText(std::size_t n);

// `n` with the word for one or for many: "1 report", "0 reports", "2 reports".
std::string countedWord(std::size_t n, std::string_view one, std::string_view many);

// The digits of `n` in groups of three: "1,048,576", for limits that read better so.
std::string groupedCount(std::size_t n);

}  // namespace orvane::text
