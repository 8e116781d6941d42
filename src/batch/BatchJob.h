#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "export/ExcelWrapper.h"
#include "nn/InputPreparation.h"
#include "report/measurements.h"
#include "table/DataTable.h"
#include "table/RegionalFormat.h"

// The batch conversion of a folder of reports: for every report a sensor-values workbook and a
// results workbook. The batch window calls convertReport file by file on its UI thread; the
// command-line tool runs it on several threads through convertFiles.
namespace orvane {

class NeuralNetwork;

// The message for a report without data points (the window shows it in a message box).
inline constexpr const char* kNoDataPointsMessage =
    "Opened report doesn't contains a sensor values";

// A folder that cannot be listed; what() names the folder and the reason.
class BatchError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Full paths of the report files of `folder` that match "*.txt": regular files (or links to
// them) directly in the folder, not in subfolders; the match is case-sensitive (".TXT" is not a
// report). Sorted by file name, byte by byte, so that every run and every platform visits them in
// the same order. Throws BatchError when the folder does not exist or cannot be read.
std::vector<std::string> listReportFiles(const std::string& folder);
// The same, and one line per entry that looks like a report but is not taken, in file name
// order: a link to nothing or a link that loops, a folder, a pipe or device, and a name that ends
// in ".txt" in another letter case ("<name>: skipped: <why>").
std::vector<std::string> listReportFiles(const std::string& folder,
                                         std::vector<std::string>& skipped);

// `text` with its control characters written as escapes ("\n", "\r", "\t", "\x1b"), so that a
// file name cannot split or garble a log line or a message.
std::string printable(std::string_view text);

// The file name of a path, with its extension and without its folder.
std::string reportFileName(const std::string& reportPath);

// <folder>/<name>.xlsx and <folder>/<name>.report.xlsx, joined with one separator.
std::string sensorValuesPath(const std::string& outputFolder, const std::string& name);
std::string resultsPath(const std::string& outputFolder, const std::string& name);
// <folder>/<name>.csv and <folder>/<name>.report.csv.
std::string sensorValuesCsvPath(const std::string& outputFolder, const std::string& name);
std::string resultsCsvPath(const std::string& outputFolder, const std::string& name);

// The size, modification and change times, inode and device of a file as one text; empty when
// it cannot be looked at.
std::string fileStamp(const std::string& path);

// The log lines "Report: {0}.xlsx converted" and "Process: {0}.report.xlsx done"; with
// `extension` ".csv" the same for the CSV files.
std::string convertedLine(const std::string& name, const std::string& extension = ".xlsx");
std::string doneLine(const std::string& name, const std::string& extension = ".xlsx");

// Which files a conversion writes for each table.
enum class OutputFormat { Xlsx, Csv, Both };

// A network that classifies each converted report.
struct ConvertNetwork {
    const NeuralNetwork* network = nullptr;
    // The sensors it was trained on (from its model card); nothing: every sensor of the report.
    std::optional<std::vector<std::int32_t>> sensors;
    double threshold = 0.5;  // P scores from here up are Positive
    InputSpec inputs;        // from its model card; raw without one
    bool weak = false;       // its model card says it was kept weak
};

struct ConvertSettings {
    double threshold = 1.0;        // of the time to stabilise
    std::int32_t stableCount = 5;  // of the time to stabilise
    // The user's regional format, in which the sensor-values table writes the humidity.
    RegionalFormat numberFormat = RegionalFormat::invariant();
    // When each workbook is flushed to the disk (SaveOptions).
    DiskSync sync = DiskSync::Always;
    // With sync WhenReplacing: a file that replaces one is left staged in the result, to be
    // flushed and renamed with others (convertFiles sets this and commits them).
    bool stageReplacements = false;
    OutputFormat format = OutputFormat::Xlsx;
    // Keep what a summary of the run needs in ConvertResult::summary.
    bool keepSummary = false;
    // Classify each report into ConvertResult::summary (with keepSummary).
    std::optional<ConvertNetwork> network;
    // Name and version of the program in each workbook's document properties; empty:
    // programName().
    std::string program;
    // Files no workbook may replace besides the report itself (convertFiles adds every report of
    // the run). A workbook path that is a symbolic link has the link replaced, never the file it
    // points to, so that nothing outside the output folder is written.
    std::vector<io::ProtectedFile> inputs;
    // How hard the workbooks are compressed.
    Compression compression = Compression::Fast;
};

struct ConvertHooks {
    std::function<void()> beforeFirstWrite;                // the window repaints here
    std::function<void(const std::string& line)> logLine;  // each log line, when it happens
};

enum class ConvertStatus { Converted, NoDataPoints, Failed };

// Where a conversion failed.
enum class ConvertStage { None, Read, SensorValues, Results };

// Seconds spent in each step of one conversion.
struct ConvertTimes {
    double read = 0;          // reading and parsing the report
    double sensorTable = 0;   // building the sensor-values table (CSV only)
    double sensorWrite = 0;   // writing its workbook (making its rows, for the workbook)
    double results = 0;       // computing the results table
    double resultsWrite = 0;  // writing its workbook

    ConvertTimes& operator+=(const ConvertTimes& o);
    double total() const { return read + sensorTable + sensorWrite + results + resultsWrite; }
};

// The cells of a results table in plain strings: a few hundred bytes per report, where a kept
// DataTable would hold a whole arena chunk.
struct ResultsCells {
    std::vector<std::string> rowNames;  // cell 0 of each row
    std::size_t sensors = 0;
    std::vector<std::string> values;  // row by row, `sensors` per row

    static ResultsCells of(const DataTable& results);
    // The value of sensor s in row r, or empty when the table has no such cell.
    std::string_view at(std::size_t r, std::size_t s) const;
};

// What one report gives a summary of the run.
struct ReportSummary {
    bool read = false;  // the report was read; the header fields hold its values
    std::string date, time, experimentName, repeatNo;  // as shown (UTF-8)
    std::string sha256;  // of the report's bytes as converted; empty when unknown
    // The report file's size, times and inode before it was read (fileStamp): while they stay
    // the same, so do its bytes, and a later run need not hash it again.
    std::string stamp;
    std::size_t dataPoints = 0;
    std::optional<ResultsCells> results;  // the results table, when it was computed
    bool classified = false;              // a network was given and the report was read
    std::optional<double> pScore;         // when the report fits the network
    std::string classifyError;            // when it does not: why
    std::string classifyWarning;          // why the score may not be trusted (warningsText)
};

namespace io {
class StagedReplacements;
}

struct ConvertResult {
    ConvertStatus status = ConvertStatus::Failed;
    ConvertStage failedAt = ConvertStage::None;
    std::string error;                  // when Failed: "<file name>: <reason>", one line
    std::string reason;                 // when Failed: the reason alone
    std::vector<std::string> log;       // the log lines, in order (also handed to hooks.logLine)
    std::vector<std::string> warnings;  // the reader's warnings (readReport), one line each
    std::string diagnostics;            // standard error of the calculations, when captured
    std::size_t inputBytes = 0;         // size of the report file
    std::size_t cellsWritten = 0;       // cells of both workbooks, header rows included
    ConvertTimes times;
    ReportSummary summary;  // with ConvertSettings::keepSummary
    // With ConvertSettings::stageReplacements: the files that replace files, complete but not
    // yet renamed (convertFiles commits them), and for each the stage that wrote it and its log
    // line. Null when none.
    struct StagedFile {
        ConvertStage stage;
        std::string logLine;
    };
    std::shared_ptr<io::StagedReplacements> staged;
    std::vector<StagedFile> stagedFiles;
};

// The sizes of the cells below the header of a record's sensor-values sheet in `format` (see
// SheetRows::textSizes), from the sizes of its table's texts as read (readReport with
// TextSizes::measure): nothing when they do not describe `sensors` sensors of `rows` rows.
std::optional<RowTextSizes> sensorRowSizes(const TableTextSizes& read, std::size_t rows,
                                           std::size_t sensors, const RegionalFormat& format);

// Converts one report file, given by its full path, into the two workbooks in `outputFolder`
// (sheet "Table" each; with OutputFormat::Csv the two CSV files instead, with Both all four,
// each table's workbook first). Each workbook carries its provenance and print layout
// (reportSaveOptions):
//   1. reads and parses it as readReport does, keeping its warnings;
//   2. no data points: NoDataPoints; nothing is written or logged;
//   3. the sensor-values table "File: <name>" (every sensor, no normalisation) to
//      <name>.xlsx, after hooks.beforeFirstWrite, its rows made from the record as they are
//      written (only the CSV file is written from a table, released after); logs convertedLine;
//   4. the results table "Report: <name>" (the nine builders, the settings' threshold and stable
//      count, the report's time step) to <name>.report.xlsx; logs doneLine.
// With keepSummary the result's summary holds the header fields, the data-point count and the
// results table, and with a network the P score of the report (or why it has none).
// Never throws: a read, parse or export failure (and running out of memory) comes back as
// Failed with the file name and the reason; a workbook written before the failure stays, and
// its log line has been given. Each table and the report record are released as soon as they
// are no longer needed. Safe to run on several threads at once for different reports.
ConvertResult convertReport(const std::string& reportPath, const std::string& outputFolder,
                            const ConvertSettings& settings = {}, const ConvertHooks& hooks = {});

// Called on the thread that called convertFiles, for each file in the order of `reportPaths`.
using ResultHandler =
    std::function<void(std::size_t index, const std::string& reportPath, ConvertResult& result)>;
// Called on that thread whenever a file is finished, in any order: files finished, files in all.
using ProgressHandler = std::function<void(std::size_t finished, std::size_t total)>;

struct ConvertFilesOptions {
    unsigned jobs = 1;  // worker threads (at most one per file); 0 counts as 1
    // Whether to start fewer workers than `jobs` when the limit of open files would not leave
    // each of them the descriptors one conversion needs.
    bool fitOpenFileLimit = true;
    // Collect what the calculations write to std::cerr per file into ConvertResult::diagnostics
    // instead of letting the workers' lines interleave on standard error.
    bool captureDiagnostics = false;
    // Begin each captured line with "<file name>: " and, for a sensor's feature, "Sensor-<s>: ".
    bool tagDiagnostics = false;
    // The output folder of each report, in the order of the reports (a recursive run mirrors
    // the input folders); empty: the one output folder for all.
    std::vector<std::string> outputFolders;
};

// How many workers a run had, and why fewer than asked for.
struct ConvertRun {
    unsigned jobsAsked = 0;
    unsigned workers = 0;  // threads that converted files (the calling thread when none started)
    std::string fewerWorkers;  // empty, or why fewer workers ran than asked for and files allowed
};

// Converts the files on `options.jobs` threads and hands each result to `onResult` in list
// order, as soon as it and every file before it are done, so the output is the same whatever the
// number of jobs. A worker starts a file only while fewer than twice the number of workers are
// taken and not yet handed over, so that results finished out of order are held within that
// bound. Workers that cannot be started (no memory or thread left, the limit of open files) make
// the run go on with those that could, or on the calling thread alone; the returned ConvertRun
// says so. An exception from a handler stops the run: the workers finish their current file, take
// no new one, and the exception is rethrown.
// With settings.sync WhenReplacing, the files that replace files are flushed to the disk together
// and then renamed (one flush per file system for up to 64 files, or as many as the limit of
// open files leaves, or 0.2 s of results, or one slow report; the flush runs beside the next
// conversions), and a result is handed over only once its files are in place: one whose rename
// failed comes as Failed at that file's stage, without its log line (a file written before it
// stays).
ConvertRun convertFiles(const std::vector<std::string>& reportPaths,
                        const std::string& outputFolder, const ConvertSettings& settings,
                        const ConvertFilesOptions& options, const ResultHandler& onResult,
                        const ProgressHandler& onProgress = {});

}  // namespace orvane
