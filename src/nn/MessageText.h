#pragma once

#include <cstddef>
#include <string>

#include "table/NumberText.h"

namespace orvane::nn_text {

// Pieces of the network's user messages, independent of the process locale.
inline std::string countText(std::size_t n) { return integerText(static_cast<long long>(n)); }

inline std::string plural(std::size_t n, const char* one, const char* many) {
    return countText(n) + " " + (n == 1 ? one : many);
}

inline std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace orvane::nn_text
