/*
 * Carries one batch run from its options to the closing line. The constructor loads the network
 * and derives the conversion settings and the summary builder from it; each report is then counted
 * through take() or takeUpToDate(), which share one tally and, when a summary is wanted, one
 * builder. writeSummary() turns that builder into the summary and an index, which a later run
 * reads with readIndexBeside() before it asks upToDate() about a report. The class has no lock of
 * its own, so calls that change a run must not overlap.
 */
#include "BatchRun.h"

#include <utility>

#include "Provenance.h"
#include "UpToDate.h"
#include "io/AtomicFile.h"
#include "io/BoundedRead.h"
#include "nn/Sha256.h"
#include "text/CountedWords.h"

namespace orvane {

namespace {

// An empty path gives a LoadedNetwork without a network, which the rest of the run tests for. A
// named file that does not load throws instead, so a run asked to classify does not go on without
// classifying.
LoadedNetwork loadRunNetwork(const BatchRunOptions& options) {
    if (options.networkPath.empty()) return {};
    LoadedNetwork network = loadNetwork(options.networkPath);
    if (!network.network) throw BatchError(network.error);
    return network;
}

SummarySettings summarySettingsOf(const BatchRunOptions& options, const LoadedNetwork& network) {
    SummarySettings s;
    s.threshold = options.convert.threshold;
    s.stableCount = options.convert.stableCount;
    s.program = options.program.empty() ? programName() : options.program;
    s.folders = options.folders;
    if (network.network) {
        s.networkFile = options.networkPath;
        s.networkSha256 = network.sha256;
        s.verdictThreshold = options.verdictThreshold;
    }
    return s;
}

}  // namespace

// Members are initialised in the order the class declares them: the network needs options_, and
// the builder needs both. Reordering the declarations would read members that are not yet built.
BatchRun::BatchRun(BatchRunOptions options)
    : options_(std::move(options)),
      network_(loadRunNetwork(options_)),
      settings_(options_.convert),
      builder_(summarySettingsOf(options_, network_)) {
    settings_.program = options_.program;
    // The classification happens with what a summary keeps, also when no summary is written.
    settings_.keepSummary = options_.summary || network_.network != nullptr;
    // Drops a network the caller's own settings may carry, so that only the one loaded here
    // classifies.
    settings_.network.reset();
    if (network_.network) {
        // The settings get a plain pointer to the network that network_ owns, so copies of them
        // must not be used after this run is gone.
        settings_.network =
            ConvertNetwork{network_.network.get(), network_.sensors, options_.verdictThreshold,
                           network_.inputs, network_.weak};
    }
}

std::optional<Verdict> BatchRun::take(const std::string& reportPath, ConvertResult& result,
                                      const std::string& folder) {
    switch (result.status) {
        case ConvertStatus::Converted:
            ++tally_.converted;
            break;
        case ConvertStatus::NoDataPoints:
            ++tally_.skipped;
            break;
        case ConvertStatus::Failed:
            ++tally_.failed;
            break;
    }
    std::optional<Verdict> verdict;
    // The verdict is worked out before add(), which gets the result as non-const and takes its
    // results table. Reports of every status go on to the builder, failed ones too.
    if (result.summary.classified && result.summary.pScore) {
        verdict = verdictFor(*result.summary.pScore, options_.verdictThreshold);
        if (*verdict == Verdict::Positive) ++tally_.positive;
        if (*verdict == Verdict::Negative) ++tally_.negative;
    }
    if (options_.summary) builder_.add(reportFileName(reportPath), result, folder);
    return verdict;
}

void BatchRun::takeUpToDate(const std::string& reportPath, ReportSummary summary,
                            const std::string& folder) {
    ++tally_.upToDate;
    if (summary.classified && summary.pScore) {
        // Judged again from the stored P score with this run's threshold, not copied from the
        // earlier run.
        const Verdict verdict = verdictFor(*summary.pScore, options_.verdictThreshold);
        if (verdict == Verdict::Positive) ++tally_.positive;
        if (verdict == Verdict::Negative) ++tally_.negative;
    }
    if (!options_.summary) return;
    // The builder takes a ConvertResult, so the earlier summary is wrapped in one marked
    // Converted; the tally still counts the report as up to date only.
    ConvertResult result;
    result.status = ConvertStatus::Converted;
    result.summary = std::move(summary);
    builder_.add(reportFileName(reportPath), result, folder);
}

// With 2 converted, 3 up to date, 1 skipped and 0 failed, and countUpToDate set: "Done: 2 reports
// converted, 3 up to date, 1 skipped (no data points), 0 failed".
std::string BatchRun::doneLine() const {
    std::string line = "Done: ";
    line += text::countedWord(tally_.converted, "report converted", "reports converted");
    if (options_.countUpToDate) line += ", " + std::to_string(tally_.upToDate) + " up to date";
    line += ", " + std::to_string(tally_.skipped) + " skipped (no data points), " +
            std::to_string(tally_.failed) + " failed";
    return line;
}

void BatchRun::readIndexBeside(const std::string& summaryPath) {
    // An index that cannot be read is as none: every report is converted again.
    const io::BoundedText text = io::readBounded(summaryIndexPath(summaryPath),
                                                 io::kMaxSummaryIndexBytes, "a summary's index");
    if (text.text) builder_.readIndex(*text.text);
}

std::optional<ReportSummary> BatchRun::upToDate(const std::string& reportPath,
                                                const std::string& outputFolder,
                                                const std::string& folder) const {
    if (!options_.countUpToDate) return std::nullopt;
    // The times first: a report newer than its outputs is not hashed.
    if (!outputsNotOlder(reportPath, outputFolder, settings_.format)) return std::nullopt;
    // Nor one whose size, times and inode are those it had when it was converted: its bytes,
    // and so its SHA-256, are those the index holds.
    std::optional<std::string> sha;
    if (options_.summary) {
        const ReportSummary* earlier = builder_.indexed(folder, reportFileName(reportPath));
        // An empty stamp identifies no file, so two empty ones must not count as a match; the
        // report is hashed instead.
        if (earlier && !earlier->stamp.empty() && earlier->stamp == fileStamp(reportPath)) {
            sha = earlier->sha256;
        }
    }
    if (!sha) sha = sha256OfFile(reportPath);
    // A report that cannot be hashed counts as one to convert.
    if (!sha || !outputsUpToDate(reportPath, outputFolder, *sha, settings_)) return std::nullopt;
    if (!options_.summary) return ReportSummary{};
    // Looked up by hash as well: when the index has no entry for these bytes, the report is
    // converted again although its outputs are current, because the summary needs its values.
    return builder_.indexed(folder, reportFileName(reportPath), *sha);
}

std::string BatchRun::writeSummary(const std::string& path, DiskSync sync,
                                   const std::vector<io::ProtectedFile>& runFiles) {
    // A worksheet's columns bound the Summary sheet of a workbook; CSV has no such bound.
    const bool workbook = summaryFormatOf(path) == SummaryFormat::Xlsx;
    const SummaryTables tables =
        builder_.tables(workbook ? kWorksheetMaxColumns : 0, workbook ? kCellMaxCharacters : 0);
    // The summary goes first: if saving it throws, the old index stays. If only the index fails,
    // the new summary is already in place, and the reports without a readable date stay unmarked,
    // so a later call still names them.
    saveSummaryAs(tables, path, sync, runFiles);
    const std::string indexPath = summaryIndexPath(path);
    try {
        // Saved as the summary is: a link at its path replaced, no file of the run replaced.
        io::AtomicFile index(indexPath, io::OutputRules{true, runFiles});
        index.write(builder_.indexText());
        index.commit(sync == DiskSync::Always || index.replacesExisting());
    } catch (const io::AtomicFileError& e) {
        throw ExportError(indexPath, e.what());
    } catch (const io::OutputRefused& e) {
        throw ExportError(indexPath, e.what());
    }
    std::vector<std::string> fresh;
    for (const std::string& undated : tables.undated) {
        // insert() tells whether the name is new: after a call that named A and B, one with A, B
        // and C names only C. The notes on left-out sensors and cut headers have no such memory
        // and come back with each call.
        if (undatedWarned_.insert(undated).second) fresh.push_back(undated);
    }
    std::string leftOut;
    if (tables.sensorsLeftOut > 0) {
        leftOut = "the Summary sheet has no room for the features of the last " +
                  text::countedWord(tables.sensorsLeftOut, "sensor", "sensors") +
                  " (a worksheet holds 16,384 columns); the Features sheet holds every sensor";
    }
    if (!tables.cut.empty()) {
        if (!leftOut.empty()) leftOut += "; ";
        leftOut += text::countedWord(tables.cut.size(), "header text is", "header texts are") +
                   " longer than a worksheet cell holds (" +
                   text::groupedCount(kCellMaxCharacters) +
                   " characters) and cut to fit in the summary: ";
        // At most three texts are named; with five, the list ends in ", ..." after the third. The
        // list of undated reports below works alike.
        for (std::size_t i = 0; i < tables.cut.size() && i < 3; ++i) {
            if (i > 0) leftOut += ", ";
            leftOut += printable(tables.cut[i]);
        }
        if (tables.cut.size() > 3) leftOut += ", ...";
    }
    if (fresh.empty()) return leftOut;
    std::string warning = leftOut.empty() ? std::string() : leftOut + "; ";
    warning += text::countedWord(fresh.size(), "report has", "reports have") +
               " a date and time that do not read as a date-time, kept as text in "
               "the summary's \"Date text\" column: ";
    for (std::size_t i = 0; i < fresh.size() && i < 3; ++i) {
        if (i > 0) warning += ", ";
        warning += printable(fresh[i]);
    }
    if (fresh.size() > 3) warning += ", ...";
    return warning;
}

// An empty error text stands for a failure that had no memory left to word itself.
std::string failureLine(const std::string& reportPath, const ConvertResult& result) {
    if (!result.error.empty()) return result.error;
    return printable(reportFileName(reportPath)) + ": out of memory";
}

std::string noDataPointsLine(const std::string& reportPath) {
    return printable(reportFileName(reportPath)) + ": " + kNoDataPointsMessage;
}

}  // namespace orvane
