#pragma once

#include <locale>
#include <string>

namespace orvane::test {

// The German decimal-comma locale for one scope, in the C library and as the C++ global
// locale; both are put back at the end. ok() is false where the machine does not have it.
class DecimalCommaLocale {
  public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    bool ok() const { return ok_; }

  private:
    std::string oldC_;
    std::locale oldCpp_;
    bool ok_ = false;
};

// The skip message of a test that needs the locale.
inline constexpr const char* kNoLocale =
    "locale de_DE.UTF-8 is not installed (tests/make-locale.sh makes it)";

}  // namespace orvane::test
