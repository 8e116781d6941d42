/*
 * Switches both locale states to German and puts the saved ones back on destruction.
 */
#include "support/Locale.h"

#include <clocale>
#include <stdexcept>

namespace orvane::test {

DecimalCommaLocale::DecimalCommaLocale() {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string behind the pointer.
    oldC_ = old ? old : "C";
    ok_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (ok_) {
        try {
            oldCpp_ = std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (const std::runtime_error&) {
            ok_ = false;
        }
    }
}

DecimalCommaLocale::~DecimalCommaLocale() {
    std::setlocale(LC_ALL, oldC_.c_str());
    std::locale::global(oldCpp_);
}

}  // namespace orvane::test
