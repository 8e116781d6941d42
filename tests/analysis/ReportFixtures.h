#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/measurements.h"
#include "table/DataTable.h"

namespace orvane::test {

// A report whose data point r holds points[r] as readings, id r + 1 and humidity 40 + r / 2.
inline measurements_t makeReport(const std::vector<std::vector<double>>& points,
                                 std::int32_t pointsPerSecond = 0) {
    measurements_t report;
    report.points_per_second = pointsPerSecond;
    report.points_stored = static_cast<std::int32_t>(points.size());
    for (std::size_t r = 0; r < points.size(); ++r) {
        report.tbl_rows.emplace_back(static_cast<std::int32_t>(r + 1), points[r], 40.0 + r / 2.0);
    }
    return report;
}

using Texts = std::vector<std::vector<std::string>>;

// Every cell of the table as text, one inner list per row (as wide as the row was stored).
inline Texts cellTexts(const DataTable& tbl) {
    Texts out;
    for (std::size_t r = 0; r < tbl.rowCount(); ++r) {
        std::vector<std::string> row;
        for (std::size_t c = 0; c < tbl.rowWidth(r); ++c) row.emplace_back(tbl.cell(r, c));
        out.push_back(row);
    }
    return out;
}

}  // namespace orvane::test
