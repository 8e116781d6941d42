#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// SHA-256 of `bytes` as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

// SHA-256 of the file's bytes, read in binary; nothing when it cannot be read (`error` then holds
// the reason, when given).
std::optional<std::string> sha256OfFile(const std::string& path, std::string* error = nullptr);

}  // namespace orvane
