#include "measurements.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <charconv>
#include <iostream>
#include <string>

namespace orvane {

void measurements_t::apply_sensor_list(
    const std::optional<std::vector<std::int32_t>>& sensor_list) {
    if (!sensor_list) return;
    const auto& list = *sensor_list;
    for (std::size_t r = 0; r < tbl_rows.size(); ++r) {
        for (std::int32_t idx : list) {
            if (idx < 0 || static_cast<std::size_t>(idx) >= tbl_rows[r].readings.size()) {
                throw std::out_of_range("sensor " + std::to_string(idx) +
                                        " is not in the report: data point " +
                                        std::to_string(tbl_rows[r].id) + " has " +
                                        std::to_string(tbl_rows[r].readings.size()) + " readings");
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

namespace {

// The series of `matrix`, reserved for its rows; a row with fewer readings than the first is an
// error.
std::vector<std::vector<double>> emptySeriesFor(
    const std::vector<measurements_t::tbl_row_t>& matrix) {
    const std::size_t n = matrix.size();
    const std::size_t m = matrix.front().readings.size();
    for (const auto& row : matrix) {
        if (row.readings.size() < m) {
            throw std::invalid_argument("data point " + std::to_string(row.id) + " has " +
                                        std::to_string(row.readings.size()) +
                                        " readings, the first has " + std::to_string(m));
        }
    }
    // Reserved, then filled in row order: every value is written once, with no zero fill first.
    std::vector<std::vector<double>> series(m);
    for (auto& s : series) s.reserve(n);
    return series;
}

// Readings freed before their pages are handed back to the system: 32 MiB, whatever the width
// of a row (262,144 rows of 16 sensors, 256 rows of 16,382).
constexpr std::size_t kReadingsPerRelease = std::size_t{1} << 22;

}  // namespace

std::vector<std::vector<double>> transpose_sensor_values(
    const std::vector<measurements_t::tbl_row_t>& matrix) {
    if (matrix.empty()) return {};
    std::vector<std::vector<double>> series = emptySeriesFor(matrix);
    const std::size_t m = series.size();
    for (const auto& row : matrix) {
        const double* readings = row.readings.data();
        for (std::size_t j = 0; j < m; ++j) series[j].push_back(readings[j]);
    }
    return series;
}

std::vector<std::vector<double>> transpose_sensor_values(
    std::vector<measurements_t::tbl_row_t>&& matrix) {
    if (matrix.empty()) return {};
    std::vector<std::vector<double>> series = emptySeriesFor(matrix);
    const std::size_t m = series.size();
    std::size_t sinceRelease = 0;
    for (auto& row : matrix) {
        const double* readings = row.readings.data();
        for (std::size_t j = 0; j < m; ++j) series[j].push_back(readings[j]);
        std::vector<double>().swap(row.readings);
        sinceRelease += m;
        if (sinceRelease >= kReadingsPerRelease) {
            sinceRelease = 0;
#ifdef __GLIBC__
            // The readings were small blocks, one per row, freed in the order they were made:
            // their pages are whole free runs now, which free() alone keeps for the process.
            ::malloc_trim(0);
#endif
        }
    }
    std::vector<measurements_t::tbl_row_t>().swap(matrix);
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
    return series;
}

namespace {

// The dump writes its numbers with to_chars and hands whole lines to the stream unformatted, so
// neither the locale imbued in std::cout (or set with setlocale, as the window program does) nor
// any format flags left on the stream change a byte of it.
void appendInteger(std::string& out, long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendFixed(std::string& out, double v, int digits) {
    char buf[400];  // the longest fixed text of a double (1.8e308) with 3 decimals fits
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    out.append(buf, r.ptr);
}

void writeLine(const std::string& line) {
    std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    std::cout << std::endl;
}

}  // namespace

void measurements_t::print() const {
    const auto text = [](const char* label, const std::string& value) { writeLine(label + value); };
    const auto integer = [](const char* label, std::int32_t value, const char* suffix = "") {
        std::string line = label;
        appendInteger(line, value);
        line += suffix;
        writeLine(line);
    };
    text("Date: ", date);
    text("Time: ", time);
    text("Name of the experiment: ", experiment_name);
    text("Repeat No.: ", repeat_no);
    integer("BaseLine: ", baseline);
    integer("Absorb: ", absorb);
    integer("Pause: ", pause);
    integer("Desorb: ", desorb);
    integer("Flush: ", flush);
    integer("Wait: ", wait);
    integer("Total Profile Time: ", total_profile_time, " in sec");
    integer("Acquired data point per second: ", points_per_second);
    integer("Total data point stored: ", points_stored);
    print_tbl_row_ts();
}

void measurements_t::print_tbl_row_ts() const {
    std::string line;
    for (const auto& row : tbl_rows) {
        line = "Data Point ";
        appendInteger(line, row.id);
        line += ": ";
        for (double r : row.readings) {
            appendFixed(line, r, 3);
            line += ' ';
        }
        line += "Humidity: ";
        appendFixed(line, row.humidity, 2);
        writeLine(line);
    }
    // The dump leaves std::cout in fixed notation with 2 digits, as streaming the humidity last
    // would; later real numbers written there rely on it.
    if (!tbl_rows.empty()) {
        std::cout.setf(std::ios_base::fixed, std::ios_base::floatfield);
        std::cout.precision(2);
    }
}

double timeStep(const measurements_t& report) {
    return report.points_per_second > 0 ? 1.0 / report.points_per_second : 1.0;
}

}  // namespace orvane
