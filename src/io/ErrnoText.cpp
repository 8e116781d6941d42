/*
 * Words error numbers through glibc's strerrordesc_np where it exists, else through the generic
 * category.
 */
#include "io/ErrnoText.h"

#include <cstring>

namespace orvane::io {

std::string errnoText(int err) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    // Null means glibc does not know the number, so the text then carries the number itself.
    if (const char* text = strerrordesc_np(err)) return text;
    return "Unknown error " + std::to_string(err);
#else
    return std::error_code(err, std::generic_category()).message();
#endif
}

std::string errorText(const std::error_code& ec) {
    if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
        return errnoText(ec.value());
    }
    return ec.message();
}

}  // namespace orvane::io
