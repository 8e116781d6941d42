/*
 * Runs the trend command: turns the reference text into a TrendReference, reads the summary,
 * computes the trend and writes its table as an Excel or CSV file. Only after the file is written
 * do the summary lines go to standard output, so a failed export prints no results. Notes and the
 * closing line go through info() and so disappear under --quiet.
 */
#include <charconv>
#include <iostream>
#include <string>

#include "Commands.h"
#include "Quiet.h"
#include "batch/BatchJob.h"
#include "export/CsvFile.h"
#include "export/ExcelWrapper.h"
#include "trend/SummaryTrend.h"

namespace orvane::cli {

namespace {

// The text must be longer than the ending and the case must match: "a.xlsx" passes, while ".xlsx"
// alone and "a.XLSX" do not and are written as CSV.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// `error` is set only when nothing is returned; on success it keeps what it held.
std::optional<trend::TrendReference> parseTrendReference(const std::string& text,
                                                         std::string& error) {
    using Kind = trend::TrendReference::Kind;
    trend::TrendReference reference;
    const std::size_t colon = text.find(':');
    // Without a colon, substr(0, npos) yields the whole text and `rest` is empty, so a bare
    // "files" or "network" falls through to the general message at the end.
    const std::string kind = text.substr(0, colon);
    const std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    // Compares the whole text, not `kind`, so "all:" with a colon is refused.
    if (text == "all") {
        reference.description = "every run";
        return reference;
    }
    if (kind == "first" && colon != std::string::npos) {
        std::size_t n = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
        // The whole of `rest` must be digits: "5x" stops at the x, and "-3" fails because n is
        // unsigned. 0 and 1 parse but are below the minimum of 2.
        if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size() || n < 2) {
            error = "\"" + text + "\": first: takes a whole number of runs from 2";
            return std::nullopt;
        }
        reference.kind = Kind::First;
        reference.first = n;
        reference.description = "the first " + std::to_string(n) + " runs";
        return reference;
    }
    if (kind == "files" && !rest.empty()) {
        reference.kind = Kind::Files;
        for (std::size_t at = 0; at <= rest.size();) {
            // min turns a missing comma into the end of the text. For "A.txt,B.txt" the first turn
            // takes 0 to 5 and sets `at` to 6; the second takes 6 to 11 and sets it to 12, past
            // the size, which ends the loop. Empty parts are skipped, and spaces stay part of a
            // name.
            const std::size_t comma = std::min(rest.find(',', at), rest.size());
            if (comma > at) reference.files.push_back(rest.substr(at, comma - at));
            at = comma + 1;
        }
        reference.description = "the runs named by --reference";
        return reference;
    }
    if (kind == "network" && !rest.empty()) {
        try {
            // Unlike the other forms, this one can throw; the exception's text becomes `error`, so
            // the caller handles one kind of failure.
            return trend::networkReference(rest);
        } catch (const trend::TrendError& e) {
            error = e.what();
            return std::nullopt;
        }
    }
    error =
        "\"" + text + "\" is not a reference: all, first:N, files:A.txt,B.txt or network:NET.nn";
    return std::nullopt;
}

int runTrend(const TrendArgs& args) {
    std::string error;
    const auto reference = parseTrendReference(args.reference, error);
    if (!reference) {
        std::cerr << printable(error) << std::endl;
        // A network whose card cannot be used is a failed file, not a mistyped option.
        return args.reference.rfind("network:", 0) == 0 ? kExitFailed : kExitUsage;
    }
    try {
        const trend::SummaryTable summary = trend::readSummary(args.summary);
        const trend::Trend trend = trend::computeTrend(summary, args.column, *reference);
        const DataTable table = trend::trendTable(trend);
        if (endsWith(args.output, ".xlsx")) {
            ExcelWrapper::SaveDataTable(table, args.output, "Trend");
        } else {
            SaveCsv(table, args.output);
        }
        for (const std::string& line : trend::trendSummaryLines(trend)) std::cout << line << '\n';
        // The notes below go to another stream, so the results are flushed first to appear before
        // them on a shared terminal.
        std::cout.flush();
        // The wording follows the count: "1 run has ... and is left out", "3 runs have ... and are
        // left out".
        if (trend.withoutValue > 0) {
            info() << "Note: " << trend.withoutValue << " run"
                   << (trend.withoutValue == 1 ? " has" : "s have") << " no value in \""
                   << printable(trend.column) << "\" and "
                   << (trend.withoutValue == 1 ? "is" : "are") << " left out" << std::endl;
        }
        if (!trend.timeOrdered) {
            info() << "Note: some runs have no date-time that reads; the points keep the "
                      "summary's order"
                   << std::endl;
        }
        info() << "Trend of " << trend.points.size() << " runs written to \""
               << printable(args.output) << "\"" << std::endl;
    } catch (const trend::TrendError& e) {
        // Only TrendError and ExportError are turned into an exit code here; other exceptions pass
        // on to the caller.
        std::cerr << printable(e.what()) << std::endl;
        return kExitFailed;
    } catch (const ExportError& e) {
        std::cerr << printable(e.what()) << std::endl;
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace orvane::cli
