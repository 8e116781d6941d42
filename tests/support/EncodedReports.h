#pragma once

#include <string>
#include <vector>

// Reports in the encodings that files written on other machines arrive in, and reports whose
// content was lost on the way, each with what reading it must give. The report tests read them
// through the reader, the command-line tests through orvane-cli.
namespace orvane::test {

// The header and table of the small report that every encoded case carries: its experiment name
// line is `nameLine` (already encoded) and its rows are {1, {0.512, 0.498}, 45.2},
// {2, {0.515, 0}, 45.3}, {3, {0.517, 0}, 0}.
std::string reportWithName(const std::string& nameLine, const std::string& afterEnd = "");

// UTF-8 text in UTF-16 or UTF-32 of either byte order, with or without a byte-order mark.
enum class Wide { utf16le, utf16be, utf32le, utf32be };
std::string encodeWide(const std::string& utf8, Wide wide, bool withMark);

struct EncodedCase {
    const char* name;       // readable case name
    std::string bytes;      // the file
    const char* codePage;   // the code page chosen for reports that are not UTF-8; "" for none
    std::string shownName;  // the experiment name as the window shows it (UTF-8)
};
std::vector<EncodedCase> encodedCases();

struct DamagedCase {
    const char* name;
    std::string bytes;
    std::size_t rows;     // data points that the reader still gives
    const char* warning;  // part of the warning; "" when none is due
};
std::vector<DamagedCase> damagedCases();

}  // namespace orvane::test
