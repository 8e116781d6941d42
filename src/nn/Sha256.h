#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "io/BoundedRead.h"

namespace orvane {

// SHA-256 of `bytes` as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

// SHA-256 of the file's bytes, read through the bounded reader (a regular file of at most
// `maxBytes`: a report's cap unless told); nothing when it cannot be read (`error` then holds the
// reason, when given).
std::optional<std::string> sha256OfFile(const std::string& path, std::string* error = nullptr,
                                        std::uint64_t maxBytes = io::kMaxReportBytes);

}  // namespace orvane
