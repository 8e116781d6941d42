#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    std::string program;   // name and version of the program, "orvane-cli 0.2.0"
    std::string written;   // when, UTC: "2026-05-04T13:02:11Z"; empty: when tables() is called
    bool folders = false;  // reports from subfolders: a "Folder" column after "File"
};

// The three sheets of the summary workbook.
struct SummaryTables {
    // "Summary": File, (Folder), with a network P score, N score (roundTripText, so that a score
    // read back is the very score), Verdict and Warning, then Status, Date and time (ISO 8601,
    // "2024-06-28T11:41:00"), Date text (the header's date and time when they do not read as
    // one), Name of the experiment, Repeat No., Data points, SHA-256, then
    // "Sensor-<s> <results row>" for every sensor and results row (sensor by sensor, the rows in
    // the results table's order).
    DataTable summary{"Summary"};
    // "Features": File, (Folder), Sensor, then one column per results row; a row per report and
    // sensor.
    DataTable features{"Features"};
    // "Settings": Setting, Value.
    DataTable settings{"Settings"};
    std::size_t dateTimeColumn = 0;  // of "Date and time" in `summary`
    // File (and Folder), the columns that name a report in `summary` and `features`.
    std::size_t nameColumns = 1;
    // Of "SHA-256" in `summary`: the columns before it name the report, its verdict and its
    // header, what a printed summary shows.
    std::size_t shaColumn = 0;
    // Sensors whose columns did not fit the Summary sheet (tables(maxColumns)); the Features
    // sheet holds every sensor.
    std::size_t sensorsLeftOut = 0;
    // Reports whose header date and time do not read as a date-time, as "<file>: <text>".
    std::vector<std::string> undated;
    // Header texts cut to fit a cell (tables(maxColumns, maxCellCharacters)), as
    // "<file> (<column>)".
    std::vector<std::string> cut;
};

// The ISO 8601 date-time "YYYY-MM-DDTHH:MM:SS" of a report header's date and time, or nothing
// when they are not in a form the devices write. Dates: DD/MM/YYYY, DD.MM.YYYY, DD-MM-YYYY (the
// day first, as the devices write it), DD/MM/YY (years 2000 to 2099) and YYYY-MM-DD; times:
// HH:MM:SS and HH:MM (seconds 0), hours 0 to 23; white space around either is ignored.
std::optional<std::string> reportDateTime(std::string_view date, std::string_view time);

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

    // Adds one report, or replaces the one of the same file and folder (a report converted
    // again) in its place; takes its results table out of `result`.
    void add(const std::string& fileName, ConvertResult& result, const std::string& folder = {});
    std::size_t size() const { return entries_.size(); }

    // The tables, rows ordered by folder and file name; sensors that a report does not have
    // leave its cells empty. With `maxColumns` (a worksheet's 16,384), the Summary sheet keeps
    // the sensors whose columns fit and counts the others in sensorsLeftOut, so that one very
    // wide report does not cost the whole summary.
    // With `maxCellCharacters` (a worksheet cell's 32,767), a header text longer than that (a
    // name of the experiment of megabytes) is cut to fit and named in `cut`, for the same reason.
    SummaryTables tables(std::size_t maxColumns = 0, std::size_t maxCellCharacters = 0) const;

    // The index beside a summary: what the summary holds of every converted report (its SHA-256,
    // header fields, results and verdict) and the settings, as JSON, so that a later run can list
    // reports it leaves alone without reading them again.
    std::string indexText() const;
    // Reads an index that indexText wrote for the same threshold, stable count, network and
    // verdict threshold as this builder's; keeps its reports for indexed(). An index of other
    // settings, or one that cannot be read, gives nothing; returns whether it was taken.
    bool readIndex(const std::string& text);
    // The indexed report of that folder and file name, when its SHA-256 is `sha256`.
    std::optional<ReportSummary> indexed(const std::string& folder, const std::string& fileName,
                                         const std::string& sha256) const;
    // The indexed report of that folder and file name, whatever its SHA-256; null when none.
    const ReportSummary* indexed(const std::string& folder, const std::string& fileName) const;

  private:
    struct Entry {
        std::string file;
        std::string folder;
        std::string status;
        ReportSummary report;
    };
    void fillSettings(DataTable& settings) const;

    SummarySettings settings_;
    std::vector<Entry> entries_;
    std::map<std::pair<std::string, std::string>, std::size_t> index_;      // (folder, file)
    std::map<std::pair<std::string, std::string>, ReportSummary> earlier_;  // from readIndex
};

// "<summary path>.index.json".
std::string summaryIndexPath(const std::string& summaryPath);

// Writes the summary workbook: the sheets "Summary", "Features" and "Settings" in that order,
// each with a bold header row that stays visible and filter buttons; number text as numbers.
// The summary goes into the run's output folder: a link at `path` is replaced, never written
// through, and none of `runFiles` (runFiles() below: the run's reports and what it wrote) is
// replaced. Throws ExportError.
void saveSummary(const SummaryTables& tables, const std::string& path,
                 DiskSync sync = DiskSync::Always,
                 const std::vector<io::ProtectedFile>& runFiles = {});

// The files of a run that its summary must not replace: every report of `reportPaths`, and every
// file that a conversion of them into `outputFolder` writes, as far as they exist now.
std::vector<io::ProtectedFile> runFiles(const std::vector<std::string>& reportPaths,
                                        const std::string& outputFolder);

// The two CSV files of a summary: "Summary" to `path` and "Features" to <stem>.features.csv
// (UTF-8, comma-separated, CR LF); the date-time as its ISO 8601 text. Saved as saveSummary saves
// (links replaced, `runFiles` and each other never replaced). Throws ExportError.
void saveSummaryCsv(const SummaryTables& tables, const std::string& path,
                    DiskSync sync = DiskSync::Always,
                    const std::vector<io::ProtectedFile>& runFiles = {});
// "<folder>/summary.features.csv" for "<folder>/summary.csv".
std::string summaryFeaturesCsvPath(const std::string& summaryCsvPath);

// Which kind of file a summary name asks for, by its extension (letter case ignored): ".xlsx" a
// workbook, ".csv" the two CSV files; nothing for any other name.
enum class SummaryFormat { Xlsx, Csv };
std::optional<SummaryFormat> summaryFormatOf(const std::string& name);
// saveSummary or saveSummaryCsv by the extension of `path`; throws ExportError for another one.
void saveSummaryAs(const SummaryTables& tables, const std::string& path,
                   DiskSync sync = DiskSync::Always,
                   const std::vector<io::ProtectedFile>& runFiles = {});

}  // namespace orvane
