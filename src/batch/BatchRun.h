#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "batch/BatchJob.h"
#include "batch/Summary.h"
#include "nn/NetworkLoad.h"
#include "nn/Training.h"

// One batch run as the batch window and the command-line tool both run it: the summary and the
// network that classifies each report for it, the tally of what became of every report and the
// closing line that words it. The callers list the reports, convert them and show the lines.
namespace orvane {

struct BatchRunOptions {
    ConvertSettings convert;  // how each report is converted (its network is set up here)
    bool summary = false;     // keep every report for the summary
    std::string networkPath;  // classify every report with this weights file
    double verdictThreshold = 0.5;
    std::string program;         // name and version for the workbooks and the summary
    bool folders = false;        // reports come from subfolders: the summary gets a "Folder" column
    bool countUpToDate = false;  // the closing line says how many reports were up to date
};

// What became of the reports of a run so far.
struct RunTally {
    std::size_t converted = 0;
    std::size_t upToDate = 0;  // left alone: their outputs were up to date
    std::size_t skipped = 0;   // no data points
    std::size_t failed = 0;    // reports, and a summary that could not be written
    std::size_t positive = 0;  // verdicts of the reports classified
    std::size_t negative = 0;
};

class BatchRun {
  public:
    // Loads the network when one is named; throws BatchError with the loader's sentence when it
    // cannot be used.
    explicit BatchRun(BatchRunOptions options);
    BatchRun(BatchRun&&) noexcept = default;
    BatchRun& operator=(BatchRun&&) noexcept = default;

    // Why the network's sensors cannot be checked (no usable model card); empty when they can.
    const std::string& networkWarning() const { return network_.warning; }
    // The conversion settings with the summary and the network filled in.
    const ConvertSettings& settings() const { return settings_; }
    bool summarizing() const { return options_.summary; }

    // Counts one converted (or failed) report given by its path and keeps it for the summary,
    // taking its results table; `folder` is its folder relative to the input ("" at the top).
    // Returns the report's verdict when it was classified and has a P score.
    std::optional<Verdict> take(const std::string& reportPath, ConvertResult& result,
                                const std::string& folder = {});
    // Counts a report left alone because its outputs are up to date; `summary` (as an earlier
    // run kept it) goes into the summary.
    void takeUpToDate(const std::string& reportPath, ReportSummary summary,
                      const std::string& folder = {});
    // A failure that is not a report's: the summary could not be written.
    void countFailure() { ++tally_.failed; }

    const RunTally& tally() const { return tally_; }
    // "Done: 2 reports converted, 1 skipped (no data points), 0 failed", with "<n> up to date"
    // after the converted ones when the run leaves up-to-date reports alone.
    std::string doneLine() const;

    // With countUpToDate: reads the index beside the summary at `summaryPath` that an earlier
    // run of the same settings wrote; a missing or other index leaves every report to convert.
    void readIndexBeside(const std::string& summaryPath);
    // With countUpToDate: what the summary keeps of the report, when its outputs in
    // `outputFolder` are up to date (outputsUpToDate) and, for a summary, the index holds it;
    // nothing when it has to be converted. `folder` as for take().
    std::optional<ReportSummary> upToDate(const std::string& reportPath,
                                          const std::string& outputFolder,
                                          const std::string& folder = {}) const;

    const SummaryBuilder& summary() const { return builder_; }
    // Writes the summary to `path` (its format by the extension, see saveSummaryAs) and its index
    // beside it (summaryIndexPath); each file is replaced whole, so a reader sees the old or the
    // new one. Returns a warning naming the
    // reports whose date and time do not read as a date-time that no earlier call named (empty
    // when there is none), so each is warned about once. The summary never replaces one of
    // `runFiles` (see runFiles in Summary.h). Throws ExportError.
    std::string writeSummary(const std::string& path, DiskSync sync = DiskSync::WhenReplacing,
                             const std::vector<io::ProtectedFile>& runFiles = {});

  private:
    BatchRunOptions options_;
    LoadedNetwork network_;
    ConvertSettings settings_;
    SummaryBuilder builder_;
    RunTally tally_;
    std::set<std::string> undatedWarned_;
};

// The line naming a report that failed: "<name>: <reason>" ("<name>: out of memory" when there
// was no memory left to word it).
std::string failureLine(const std::string& reportPath, const ConvertResult& result);
// "<name>: Opened report doesn't contains a sensor values".
std::string noDataPointsLine(const std::string& reportPath);

}  // namespace orvane
