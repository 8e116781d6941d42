#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "Commands.h"
#include "Progress.h"
#include "Quiet.h"
#include "batch/BatchJob.h"
#include "batch/BatchRun.h"
#include "batch/FolderWatch.h"
#include "batch/ReportInputs.h"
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
            info() << "Summary of " << text::countedWord(run.summary().size(), "report", "reports")
                   << " written to \"" << printable(path) << "\"";
            if (summaryFormatOf(path) == SummaryFormat::Csv)
                info() << " and \"" << printable(summaryFeaturesCsvPath(path)) << "\"";
            info() << std::endl;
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
// or the skip follows). Under --quiet only the warnings and diagnostics.
void printFileLines(const ConvertResult& r) {
    const bool log = !quiet();
    for (const std::string& warning : r.warnings) printWarning(warning);
    if (log && !r.log.empty()) std::cout << r.log.front() << '\n' << std::flush;
    if (!r.diagnostics.empty()) std::cerr << r.diagnostics << std::flush;
    for (std::size_t i = 1; log && i < r.log.size(); ++i) std::cout << r.log[i] << '\n';
    std::cout << std::flush;
}

// Makes the output folder when it is missing; false (the message shown) when it cannot be.
bool prepareOutputFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    std::string shown = "\"";  // built by appending: GCC 12 warns falsely on "\"" + text
    shown += printable(folder);
    shown += '"';
    if (fs::is_symlink(fs::symlink_status(folder, ec))) {
        std::cerr << "Cannot create the output folder " << shown << ": it is a symbolic link to \""
                  << printable(fs::read_symlink(folder, ec).string()) << "\", which is not a folder"
                  << std::endl;
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        std::cerr << "Cannot create the output folder " << shown << ": "
                  << (ec ? io::errorText(ec) : "a file of that name is in the way") << std::endl;
        return false;
    }
    return true;
}

// Removes the temporaries of workbooks that a killed run half wrote.
void sweepTemporaries(const ConvertArgs& args, std::time_t runStart) {
    std::size_t stale = io::sweepStaleTemporaries(args.outputFolder, runStart, ".xlsx");
    if (args.format != "xlsx")
        stale += io::sweepStaleTemporaries(args.outputFolder, runStart, ".csv");
    if (stale > 0) {
        info() << "Removed " << text::countedWord(stale, "temporary file", "temporary files")
               << " left by an earlier run that was interrupted" << std::endl;
    }
}

// The run's summary, network and tally; nothing (the message shown) when the network cannot be
// used.
std::optional<BatchRun> makeBatchRun(const ConvertArgs& args) {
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
    runOptions.folders = args.recursive;
    runOptions.countUpToDate = args.skipUpToDate;
    std::optional<BatchRun> batch;
    try {
        batch.emplace(std::move(runOptions));
    } catch (const BatchError& e) {
        std::cerr << e.what() << std::endl;
        return std::nullopt;
    }
    if (!batch->networkWarning().empty())
        std::cerr << "Warning: " << batch->networkWarning() << std::endl;
    if (args.summary && args.skipUpToDate) batch->readIndexBeside(summaryPaths(args).front());
    return batch;
}

// What the converted files added up to, for --timings.
struct Totals {
    std::size_t cells = 0, bytes = 0;
    ConvertTimes times;
};

// Thrown from a result handler to stop a run at a signal.
struct Stopped {};

// Prints what one report gave and counts it: its lines, its failure or skip, its verdict.
void takeResult(BatchRun& batch, const ReportInput& report, ConvertResult& r, Totals& totals) {
    printFileLines(r);
    if (r.status == ConvertStatus::NoDataPoints) {
        std::cerr << noDataPointsLine(report.path) << std::endl;
    } else if (r.status == ConvertStatus::Failed) {
        std::cerr << failureLine(report.path, r) << std::endl;
    }
    totals.cells += r.cellsWritten;
    totals.bytes += r.inputBytes;
    totals.times += r.times;
    const std::optional<double> p = r.summary.pScore;
    if (const std::optional<Verdict> verdict = batch.take(report.path, r, report.folder)) {
        std::cout << "Verdict: " << printable(reportFileName(report.path)) << ": "
                  << verdictWord(*verdict) << " (P score " << numberText(*p) << ")\n"
                  << std::flush;
    }
}

// Converts `reports` on the run's jobs into their output folders, printing each as it is
// handed over; `stop`, when set by a signal, ends the run after the reports in hand.
ConvertRun convertReports(const ConvertArgs& args, BatchRun& batch,
                          const std::vector<ReportInput>& reports, Totals& totals,
                          const volatile std::sig_atomic_t* stop, bool progress) {
    std::vector<std::string> paths;
    ConvertFilesOptions options;
    options.jobs = args.jobs;
    options.captureDiagnostics = true;
    options.tagDiagnostics = true;
    std::set<std::string> folders;
    for (const ReportInput& r : reports) {
        paths.push_back(r.path);
        options.outputFolders.push_back(outputFolderFor(args.outputFolder, r.folder));
        if (!r.folder.empty()) folders.insert(options.outputFolders.back());
    }
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    ProgressBar bar(progress ? reports.size() : 0);
    bar.draw();
    ConvertRun run;
    try {
        run = convertFiles(
            paths, args.outputFolder, batch.settings(), options,
            [&](std::size_t i, const std::string&, ConvertResult& r) {
                bar.clear();
                takeResult(batch, reports[i], r, totals);
                bar.draw();
                if (stop && *stop) throw Stopped{};
            },
            [&](std::size_t done, std::size_t) { bar.update(done); });
    } catch (const Stopped&) {
        // The reports in hand are finished; the rest wait for the next run.
    }
    bar.clear();
    return run;
}

