#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "Commands.h"
#include "Progress.h"
#include "batch/BatchJob.h"
#include "batch/BatchRun.h"
#include "batch/Summary.h"
#include "io/ErrnoText.h"
#include "io/FileIdentity.h"
#include "io/Temporaries.h"
#include "nn/ModelCard.h"
#include "nn/NetworkLoad.h"
#include "table/NumberText.h"
#include "text/CountedWords.h"

namespace orvane::cli {

namespace {

std::string fixed(double value, int digits) {
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, digits).ptr;
    return std::string(buf, end);
}

std::string percent(double part, double whole) {
    return fixed(whole > 0 ? 100.0 * part / whole : 0.0, 1);
}

std::string seconds(double s) { return fixed(s, 3); }

void printTimings(const ConvertTimes& t, std::size_t cells, std::size_t bytes, double wall) {
    const double total = t.total();
    const auto line = [&](const char* what, double s) {
        std::cerr << "  " << what << seconds(s) << " s (" << percent(s, total) << " %)"
                  << std::endl;
    };
    std::cerr << "Time per step, summed over the files (" << seconds(total) << " s of work in "
              << seconds(wall) << " s):" << std::endl;
    line("reading and parsing the reports:  ", t.read);
    line("building the sensor-values tables: ", t.sensorTable);
    line("computing the results tables:     ", t.results);
    line("writing the sensor-values files:  ", t.sensorWrite);
    line("writing the results files:        ", t.resultsWrite);
    std::cerr << "  input " << bytes << " bytes, " << cells << " cells written" << std::endl;
}

// The files of the summary: the one --summary-name names (a workbook or the CSV pair, by its
// extension), and with --format csv or both the CSV pair beside a workbook.
std::vector<std::string> summaryPaths(const ConvertArgs& args) {
    const std::string path = (std::filesystem::path(args.outputFolder) / args.summaryName).string();
    std::vector<std::string> paths{path};
    if (args.format != "xlsx" && summaryFormatOf(path) == SummaryFormat::Xlsx) {
        paths.push_back(path.substr(0, path.size() - 5) + ".csv");
    }
    return paths;
}

// Writes the summary into the output folder; false (the message shown) when it cannot.
bool writeSummary(const ConvertArgs& args, const std::vector<std::string>& files, BatchRun& run,
                  double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    bool written = true;
    // No summary file replaces a report, a file the run wrote, or another summary file.
    std::vector<io::ProtectedFile> protectedFiles = runFiles(files, args.outputFolder);
    for (const std::string& path : summaryPaths(args)) {
        try {
            const std::string warning =
                run.writeSummary(path, DiskSync::WhenReplacing, protectedFiles);
            if (const std::optional<io::FileIdentity> id = io::entryIdentityOf(path)) {
                protectedFiles.push_back({*id, printable(path), "the summary"});
            }
            if (!warning.empty()) std::cerr << "Warning: " << warning << std::endl;
            std::cerr << "Summary of "
                      << text::countedWord(run.summary().size(), "report", "reports")
                      << " written to \"" << printable(path) << "\"";
            if (summaryFormatOf(path) == SummaryFormat::Csv)
                std::cerr << " and \"" << printable(summaryFeaturesCsvPath(path)) << "\"";
            std::cerr << std::endl;
        } catch (const ExportError& e) {
            std::cerr << printable(e.what()) << std::endl;
            written = false;
        }
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return written;
}

// The lines of one file in the order in which its work produces them: the reader's warnings,
// the first workbook's line, the calculations' diagnostics, then the second's line (the failure
// or the skip follows).
void printFileLines(const ConvertResult& r) {
    for (const std::string& warning : r.warnings) printWarning(warning);
    if (!r.log.empty()) std::cout << r.log.front() << '\n' << std::flush;
    if (!r.diagnostics.empty()) std::cerr << r.diagnostics << std::flush;
    for (std::size_t i = 1; i < r.log.size(); ++i) std::cout << r.log[i] << '\n';
    std::cout << std::flush;
}

}  // namespace

int runConvert(const ConvertArgs& args) {
    namespace fs = std::filesystem;
    const auto start = std::chrono::steady_clock::now();
    const std::time_t runStart = std::time(nullptr);

    std::vector<std::string> files, skippedEntries;
    try {
        files = listReportFiles(args.inputFolder, skippedEntries);
    } catch (const BatchError& e) {
        std::cerr << printable(e.what()) << std::endl;
        return kExitFailed;
    }
    std::error_code ec;
    if (!fs::is_directory(args.outputFolder, ec)) {
        std::string shown = "\"";  // built by appending: GCC 12 warns falsely on "\"" + text
        shown += printable(args.outputFolder);
        shown += '"';
        if (fs::is_symlink(fs::symlink_status(args.outputFolder, ec))) {
            std::cerr << "Cannot create the output folder " << shown
                      << ": it is a symbolic link to \""
                      << printable(fs::read_symlink(args.outputFolder, ec).string())
                      << "\", which is not a folder" << std::endl;
            return kExitFailed;
        }
        fs::create_directories(args.outputFolder, ec);
        if (ec || !fs::is_directory(args.outputFolder)) {
            std::cerr << "Cannot create the output folder " << shown << ": "
                      << (ec ? io::errorText(ec) : "a file of that name is in the way")
                      << std::endl;
            return kExitFailed;
        }
    }
    for (const std::string& line : skippedEntries) std::cerr << line << std::endl;
    // Workbooks half-written by a run that was killed: their hidden temporary files go.
    std::size_t stale = io::sweepStaleTemporaries(args.outputFolder, runStart, ".xlsx");
    if (args.format != "xlsx")
        stale += io::sweepStaleTemporaries(args.outputFolder, runStart, ".csv");
    if (stale > 0) {
        std::cerr << "Removed " << text::countedWord(stale, "temporary file", "temporary files")
                  << " left by an earlier run that was interrupted" << std::endl;
    }

    BatchRunOptions runOptions;
    runOptions.convert.threshold = args.threshold;
    runOptions.convert.stableCount = args.stableCount;
    // New workbooks are not waited for one by one; replaced ones are (see DiskSync).
    runOptions.convert.sync = DiskSync::WhenReplacing;
    runOptions.convert.format = args.format == "csv"    ? OutputFormat::Csv
                                : args.format == "both" ? OutputFormat::Both
                                                        : OutputFormat::Xlsx;
    runOptions.convert.compression = args.compression;
    runOptions.summary = args.summary;
    runOptions.networkPath = args.network;
    runOptions.verdictThreshold = args.verdictThreshold;
    runOptions.program = std::string("orvane-cli ") + programVersion();
    std::optional<BatchRun> batch;
    try {
        batch.emplace(std::move(runOptions));
    } catch (const BatchError& e) {
        std::cerr << e.what() << std::endl;
        return kExitFailed;
    }
    if (!batch->networkWarning().empty())
        std::cerr << "Warning: " << batch->networkWarning() << std::endl;

    std::size_t cells = 0, bytes = 0;
    ConvertTimes times;
    ProgressBar bar(files.size());
    bar.draw();

    ConvertFilesOptions options;
    options.jobs = args.jobs;
    options.captureDiagnostics = true;
    options.tagDiagnostics = true;
    const ConvertRun run = convertFiles(
        files, args.outputFolder, batch->settings(), options,
        [&](std::size_t, const std::string& path, ConvertResult& r) {
            bar.clear();
            printFileLines(r);
            if (r.status == ConvertStatus::NoDataPoints) {
                std::cerr << noDataPointsLine(path) << std::endl;
            } else if (r.status == ConvertStatus::Failed) {
                std::cerr << failureLine(path, r) << std::endl;
            }
            cells += r.cellsWritten;
            bytes += r.inputBytes;
            times += r.times;
            batch->take(path, r);
            bar.draw();
        },
        [&](std::size_t done, std::size_t) { bar.update(done); });
    bar.clear();
    std::cerr << batch->doneLine();
    if (!run.fewerWorkers.empty()) {
        std::cerr << "; " << text::countedWord(run.workers, "job", "jobs") << " of "
                  << run.jobsAsked << " ran: " << run.fewerWorkers;
    }
    std::cerr << std::endl;
    double summarySeconds = 0;
    const bool summaryFailed = args.summary && !writeSummary(args, files, *batch, summarySeconds);
    if (args.timings) {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        printTimings(times, cells, bytes, wall);
        if (args.summary)
            std::cerr << "  summary: " << seconds(summarySeconds) << " s" << std::endl;
    }
    return batch->tally().failed == 0 && !summaryFailed ? kExitOk : kExitFailed;
}

}  // namespace orvane::cli
