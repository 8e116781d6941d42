#include "Quiet.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <streambuf>

namespace orvane::cli {

namespace {

// Takes every character and keeps none, so that a dropped line costs no failbit and no branch
// at the place that prints it.
class DroppingBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

bool gQuiet = false;

}  // namespace

void addQuietOption(CLI::App& app, bool& quiet) {
    for (CLI::App* command : app.get_subcommands({})) {
        command->add_flag("--quiet,-q", quiet,
                          "Print only the command's results on standard output and its warnings "
                          "and errors on standard error: no progress, no lines that say what was "
                          "done or written, no notes; the exit code is the same");
    }
}

void setQuiet(bool quiet) { gQuiet = quiet; }

bool quiet() { return gQuiet; }

std::ostream& info() {
    static DroppingBuffer dropping;
    static std::ostream nowhere(&dropping);
    return gQuiet ? nowhere : std::cerr;
}

}  // namespace orvane::cli
