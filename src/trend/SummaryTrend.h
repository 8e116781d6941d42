#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "table/DataTable.h"
#include "trend/ControlChart.h"

// One column of a folder's summary (a feature of a sensor, or the P score) over the runs, with
// control limits from a reference set of runs and the run rules each point breaks.
namespace orvane::trend {

// A summary that cannot be read, a column it lacks, a reference too small.
class TrendError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One row of the summary, as far as a trend needs it.
struct SummaryRun {
    std::string file;               // as the File column names it
    std::string sha256;             // of the report, when the summary has the column
    std::string verdict;            // "Positive", "Negative", "not classified: ...", or empty
    std::optional<double> seconds;  // the run's date-time (see DateTimeText.h)
    std::string dateText;           // the date-time as the summary shows it, when it does not read
    std::vector<std::string> values;  // one cell text per column of SummaryTable::columns
};

// The "Summary" sheet of a summary workbook (or a summary.csv): its column names and runs, in
// the order of its rows. Its date-time is read from one date-time column ("Date-time": a
// spreadsheet date or an ISO text) when there is one, else from the Date and Time texts.
struct SummaryTable {
    std::vector<std::string> columns;
    std::vector<SummaryRun> runs;

    // The columns that a trend can draw: every "Sensor-<s> <feature>", "P score" and
    // "N score", in the summary's order.
    std::vector<std::string> valueColumns() const;
    // The position of `name` (exact, else ignoring case); throws TrendError naming the column
    // and what there is when there is none.
    std::size_t column(const std::string& name) const;
};

// Reads a summary: a workbook (sheet "Summary", or else the first) or, by its extension, a
// comma-separated summary.csv. Throws TrendError saying what is wrong.
SummaryTable readSummary(const std::string& path);

// The runs whose values make the limits.
struct TrendReference {
    enum class Kind {
        All,    // every run with a value
        First,  // the first `first` runs with a value, in time order
        Files,  // the runs named in `files` (by file name, folders ignored) or whose SHA-256 is
                // in `sha256s`
        Runs,   // the summary's rows in `runs` (as the window's selection names them)
    };
    Kind kind = Kind::All;
    std::size_t first = 0;
    std::vector<std::string> files;
    std::vector<std::string> sha256s;
    std::vector<std::size_t> runs;
    std::string description;  // how the user chose it, for messages: "the first 20 runs"
};

// The Positive training reports of the network `weightsPath` (NET.nn), from its model card:
// matched by file name and by SHA-256. Throws TrendError when the network has no usable card or
// the card names no Positive report.
TrendReference networkReference(const std::string& weightsPath);

struct TrendPoint {
    std::size_t run = 0;  // the row of the summary
    std::string file;
    std::optional<double> seconds;
    std::string dateTime;  // ISO "2024-06-28T11:41:00", or the summary's text when unreadable
    double value = 0.0;
    std::string valueText;  // as the summary holds it
    std::string verdict;
    bool reference = false;
    unsigned flags = 0;  // RunRule bits
};

struct Trend {
    std::string column;
    ControlLimits limits;
    std::vector<TrendPoint> points;  // in time order (summary order when a date is unreadable)
    bool timeOrdered = true;         // false: some run has no readable date-time
    std::size_t withoutValue = 0;    // runs left out: an empty cell or a value that is no number
    std::size_t flagged() const;
};

// The trend of `column`. Points are ordered by date-time (runs of the same date-time keep the
// summary's order); when some run's date-time does not read they keep the summary's order.
// Throws TrendError when the column is missing or the reference holds fewer than two runs with
// a value.
Trend computeTrend(const SummaryTable& summary, const std::string& column,
                   const TrendReference& reference);

// File, Date-time, Value, Centre, Lower limit, Upper limit, Flag: one row per point.
DataTable trendTable(const Trend& trend);

// "Centre 12.5, limits 10.1 to 14.9 (sigma 0.8) from 20 reference runs", and a line per rule
// broken with its number of points.
std::vector<std::string> trendSummaryLines(const Trend& trend);

}  // namespace orvane::trend
