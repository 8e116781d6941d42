#pragma once

#include <vector>

namespace orvane {

// Sorts readings ascending in place. For NaN-free input the order is the one that ordinary
// less-than gives (-0.0 before +0.0, which less-than treats as equal); NaN readings, which
// less-than cannot place, go to the end in their original order with their bits kept. Large
// series are sorted by a radix sort on the IEEE bits, which is several times faster than a
// comparison sort; from 65,536 readings on it takes no memory beyond the series.
void sortAscending(std::vector<double>& data);

}  // namespace orvane
