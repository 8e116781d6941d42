/*
 * Checks that an error number becomes the same English description whether it comes as a plain
 * errno value or inside a std::error_code of the generic or the system category, and that a number
 * outside the known set still gets a text that carries it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <string>

#include "io/ErrnoText.h"

namespace orvane::io {
namespace {

struct ErrnoCase {
    const char* name;
    int err;
    const char* text;
};

void PrintTo(const ErrnoCase& c, std::ostream* os) { *os << c.name; }

class ErrnoTextOf : public testing::TestWithParam<ErrnoCase> {};

TEST_P(ErrnoTextOf, IsTheEnglishDescription) {
    EXPECT_EQ(errnoText(GetParam().err), GetParam().text);
    EXPECT_EQ(errorText(std::error_code(GetParam().err, std::generic_category())), GetParam().text);
    EXPECT_EQ(errorText(std::error_code(GetParam().err, std::system_category())), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, ErrnoTextOf,
                         testing::Values(ErrnoCase{"NoEntry", ENOENT, "No such file or directory"},
                                         ErrnoCase{"NoPermission", EACCES, "Permission denied"},
                                         ErrnoCase{"DiskFull", ENOSPC, "No space left on device"},
                                         ErrnoCase{"TooLarge", EFBIG, "File too large"},
                                         ErrnoCase{"Unknown", 123456, "Unknown error 123456"}),
                         [](const testing::TestParamInfo<ErrnoCase>& info) {
                             return info.param.name;
                         });

TEST(ErrorText, OtherCategoriesKeepTheirOwnMessage) {
    // The number in this code is not an errno value, so looking it up as one would give an
    // unrelated text; the message has to come from the code's own category.
    const std::error_code ec = std::make_error_code(std::future_errc::no_state);
    EXPECT_EQ(errorText(ec), ec.message());
}

}  // namespace
}  // namespace orvane::io
