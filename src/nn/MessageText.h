#pragma once

#include <cstddef>
#include <string>

#include "table/NumberText.h"
#include "text/CountedWords.h"

namespace orvane::nn_text {

// Pieces of the network's user messages, independent of the process locale.
using text::countText;

inline std::string plural(std::size_t n, const char* one, const char* many) {
    return text::countedWord(n, one, many);
}

inline std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace orvane::nn_text
