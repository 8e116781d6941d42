#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/ExcelWrapper.h"
#include "nn/Training.h"
#include "table/DataTable.h"

// Verdicts of classified reports as data for scripts and spreadsheets: File, P score, N score,
// Verdict, Warning. P and N scores are roundTripText, which reads back as the very score (given as
// the threshold, it calls that report Positive); the verdict is "Positive", "Negative",
// "Unclassifiable" (a P score that is not a number) or "not classified: <why>" for a report
// without a score.
namespace orvane {

struct VerdictRow {
    std::string file;
    std::optional<double> pScore;  // nothing: the report has no score, `error` says why
    Verdict verdict = Verdict::Unclassifiable;
    std::string error;
    std::string warning;  // why the score may not be trusted; empty: nothing to say

    static VerdictRow scored(std::string file, double p, double threshold,
                             std::string warning = {});
    static VerdictRow failed(std::string file, std::string error);
};

// The verdict cell of a row.
std::string verdictCell(const VerdictRow& row);

// "File,P score,N score,Verdict,Warning" and one line per row, each ended by CR LF (RFC 4180
// quoting).
std::string verdictCsvHeader();
std::string verdictCsvLine(const VerdictRow& row);

// One JSON object and a line feed: {"file":…,"p_score":…,"n_score":…,"verdict":…}, the scores as
// numbers (null when there is none or it is not a number), "warning" (null when there is none),
// and "error" for a report without a score (verdict null). Text that is not valid UTF-8 gets
// U+FFFD.
std::string verdictJsonLine(const VerdictRow& row);

// The table "Verdicts" of the rows, for a workbook or a CSV file.
DataTable verdictTable(const std::vector<VerdictRow>& rows);

// Where the scores of a verdict table come from.
struct VerdictSource {
    std::string networkFile;    // as it was given
    std::string networkSha256;  // of the weights file's bytes
    double threshold = 0.5;     // the verdict threshold
    std::string program;        // name and version
};

// `options` for the verdict workbook: the document's title and subject "Verdicts", its comments a
// line each for the network file, its SHA-256, the verdict threshold and the program; printed
// landscape and one page wide, the header row and the File column on every page, the file name
// and "Page <n> of <pages>" in the footer.
SaveOptions verdictSaveOptions(const VerdictSource& source, SaveOptions options = {});

}  // namespace orvane
