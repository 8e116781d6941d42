#pragma once

#include <ostream>

namespace CLI {
class App;
}

// --quiet: a command prints its results and its warnings and errors, and nothing else. Left out
// are the progress (convert's bar, train's epoch lines) and the lines that say what was done or
// written ("Report: ... converted", "Done: ...", "... saved to ...", notes). The exit code does
// not change.
namespace orvane::cli {

// Gives every command of `app` the flag --quiet, -q (stored in `quiet`).
void addQuietOption(CLI::App& app, bool& quiet);

// Set once, after the command line is parsed.
void setQuiet(bool quiet);
bool quiet();

// Where progress and informational lines go: standard error, or nowhere under --quiet.
std::ostream& info();

}  // namespace orvane::cli
