#include "measurements.h"

#include <string>

namespace orvane {

void measurements_t::apply_sensor_list(const std::optional<std::vector<std::int32_t>>& sensor_list) {
    if (!sensor_list) return;
    const auto& list = *sensor_list;
    for (std::size_t r = 0; r < tbl_rows.size(); ++r) {
        for (std::int32_t idx : list) {
            if (idx < 0 || static_cast<std::size_t>(idx) >= tbl_rows[r].readings.size()) {
                throw std::out_of_range("sensor " + std::to_string(idx) +
                                        " is not in the report: data point " +
                                        std::to_string(tbl_rows[r].id) + " has " +
                                        std::to_string(tbl_rows[r].readings.size()) +
                                        " readings");
            }
        }
    }
    for (auto& row : tbl_rows) {
        std::vector<double> picked;
        picked.reserve(list.size());
        for (std::int32_t idx : list) picked.push_back(row.readings[static_cast<std::size_t>(idx)]);
        row.readings = std::move(picked);
    }
}

std::vector<std::vector<double>> transpose_sensor_values(
    const std::vector<measurements_t::tbl_row_t>& matrix) {
    if (matrix.empty()) return {};
    const std::size_t n = matrix.size();
    const std::size_t m = matrix.front().readings.size();
    std::vector<std::vector<double>> series(m, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const auto& readings = matrix[i].readings;
        if (readings.size() < m) {
            throw std::invalid_argument("data point " + std::to_string(matrix[i].id) + " has " +
                                        std::to_string(readings.size()) +
                                        " readings, the first has " + std::to_string(m));
        }
        for (std::size_t j = 0; j < m; ++j) series[j][i] = readings[j];
    }
    return series;
}

double timeStep(const measurements_t& report) {
    return report.points_per_second > 0 ? 1.0 / report.points_per_second : 1.0;
}

}  // namespace orvane