// The reports that are up to date go into the tally and the summary; the rest are returned.
std::vector<ReportInput> leaveUpToDate(BatchRun& batch, const ConvertArgs& args,
                                       std::vector<ReportInput> reports) {
    if (!args.skipUpToDate) return reports;
    std::vector<ReportInput> todo;
    for (ReportInput& r : reports) {
        if (std::optional<ReportSummary> kept =
                batch.upToDate(r.path, outputFolderFor(args.outputFolder, r.folder), r.folder)) {
            batch.takeUpToDate(r.path, std::move(*kept), r.folder);
        } else {
            todo.push_back(std::move(r));
        }
    }
    return todo;
}

volatile std::sig_atomic_t gStopWatching = 0;

extern "C" void stopWatching(int) { gStopWatching = 1; }

}  // namespace

int runConvert(const ConvertArgs& args) {
    const auto start = std::chrono::steady_clock::now();
    const std::time_t runStart = std::time(nullptr);

    ReportInputs inputs;
    try {
        inputs = collectReports(args.inputs, args.recursive);
    } catch (const BatchError& e) {
        std::cerr << printable(e.what()) << std::endl;
        return kExitFailed;
    }
    if (!prepareOutputFolder(args.outputFolder)) return kExitFailed;
    for (const std::string& line : inputs.skipped) std::cerr << line << std::endl;
    sweepTemporaries(args, runStart);

    std::optional<BatchRun> batch = makeBatchRun(args);
    if (!batch) return kExitFailed;
    std::vector<std::string> files;
    for (const ReportInput& r : inputs.reports) files.push_back(r.path);
    const std::vector<ReportInput> todo = leaveUpToDate(*batch, args, std::move(inputs.reports));
    Totals totals;
    const ConvertRun run = convertReports(args, *batch, todo, totals, nullptr, !quiet());
    info() << batch->doneLine();
    if (!run.fewerWorkers.empty()) {
        info() << "; " << text::countedWord(run.workers, "job", "jobs") << " of " << run.jobsAsked
               << " ran: " << run.fewerWorkers;
    }
    info() << std::endl;
    double summarySeconds = 0;
    const bool summaryFailed = args.summary && !writeSummary(args, files, *batch, summarySeconds);
    if (args.timings) {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        printTimings(totals.times, totals.cells, totals.bytes, wall);
        if (args.summary)
            std::cerr << "  summary: " << seconds(summarySeconds) << " s" << std::endl;
    }
    return batch->tally().failed == 0 && !summaryFailed ? kExitOk : kExitFailed;
}

int runWatch(const ConvertArgs& args, double settle) {
    const std::time_t runStart = std::time(nullptr);
    // A signal lets the report in hand finish; the summary is then current and nothing is left
    // half written.
    struct sigaction action {};
    action.sa_handler = stopWatching;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    const auto settleTime = std::chrono::milliseconds(static_cast<long long>(settle * 1000.0));
    std::optional<FolderWatch> watch;
    ReportInputs inputs;
    try {
        // Watched before the folder is listed, so that no report written between is missed.
        watch.emplace(args.inputs.front(), args.recursive, settleTime);
        inputs = collectReports(args.inputs, args.recursive);
    } catch (const BatchError& e) {
        std::cerr << printable(e.what()) << std::endl;
        return kExitFailed;
    }
    if (!prepareOutputFolder(args.outputFolder)) return kExitFailed;
    for (const std::string& line : inputs.skipped) std::cerr << line << std::endl;
    sweepTemporaries(args, runStart);
    std::optional<BatchRun> batch = makeBatchRun(args);
    if (!batch) return kExitFailed;

    // Reports still being written wait for the watch; the others are converted now unless they
    // are up to date.
    std::vector<ReportInput> complete, writing;
    std::vector<std::string> files;  // every report of the watch so far
    for (const ReportInput& r : inputs.reports) files.push_back(r.path);
    FolderWatch::splitComplete(std::move(inputs.reports), settleTime, complete, writing);
    watch->track(writing);
    for (const ReportInput& r : complete) watch->seen(r.path);
    Totals totals;
    convertReports(args, *batch, leaveUpToDate(*batch, args, complete), totals, &gStopWatching,
                   false);
    double summarySeconds = 0;
    if (args.summary) writeSummary(args, files, *batch, summarySeconds);
    info() << "Watching \"" << printable(args.inputs.front()) << "\" (Ctrl-C to stop)" << std::endl;

    while (gStopWatching == 0) {
        const std::vector<ReportInput> ready = watch->wait(std::chrono::milliseconds(500));
        for (const ReportInput& r : ready) {
            if (gStopWatching != 0) break;
            if (std::find(files.begin(), files.end(), r.path) == files.end())
                files.push_back(r.path);
            convertReports(args, *batch, {r}, totals, nullptr, false);
            if (args.summary) writeSummary(args, files, *batch, summarySeconds);
        }
    }
    info() << batch->doneLine() << std::endl;
    return kExitOk;
}

}  // namespace orvane::cli
