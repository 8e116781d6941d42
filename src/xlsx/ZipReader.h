#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::xlsx {

// The uncompressed bytes of the entry `name` of the ZIP archive at `path` (stored or deflated,
// ZIP64 included), checked against its CRC-32. Nothing when the file cannot be read, is not such
// an archive, has no such entry, or the entry is larger than `maxBytes`: reading a workbook's
// small parts (its document properties) needs no more.
std::optional<std::string> readZipEntry(const std::string& path, std::string_view name,
                                        std::size_t maxBytes = std::size_t{1} << 20);

}  // namespace orvane::xlsx
