#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// Names of parameterised test cases that are readable and the same in every build (the default
// would be the case's index, and CTest would show the raw bytes of the parameter).
namespace orvane::test {

// A name made from a description: ASCII letters and digits stay, a minus sign before a number
// becomes "minus", every run of other characters one '_' ("no write permission" gives
// "no_write_permission", "-5 at 3" "minus_5_at_3"); "empty" for "".
std::string caseName(std::string_view description);

// A name that spells a text that is itself the test data, so that texts differing only in
// punctuation get different names: "45,2" gives "45_comma_2", "-1E+5" "minus_1E_plus_5", a
// byte without a word its hex digits ("x_FF"); "empty" for "".
std::string spelledName(std::string_view text);

// A name for a number: spelledName of its shortest exact text ("minus_2_dot_5e_minus_07",
// "minus_0", "nan", "inf").
std::string numberName(double value);

// Name generator for cases that have a `name` member.
struct ByName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.name);
    }
};

// Name generator for cases that print themselves (PrintTo or operator<<): caseName of the text.
struct ByPrinted {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return caseName(testing::PrintToString(info.param));
    }
};

// Name generator for cases that are texts themselves.
struct ByText {
    template <class Text>
    std::string operator()(const testing::TestParamInfo<Text>& info) const {
        return spelledName(info.param);
    }
};

}  // namespace orvane::test
