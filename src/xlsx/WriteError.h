#pragma once

#include <stdexcept>
#include <string>

namespace orvane::xlsx {

// A workbook that could not be written: the file failed (error() is its errno value) or the
// content does not fit the format (error() is 0). what() says which in words.
class WriteError : public std::runtime_error {
  public:
    WriteError(const std::string& what, int error) : std::runtime_error(what), error_(error) {}
    int error() const { return error_; }

  private:
    int error_;
};

}  // namespace orvane::xlsx
