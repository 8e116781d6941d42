#pragma once

// The two ways the system writes files that people keep, behind one interface for the disk-fault
// tests: the spreadsheet export of a sensor-values table and the network's weights file.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::reliability {

struct Saver {
    const char* name;
    std::string fileName;  // what the test calls the target file
    // Saves to `path`; returns "" on success, otherwise the error text the caller would show.
    std::function<std::string(const std::string& path)> save;
    // Whether a file's bytes are a complete file of this kind.
    std::function<bool(const std::string& bytes)> looksComplete;
};

// Test names show the saver by its name rather than its address.
inline void PrintTo(const Saver* saver, std::ostream* os) { *os << saver->name; }

// What a saver's text starts with when the save raised an error of a kind it must not raise.
inline constexpr const char* kUndocumented = "undocumented error: ";

const std::vector<const Saver*>& allSavers();

}  // namespace orvane::reliability
