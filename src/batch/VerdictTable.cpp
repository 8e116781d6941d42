/*
 * Makes verdict rows and renders them as CSV lines, JSON lines or a table. A row comes from
 * scored() or failed(), and from then on the presence of `pScore` decides whether its verdict or
 * its error is shown. The CSV line and the table take their cells from the same helpers and so
 * agree in text, while the JSON line builds its own fields to tell null from a number.
 */
#include "VerdictTable.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "batch/Provenance.h"
#include "batch/Summary.h"
#include "export/CsvFile.h"
#include "table/NumberText.h"

namespace orvane {

namespace {

// The N score is not stored but derived as 1 - P, so a P of 0.25 gives an N of 0.75. A row without
// a score gives an empty cell.
std::string scoreText(const std::optional<double>& p, bool complement) {
    if (!p) return {};
    return roundTripText(complement ? 1.0 - *p : *p);
}

// Returns the text with its surrounding quotes and escapes. The replace handler matters because
// the library's default one throws on text that is not valid UTF-8, such as a file name in an old
// encoding.
std::string jsonText(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// The threshold is used here and not kept, so changing `pScore` later would leave `verdict` stale.
VerdictRow VerdictRow::scored(std::string file, double p, double threshold, std::string warning) {
    VerdictRow row;
    row.warning = std::move(warning);
    row.file = std::move(file);
    row.pScore = p;
    row.verdict = verdictFor(p, threshold);
    return row;
}

// Leaves `pScore` empty, which marks the row as failed; `verdict` keeps its default and is not
// shown.
VerdictRow VerdictRow::failed(std::string file, std::string error) {
    VerdictRow row;
    row.file = std::move(file);
    row.error = std::move(error);
    return row;
}

std::string verdictCell(const VerdictRow& row) {
    if (!row.pScore) return "not classified: " + row.error;
    return verdictWord(row.verdict);
}

std::string verdictCsvHeader() { return "File,P score,N score,Verdict,Warning\r\n"; }

std::string verdictCsvLine(const VerdictRow& row) {
    std::string line;
    appendCsvField(row.file, line);
    line += ',';
    appendCsvField(scoreText(row.pScore, false), line);
    line += ',';
    appendCsvField(scoreText(row.pScore, true), line);
    line += ',';
    appendCsvField(verdictCell(row), line);
    line += ',';
    appendCsvField(row.warning, line);
    line += "\r\n";
    return line;
}

std::string verdictJsonLine(const VerdictRow& row) {
    // Written by hand so that the scores have exactly the digits of the CSV and workbook cells.
    const bool number = row.pScore && std::isfinite(*row.pScore);
    std::string line = "{\"file\":" + jsonText(row.file) + ",\"p_score\":";
    // JSON has no NaN or infinity, so such a score becomes null.
    line += number ? roundTripText(*row.pScore) : "null";
    line += ",\"n_score\":";
    line += number ? roundTripText(1.0 - *row.pScore) : "null";
    if (row.pScore && !number) {
        // The verdict of the other formats, and the reason a reader of JSON looks for.
        line += ",\"verdict\":" + jsonText(verdictWord(row.verdict)) +
                ",\"error\":\"the P score is not a number\"";
    } else if (row.pScore) {
        line += ",\"verdict\":" + jsonText(verdictWord(row.verdict));
    } else {
        line += ",\"verdict\":null,\"error\":" + jsonText(row.error);
    }
    line += ",\"warning\":";
    line += row.warning.empty() ? std::string("null") : jsonText(row.warning);
    // Line feeds inside the texts were escaped by jsonText, so this one alone ends the record.
    line += "}\n";
    return line;
}

DataTable verdictTable(const std::vector<VerdictRow>& rows) {
    DataTable table("Verdicts");
    for (const char* name : {"File", "P score", "N score", "Verdict", "Warning"})
        table.addColumn(name);
    // The cell indexes follow the order of the columns added above, which is also that of
    // verdictCsvHeader.
    for (const VerdictRow& r : rows) {
        DataRow row = table.newRow();
        row.set(0, r.file);
        row.set(1, scoreText(r.pScore, false));
        row.set(2, scoreText(r.pScore, true));
        row.set(3, verdictCell(r));
        row.set(4, r.warning);
        table.addRow(row);
    }
    return table;
}

SaveOptions verdictSaveOptions(const VerdictSource& source, SaveOptions options) {
    options.properties.title = "Verdicts";
    options.properties.subject = "Verdicts";
    options.properties.comments =
        "Network file: " + source.networkFile + "\nNetwork SHA-256: " + source.networkSha256 +
        "\nVerdict threshold: " + numberText(source.threshold) + "\nProgram: " + source.program;
    options.pageSetup = printLayout();
    // Must follow the assignment above, which replaces the whole page setup and makes the optional
    // hold a value.
    options.pageSetup->repeatColumns = 1;
    return options;
}

}  // namespace orvane
