#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orvane::io {

// The bytes of a file, or why they were not read (in words for the user, without the path).
struct BoundedText {
    std::optional<std::string> text;
    std::string error;
};

// Reads the whole file `path` the way the programs read each of their files: only a regular file
// (a device, a pipe or a socket could stream for ever or block; it is refused at once, and opening
// a pipe does not wait for a writer), and at most `maxBytes`: a longer file is refused before a
// byte of it is read, and one that grows past the bound while it is read is refused as well.
// `kind` names the file in the refusal ("a model card").
BoundedText readBounded(const std::string& path, std::size_t maxBytes, const std::string& kind);

}  // namespace orvane::io
