#pragma once

#include <iosfwd>
#include <string>

namespace orvane {

// Number text of the weights file, independent of the process locale.

// Appends `value` as printf's %g with precision 6 would write it in the C locale (1.53e-05,
// 2.71828, -0.125, 1e+06, nan, inf), followed by one space.
void appendWeightNumber(std::string& out, double value);

enum class NumberRead { Number, End, NotANumber };

// Reads one number the way formatted extraction of a double does: leading white space (line ends
// included) is skipped, then the longest run of the form [sign] digits [. digits] [e [sign]
// digits] is taken and must convert exactly. On success `value` is set. At the end of the input or
// at text that is not a number `value` keeps what it held, the stream's failbit is set (so later
// reads fail too) and End or NotANumber says which. "inf" and "nan" are not numbers here, as for
// formatted extraction.
NumberRead readWeightNumber(std::istream& in, double& value);

}  // namespace orvane
