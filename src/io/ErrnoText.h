#pragma once

#include <string>
#include <system_error>

namespace orvane::io {

// The English text of the errno value `err` ("No such file or directory"), whatever the process
// locale: std::strerror would follow LC_MESSAGES, which the window program takes from the
// environment. An unknown value gives "Unknown error <err>".
std::string errnoText(int err);

// errnoText of the value of `ec` when it is an errno value (the generic or the system category,
// which std::filesystem reports in); ec.message() otherwise.
std::string errorText(const std::error_code& ec);

}  // namespace orvane::io
