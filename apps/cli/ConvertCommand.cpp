#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "Commands.h"
#include "Progress.h"
#include "batch/BatchJob.h"
#include "batch/Summary.h"
#include "io/ErrnoText.h"
#include "io/Temporaries.h"
#include "nn/ModelCard.h"
#include "nn/NetworkLoad.h"
#include "table/NumberText.h"

namespace orvane::cli {

namespace {

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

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

// The settings of the summary and of the classification for it; false (the message shown) when
// the network cannot be used.
bool setUpSummary(const ConvertArgs& args, ConvertSettings& settings,
                  SummarySettings& summarySettings, LoadedNetwork& network) {
    summarySettings.threshold = args.threshold;
    summarySettings.stableCount = args.stableCount;
    summarySettings.program = std::string("orvane-cli ") + programVersion();
    settings.program = summarySettings.program;
    if (args.network.empty()) return true;
    network = loadNetwork(args.network);
    if (!network.network) {
        std::cerr << network.error << std::endl;
        return false;
    }
    if (!network.warning.empty()) std::cerr << "Warning: " << network.warning << std::endl;
    settings.network =
        ConvertNetwork{network.network.get(), network.sensors, args.verdictThreshold};
    summarySettings.networkFile = args.network;
    summarySettings.networkSha256 = network.sha256;
    summarySettings.verdictThreshold = args.verdictThreshold;
    return true;
}

// Writes the summary workbook into the output folder; false (the message shown) when it cannot.
bool writeSummary(const ConvertArgs& args, const SummaryBuilder& summary, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    const std::string path = (std::filesystem::path(args.outputFolder) / args.summaryName).string();
    bool written = true;
    try {
        saveSummary(summary.tables(), path, DiskSync::WhenReplacing);
        std::cerr << "Summary of " << counted(summary.size(), "report", "reports")
                  << " written to \"" << printable(path) << "\"" << std::endl;
    } catch (const ExportError& e) {
        std::cerr << printable(e.what()) << std::endl;
        written = false;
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
        std::cerr << "Removed " << counted(stale, "temporary file", "temporary files")
                  << " left by an earlier run that was interrupted" << std::endl;
    }

    ConvertSettings settings;
    settings.threshold = args.threshold;
    settings.stableCount = args.stableCount;
    // New workbooks are not waited for one by one; replaced ones are (see DiskSync).
    settings.sync = DiskSync::WhenReplacing;
    settings.format = args.format == "csv"    ? OutputFormat::Csv
                      : args.format == "both" ? OutputFormat::Both
                                              : OutputFormat::Xlsx;
    settings.keepSummary = args.summary;

    SummarySettings summarySettings;
    LoadedNetwork network;
    if (!setUpSummary(args, settings, summarySettings, network)) return kExitFailed;
    SummaryBuilder summary(summarySettings);
    settings.compression = args.compression;

    std::size_t converted = 0, skipped = 0, failed = 0;
    std::size_t cells = 0, bytes = 0;
    ConvertTimes times;
    ProgressBar bar(files.size());
    bar.draw();

    ConvertFilesOptions options;
    options.jobs = args.jobs;
    options.captureDiagnostics = true;
    options.tagDiagnostics = true;
    const ConvertRun run = convertFiles(
        files, args.outputFolder, settings, options,
        [&](std::size_t, const std::string& path, ConvertResult& r) {
            bar.clear();
            printFileLines(r);
            switch (r.status) {
                case ConvertStatus::Converted:
                    ++converted;
                    break;
                case ConvertStatus::NoDataPoints:
                    ++skipped;
                    std::cerr << reportFileName(path) << ": " << kNoDataPointsMessage << std::endl;
                    break;
                case ConvertStatus::Failed:
                    ++failed;
                    if (r.error.empty()) {
                        std::cerr << printable(reportFileName(path)) << ": out of memory"
                                  << std::endl;
                    } else {
                        std::cerr << r.error << std::endl;
                    }
                    break;
            }
            cells += r.cellsWritten;
            bytes += r.inputBytes;
            times += r.times;
            if (args.summary) summary.add(reportFileName(path), r);
            bar.draw();
        },
        [&](std::size_t done, std::size_t) { bar.update(done); });
    bar.clear();
    std::cerr << counted(converted, "report converted", "reports converted") << ", " << skipped
              << " skipped (no data points), " << failed << " failed";
    if (!run.fewerWorkers.empty()) {
        std::cerr << "; " << counted(run.workers, "job", "jobs") << " of " << run.jobsAsked
                  << " ran: " << run.fewerWorkers;
    }
    std::cerr << std::endl;
    double summarySeconds = 0;
    const bool summaryFailed = args.summary && !writeSummary(args, summary, summarySeconds);
    if (args.timings) {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        printTimings(times, cells, bytes, wall);
        if (args.summary)
            std::cerr << "  summary: " << seconds(summarySeconds) << " s" << std::endl;
    }
    return failed == 0 && !summaryFailed ? kExitOk : kExitFailed;
}

}  // namespace orvane::cli
