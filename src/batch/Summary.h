#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/BatchJob.h"
#include "export/ExcelWrapper.h"
#include "nn/Training.h"
#include "table/DataTable.h"

// The summary of a batch run: every report of the folder in one workbook, one row per report
// with its header fields, its features and its verdict, so that a lot can be signed off from
// one table.
namespace orvane {

// What the "Settings" sheet records about the run.
struct SummarySettings {
    double threshold = 1.0;        // of the time to stabilise
    std::int32_t stableCount = 5;  // of the time to stabilise
    std::string networkFile;       // empty: the reports were not classified
    std::string networkSha256;
    double verdictThreshold = 0.5;
    std::string program;  // name and version of the program, "orvane-cli 0.2.0"
    std::string written;  // when, UTC: "2026-05-04T13:02:11Z"; empty: when tables() is called
};

// The three sheets of the summary workbook.
struct SummaryTables {
    // "Summary": File, Status, Date, Time, Name of the experiment, Repeat No., Data points, then
    // "Sensor-<s> <results row>" for every sensor and results row (sensor by sensor, the rows in
    // the results table's order), then with a network P score, N score and Verdict.
    DataTable summary{"Summary"};
    // "Features": File, Sensor, then one column per results row; a row per report and sensor.
    DataTable features{"Features"};
    // "Settings": Setting, Value.
    DataTable settings{"Settings"};
};

// "converted", "no data points" or "failed: <reason>".
std::string summaryStatus(const ConvertResult& result);

// "Positive", "Negative" or "Unclassifiable" (a P score that is not a number).
std::string verdictWord(Verdict verdict);

// Collects the results of a run (converted with ConvertSettings::keepSummary) in the order they
// are added, which for convertFiles is file-name order. Cells hold the results tables' own number
// text, so the summary shows exactly the numbers of each report's results workbook.
class SummaryBuilder {
  public:
    explicit SummaryBuilder(SummarySettings settings);

    // Adds one report; takes its results table out of `result`.
    void add(const std::string& fileName, ConvertResult& result);
    std::size_t size() const { return entries_.size(); }

    // The tables; sensors that a report does not have leave its cells empty.
    SummaryTables tables() const;

  private:
    struct Entry {
        std::string file;
        std::string status;
        ReportSummary report;
    };
    SummarySettings settings_;
    std::vector<Entry> entries_;
};

// Writes the summary workbook: the sheets "Summary", "Features" and "Settings" in that order,
// each with a bold header row that stays visible and filter buttons; number text as numbers.
// Throws ExportError.
void saveSummary(const SummaryTables& tables, const std::string& path,
                 DiskSync sync = DiskSync::Always);

}  // namespace orvane
